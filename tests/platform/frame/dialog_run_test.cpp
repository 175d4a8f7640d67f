// Running dialogs modally: the owner's frame disabled and enabled again, the result of
// WinDismissDlg, WM_CLOSE as Cancel, the message-filter hook and WM_QUIT in the loop.
#include <vector>

#include "dialog_templates.h"

namespace pm::testing {
namespace {

// What the dialog procedure of these tests saw and how it behaves.
struct RunLog {
  static inline std::vector<ULONG> commands;
  static inline bool consumeCommands = false;
  static inline HWND ownerFrame = 0;
  static inline BOOL ownerEnabledInside = TRUE;
  static inline std::vector<ULONG> filterCodes;
  static inline bool openAfterConsumed = false;
};

// Posted to the dialog: dismiss with mp1 as result, noting whether the owner is enabled.
constexpr ULONG kDismissNow = WM_USER + 20;
// Posted by the dialog to itself after it consumed a command: note whether it is still open,
// then pass commands on and send itself another cancel.
constexpr ULONG kStopConsuming = WM_USER + 21;

MRESULT EXPENTRY runDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case kDismissNow:
      RunLog::ownerEnabledInside = RunLog::ownerFrame ? WinIsWindowEnabled(RunLog::ownerFrame) : TRUE;
      WinDismissDlg(hwnd, LONGFROMMP(mp1));
      return MRFROMLONG(0);
    case kStopConsuming:
      RunLog::openAfterConsumed =
          (WinQueryWindowUShort(hwnd, QWS_FLAGS) & FF_DLGDISMISSED) == 0 && WinIsWindowVisible(hwnd);
      RunLog::consumeCommands = false;
      WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return MRFROMLONG(0);
    case WM_COMMAND:
      RunLog::commands.push_back(SHORT1FROMMP(mp1));
      if (RunLog::consumeCommands) {
        WinPostMsg(hwnd, kStopConsuming, MPVOID, MPVOID);
        return MRFROMLONG(0);
      }
      break;
    default: break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

BOOL EXPENTRY noteFilter(HAB, PQMSG, ULONG msgf) {
  RunLog::filterCodes.push_back(msgf);
  return FALSE;
}

class DialogRunTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    RunLog::commands.clear();
    RunLog::consumeCommands = false;
    RunLog::ownerFrame = 0;
    RunLog::ownerEnabledInside = TRUE;
    RunLog::filterCodes.clear();
    RunLog::openAfterConsumed = false;
  }

  HWND makeMain(HWND* client) { return makeMainWindow(client, 10, 10, 200, 150); }
};

// A dialog owned by a client disables the client's frame while it runs and enables it again
// when it is dismissed; the dismissal's value is WinProcessDlg's answer.
TEST_F(DialogRunTest, TheOwnersFrameIsDisabledWhileTheDialogRuns) {
  HWND client = 0;
  const HWND main = makeMain(&client);
  ASSERT_NE(client, 0U);
  RunLog::ownerFrame = main;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, client, runDlgProc, kTestModule, kAskId, nullptr);
  ASSERT_NE(dlg, 0U);
  EXPECT_EQ(WinQueryWindow(dlg, QW_FRAMEOWNER), main);
  WinPostMsg(dlg, kDismissNow, MPFROMLONG(42), MPVOID);
  EXPECT_EQ(WinProcessDlg(dlg), 42U);
  EXPECT_FALSE(RunLog::ownerEnabledInside);
  EXPECT_TRUE(WinIsWindowEnabled(main));
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  EXPECT_NE(WinQueryWindowUShort(dlg, QWS_FLAGS) & FF_DLGDISMISSED, 0);
  EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_RESULT), 42);
  // The owner takes the activation back.
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), main);
  WinDestroyWindow(dlg);
  WinDestroyWindow(main);
}

// Owned by the desktop, a dialog disables nothing.
TEST_F(DialogRunTest, ADialogOwnedByTheDesktopDisablesNothing) {
  HWND client = 0;
  const HWND main = makeMain(&client);
  RunLog::ownerFrame = main;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, runDlgProc, kTestModule, kAskId, nullptr);
  WinPostMsg(dlg, kDismissNow, MPFROMLONG(5), MPVOID);
  EXPECT_EQ(WinProcessDlg(dlg), 5U);
  EXPECT_TRUE(RunLog::ownerEnabledInside);
  WinDestroyWindow(dlg);
  WinDestroyWindow(main);
}

// Alt+F4 (the system's accelerator) closes: WM_CLOSE becomes WM_COMMAND DID_CANCEL to the dialog
// procedure, and the dialog is dismissed only when that command reaches WinDefDlgProc. A
// procedure that consumes every command keeps its dialog open.
TEST_F(DialogRunTest, CloseBecomesCancelAndDismissesOnlyWhenTheCommandIsPassedOn) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, runDlgProc, kTestModule, kAskId, nullptr);
  ASSERT_NE(dlg, 0U);
  RunLog::consumeCommands = true;
  QMSG key{
      dlg,    WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_ALT | KC_SCANCODE, 1, 0x3E), MPFROM2SHORT(0, VK_F4), 0,
      {0, 0}, 0};
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(dlg, WM_TRANSLATEACCEL, MPFROMP(&key), MPVOID)));
  EXPECT_EQ(key.msg, WM_SYSCOMMAND);
  EXPECT_EQ(SHORT1FROMMP(key.mp1), SC_CLOSE);
  WinPostMsg(key.hwnd, key.msg, key.mp1, key.mp2);
  EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL);
  EXPECT_TRUE(RunLog::openAfterConsumed);
  EXPECT_EQ(RunLog::commands, (std::vector<ULONG>{DID_CANCEL, DID_CANCEL}));
  WinDestroyWindow(dlg);
}

// Every message of the loop passes the message-filter hook with MSGF_DIALOGBOX; a WM_QUIT ends
// the loop, cancels the dialog, and is posted again for the loop around it.
TEST_F(DialogRunTest, QuitEndsTheLoopAndIsPostedAgain) {
  ASSERT_TRUE(WinSetHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&noteFilter), 0));
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, runDlgProc, kTestModule, kAskId, nullptr);
  idle();
  RunLog::filterCodes.clear();
  WinPostMsg(dlg, WM_USER + 30, MPVOID, MPVOID);
  WinPostMsg(0, WM_QUIT, MPVOID, MPVOID);
  EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL);
  WinReleaseHook(session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&noteFilter), 0);
  ASSERT_FALSE(RunLog::filterCodes.empty());
  for (ULONG code : RunLog::filterCodes) {
    EXPECT_EQ(code, MSGF_DIALOGBOX);
  }
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  QMSG qmsg{};
  EXPECT_FALSE(WinGetMsg(session.hab(), &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  WinDestroyWindow(dlg);
}

// WinProcessDlg on a dialog that is visible and active already leaves the focus where the
// program put it.
TEST_F(DialogRunTest, ProcessingAVisibleActiveDialogLeavesTheFocusAlone) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, runDlgProc, kTestModule, kAskId, nullptr);
  WinShowWindow(dlg, TRUE);
  WinSetActiveWindow(HWND_DESKTOP, dlg);
  const HWND blue = WinWindowFromID(dlg, kBlueId);
  WinSetFocus(HWND_DESKTOP, blue);
  WinPostMsg(dlg, kDismissNow, MPFROMLONG(1), MPVOID);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), blue);
  EXPECT_EQ(WinProcessDlg(dlg), 1U);
  WinDestroyWindow(dlg);
}

}  // namespace
}  // namespace pm::testing
