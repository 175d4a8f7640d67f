// The system input queue: each event is routed only after the one before it was handled, so
// focus and activation changes made by handling an event steer the events after it; events for
// windows of different threads are taken in arrival order; input comes after posted messages and
// before WM_PAINT; the key state follows the events taken while the physical state follows the
// events injected; waiting input keeps the system from being idle.
#include <iterator>
#include <vector>

#include "geom_fixture.h"
#include "testing/window_thread.h"
#include "win/input.h"

namespace pm::testing {
namespace {

// The window a Tab moves the focus to, for tabMoverProc.
HWND g_tabTo = 0;

// Records, then moves the focus on a Tab press as a dialog does.
MRESULT tabMoverProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT r = recordingProc(hwnd, msg, mp1, mp2);
  if (msg == WM_CHAR && SHORT2FROMMP(mp2) == VK_TAB && (SHORT1FROMMP(mp1) & KC_KEYUP) == 0) {
    WinSetFocus(HWND_DESKTOP, g_tabTo);
  }
  return r;
}

// Records, then takes the focus when clicked, as an entry field does.
MRESULT focusOnClickProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT r = recordingProc(hwnd, msg, mp1, mp2);
  if (msg == WM_BUTTON1DOWN) {
    WinSetFocus(HWND_DESKTOP, hwnd);
  }
  return r;
}

// Records, then captures the mouse on a button 1 press, as a control does that tracks a drag.
MRESULT captureOnPressProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT r = recordingProc(hwnd, msg, mp1, mp2);
  if (msg == WM_BUTTON1DOWN) {
    WinSetCapture(HWND_DESKTOP, hwnd);
  }
  return r;
}

// What a key-state probe saw while handling each WM_CHAR.
struct KeySight {
  USHORT character = 0;
  USHORT virtualKey = 0;
  LONG shiftTaken = 0;     // WinGetKeyState(VK_SHIFT) & 0x8000
  LONG shiftPhysical = 0;  // WinGetPhysKeyState(shift's scan code) & 0x8000
};
std::vector<KeySight> g_sights;
constexpr LONG kShiftScan = 0x2A;

MRESULT keyStateProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_KEYUP) == 0) {
    g_sights.push_back(KeySight{SHORT1FROMMP(mp2), SHORT2FROMMP(mp2),
                                WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000,
                                WinGetPhysKeyState(HWND_DESKTOP, kShiftScan) & 0x8000});
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

class InputQueueTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    win::resetInputState();
    WinSetCapture(HWND_DESKTOP, 0);
    WinSetFocus(HWND_DESKTOP, 0);
    ASSERT_TRUE(WinRegisterClass(hab, "TabMover", tabMoverProc, 0, kFrameData));
    ASSERT_TRUE(WinRegisterClass(hab, "FocusOnClick", focusOnClickProc, 0, kFrameData));
    ASSERT_TRUE(WinRegisterClass(hab, "KeyStateProbe", keyStateProbeProc, 0, kFrameData));
    ASSERT_TRUE(WinRegisterClass(hab, "CaptureOnPress", captureOnPressProc, 0, kFrameData));
    // Only the input messages and what they lead to are looked at.
    for (ULONG msg :
         {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_PAINT, WM_HITTEST,
          WM_CONTROLPOINTER, WM_FOCUSCHANGE, WM_SETSELECTION, WM_ACTIVATE, WM_TRANSLATEACCEL}) {
      ignoreMessage(msg);
    }
    top = make("top", HWND_DESKTOP, 100, 100, 50, 50);
    pumpUntilIdle();
    clearRecorded();
  }
  void TearDown() override {
    WinSetCapture(HWND_DESKTOP, 0);
    WinSetFocus(HWND_DESKTOP, 0);
    g_tabTo = 0;
    g_sights.clear();
    GeomTest::TearDown();
  }
  HWND top = 0;
};

TEST_F(InputQueueTest, KeyAfterATabGoesToTheWindowTheTabFocused) {
  const HWND first = make("first", top, 0, 0, 20, 20, WS_VISIBLE, "TabMover");
  const HWND second = make("second", top, 25, 0, 20, 20);
  g_tabTo = second;
  WinSetFocus(HWND_DESKTOP, first);
  pumpUntilIdle();
  clearRecorded();
  // Everything is typed before anything is handled: the Tab's release and the 'a' still meet the
  // focus that handling the Tab's press left.
  static constexpr MsgEntry kTyped[] = {
      {WM_CHAR, kPosted | kMp2, 0, MAKEULONG(0, VK_TAB), "first"},
      {WM_SETFOCUS, kSent | kMp2, 0, FALSE, "first"},
      {WM_SETFOCUS, kSent | kMp2, 0, TRUE, "second"},
      {WM_CHAR, kPosted | kMp1 | kMp2, KC_KEYUP, MAKEULONG(0, VK_TAB), "second", KC_KEYUP, 0xFFFFFFFFU},
      {WM_CHAR, kPosted | kMp1 | kMp2, 0, MAKEULONG('a', 0), "second", KC_KEYUP, 0xFFFFFFFFU},
      {WM_CHAR, kPosted | kMp1 | kMp2, KC_KEYUP, MAKEULONG('a', 0), "second", KC_KEYUP, 0xFFFFFFFFU},
  };
  win::injectKey(VK_TAB, 0, 0x0F, true);
  win::injectKey(VK_TAB, 0, 0x0F, false);
  win::injectKey(0, 'a', 0x1E, true);
  win::injectKey(0, 'a', 0x1E, false);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kTyped, "Tab in the first window, then 'a'");
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), second);
}

TEST_F(InputQueueTest, TextTypedAfterAClickLandsInTheWindowTheClickFocused) {
  const HWND field = make("field", top, 10, 10, 20, 20, WS_VISIBLE, "FocusOnClick");
  const HWND other = make("other", HWND_DESKTOP, 300, 100, 50, 50);
  WinSetFocus(HWND_DESKTOP, other);
  pumpUntilIdle();
  clearRecorded();
  // The press activates top (which takes the focus itself), then the field takes the focus when it
  // handles the press; the text typed right after the click reaches the field, not top.
  static constexpr MsgEntry kClickThenType[] = {
      {WM_SETFOCUS, kSent | kMp2, 0, FALSE, "other"},
      {WM_SETFOCUS, kSent | kMp2, 0, TRUE, "top"},
      {WM_BUTTON1DOWN, kPosted | kMp1, MAKEULONG(5, 5), 0, "field"},
      {WM_SETFOCUS, kSent | kMp2, 0, FALSE, "top"},
      {WM_SETFOCUS, kSent | kMp2, 0, TRUE, "field"},
      {WM_BUTTON1UP, kPosted | kMp1, MAKEULONG(5, 5), 0, "field"},
      {WM_CHAR, kPosted | kMp2, 0, MAKEULONG('h', 0), "field"},
      {WM_CHAR, kPosted | kMp2, 0, MAKEULONG('h', 0), "field"},
      {WM_CHAR, kPosted | kMp2, 0, MAKEULONG('i', 0), "field"},
      {WM_CHAR, kPosted | kMp2, 0, MAKEULONG('i', 0), "field"},
  };
  win::injectMouseButton(1, true, 115, 115);
  win::injectMouseButton(1, false, 115, 115);
  win::injectText("hi");
  pumpUntilIdle();
  EXPECT_SEQUENCE(kClickThenType, "click on an inactive window's field, then typing");
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), top);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
}

TEST_F(InputQueueTest, CaptureTakenWhileHandlingAPressGetsTheMovesAfterIt) {
  WinSetFocus(HWND_DESKTOP, top);
  const HWND knob = make("knob", top, 10, 10, 10, 10, WS_VISIBLE, "CaptureOnPress");
  pumpUntilIdle();
  clearRecorded();
  // The drag leaves every window; the moves still reach the knob, in its coordinates.
  static constexpr MsgEntry kDrag[] = {
      {WM_BUTTON1DOWN, kPosted | kMp1, MAKEULONG(5, 5), 0, "knob"},
      {WM_MOUSEMOVE, kPosted | kMp1, MAKEULONG(static_cast<USHORT>(-110), static_cast<USHORT>(-110)), 0,
       "knob"},
      {WM_BUTTON1UP, kPosted | kMp1, MAKEULONG(static_cast<USHORT>(-110), static_cast<USHORT>(-110)), 0,
       "knob"},
  };
  win::injectMouseButton(1, true, 115, 115);
  win::injectMouseMove(0, 0);
  win::injectMouseButton(1, false, 0, 0);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kDrag, "press on a knob that captures, then a drag off every window");
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), knob);
}

TEST_F(InputQueueTest, InputForAWindowDestroyedBeforeItIsTakenIsDropped) {
  const HWND victim = make("victim", top, 0, 0, 20, 20);
  WinSetFocus(HWND_DESKTOP, victim);
  pumpUntilIdle();
  clearRecorded();
  win::injectKey(0, 'a', 0x1E, true);
  win::injectKey(0, 'b', 0x30, true);
  // Peeking without removing routes the head and shows it, but leaves it waiting.
  QMSG qmsg{};
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(qmsg.hwnd, victim);
  EXPECT_EQ(qmsg.msg, static_cast<ULONG>(WM_CHAR));
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(SHORT1FROMMP(qmsg.mp2), 'a') << "the same message, not the next one";
  WinDestroyWindow(victim);
  WinSetFocus(HWND_DESKTOP, top);
  clearRecorded();
  static constexpr MsgEntry kAfter[] = {{WM_CHAR, kPosted | kMp2, 0, MAKEULONG('b', 0), "top"}};
  pumpUntilIdle();
  EXPECT_SEQUENCE(kAfter, "'a' for a destroyed window, then 'b'");
  EXPECT_TRUE(win::waitIdle(0));
}

// A worker thread's setup: a visible 20 by 20 top-level window of the recording class at (x, y),
// known to the record by its label.
std::function<HWND(HAB)> topLevelAt(PCSZ label, LONG x, LONG y) {
  return [label, x, y](HAB) {
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, kGeomClass, label, WS_VISIBLE, x, y, 20, 20, 0, HWND_TOP,
                                      0, nullptr, nullptr);
    labelWindow(hwnd, label);
    return hwnd;
  };
}

TEST_F(InputQueueTest, EventsForTwoThreadsWindowsAreTakenInArrivalOrder) {
  WindowThread far(topLevelAt("far", 400, 400));
  pumpUntilIdle();
  ASSERT_TRUE(win::waitIdle(10000));
  clearRecorded();
  // Moves alternate between a window of this thread and one of the other thread. Routed at
  // injection, the other thread would handle both of its moves before this one looked at its
  // queue; from the input queue each waits for the one before it.
  static constexpr MsgEntry kMoves[] = {
      {WM_MOUSEMOVE, kPosted | kMp1, MAKEULONG(1, 1), 0, "top"},
      {WM_MOUSEMOVE, kPosted | kMp1, MAKEULONG(2, 2), 0, "far"},
      {WM_MOUSEMOVE, kPosted | kMp1, MAKEULONG(3, 3), 0, "top"},
      {WM_MOUSEMOVE, kPosted | kMp1, MAKEULONG(4, 4), 0, "far"},
  };
  win::injectMouseMove(101, 101);
  win::injectMouseMove(402, 402);
  win::injectMouseMove(103, 103);
  win::injectMouseMove(404, 404);
  // This thread takes its two moves in its own loop, then lets the last one through by coming
  // back for more, and waits for the other thread to handle it.
  QMSG qmsg{};
  for (int moves = 0; moves < 2 && WinGetMsg(hab, &qmsg, 0, 0, 0);) {
    moves += qmsg.msg == WM_MOUSEMOVE ? 1 : 0;
    WinDispatchMsg(hab, &qmsg);
  }
  pumpUntilIdle();
  ASSERT_TRUE(win::waitIdle(10000));
  const std::vector<RecordedMsg> recorded = takeRecorded();
  ASSERT_EQ(recorded.size(), 4U);
  EXPECT_EQ(recorded[1].tid, far.tid());
  EXPECT_EQ(recorded[2].tid, core::currentTid());
  for (const RecordedMsg& m : recorded) {
    recordMessage(m.hwnd, m.msg, MPFROMLONG(static_cast<LONG>(m.mp1)), MPFROMLONG(static_cast<LONG>(m.mp2)),
                  m.flags);
  }
  EXPECT_SEQUENCE(kMoves, "moves over windows of two threads");
}

TEST_F(InputQueueTest, InputComesAfterPostedMessagesAndBeforePaint) {
  WinSetFocus(HWND_DESKTOP, top);
  pumpUntilIdle();
  resetIgnored();
  for (ULONG msg : {WM_HITTEST, WM_ERASEBACKGROUND}) {
    ignoreMessage(msg);
  }
  clearRecorded();
  static constexpr MsgEntry kOrder[] = {
      {WM_USER, kPosted, 0, 0, "top"},
      {WM_TRANSLATEACCEL, kSent, 0, 0, "top"},  // the key is offered to the accelerators first
      {WM_CHAR, kPosted, 0, 0, "top"},
      {WM_PAINT, kPosted, 0, 0, "top"},
  };
  win::injectKey(0, 'q', 0x10, true);
  // Input still waiting keeps the system from being idle, though every queue is empty.
  EXPECT_FALSE(win::waitIdle(0));
  WinInvalidateRect(top, nullptr, FALSE);
  WinPostMsg(top, WM_USER, MPVOID, MPVOID);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kOrder, "a paint, a key and a posted message pending together");
  EXPECT_TRUE(win::waitIdle(0));
}

TEST_F(InputQueueTest, KeyStateFollowsTakenEventsAndPhysicalStateFollowsInjection) {
  const HWND probe = make("probe", top, 0, 0, 20, 20, WS_VISIBLE, "KeyStateProbe");
  WinSetFocus(HWND_DESKTOP, probe);
  pumpUntilIdle();
  win::injectKey(0, 'a', 0x1E, true);
  win::injectKey(VK_SHIFT, 0, kShiftScan, true);
  win::injectKey(0, 'A', 0x1E, true);
  // Injected but not taken: the keyboard has Shift down, the queues do not yet.
  EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kShiftScan) & 0x8000, 0x8000);
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0);
  pumpUntilIdle();
  // Each handler sees the key state of the events up to its own, whatever was typed after it.
  struct Expected {
    USHORT character, virtualKey;
    LONG shiftTaken;
  };
  static constexpr Expected kSeen[] = {{'a', 0, 0}, {0, VK_SHIFT, 0x8000}, {'A', 0, 0x8000}};
  ASSERT_EQ(g_sights.size(), std::size(kSeen));
  for (std::size_t i = 0; i < std::size(kSeen); ++i) {
    EXPECT_EQ(g_sights[i].character, kSeen[i].character) << "key " << i;
    EXPECT_EQ(g_sights[i].virtualKey, kSeen[i].virtualKey) << "key " << i;
    EXPECT_EQ(g_sights[i].shiftTaken, kSeen[i].shiftTaken) << "key " << i;
    EXPECT_EQ(g_sights[i].shiftPhysical, 0x8000) << "key " << i;
  }
  win::injectKey(VK_SHIFT, 0, kShiftScan, false);
  EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, kShiftScan) & 0x8000, 0);
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0x8000);
  pumpUntilIdle();
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0);
  // Bad arguments fail as WinGetKeyState's do.
  core::takeError();
  EXPECT_EQ(WinGetPhysKeyState(HWND_DESKTOP, 0x100), 0);
  EXPECT_EQ(lastErrorNumber(), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(WinGetPhysKeyState(0x1234, kShiftScan), 0);
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
}

int g_charsSeen = 0;

BOOL swallowFirstChar(HAB, PQMSG pqmsg, ULONG) {
  return pqmsg->msg == WM_CHAR && g_charsSeen++ == 0 ? TRUE : FALSE;
}

TEST_F(InputQueueTest, InputSwallowedByAHookCountsAsHandled) {
  WinSetFocus(HWND_DESKTOP, top);
  pumpUntilIdle();
  clearRecorded();
  g_charsSeen = 0;
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_INPUT, reinterpret_cast<PFN>(&swallowFirstChar), 0));
  static constexpr MsgEntry kRest[] = {{WM_CHAR, kPosted | kMp2, 0, MAKEULONG('y', 0), "top"}};
  win::injectKey(0, 'x', 0x2D, true);
  win::injectKey(0, 'y', 0x15, true);
  pumpUntilIdle();
  EXPECT_SEQUENCE(kRest, "a key swallowed by the input hook, then another");
  EXPECT_TRUE(WinReleaseHook(hab, HMQ_CURRENT, HK_INPUT, reinterpret_cast<PFN>(&swallowFirstChar), 0));
}

}  // namespace
}  // namespace pm::testing
