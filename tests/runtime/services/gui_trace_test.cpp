// The message trace: which messages make a line, and what each line says.
#include "services/gui_trace.h"

#include <gtest/gtest.h>

#include <string>

#include "window/gui_messages.h"

namespace {

// Captures what one call writes to stderr. Without mp1 the property number is 0.
std::string traced(const char* label, ULONG msg, MPARAM mp1 = MPVOID) {
  ::testing::internal::CaptureStderr();
  GuiTraceMessage(label, msg, mp1);
  return ::testing::internal::GetCapturedStderr();
}

// The property travels in the high half of mp1. An empty line means that the message must leave no
// trace at all.
struct TraceCase {
  ULONG msg;
  USHORT property;
  const char* line;
};

// Property 14 is silent when read but traced when set. A message without a name appears as eight
// uppercase hex digits, padded with zeros.
constexpr TraceCase kLines[] = {
    {WM_HITTEST, 0, ""},
    {WM_CONTROLPOINTER, 0, ""},
    {WM_MOUSEMOVE, 0, ""},
    {WM_GUIGETPROPERTY, 14, ""},
    {WM_GUIGETPROPERTY, 10, "main: WM_GUIGETPROPERTY(10)\n"},
    {WM_GUISETPROPERTY, 14, "main: WM_GUISETPROPERTY(14)\n"},
    {WM_GUIDATAINDEX, 0, "main: WM_GUIDATAINDEX\n"},
    {WM_GUIGETWINDOW, 0, "main: WM_GUIGETWINDOW\n"},
    {WM_GUIWINDOWLOADED, 0, "main: WM_GUIWINDOWLOADED\n"},
    {WM_GUIPARENTRESIZED, 0, "main: WM_GUIPARENTRESIZED\n"},
    {WM_GUITHREADENDED, 0, "main: WM_GUITHREADENDED\n"},
    {WM_GUIQUERYQUIT, 0, "main: 00001008\n"},
    {WM_GUIOWNHELP, 0, "main: 00001009\n"},
    {WM_NULL, 0, "main: WM_NULL\n"},
    {WM_CREATE, 0, "main: WM_CREATE\n"},
    {WM_ERASEBACKGROUND, 0, "main: WM_ERASEBACKGROUND\n"},
    {WM_CONTROLHEAP, 0, "main: WM_CONTROLHEAP\n"},
    {WM_SYSTEMSHUTDOWN, 0, "main: WM_SYSTEMSHUTDOWN\n"},
    {WM_FRAMEDESTROY, 0, "main: WM_FRAMEDESTROY\n"},
    {WM_QUERYTASKFOCUS, 0, "main: WM_QUERYTASKFOCUS\n"},
    {WM_QUERYFRAMECTLCOUNT, 0, "main: WM_QUERYFRAMECTLCOUNT\n"},
    {WM_BUTTON1DOWN, 0, "main: WM_BUTTON1DOWN\n"},
    // Known to PM, but not to the trace.
    {WM_BUTTON1UP, 0, "main: 00000072\n"},
    {WM_PRESPARAMCHANGED, 0, "main: 0000002F\n"},
    {WM_OTHERWINDOWDESTROYED, 0, "main: 00000003\n"},
    {WM_CHAR, 0, "main: 0000007A\n"},
    {0xABCD1234, 0, "main: ABCD1234\n"},
};

TEST(GuiTraceMessage, OneLinePerMessageByNameOrNumber) {
  for (const TraceCase& c : kLines) {
    // The low half of mp1 is 1, so a trace that read the wrong half would print 1 instead of 10 or
    // 14.
    EXPECT_EQ(traced("main", c.msg, MPFROM2SHORT(1, c.property)), c.line) << std::hex << c.msg;
  }
}

TEST(GuiTraceMessage, EveryMessageUpToTheFrameControlCountHasANameOrNone) {
  // From WM_NULL to WM_QUERYFRAMECTLCOUNT a message either has its name or is printed as a
  // number; never an empty or garbled line.
  for (ULONG msg = 0; msg <= WM_QUERYFRAMECTLCOUNT; ++msg) {
    // These two write nothing, so the length check below would fail on them.
    if (msg == WM_HITTEST || msg == WM_CONTROLPOINTER) {
      continue;
    }
    const std::string line = traced("w", msg);
    // The prefix takes three characters and the newline one, so a fifth proves there is a name or
    // number between them.
    ASSERT_GT(line.size(), 4U) << msg;
    EXPECT_EQ(line.rfind("w: ", 0), 0U) << line;
    EXPECT_EQ(line.back(), '\n') << line;
  }
}

TEST(GuiTracePrint, ALineThatDoesNotFitIsCutAtItsBuffer) {
  const std::string label(1000, 'x');
  const std::string line = traced(label.c_str(), WM_CREATE);
  // The label alone fills the 255 characters, so neither the colon nor the message name appears,
  // yet the line still ends in a newline.
  EXPECT_EQ(line, std::string(255, 'x') + "\n");
}

}  // namespace
