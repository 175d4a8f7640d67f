// Focus and activation: PM's message order when the focus moves within and between top-level
// windows, focus saved and restored through QWL_HWNDFOCUSSAVE, nested changes, destruction,
// calls from a worker thread and bad handles.
#include "geom_fixture.h"

namespace pm::testing {
namespace {

class FocusTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    for (ULONG msg : {WM_PAINT, WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW}) {
      ignoreMessage(msg);
    }
    frameA = make("A", HWND_DESKTOP, 0, 0, 100, 100);
    a1 = make("a1", frameA, 0, 0, 50, 50);
    a2 = make("a2", frameA, 50, 0, 50, 50);
    frameB = make("B", HWND_DESKTOP, 200, 0, 100, 100);
    b1 = make("b1", frameB, 0, 0, 50, 50);
    WinSetFocus(HWND_DESKTOP, 0);
    clearRecorded();
  }
  void TearDown() override {
    WinSetFocus(HWND_DESKTOP, 0);
    GeomTest::TearDown();
  }
  HWND frameA = 0, a1 = 0, a2 = 0, frameB = 0, b1 = 0;
};

TEST_F(FocusTest, FocusIntoAnInactiveWindowActivatesIt) {
  // WinSetFocus(a1) with nothing active: a1 is told, then its top-level window is activated
  // and selected before a1 takes the focus.
  static constexpr MsgEntry kFirst[] = {
      {WM_FOCUSCHANGE, kSent | kMp2, 0, MAKEULONG(TRUE, 0), "a1"},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "A"},
      {WM_SETSELECTION, kSent | kMp1, TRUE, 0, "a1"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, 0, TRUE, "a1"},
  };
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a1));
  EXPECT_SEQUENCE(kFirst, "WinSetFocus(a1)");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a1);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);
  EXPECT_NE(WinQueryWindowUShort(frameA, QWS_FLAGS) & FF_ACTIVE, 0U);
}

TEST_F(FocusTest, FocusWithinTheActiveWindowDoesNotReactivate) {
  WinSetFocus(HWND_DESKTOP, a1);
  clearRecorded();
  // WinSetFocus(a2) inside the active window: only the two windows hear of it.
  const MsgEntry kWithin[] = {
      {WM_FOCUSCHANGE, kSent | kMp1 | kMp2, a2, MAKEULONG(FALSE, 0), "a1"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, a2, FALSE, "a1"},
      {WM_FOCUSCHANGE, kSent | kMp1 | kMp2, a1, MAKEULONG(TRUE, 0), "a2"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, a1, TRUE, "a2"},
  };
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a2));
  EXPECT_SEQUENCE(kWithin, "WinSetFocus(a2)");
  // Setting it again changes nothing.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a2));
  EXPECT_SEQUENCE(nullptr, "WinSetFocus(a2) again");
}

TEST_F(FocusTest, FocusToAnotherWindowDeactivatesSavesAndRestores) {
  WinSetFocus(HWND_DESKTOP, a2);
  clearRecorded();
  // WinSetFocus(b1): the losing side first (focus change, deselection, deactivation, focus
  // loss), then B comes to the front and the gaining side is told.
  const MsgEntry kSwitch[] = {
      {WM_FOCUSCHANGE, kSent | kMp1 | kMp2, b1, MAKEULONG(FALSE, 0), "a2"},
      {WM_SETSELECTION, kSent | kMp1, FALSE, 0, "a2"},
      {WM_ACTIVATE, kSent | kMp1 | kMp2, FALSE, frameA, "A"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, b1, FALSE, "a2"},
      {WM_FOCUSCHANGE, kSent | kMp1 | kMp2, a2, MAKEULONG(TRUE, 0), "b1"},
      {WM_ACTIVATE, kSent | kMp1 | kMp2, TRUE, frameB, "B"},
      {WM_SETSELECTION, kSent | kMp1, TRUE, 0, "b1"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, a2, TRUE, "b1"},
  };
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b1));
  EXPECT_SEQUENCE(kSwitch, "WinSetFocus(b1)");
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameB);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), frameB);
  EXPECT_EQ(WinQueryWindowULong(frameA, QWL_HWNDFOCUSSAVE), a2);
  EXPECT_EQ(WinQueryWindowUShort(frameA, QWS_FLAGS) & FF_ACTIVE, 0U);

  // Activating A again gives the focus back to the window it had.
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, frameA));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a2);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), frameA);
  EXPECT_EQ(WinQueryWindowULong(frameB, QWL_HWNDFOCUSSAVE), b1);
  // Focusing the top-level window itself while another is active restores its saved focus too.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, frameB));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b1);
}

TEST_F(FocusTest, NoBringToTopAndTakingTheFocusAway) {
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a1));
  ASSERT_TRUE(WinFocusChange(HWND_DESKTOP, b1, FC_NOBRINGTOTOP));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameB);
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), frameA);
  clearRecorded();
  const MsgEntry kAway[] = {
      {WM_FOCUSCHANGE, kSent | kMp1, 0, 0, "b1"},
      {WM_SETSELECTION, kSent | kMp1, FALSE, 0, "b1"},
      {WM_ACTIVATE, kSent | kMp1, FALSE, 0, "B"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, 0, FALSE, "b1"},
  };
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, 0));
  EXPECT_SEQUENCE(kAway, "WinSetFocus(0)");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0U);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0U);
}

// A procedure that passes the focus on to its first child when it receives it, as a frame
// passes it to its client.
MRESULT passFocusProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT r = recordingProc(hwnd, msg, mp1, mp2);
  if (msg == WM_SETFOCUS && SHORT1FROMMP(mp2)) {
    WinSetFocus(HWND_DESKTOP, WinQueryWindow(hwnd, QW_TOP));
  }
  return r;
}

TEST_F(FocusTest, ChangeInsideANotificationSupersedesTheRest) {
  ASSERT_TRUE(WinRegisterClass(hab, "PassFocus", passFocusProc, 0, kFrameData));
  const HWND frame = make("F", HWND_DESKTOP, 0, 0, 50, 50, WS_VISIBLE, "PassFocus");
  const HWND client = make("client", frame, 0, 0, 50, 50);
  clearRecorded();
  const MsgEntry kPass[] = {
      {WM_FOCUSCHANGE, kSent, 0, 0, "F"},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "F"},
      {WM_SETSELECTION, kSent | kMp1, TRUE, 0, "F"},
      {WM_SETFOCUS, kSent | kMp2, 0, TRUE, "F"},
      // The frame's own WinSetFocus(client), within the same top-level window.
      {WM_FOCUSCHANGE, kSent | kMp1, client, 0, "F"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, client, FALSE, "F"},
      {WM_FOCUSCHANGE, kSent | kMp1, frame, 0, "client"},
      {WM_SETFOCUS, kSent | kMp1 | kMp2, frame, TRUE, "client"},
  };
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, frame));
  EXPECT_SEQUENCE(kPass, "WinSetFocus(frame that passes it on)");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
}

TEST_F(FocusTest, HidingOrMinimisingTheActiveWindowActivatesTheNext) {
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b1));
  ASSERT_TRUE(WinShowWindow(frameB, FALSE));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);
  ASSERT_TRUE(WinSetWindowPos(frameA, 0, 0, 0, 0, 0, SWP_MINIMIZE));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0U);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0U);
  // Restoring and activating it brings back the focus it had.
  WinSetWindowPos(frameA, 0, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);
}

TEST_F(FocusTest, DestroyingTheActiveWindowActivatesTheNext) {
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b1));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a1));
  clearRecorded();
  // The dying window hears nothing more; the next top-level window is activated and gets the
  // focus it had.
  static constexpr MsgEntry kAfter[] = {
      {WM_DESTROY, kSent, 0, 0, "A"},
      {WM_DESTROY, kSent, 0, 0, "a2"},  // children front first
      {WM_DESTROY, kSent, 0, 0, "a1"},
      {WM_FOCUSCHANGE, kSent, 0, 0, "b1"},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "B"},
      {WM_SETSELECTION, kSent, 0, 0, "b1"},
      {WM_SETFOCUS, kSent, 0, 0, "b1"},
  };
  ASSERT_TRUE(WinDestroyWindow(frameA));
  EXPECT_SEQUENCE(kAfter, "WinDestroyWindow(active window)");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b1);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameB);
  // With no other window left, nothing is active.
  ASSERT_TRUE(WinDestroyWindow(frameB));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0U);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0U);
}

TEST_F(FocusTest, WorkerThreadFocusDeliversOnTheOwnerThread) {
  const HWND frame = make("P", HWND_DESKTOP, 0, 0, 50, 50, WS_VISIBLE);
  clearRecorded();
  onWorker([frame] { WinSetFocus(HWND_DESKTOP, frame); });
  static constexpr MsgEntry kFromWorker[] = {
      {.msg = WM_FOCUSCHANGE, .flags = kSent, .window = "P", .thread = kTestThread},
      {.msg = WM_ACTIVATE, .flags = kSent, .window = "P", .thread = kTestThread},
      {.msg = WM_SETSELECTION, .flags = kSent, .window = "P", .thread = kTestThread},
      {.msg = WM_SETFOCUS, .flags = kSent, .window = "P", .thread = kTestThread},
  };
  EXPECT_SEQUENCE(kFromWorker, "WinSetFocus from a worker");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame);
}

TEST_F(FocusTest, BadHandlesFailWithLastError) {
  const HWND gone = make("gone", HWND_DESKTOP, 0, 0, 10, 10);
  WinDestroyWindow(gone);
  core::takeError();
  EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, gone));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinSetActiveWindow(HWND_DESKTOP, 0x8FFF1234U));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinSetFocus(0x1234, a1));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_EQ(WinQueryFocus(0x1234), 0U);
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  const HWND object = make("object", HWND_OBJECT, 0, 0, 10, 10);
  EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, object));
  EXPECT_EQ(lastErrorNumber(), PMERR_CANNOT_SET_FOCUS);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0U);
}

}  // namespace
}  // namespace pm::testing
