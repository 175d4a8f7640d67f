// The message trace and its line printer.
#include "services/gui_trace.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "window/gui_messages.h"

namespace {

// The pointer property, asked with every mouse move.
constexpr USHORT kPropPointer = 14;

struct NamedMessage {
  ULONG msg;
  const char* name;
};

// The # operator takes the argument as spelled, before macro expansion, so the stored text is the
// message's symbolic name and not its number.
#define NAMED(m) \
  NamedMessage { \
    m, #m        \
  }
// Element type and count are deduced from the list, so a new message needs just one more entry
// here.
constexpr std::array kNamedMessages = {
    NAMED(WM_NULL),
    NAMED(WM_CREATE),
    NAMED(WM_DESTROY),
    NAMED(WM_ENABLE),
    NAMED(WM_SHOW),
    NAMED(WM_MOVE),
    NAMED(WM_SIZE),
    NAMED(WM_ADJUSTWINDOWPOS),
    NAMED(WM_CALCVALIDRECTS),
    NAMED(WM_SETWINDOWPARAMS),
    NAMED(WM_QUERYWINDOWPARAMS),
    NAMED(WM_ACTIVATE),
    NAMED(WM_SETFOCUS),
    NAMED(WM_SETSELECTION),
    NAMED(WM_COMMAND),
    NAMED(WM_SYSCOMMAND),
    NAMED(WM_HELP),
    NAMED(WM_PAINT),
    NAMED(WM_TIMER),
    NAMED(WM_SEM1),
    NAMED(WM_SEM2),
    NAMED(WM_SEM3),
    NAMED(WM_SEM4),
    NAMED(WM_CLOSE),
    NAMED(WM_QUIT),
    NAMED(WM_SYSCOLORCHANGE),
    NAMED(WM_SYSVALUECHANGED),
    NAMED(WM_CONTROL),
    NAMED(WM_VSCROLL),
    NAMED(WM_HSCROLL),
    NAMED(WM_INITMENU),
    NAMED(WM_MENUSELECT),
    NAMED(WM_MENUEND),
    NAMED(WM_DRAWITEM),
    NAMED(WM_MEASUREITEM),
    NAMED(WM_CONTROLHEAP),
    NAMED(WM_QUERYDLGCODE),
    NAMED(WM_INITDLG),
    NAMED(WM_SUBSTITUTESTRING),
    NAMED(WM_MATCHMNEMONIC),
    NAMED(WM_FLASHWINDOW),
    NAMED(WM_FORMATFRAME),
    NAMED(WM_UPDATEFRAME),
    NAMED(WM_FOCUSCHANGE),
    NAMED(WM_SETBORDERSIZE),
    NAMED(WM_TRACKFRAME),
    NAMED(WM_MINMAXFRAME),
    NAMED(WM_SETICON),
    NAMED(WM_QUERYICON),
    NAMED(WM_SETACCELTABLE),
    NAMED(WM_QUERYACCELTABLE),
    NAMED(WM_TRANSLATEACCEL),
    NAMED(WM_QUERYTRACKINFO),
    NAMED(WM_QUERYBORDERSIZE),
    NAMED(WM_NEXTMENU),
    NAMED(WM_ERASEBACKGROUND),
    NAMED(WM_QUERYFRAMEINFO),
    NAMED(WM_QUERYFOCUSCHAIN),
    NAMED(WM_OWNERPOSCHANGE),
    NAMED(WM_CALCFRAMERECT),
    NAMED(WM_SYSTEMSHUTDOWN),
    NAMED(WM_WINDOWPOSCHANGED),
    NAMED(WM_ADJUSTFRAMEPOS),
    NAMED(WM_FRAMEDESTROY),
    NAMED(WM_QUERYTASKFOCUS),
    NAMED(WM_QUERYFRAMECTLCOUNT),
    NAMED(WM_BUTTON1DOWN),
    NAMED(WM_GUIDATAINDEX),
    NAMED(WM_GUIGETWINDOW),
    NAMED(WM_GUIWINDOWLOADED),
    NAMED(WM_GUIPARENTRESIZED),
    NAMED(WM_GUITHREADENDED),
};
#undef NAMED

// Searches the table from the front, so the first entry wins if two names share a number; null
// tells the caller to print the number instead.
const char* nameOf(ULONG msg) {
  for (const NamedMessage& m : kNamedMessages) {
    if (m.msg == msg) {
      return m.name;
    }
  }
  return nullptr;
}

}  // namespace

ULONG GuiTraceMessage(const char* label, ULONG msg, MPARAM mp1) {
  // The property number sits in the upper 16 bits of mp1. For other messages this value means
  // nothing and is not printed.
  const USHORT property = SHORT2FROMMP(mp1);
  // Of the property queries just the one for property 14 is dropped; a query for 15, say, goes on
  // to be printed.
  if (msg == WM_HITTEST || msg == WM_CONTROLPOINTER || msg == WM_MOUSEMOVE ||
      (msg == WM_GUIGETPROPERTY && property == kPropPointer)) {
    return 0;
  }
  // Both property messages are handled ahead of the table lookup because their lines also carry
  // the property number.
  if (msg == WM_GUIGETPROPERTY) {
    return GuiTracePrint("%s: WM_GUIGETPROPERTY(%d)", label, property);
  }
  if (msg == WM_GUISETPROPERTY) {
    return GuiTracePrint("%s: WM_GUISETPROPERTY(%d)", label, property);
  }
  if (const char* name = nameOf(msg)) {
    return GuiTracePrint("%s: %s", label, name);
  }
  // The cast makes the argument match %lX whatever type ULONG is; message 0x1234 prints as
  // 00001234.
  return GuiTracePrint("%s: %08lX", label, static_cast<unsigned long>(msg));
}

ULONG GuiTracePrint(const char* format, ...) {
  // A line longer than the buffer is cut at its end, never written past it.
  std::array<char, 256> line{};
  va_list args;
  va_start(args, format);
  // The result is the length the whole text would have had, so 300 means a line cut to 255
  // characters, not a failure; only a negative result is an error.
  const int written = std::vsnprintf(line.data(), line.size(), format, args);
  va_end(args);
  if (written < 0) {
    line[0] = '\0';
  }
  // The finished text goes through %s, so a percent sign in it is not read as a format again.
  std::fprintf(stderr, "%s\n", line.data());
  return 0;
}
