// The default window procedure's part in help: a WM_HELP that no window takes travels up to its
// top-level window and reaches the HK_HELP hook there; windows keep the help instance they are
// given; HK_DESTROYWINDOW hears of every window destroyed.
#include <vector>

#include "pm/winframe.h"
#include "pm/wininput.h"
#include "win_fixture.h"

namespace pm::testing {
namespace {

using HelpHookTest = WinTest;

struct HelpCall {
  SHORT mode;
  USHORT topic;
  USHORT subTopic;
  bool operator==(const HelpCall&) const = default;
};

struct HelpRecorder {
  static inline std::vector<HelpCall> calls;
  static BOOL hook(HAB, SHORT mode, USHORT topic, USHORT subTopic, PRECTL) {
    calls.push_back(HelpCall{mode, topic, subTopic});
    return TRUE;
  }
};

class HelpHooked : public HelpHookTest {
 protected:
  void SetUp() override {
    HelpHookTest::SetUp();
    HelpRecorder::calls.clear();
    ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(&HelpRecorder::hook), 0));
  }
  void TearDown() override {
    WinReleaseHook(hab, HMQ_CURRENT, HK_HELP, reinterpret_cast<PFN>(&HelpRecorder::hook), 0);
    HelpHookTest::TearDown();
  }
};

// WinSendMsg(control, WM_HELP): the control, its parent and the top-level window each pass it on
// in their default procedure; the hook gets the top-level window's id and the focus window's.
TEST_F(HelpHooked, AHelpRequestClimbsToItsTopLevelWindowAndTheHook) {
  const HWND top = create("top", HWND_DESKTOP, WS_VISIBLE, 10);
  const HWND group = create("group", top, WS_VISIBLE, 20);
  const HWND control = create("control", group, WS_VISIBLE, 30);
  WinSetFocus(HWND_DESKTOP, control);
  clearRecorded();
  WinSendMsg(control, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  static constexpr MsgEntry kClimb[] = {
      {WM_HELP, kSent, 0, 0, "control"},
      {WM_HELP, kSent, 0, 0, "group"},
      {WM_HELP, kSent, 0, 0, "top"},
  };
  EXPECT_SEQUENCE(kClimb, "WM_HELP to a control");
  EXPECT_EQ(HelpRecorder::calls, (std::vector<HelpCall>{{HLPM_WINDOW, 10, 30}}));
}

// The client of a frame got the request from its frame, so it goes to the hook at once, under
// the frame's id; a menu item's help carries the item's id instead of the focus window's, and a
// request that names a window (a message box's, by its idWindow) that window's id.
TEST_F(HelpHooked, AClientAsksForItsFrameAndMenusForTheirItem) {
  const HWND frame = create("frame", HWND_DESKTOP, WS_VISIBLE, 3000);
  const HWND client = create("client", frame, WS_VISIBLE, FID_CLIENT);
  WinSetFocus(HWND_DESKTOP, client);
  clearRecorded();
  WinSendMsg(client, WM_HELP, MPVOID, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  WinSendMsg(client, WM_HELP, MPFROMSHORT(2001), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  WinSendMsg(client, WM_HELP, MPFROMSHORT(3099), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  WinSendMsg(client, WM_HELP, MPFROMSHORT(7), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  static constexpr MsgEntry kClient[] = {
      {WM_HELP, kSent, 0, 0, "client"},
      {WM_HELP, kSent, 0, 0, "client"},
      {WM_HELP, kSent, 0, 0, "client"},
      {WM_HELP, kSent, 0, 0, "client"},
  };
  EXPECT_SEQUENCE(kClient, "WM_HELP to a client");
  EXPECT_EQ(HelpRecorder::calls, (std::vector<HelpCall>{{HLPM_WINDOW, 3000, FID_CLIENT},
                                                        {HLPM_MENU, 3000, 2001},
                                                        {HLPM_WINDOW, 3000, 3099},
                                                        {HLPM_WINDOW, 3000, FID_CLIENT}}));
}

TEST_F(HelpHookTest, WindowsKeepTheHelpInstanceTheyAreGiven) {
  const HWND hwnd = create("frame");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYHELPINFO, MPVOID, MPVOID)), 0U);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwnd, WM_SETHELPINFO, MPFROMHWND(0x1234), MPVOID)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYHELPINFO, MPVOID, MPVOID)), 0x1234U);
}

struct DestroyRecorder {
  static inline std::vector<HWND> destroyed;
  static inline bool handlesWorked = true;
  static BOOL hook(HAB hab, HWND hwnd, ULONG) {
    destroyed.push_back(hwnd);
    handlesWorked = handlesWorked && WinIsWindow(hab, hwnd);
    return FALSE;
  }
};

TEST_F(HelpHookTest, TheDestroyHookHearsOfEveryWindowWhileItsHandleWorks) {
  DestroyRecorder::destroyed.clear();
  ASSERT_TRUE(WinSetHook(hab, 0, HK_DESTROYWINDOW, reinterpret_cast<PFN>(&DestroyRecorder::hook), 0));
  const HWND top = create("top");
  const HWND child = create("child", top);
  WinDestroyWindow(top);
  WinReleaseHook(hab, 0, HK_DESTROYWINDOW, reinterpret_cast<PFN>(&DestroyRecorder::hook), 0);
  EXPECT_EQ(DestroyRecorder::destroyed, (std::vector<HWND>{top, child}));
  EXPECT_TRUE(DestroyRecorder::handlesWorked);
}

}  // namespace
}  // namespace pm::testing
