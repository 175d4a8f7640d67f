// Input routing: hit testing and coordinates of mouse messages, HT_TRANSPARENT and disabled
// windows, capture, click-to-activate, double clicks on a driven clock, WM_CHAR flags, key
// states, typed text in CP850, injection from another thread, and bad handles.
#include "win/input.h"

#include <vector>

#include "geom_fixture.h"
#include "pm/winctl.h"
#include "testing/fake_clock.h"
#include "testing/input.h"

namespace pm::testing {
namespace {

MRESULT transparentProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT r = recordingProc(hwnd, msg, mp1, mp2);
  return msg == WM_HITTEST ? MRFROMSHORT(HT_TRANSPARENT) : r;
}

class InputTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    win::resetInputState();
    WinSetCapture(HWND_DESKTOP, 0);
    WinSetFocus(HWND_DESKTOP, 0);
    ASSERT_TRUE(WinRegisterClass(hab, "Transparent", transparentProc, 0, kFrameData));
    // Every key is offered to the accelerator tables before it is handed out; the resource
    // tests look at that offer.
    for (ULONG msg :
         {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_PAINT, WM_TRANSLATEACCEL}) {
      ignoreMessage(msg);
    }
    top = make("top", HWND_DESKTOP, 100, 100, 50, 50);
    child = make("child", top, 10, 10, 20, 20);
    pumpUntilIdle();
    clearRecorded();
  }
  void TearDown() override {
    WinSetCapture(HWND_DESKTOP, 0);
    WinSetFocus(HWND_DESKTOP, 0);
    GeomTest::TearDown();
  }
  // Keeps only the input messages of the record, for the focus and activation noise of clicks.
  void ignoreFocusMessages() {
    for (ULONG msg : {WM_FOCUSCHANGE, WM_SETSELECTION, WM_SETFOCUS, WM_ACTIVATE}) {
      ignoreMessage(msg);
    }
  }
  HWND top = 0, child = 0;
};

TEST_F(InputTest, MouseMoveIsHitTestedThenPostedInWindowCoordinates) {
  // A move over the child: WM_HITTEST first, then WM_MOUSEMOVE from the queue, both at (5, 5).
  static constexpr MsgEntry kMove[] = {
      {WM_HITTEST, kSent | kMp1, MAKEULONG(5, 6), 0, "child"},
      {WM_MOUSEMOVE, kPosted | kMp1 | kMp2, MAKEULONG(5, 6), MAKEULONG(HT_NORMAL, 0), "child"},
  };
  win::injectMouseMove(115, 116);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kMove, "mouse move over the child");
  POINTL pt{};
  ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &pt));
  EXPECT_EQ(pt.x, 115);
  EXPECT_EQ(pt.y, 116);
  // Outside every window nothing is sent.
  win::injectMouseMove(5000, 5000);
  pumpUntilIdle();
  EXPECT_SEQUENCE(nullptr, "mouse move outside the screen");
}

TEST_F(InputTest, TransparentWindowsPassTheEventBeneath) {
  const HWND glass = make("glass", top, 0, 0, 50, 50, WS_VISIBLE, "Transparent");
  clearRecorded();
  static constexpr MsgEntry kThrough[] = {
      {WM_HITTEST, kSent, 0, 0, "glass"},
      {WM_HITTEST, kSent, 0, 0, "child"},
      {WM_MOUSEMOVE, kPosted | kMp1, MAKEULONG(5, 5), 0, "child"},
  };
  win::injectMouseMove(115, 115);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kThrough, "mouse move over a transparent window");
  (void)glass;
}

TEST_F(InputTest, DisabledWindowsRefuseInput) {
  WinEnableWindow(child, FALSE);
  clearRecorded();
  // Press and release are each hit-tested, and each refused.
  static constexpr MsgEntry kRefused[] = {{WM_HITTEST, kSent, 0, 0, "child"},
                                          {WM_HITTEST, kSent, 0, 0, "child"}};
  win::injectMouseButton(1, true, 115, 115);
  win::injectMouseButton(1, false, 115, 115);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kRefused, "click on a disabled window");
}

TEST_F(InputTest, CaptureTakesEveryMouseMessage) {
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, child));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), child);
  // No hit testing while captured; coordinates are the capture window's, even outside it.
  static constexpr MsgEntry kCaptured[] = {
      {WM_MOUSEMOVE, kPosted | kMp1, MAKEULONG(static_cast<USHORT>(-110), static_cast<USHORT>(-109)), 0,
       "child"},
  };
  win::injectMouseMove(0, 1);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kCaptured, "mouse move while captured");
  ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  // Destroying the capture window releases the capture.
  WinSetCapture(HWND_DESKTOP, child);
  WinDestroyWindow(child);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
}

TEST_F(InputTest, PressOnAnInactiveWindowActivatesItFirst) {
  const HWND other = make("other", HWND_DESKTOP, 300, 100, 50, 50);
  WinSetFocus(HWND_DESKTOP, other);
  clearRecorded();
  static constexpr MsgEntry kClick[] = {
      {WM_HITTEST, kSent, 0, 0, "child"},
      {WM_FOCUSCHANGE, kSent, 0, 0, "other"},
      {WM_SETSELECTION, kSent, 0, 0, "other"},
      {WM_ACTIVATE, kSent | kMp1, FALSE, 0, "other"},
      {WM_SETFOCUS, kSent, 0, 0, "other"},
      {WM_FOCUSCHANGE, kSent, 0, 0, "top"},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "top"},
      {WM_SETSELECTION, kSent, 0, 0, "top"},
      {WM_SETFOCUS, kSent, 0, 0, "top"},
      {WM_BUTTON1DOWN, kPosted | kMp1, MAKEULONG(5, 5), 0, "child"},
  };
  win::injectMouseButton(1, true, 115, 115);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kClick, "button 1 down on an inactive window");
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), top);
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000, 0x8000);
  // The release changes the key state once it has been taken, not when it is injected.
  win::injectMouseButton(1, false, 115, 115);
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000, 0x8000);
  pumpUntilIdle();
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000, 0);
}

TEST_F(InputTest, SecondQuickPressIsADoubleClick) {
  FakeClock clock;
  ignoreMessage(WM_HITTEST);
  ignoreFocusMessages();
  WinSetFocus(HWND_DESKTOP, top);
  clearRecorded();
  // down, up, down, up within the double-click time: the second down is WM_BUTTON2DBLCLK.
  static constexpr MsgEntry kDouble[] = {
      {WM_BUTTON2DOWN, kPosted, 0, 0, "child"},   {WM_BUTTON2UP, kPosted, 0, 0, "child"},
      {WM_BUTTON2DBLCLK, kPosted, 0, 0, "child"}, {WM_BUTTON2UP, kPosted, 0, 0, "child"},
      {WM_BUTTON2DOWN, kPosted, 0, 0, "child"},
  };
  win::injectMouseButton(2, true, 115, 115);
  win::injectMouseButton(2, false, 115, 115);
  clock.advance(100);
  win::injectMouseButton(2, true, 116, 115);
  win::injectMouseButton(2, false, 116, 115);
  // Later than the double-click time, a press is a press again.
  clock.advance(static_cast<std::uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)) + 1);
  win::injectMouseButton(2, true, 115, 115);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kDouble, "two quick presses of button 2");
}

// The wheel works the scroll bar under the pointer: the bar's owner hears what the bar's arrow
// would tell it, one line a notch with the bar's position and then the end of the scroll. The
// bar is found at the window under the pointer or the nearest window above it that has one; a
// bar of the other orientation, a hidden or a disabled one gets nothing.
TEST_F(InputTest, WheelScrollsTheBarUnderThePointer) {
  ignoreMessage(WM_HITTEST);
  ignoreMessage(WM_MOUSEMOVE);
  ignoreMessage(WM_CONTROLPOINTER);
  ignoreFocusMessages();
  // child covers 110..130 on the screen; its vertical bar (id 7, owned by top) its right 5 pels.
  const HWND bar = WinCreateWindow(child, WC_SCROLLBAR, "", SBS_VERT | WS_VISIBLE, 15, 0, 5, 20, top,
                                   HWND_TOP, 7, nullptr, nullptr);
  ASSERT_NE(bar, 0U);
  WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(3), MPFROM2SHORT(0, 10));
  make("inner", child, 0, 0, 10, 10);
  pumpUntilIdle();
  clearRecorded();
  constexpr std::uint32_t kAt3 = 3;
  static constexpr MsgEntry kTwoUp[] = {
      {WM_VSCROLL, kPosted | kMp1 | kMp2, 7, MAKEULONG(kAt3, SB_LINEUP), "top"},
      {WM_VSCROLL, kPosted | kMp1 | kMp2, 7, MAKEULONG(kAt3, SB_LINEUP), "top"},
      {WM_VSCROLL, kPosted | kMp1 | kMp2, 7, MAKEULONG(kAt3, SB_ENDSCROLL), "top"},
  };
  static constexpr MsgEntry kOneDown[] = {
      {WM_VSCROLL, kPosted | kMp1 | kMp2, 7, MAKEULONG(kAt3, SB_LINEDOWN), "top"},
      {WM_VSCROLL, kPosted | kMp1 | kMp2, 7, MAKEULONG(kAt3, SB_ENDSCROLL), "top"},
  };
  struct Case {
    const char* what;
    POINTL at;
    int steps;
    bool horizontal;
    const MsgEntry* expected;
    std::size_t count;
  };
  const Case cases[] = {
      {"two notches up over the window with the bar", {112, 125}, 2, false, kTwoUp, std::size(kTwoUp)},
      {"one notch down over a window inside it", {112, 112}, -1, false, kOneDown, std::size(kOneDown)},
      {"one notch down over the bar itself", {127, 115}, -1, false, kOneDown, std::size(kOneDown)},
      {"a tilt finds no horizontal bar", {112, 112}, 1, true, nullptr, 0},
      {"over the top window, above the bar's window", {140, 140}, 1, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    turnWheel(c.at, c.steps, c.horizontal);
    pumpUntilIdle();
    const std::string diff = compareSequence(c.expected, c.count, c.what);
    EXPECT_TRUE(diff.empty()) << diff;
  }
  WinEnableWindow(bar, FALSE);
  turnWheel({112, 112}, 1);
  pumpUntilIdle();
  EXPECT_SEQUENCE(nullptr, "a disabled bar");
  WinEnableWindow(bar, TRUE);
  WinShowWindow(bar, FALSE);
  turnWheel({112, 112}, 1);
  pumpUntilIdle();
  EXPECT_SEQUENCE(nullptr, "a hidden bar");
}

TEST_F(InputTest, KeysCarryPmFlagsRepeatAndScanCode) {
  WinSetFocus(HWND_DESKTOP, child);
  clearRecorded();
  constexpr USHORT kScan = KC_SCANCODE;
  const MsgEntry kKeys[] = {
      // 'a' pressed, repeated, released.
      {WM_CHAR, kPosted | kMp1 | kMp2, MAKEULONG(KC_CHAR | kScan, MAKEUSHORT(1, 0x1E)), MAKEULONG('a', 0),
       "child"},
      {WM_CHAR, kPosted | kMp1, MAKEULONG(KC_CHAR | kScan | KC_PREVDOWN, MAKEUSHORT(1, 0x1E)), 0, "child"},
      {WM_CHAR, kPosted | kMp1,
       MAKEULONG(KC_CHAR | kScan | KC_KEYUP | KC_PREVDOWN | KC_LONEKEY, MAKEUSHORT(1, 0x1E)), 0, "child"},
      // Shift, then Tab with Shift held (which the keyboard reports as Backtab).
      {WM_CHAR, kPosted | kMp1 | kMp2, MAKEULONG(KC_VIRTUALKEY | KC_SHIFT | kScan, MAKEUSHORT(1, 0x2A)),
       MAKEULONG(0, VK_SHIFT), "child"},
      {WM_CHAR, kPosted | kMp1 | kMp2, MAKEULONG(KC_VIRTUALKEY | KC_SHIFT | kScan, MAKEUSHORT(1, 0x0F)),
       MAKEULONG(0, VK_BACKTAB), "child"},
      {WM_CHAR, kPosted | kMp1,
       MAKEULONG(KC_VIRTUALKEY | KC_SHIFT | kScan | KC_KEYUP | KC_PREVDOWN | KC_LONEKEY, MAKEUSHORT(1, 0x0F)),
       0, "child"},
      // Releasing Shift after another key is not a lone key.
      {WM_CHAR, kPosted | kMp1,
       MAKEULONG(KC_VIRTUALKEY | kScan | KC_KEYUP | KC_PREVDOWN, MAKEUSHORT(1, 0x2A)), 0, "child"},
  };
  win::injectKey(0, 'a', 0x1E, true);
  win::injectKey(0, 'a', 0x1E, true);
  win::injectKey(0, 'a', 0x1E, false);
  win::injectKey(VK_SHIFT, 0, 0x2A, true);
  EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, 0x2A) & 0x8000, 0x8000);
  win::injectKey(VK_TAB, 0, 0x0F, true);
  win::injectKey(VK_TAB, 0, 0x0F, false);
  win::injectKey(VK_SHIFT, 0, 0x2A, false);
  EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, 0x2A) & 0x8000, 0);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kKeys, "keys to the focus window");
}

TEST_F(InputTest, ToggleKeysFlipOnEachPress) {
  // With no focus window the keys go nowhere, but taking them still moves the key state.
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_CAPSLOCK), 0);
  win::injectKey(VK_CAPSLOCK, 0, 0x3A, true);
  win::injectKey(VK_CAPSLOCK, 0, 0x3A, false);
  pumpUntilIdle();
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_CAPSLOCK), 0x0001);
  win::injectKey(VK_CAPSLOCK, 0, 0x3A, true);
  pumpUntilIdle();
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_CAPSLOCK), 0x8000);
}

TEST_F(InputTest, TypedTextArrivesInCodePage850AndKeysWithoutFocusAreDropped) {
  win::injectText("x");
  pumpUntilIdle();
  EXPECT_SEQUENCE(nullptr, "typing with no focus window");
  WinSetFocus(HWND_DESKTOP, child);
  clearRecorded();
  static constexpr MsgEntry kTyped[] = {
      {WM_CHAR, kPosted | kMp2, 0, MAKEULONG(0x82, 0), "child"},
      {WM_CHAR, kPosted | kMp2, 0, MAKEULONG(0x82, 0), "child"},
  };
  win::injectText("\xC3\xA9\xE2\x82\xAC");  // e acute, then a euro sign CP850 lacks
  pumpUntilIdle();
  EXPECT_SEQUENCE(kTyped, "typing e acute and a euro sign");
}

TEST_F(InputTest, InjectionFromAnotherThreadIsHitTestedOnTheOwnerThread) {
  make("probe", HWND_DESKTOP, 400, 400, 20, 20, WS_VISIBLE);
  clearRecorded();
  onWorker([] { win::injectMouseMove(405, 405); }, false);
  static constexpr MsgEntry kMove[] = {
      {.msg = WM_HITTEST, .flags = kSent, .window = "probe", .thread = kTestThread},
      {.msg = WM_MOUSEMOVE,
       .flags = kPosted | kMp1,
       .mp1 = MAKEULONG(5, 5),
       .window = "probe",
       .thread = kTestThread},
  };
  pumpUntilIdle();
  EXPECT_SEQUENCE(kMove, "mouse move injected by a thread without a queue");
}

// The owner is offered the system's pointer in mp2, and the pointer it answers is the one shown;
// an answer that is no pointer shows the system's, and so does a window without an owner.
TEST_F(InputTest, DefaultMouseMoveShowsThePointerTheOwnerAnswers) {
  static USHORT askedFor = 0;
  static ULONG offered = 0;
  static ULONG answer = 0;
  ASSERT_TRUE(WinRegisterClass(
      hab, "PtrOwner",
      [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_CONTROLPOINTER) {
          askedFor = SHORT1FROMMP(mp1);
          offered = LONGFROMMP(mp2);
          return MRFROMLONG(answer);
        }
        return recordingProc(hwnd, msg, mp1, mp2);
      },
      0, kFrameData));
  const HWND owner = make("ptrOwner", HWND_DESKTOP, 0, 0, 10, 10, WS_VISIBLE, "PtrOwner");
  const HWND control =
      WinCreateWindow(top, kGeomClass, "ctl", WS_VISIBLE, 0, 0, 5, 5, owner, HWND_TOP, 42, nullptr, nullptr);
  const HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
  const HPOINTER text = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE);
  answer = text;
  EXPECT_EQ(LONGFROMMR(win::defaultMouseMove(control, MPFROM2SHORT(1, 1), MPVOID)), TRUE);
  EXPECT_EQ(askedFor, 42);
  EXPECT_EQ(offered, arrow);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), text);
  answer = 0x1234;  // no pointer
  win::defaultMouseMove(control, MPFROM2SHORT(1, 1), MPVOID);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
  WinSetPointer(HWND_DESKTOP, text);
  win::defaultMouseMove(top, MPFROM2SHORT(1, 1), MPVOID);  // no owner
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
}

TEST_F(InputTest, MouseMoveThroughTheDefaultProcedureAsksTheOwner) {
  const HWND owner = make("owner", HWND_DESKTOP, 500, 500, 10, 10);
  const HWND control = WinCreateWindow(top, kGeomClass, "ctl", WS_VISIBLE, 30, 30, 10, 10, owner, HWND_TOP, 7,
                                       nullptr, nullptr);
  labelWindow(control, "ctl");
  pumpUntilIdle();
  clearRecorded();
  // A move over a control: its default procedure asks the owner which pointer to show.
  static constexpr MsgEntry kMove[] = {
      {WM_HITTEST, kSent, 0, 0, "ctl"},
      {WM_MOUSEMOVE, kPosted, 0, 0, "ctl"},
      {WM_CONTROLPOINTER, kSent | kMp1, 7, 0, "owner"},
  };
  win::injectMouseMove(135, 135);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kMove, "mouse move over an owned control");
}

TEST_F(InputTest, BadHandlesFailWithLastError) {
  const HWND gone = make("gone", HWND_DESKTOP, 0, 0, 10, 10);
  WinDestroyWindow(gone);
  core::takeError();
  EXPECT_FALSE(WinSetCapture(HWND_DESKTOP, gone));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  POINTL pt{};
  EXPECT_FALSE(WinQueryPointerPos(0x1234, &pt));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinQueryPointerPos(HWND_DESKTOP, nullptr));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_PARAMETERS);
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, 0x1000), 0);
  EXPECT_EQ(lastErrorNumber(), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_FALSE(WinSetPointerPos(0x1234, 0, 0));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
}

}  // namespace
}  // namespace pm::testing
