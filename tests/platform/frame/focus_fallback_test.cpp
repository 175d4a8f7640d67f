// Focus that would fall nowhere: hiding, disabling or destroying the window with the focus
// inside the active window moves the focus on, never to no window. In a dialog it goes to the
// next tab item after the item that went; in a frame with a client, to the client (by way of
// the frame); in a plain top-level window, to that window.
#include "dialog_templates.h"

namespace pm::testing {
namespace {

class FocusFallbackTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    dlg = showDialog(kAskId);
  }
  void TearDown() override {
    WinDestroyWindow(dlg);
    FrameTest::TearDown();
  }
  HWND item(USHORT id) const { return WinWindowFromID(dlg, id); }
  HWND dlg = 0;
};

TEST_F(FocusFallbackTest, ADialogPassesAFallingFocusToTheNextTabItem) {
  struct Step {
    const char* what;
    USHORT focused;
    void (*act)(HWND);
    USHORT expected;
  };
  const Step steps[] = {
      {"hide", kRedId, [](HWND h) { WinShowWindow(h, FALSE); }, DID_OK},
      {"disable", DID_OK, [](HWND h) { WinEnableWindow(h, FALSE); }, DID_CANCEL},
      {"destroy", DID_CANCEL, [](HWND h) { WinDestroyWindow(h); }, kEntryId},
  };
  for (const Step& step : steps) {
    WinSetFocus(HWND_DESKTOP, item(step.focused));
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), item(step.focused)) << step.what;
    step.act(item(step.focused));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(step.expected)) << step.what;
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dlg) << step.what;
  }
  // The last tab item going leaves the dialog itself with the focus.
  WinDestroyWindow(item(kRedId));
  WinDestroyWindow(item(DID_OK));
  WinSetFocus(HWND_DESKTOP, item(kEntryId));
  WinDestroyWindow(item(kEntryId));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), dlg);
}

TEST_F(FocusFallbackTest, AFrameWithAClientGivesTheFocusToTheClient) {
  ULONG fl = FCF_TITLEBAR | FCF_SYSMENU;
  HWND client = 0;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, kClientClass, "Main", 0, 0, 1, &client);
  ASSERT_NE(frame, 0U);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  const HWND child = WinCreateWindow(client, kCtlClass, "child", WS_VISIBLE, 0, 0, 10, 10, client, HWND_TOP,
                                     9, nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, child);
  WinDestroyWindow(child);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  WinDestroyWindow(frame);
}

TEST_F(FocusFallbackTest, APlainTopLevelWindowKeepsTheFocusItself) {
  const HWND top = WinCreateWindow(HWND_DESKTOP, kClientClass, "top", WS_VISIBLE, 0, 0, 50, 50, 0, HWND_TOP,
                                   1, nullptr, nullptr);
  const HWND child =
      WinCreateWindow(top, kCtlClass, "child", WS_VISIBLE, 0, 0, 10, 10, top, HWND_TOP, 2, nullptr, nullptr);
  WinSetFocus(HWND_DESKTOP, child);
  WinShowWindow(child, FALSE);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), top);
  WinDestroyWindow(top);
}

}  // namespace
}  // namespace pm::testing
