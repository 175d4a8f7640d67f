// Positions, sizes, z-order, visibility, minimise/maximise/restore, enabling, point mapping and
// hit lookup, from the calling thread and from another thread.
//
// Message sequences of restacking, minimising, maximising and restoring: what each call sends,
// with the sizes and state flags it carries, and how activation moves when the active window
// is minimised.
#include <atomic>
#include <thread>
#include <vector>

#include "core/wm_lock.h"
#include "geom_fixture.h"
#include "win/window.h"

namespace pm::testing {
namespace {

using PositionTest = GeomTest;

// What the last WM_WINDOWPOSCHANGED carried, and on which thread it arrived.
struct PosChanged {
  // WM_WINDOWPOSCHANGED hands over two positions; fresh is the one now in force and old the one it
  // replaced, so a test can compare both sides of a single change.
  SWP fresh{};
  SWP old{};
  ULONG awp = 0;
  TID tid = 0;
  int count = 0;
};
// Holds only the latest change, since positionProc overwrites it each time; count tells whether
// there was more than one. It has no lock: the windows that write it belong to the test's own
// thread, and their procedure runs there even when a worker makes the call.
PosChanged g_changed;
// Clamps every requested width to at most this (0: no clamp), as a frame's minimum-size logic
// would in WM_ADJUSTWINDOWPOS.
LONG g_clampWidth = 0;

// Captures and clamps on the way through, then passes the message on to recordingProc whatever it
// was, so the sequence checks still see what this procedure handled itself.
MRESULT positionProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_WINDOWPOSCHANGED) {
    // mp1 points at two consecutive SWPs, the new position first and the old one second. They are
    // copied by value because the tests read them after the call that sent the message has
    // returned.
    const auto* pair = static_cast<const SWP*>(mp1);
    g_changed.fresh = pair[0];
    g_changed.old = pair[1];
    g_changed.awp = LONGFROMMP(mp2);
    g_changed.tid = core::currentTid();
    ++g_changed.count;
  }
  // The request is edited in place, and the edited copy is what takes effect. With a clamp of 60,
  // a request for 300 by 70 ends up as 60 by 70; the height is left alone.
  if (msg == WM_ADJUSTWINDOWPOS && g_clampWidth != 0) {
    auto* swp = static_cast<SWP*>(mp1);
    swp->cx = std::min(swp->cx, g_clampWidth);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

// Gives each test a hidden top-level window "w" at (10, 20), 100 by 50, with nothing recorded yet.
// Expected positions and sizes further down are derived from these numbers, so changing them here
// breaks those tests.
class PositionSequenceTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    // CS_MOVENOTIFY is what makes the system send WM_MOVE to windows of this class; without it the
    // WM_MOVE entries in the tables below would not be met. kFrameData asks for extra window
    // words, which the restore tests read and write through the QWS_ indexes.
    ASSERT_TRUE(WinRegisterClass(hab, "PosTest", positionProc, CS_MOVENOTIFY, kFrameData));
    g_changed = PosChanged{};
    // Must be zero before the window is made: a clamp left over from an earlier test would
    // otherwise cut the width of the new window, whose creation also sends WM_ADJUSTWINDOWPOS.
    g_clampWidth = 0;
    ignoreMessage(WM_PAINT);
    hwnd = make("w", HWND_DESKTOP, 10, 20, 100, 50, 0, "PosTest");
    // Cleared a second time because creating "w" runs positionProc as well, and its messages are
    // recorded too. From here on, whatever is seen was caused by the test body.
    g_changed = PosChanged{};
    clearRecorded();
  }
  HWND hwnd = 0;
};

// In the tables of this file an entry's mp1 and mp2 are compared only when kMp1 or kMp2 is set.
// The zeros after a plain kSent therefore mean "not checked", not "must be zero".
TEST_F(PositionSequenceTest, CreationReportsTheSizeAndShowing) {
  // WinCreateWindow of a visible window: its position arrives as a change from nothing.
  static constexpr MsgEntry kCreate[] = {
      {WM_CREATE, kSent, 0, 0, "v"},           {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "v"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "v"}, {WM_SIZE, kSent | kMp1 | kMp2, 0, MAKEULONG(30, 40), "v"},
      {WM_SHOW, kSent | kMp1, TRUE, 0, "v"},
  };
  // MAKEULONG puts the width in the low word and the height in the high word, so the WM_SIZE of
  // this 30 by 40 window carries an old size of 0 and a new size of MAKEULONG(30, 40).
  const HWND v = WinCreateWindow(HWND_DESKTOP, "PosTest", "v", WS_VISIBLE, 5, 6, 30, 40, 0, HWND_TOP, 0,
                                 nullptr, nullptr);
  ASSERT_NE(v, 0U);
  EXPECT_SEQUENCE(kCreate, "WinCreateWindow(WS_VISIBLE)");
  EXPECT_EQ(g_changed.fresh.fl & (SWP_MOVE | SWP_SIZE | SWP_SHOW), SWP_MOVE | SWP_SIZE | SWP_SHOW);
  EXPECT_EQ(g_changed.old.cx, 0);
  EXPECT_EQ(g_changed.fresh.cx, 30);
  EXPECT_TRUE(WinIsWindowVisible(v));
}

// Moving and sizing in one call must give one WM_WINDOWPOSCHANGED holding both changes, followed
// by WM_SIZE and then WM_MOVE. The old values expected are those SetUp gave the window.
TEST_F(PositionSequenceTest, MoveAndSizeNotifyWithOldAndNewPositions) {
  // WinSetWindowPos(SWP_MOVE | SWP_SIZE) on a hidden window.
  static constexpr MsgEntry kMoveSize[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {WM_SIZE, kSent | kMp1 | kMp2, MAKEULONG(100, 50), MAKEULONG(200, 80), "w"},
      {WM_MOVE, kSent, 0, 0, "w"},
  };
  // The second argument is a sibling to go behind; it has no effect here because SWP_ZORDER is not
  // among the flags.
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 30, 40, 200, 80, SWP_MOVE | SWP_SIZE));
  EXPECT_SEQUENCE(kMoveSize, "SWP_MOVE | SWP_SIZE");
  EXPECT_EQ(g_changed.count, 1);
  EXPECT_EQ(g_changed.old.x, 10);
  EXPECT_EQ(g_changed.old.y, 20);
  EXPECT_EQ(g_changed.old.cx, 100);
  EXPECT_EQ(g_changed.fresh.x, 30);
  EXPECT_EQ(g_changed.fresh.cy, 80);
  EXPECT_EQ(g_changed.fresh.fl & (SWP_MOVE | SWP_SIZE), SWP_MOVE | SWP_SIZE);
  EXPECT_EQ(g_changed.fresh.hwnd, hwnd);
  // The window is neither minimised nor maximised, and the state flag in mp2 says so even though
  // the call had nothing to do with restoring.
  EXPECT_NE(g_changed.awp & AWP_RESTORED, 0U);

  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
  EXPECT_EQ(swp.x, 30);
  EXPECT_EQ(swp.y, 40);
  EXPECT_EQ(swp.cx, 200);
  EXPECT_EQ(swp.cy, 80);
  // The window was created without WS_VISIBLE and the call did not ask for SWP_SHOW, so the query
  // still reports it as hidden.
  EXPECT_EQ(swp.fl & SWP_HIDE, SWP_HIDE);
  // The window rectangle is in the window's own coordinates, so its lower-left corner stays (0, 0)
  // after a move to (30, 40). Since y grows upwards, yTop equals the height.
  RECTL r{};
  ASSERT_TRUE(WinQueryWindowRect(hwnd, &r));
  EXPECT_EQ(r.xLeft, 0);
  EXPECT_EQ(r.yBottom, 0);
  EXPECT_EQ(r.xRight, 200);
  EXPECT_EQ(r.yTop, 80);
}

TEST_F(PositionSequenceTest, MoveOnlySendsNoSizeAndNoAdjustSkipsAdjust) {
  // WinSetWindowPos(SWP_MOVE | SWP_NOADJUST): no WM_ADJUSTWINDOWPOS, no WM_SIZE.
  static constexpr MsgEntry kMove[] = {
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {WM_MOVE, kSent, 0, 0, "w"},
  };
  // The zero width and height do not shrink the window: without SWP_SIZE they are ignored. The
  // next step relies on this, because it expects the size still to be 100 by 50.
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 1, 2, 0, 0, SWP_MOVE | SWP_NOADJUST));
  EXPECT_SEQUENCE(kMove, "SWP_MOVE | SWP_NOADJUST");
  // Setting the size it already has changes nothing worth a WM_SIZE.
  static constexpr MsgEntry kSameSize[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
  };
  // Asking for SWP_SIZE is enough to send the adjust and changed messages even though the size
  // stays the same; only WM_SIZE depends on a real difference.
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 100, 50, SWP_SIZE));
  EXPECT_SEQUENCE(kSameSize, "SWP_SIZE to the same size");
}

TEST_F(PositionSequenceTest, AdjustWindowPosMayChangeTheRequest) {
  g_clampWidth = 60;
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 300, 70, SWP_SIZE));
  SWP swp{};
  ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
  EXPECT_EQ(swp.cx, 60);
  EXPECT_EQ(swp.cy, 70);
  // SWP_NOADJUST leaves the window no say.
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 300, 70, SWP_SIZE | SWP_NOADJUST));
  // The clamp is still 60 at this point, so a width of 300 proves that positionProc was not asked.
  ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
  EXPECT_EQ(swp.cx, 300);
}

TEST_F(PositionSequenceTest, ShowAndHideSendWmShowOnlyOnChange) {
  static constexpr MsgEntry kShow[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {WM_SHOW, kSent | kMp1, TRUE, 0, "w"},
  };
  ASSERT_TRUE(WinShowWindow(hwnd, TRUE));
  EXPECT_SEQUENCE(kShow, "WinShowWindow(TRUE)");
  EXPECT_TRUE(WinIsWindowVisible(hwnd));
  // Showing a visible window succeeds but sends nothing, not even WM_ADJUSTWINDOWPOS, unlike the
  // resize to the same size above.
  ASSERT_TRUE(WinShowWindow(hwnd, TRUE));
  // A null table expects no messages at all. Nothing is cleared between the two calls, so this
  // also relies on the previous EXPECT_SEQUENCE having used up what it checked.
  EXPECT_SEQUENCE(nullptr, "WinShowWindow(TRUE) again");
  static constexpr MsgEntry kHide[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {WM_SHOW, kSent | kMp1, FALSE, 0, "w"},
  };
  ASSERT_TRUE(WinShowWindow(hwnd, FALSE));
  EXPECT_SEQUENCE(kHide, "WinShowWindow(FALSE)");
  EXPECT_FALSE(WinIsWindowVisible(hwnd));
}

TEST_F(PositionTest, VisibilityNeedsEveryAncestor) {
  const HWND parent = make("parent", HWND_DESKTOP, 0, 0, 100, 100, 0);
  // The child has its own WS_VISIBLE bit set while its parent is hidden. The two checks below keep
  // these apart: the bit stays in the style, but WinIsWindowVisible answers FALSE until the parent
  // is shown.
  const HWND child = make("child", parent, 0, 0, 10, 10, WS_VISIBLE);
  EXPECT_FALSE(WinIsWindowVisible(child));
  EXPECT_NE(WinQueryWindowULong(child, QWL_STYLE) & WS_VISIBLE, 0U);
  WinShowWindow(parent, TRUE);
  EXPECT_TRUE(WinIsWindowVisible(child));
  // The object window is not part of the screen's window tree, so a window below it does not count
  // as visible, whatever its own style bit says.
  const HWND object = make("object", HWND_OBJECT, 0, 0, 10, 10, WS_VISIBLE);
  EXPECT_FALSE(WinIsWindowVisible(object));
}

TEST_F(PositionTest, ZOrderTopBottomAndBehind) {
  const HWND a = make("a", HWND_DESKTOP, 0, 0, 10, 10);
  const HWND b = make("b", HWND_DESKTOP, 0, 0, 10, 10);
  const HWND c = make("c", HWND_DESKTOP, 0, 0, 10, 10);
  // Each new window went on top: c, b, a from the front.
  auto behind = [](HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp.hwndInsertBehind;
  };
  EXPECT_EQ(behind(b), c);
  // The order, front to back, starts as c, b, a. Sending c to the bottom gives b, a, c; raising a
  // gives a, b, c; placing c behind a gives a, c, b. Each step builds on the one before, so they
  // cannot be reordered.
  ASSERT_TRUE(WinSetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), b);
  ASSERT_TRUE(WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), a);
  EXPECT_EQ(behind(a), HWND_TOP);
  ASSERT_TRUE(WinSetWindowPos(c, a, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(behind(c), a);
  EXPECT_EQ(behind(b), c);
}

TEST_F(PositionSequenceTest, MinimizeMaximizeRestoreRememberTheNormalPlace) {
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_NE(swp.fl & SWP_MAXIMIZE, 0U);
  EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  EXPECT_NE(g_changed.awp & AWP_MAXIMIZED, 0U);
  // Only SWP_MAXIMIZE was passed in; the notification has SWP_SIZE added because reaching the new
  // state changed the size.
  EXPECT_NE(g_changed.fresh.fl & SWP_SIZE, 0U);

  // Minimising a maximised window and restoring it brings it back maximised; a second restore
  // returns it to where it was before it was maximised.
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE));
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_NE(swp.fl & SWP_MINIMIZE, 0U);
  EXPECT_NE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED, 0U);
  EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
  // Two restores are needed. The first undoes only the minimising, and the second brings back the
  // normal place, so the maximised state has to be remembered beneath the minimised one.
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE));
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_NE(swp.fl & SWP_MAXIMIZE, 0U);
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE));
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_EQ(swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE), 0U);
  EXPECT_EQ(swp.x, 10);
  EXPECT_EQ(swp.y, 20);
  EXPECT_EQ(swp.cx, 100);
  EXPECT_EQ(swp.cy, 50);

  // Restoring a window that is neither minimised nor maximised changes nothing.
  clearRecorded();
  // The count is reset separately because clearRecorded does not touch g_changed, and the changes
  // above have already raised it.
  g_changed.count = 0;
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE));
  EXPECT_SEQUENCE(nullptr, "SWP_RESTORE of a normal window");
  EXPECT_EQ(g_changed.count, 0);
}

TEST_F(PositionSequenceTest, RestoredPlaceLivesInTheFrameWords) {
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE));
  // The words are read as unsigned 16-bit values, while a position may be negative: an x of -5
  // would come back as 65531 without the cast to SHORT.
  EXPECT_EQ(static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_XRESTORE)), 10);
  EXPECT_EQ(static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_CXRESTORE)), 100);
  // A program that changes the words while the window is minimised moves where it comes back.
  WinSetWindowUShort(hwnd, QWS_XRESTORE, 33);
  // Only x and the height are overwritten. The restored place therefore mixes both sources: x 33
  // and height 44 from the words set here, y 20 and width 100 as saved when the window was
  // minimised.
  WinSetWindowUShort(hwnd, QWS_CYRESTORE, 44);
  ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE));
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_EQ(swp.x, 33);
  EXPECT_EQ(swp.y, 20);
  EXPECT_EQ(swp.cx, 100);
  EXPECT_EQ(swp.cy, 44);
}

TEST_F(PositionSequenceTest, EnableSendsWmEnableOnChange) {
  static constexpr MsgEntry kDisable[] = {{WM_ENABLE, kSent | kMp1, FALSE, 0, "w"}};
  ASSERT_TRUE(WinEnableWindow(hwnd, FALSE));
  EXPECT_SEQUENCE(kDisable, "WinEnableWindow(FALSE)");
  EXPECT_FALSE(WinIsWindowEnabled(hwnd));
  ASSERT_TRUE(WinEnableWindow(hwnd, FALSE));
  EXPECT_SEQUENCE(nullptr, "WinEnableWindow(FALSE) again");
  static constexpr MsgEntry kEnable[] = {{WM_ENABLE, kSent | kMp1, TRUE, 0, "w"}};
  ASSERT_TRUE(WinEnableWindow(hwnd, TRUE));
  EXPECT_SEQUENCE(kEnable, "WinEnableWindow(TRUE)");
  EXPECT_TRUE(WinIsWindowEnabled(hwnd));
}

TEST_F(PositionSequenceTest, EnableWindowUpdateHidesWithoutNotifyingAndShowsAgain) {
  // The window has to be visible first, or switching updates off would have nothing to hide. The
  // messages of this showing are then dropped so that the silence of the next call can be checked.
  WinShowWindow(hwnd, TRUE);
  clearRecorded();
  ASSERT_TRUE(WinEnableWindowUpdate(hwnd, FALSE));
  EXPECT_SEQUENCE(nullptr, "WinEnableWindowUpdate(FALSE)");
  EXPECT_FALSE(WinIsWindowVisible(hwnd));
  static constexpr MsgEntry kOn[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {WM_SHOW, kSent | kMp1, TRUE, 0, "w"},
  };
  ASSERT_TRUE(WinEnableWindowUpdate(hwnd, TRUE));
  EXPECT_SEQUENCE(kOn, "WinEnableWindowUpdate(TRUE)");
  EXPECT_TRUE(WinIsWindowVisible(hwnd));
  // Showing the window again makes all of it due for repainting, so the update rectangle reaches
  // the full 100 by 50.
  RECTL update{};
  ASSERT_TRUE(WinQueryUpdateRect(hwnd, &update));
  EXPECT_EQ(update.xRight, 100);
  EXPECT_EQ(update.yTop, 50);
}

TEST_F(PositionTest, MapWindowPointsAndWindowFromPoint) {
  const HWND top = make("top", HWND_DESKTOP, 100, 200, 300, 200);
  const HWND child = make("child", top, 10, 20, 100, 100);
  const HWND grandchild = make("grandchild", child, 5, 5, 10, 10);
  const HWND hidden = make("hidden", top, 150, 20, 50, 50, 0);

  // Offsets add up along the parents: 100 + 10 + 5 = 115 and 200 + 20 + 5 = 225, so the second
  // point's x becomes 7 + 115 = 122.
  POINTL pts[2] = {{0, 0}, {7, 3}};
  ASSERT_TRUE(WinMapWindowPoints(grandchild, HWND_DESKTOP, pts, 2));
  EXPECT_EQ(pts[0].x, 115);
  EXPECT_EQ(pts[0].y, 225);
  EXPECT_EQ(pts[1].x, 122);
  // The count of 1 maps just the first point back. The child's origin lies at (110, 220) on the
  // desktop, so (115, 225) becomes (5, 5).
  ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, child, pts, 1));
  EXPECT_EQ(pts[0].x, 5);
  EXPECT_EQ(pts[0].y, 5);

  // With children FALSE the lookup stops at the direct children of parent; with TRUE it goes on
  // down to the deepest window under the point. The point is in the coordinates of parent.
  struct Case {
    HWND parent;
    POINTL pt;
    BOOL children;
    HWND expected;
  };
  // When the point is inside parent but in none of its eligible children, parent itself is the
  // answer; outside parent the answer is 0. The child spans x 10 to 110 and y 20 to 120 within
  // top, which is why (110, 60) and (60, 120) both fall to top.
  const Case cases[] = {
      {HWND_DESKTOP, {116, 226}, TRUE, grandchild},
      {HWND_DESKTOP, {116, 226}, FALSE, top},
      {top, {16, 26}, FALSE, child},
      {top, {10, 20}, FALSE, child},  // the lower-left corner is inside
      {top, {110, 60}, FALSE, top},   // the right and top edges are outside
      {top, {60, 120}, FALSE, top},
      {top, {160, 30}, TRUE, top},  // the hidden child does not count
      {child, {500, 500}, TRUE, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinWindowFromPoint(c.parent, &c.pt, c.children), c.expected) << c.pt.x << "," << c.pt.y;
  }
  (void)hidden;
}

TEST_F(PositionSequenceTest, WorkerThreadCallsDeliverOnTheOwnerThread) {
  const TID mine = core::currentTid();
  onWorker([this] {
    // The window starts hidden at another place and size, so this one call produces the size, move
    // and show messages together, in that order; WM_ENABLE belongs to the second call.
    WinSetWindowPos(hwnd, 0, 5, 5, 120, 60, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    WinEnableWindow(hwnd, FALSE);
  });
  static constexpr MsgEntry kFromWorker[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {WM_SIZE, kSent, 0, 0, "w"},
      {WM_MOVE, kSent, 0, 0, "w"},
      {WM_SHOW, kSent, 0, 0, "w"},
      {WM_ENABLE, kSent, 0, 0, "w"},
  };
  EXPECT_SEQUENCE(kFromWorker, "WinSetWindowPos and WinEnableWindow from a worker");
  EXPECT_EQ(g_changed.tid, mine);
  // Guards the check above it: if the helper had run on this same thread, the thread comparison
  // would pass without proving anything.
  EXPECT_NE(workerTid, mine);
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_EQ(swp.cx, 120);
}

TEST_F(PositionTest, ActivateDeactivateAndMultiplePositions) {
  const HWND a = make("a", HWND_DESKTOP, 0, 0, 10, 10);
  const HWND b = make("b", HWND_DESKTOP, 0, 0, 10, 10, 0);
  ASSERT_TRUE(WinSetWindowPos(b, 0, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
  // The active window gives up activation without being hidden, and the other visible top-level
  // window, a, receives it.
  ASSERT_TRUE(WinSetWindowPos(b, 0, 0, 0, 0, 0, SWP_DEACTIVATE));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);

  // Each entry carries its own handle and flags, and fields not covered by the flags are ignored.
  // So a is moved without being resized to 0 by 0, and b is resized without being moved.
  SWP list[2] = {};
  list[0].hwnd = a;
  list[0].fl = SWP_MOVE;
  list[0].x = 7;
  list[0].y = 8;
  list[1].hwnd = b;
  list[1].fl = SWP_SIZE;
  list[1].cx = 33;
  list[1].cy = 44;
  ASSERT_TRUE(WinSetMultWindowPos(hab, list, 2));
  SWP swp{};
  WinQueryWindowPos(a, &swp);
  EXPECT_EQ(swp.x, 7);
  EXPECT_EQ(swp.y, 8);
  WinQueryWindowPos(b, &swp);
  EXPECT_EQ(swp.cx, 33);
  EXPECT_EQ(swp.cy, 44);
  WinSetFocus(HWND_DESKTOP, 0);
}

TEST_F(PositionSequenceTest, NoRedrawLeavesNothingToPaint) {
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 100, 100);
  const HWND child = make("child", top, 0, 0, 10, 10);
  // New visible windows still have painting due. It must be dealt with first, or the two checks
  // for an empty update region below would fail because of the creation rather than the move.
  pumpUntilIdle();
  ASSERT_TRUE(WinSetWindowPos(child, 0, 50, 50, 0, 0, SWP_MOVE | SWP_NOREDRAW));
  EXPECT_FALSE(WinQueryUpdateRect(top, nullptr));
  EXPECT_FALSE(WinQueryUpdateRect(child, nullptr));
  // The same kind of move without SWP_NOREDRAW leaves both windows with something to paint: the
  // parent where the child used to be, and the child at its new place.
  ASSERT_TRUE(WinSetWindowPos(child, 0, 0, 0, 0, 0, SWP_MOVE));
  EXPECT_TRUE(WinQueryUpdateRect(top, nullptr));
  EXPECT_TRUE(WinQueryUpdateRect(child, nullptr));
}

// The worker's window moves the main thread's window when it is sent WM_USER, while the main
// thread waits in that send: the notifications come back to the waiting main thread.
HWND g_moveTarget = 0;
// Runs on the worker thread. Its return value carries the result of WinSetWindowPos back through
// the sending call, so the main thread can check that the nested call succeeded.
MRESULT moverProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    return MRFROMLONG(WinSetWindowPos(g_moveTarget, 0, 0, 0, 77, 66, SWP_SIZE));
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Each thread ends up waiting for the other: this one for the reply to WM_USER, the worker for its
// messages to "w" to be handled. It finishes only if a thread waiting in WinSendMsg still serves
// messages sent to it; otherwise the test hangs instead of failing.
TEST_F(PositionSequenceTest, MoveFromAThreadBeingSentToDoesNotDeadlock) {
  g_moveTarget = hwnd;
  // Written by the worker and read by this thread, hence atomic.
  std::atomic<HWND> mover{0};
  // Belongs to this thread, so a message the worker posts to it lands in this thread's queue and
  // serves as the signal that the worker is set up.
  const HWND ready = make("ready", HWND_OBJECT, 0, 0, 0, 0, 0, kQuietClass);
  std::thread worker([&] {
    const HAB workerHab = WinInitialize(0);
    const HMQ workerHmq = WinCreateMsgQueue(workerHab, 0);
    WinRegisterClass(workerHab, "Mover", moverProc, 0, 0);
    mover = WinCreateWindow(HWND_OBJECT, "Mover", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    // Must follow the assignment to mover: once this message arrives, the main thread sends to
    // that handle, which would still be 0 if the order were reversed.
    WinPostMsg(ready, WM_USER, MPVOID, MPVOID);
    QMSG qmsg{};
    // This loop keeps the worker able to answer the main thread's send. It ends when WM_QUIT
    // arrives and WinGetMsg returns FALSE.
    while (WinGetMsg(workerHab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(workerHab, &qmsg);
    }
    WinDestroyMsgQueue(workerHmq);
    WinTerminate(workerHab);
  });
  QMSG qmsg{};
  // Other messages are dispatched while waiting; the signal itself only ends the loop and is not
  // dispatched.
  while (WinGetMsg(hab, &qmsg, 0, 0, 0) && !(qmsg.hwnd == ready && qmsg.msg == WM_USER)) {
    WinDispatchMsg(hab, &qmsg);
  }
  clearRecorded();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mover, WM_USER, MPVOID, MPVOID)), TRUE);
  static constexpr MsgEntry kBack[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {WM_SIZE, kSent, 0, 0, "w"},
  };
  EXPECT_SEQUENCE(kBack, "WinSetWindowPos from the thread this one is sending to");
  EXPECT_EQ(g_changed.tid, core::currentTid());
  // Ends the worker's loop. It has to be posted before the join, which would otherwise wait for
  // ever, and the join has to happen before the thread object goes out of scope, since destroying
  // a joinable std::thread terminates the program.
  WinPostMsg(mover, WM_QUIT, MPVOID, MPVOID);
  worker.join();
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_EQ(swp.cx, 77);
}

TEST_F(PositionTest, StaleAndMadeUpHandlesFailWithLastError) {
  const HWND gone = make("gone", HWND_DESKTOP, 0, 0, 10, 10);
  ASSERT_TRUE(WinDestroyWindow(gone));
  SWP swp{};
  RECTL r{};
  POINTL p{0, 0};
  // Covers a handle that was valid until its window was destroyed and two values given to no
  // window by this test. The other arguments are usable, so only the handle can be the cause of
  // failure.
  for (HWND bad : {gone, static_cast<HWND>(0x8123ABCDU), static_cast<HWND>(12345)}) {
    // Drops any error left from before, so that the first check of each round cannot be satisfied
    // by an old one.
    core::takeError();
    EXPECT_FALSE(WinSetWindowPos(bad, 0, 0, 0, 1, 1, SWP_SIZE));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinQueryWindowPos(bad, &swp));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinQueryWindowRect(bad, &r));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinShowWindow(bad, TRUE));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    // FALSE is also the normal answer for a hidden window, so here only the error number shows
    // that the handle was rejected. The same holds for WinIsWindowEnabled, and for the 0 from
    // WinWindowFromPoint.
    EXPECT_FALSE(WinIsWindowVisible(bad));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinEnableWindow(bad, TRUE));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinIsWindowEnabled(bad));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinEnableWindowUpdate(bad, TRUE));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinMapWindowPoints(bad, HWND_DESKTOP, &p, 1));
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
    EXPECT_EQ(WinWindowFromPoint(bad, &p, TRUE), 0U);
    EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  }
  // The desktop handle is accepted as a parent or in queries, but resizing it is refused with the
  // same error as an unknown window.
  EXPECT_FALSE(WinSetWindowPos(HWND_DESKTOP, 0, 0, 0, 1, 1, SWP_SIZE));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
}

// What the last WM_WINDOWPOSCHANGED said of the new position.
SWP g_fresh{};

MRESULT trackingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_WINDOWPOSCHANGED) {
    g_fresh = static_cast<const SWP*>(mp1)[0];
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

// Unlike the fixture above, it makes no window of its own: each test builds the stack it needs
// with tracked, and the order of those calls decides the starting z-order.
class StackAndStateSequenceTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "Tracked", trackingProc, 0, kFrameData));
    ignoreMessage(WM_PAINT);
    g_fresh = SWP{};
  }
  // Each new window goes in front of the earlier ones, so creating a, b and c gives c, b, a from
  // the front.
  HWND tracked(PCSZ name, LONG x, LONG y, LONG cx, LONG cy) {
    return make(name, HWND_DESKTOP, x, y, cx, cy, WS_VISIBLE, "Tracked");
  }
  // Walks the desktop's children from the topmost by QW_NEXT until there is no further window. It
  // lists every top-level window, so the exact comparisons in the tests hold only while no others
  // exist.
  static std::vector<HWND> frontToBack() {
    std::vector<HWND> out;
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h != 0; h = WinQueryWindow(h, QW_NEXT)) {
      out.push_back(h);
    }
    return out;
  }
};

TEST_F(StackAndStateSequenceTest, RestackingNotifiesWithoutMoveOrSize) {
  const HWND a = tracked("a", 0, 0, 50, 50);
  const HWND b = tracked("b", 10, 10, 50, 50);
  const HWND c = tracked("c", 20, 20, 50, 50);
  ASSERT_EQ(frontToBack(), (std::vector<HWND>{c, b, a}));
  clearRecorded();

  // WinSetWindowPos(a, HWND_TOP, SWP_ZORDER): the change is announced, nothing moved or sized.
  static constexpr MsgEntry kToTop[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "a"},
      {WM_WINDOWPOSCHANGED, kSent | kMp2, 0, AWP_RESTORED, "a"},
  };
  ASSERT_TRUE(WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_SEQUENCE(kToTop, "SWP_ZORDER to HWND_TOP");
  // The notification names just what changed: the z-order flag is present, while the move and size
  // flags are absent although the call passed zeros for those values.
  EXPECT_NE(g_fresh.fl & SWP_ZORDER, 0U);
  EXPECT_EQ(g_fresh.fl & (SWP_MOVE | SWP_SIZE), 0U);
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, c, b}));

  // Behind a sibling, and to the bottom: the same two messages, to the window restacked only.
  static constexpr MsgEntry kBehind[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "a"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "a"},
  };
  ASSERT_TRUE(WinSetWindowPos(a, c, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_SEQUENCE(kBehind, "SWP_ZORDER behind a sibling");
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{c, a, b}));
  static constexpr MsgEntry kBottom[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "c"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "c"},
  };
  ASSERT_TRUE(WinSetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_SEQUENCE(kBottom, "SWP_ZORDER to HWND_BOTTOM");
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, b, c}));

  // Restacking behind itself leaves the order as it was.
  ASSERT_TRUE(WinSetWindowPos(b, b, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, b, c}));
  // Restacking behind what is no window fails and leaves the order.
  EXPECT_FALSE(WinSetWindowPos(c, 0x8FFF0001U, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_EQ(frontToBack(), (std::vector<HWND>{a, b, c}));
}

// One call in a chain of state changes, with what it must send and leave behind. Each step starts
// from the state the previous one ended in.
struct StateStep {
  const char* call;
  ULONG fl;
  ULONG awp;        // the state flag WM_WINDOWPOSCHANGED carries in mp2
  ULONG sizeFrom;   // WM_SIZE's mp1 (old size) ...
  ULONG sizeTo;     // ... and mp2 (new size)
  ULONG styleBits;  // WS_MINIMIZED / WS_MAXIMIZED afterwards
};

TEST_F(StackAndStateSequenceTest, MinimizeMaximizeAndRestoreSendTheirStateAndSizes) {
  const HWND w = tracked("w", 0, 0, 50, 30);
  // MAKEULONG packs two 16-bit halves, so the system values are narrowed to USHORT before they are
  // combined.
  const auto icon = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
  const auto iconY = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
  const auto cxScreen = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
  const auto cyScreen = static_cast<USHORT>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
  const ULONG normal = MAKEULONG(50, 30);
  const ULONG iconic = MAKEULONG(icon, iconY);
  const ULONG full = MAKEULONG(cxScreen, cyScreen);
  // The rows depend on their order: each old size is the new size of the row above. Restoring a
  // window that was maximised before it was minimised reports AWP_MAXIMIZED, not AWP_RESTORED,
  // because that is the state it arrives in.
  const StateStep steps[] = {
      {"SWP_MINIMIZE", SWP_MINIMIZE, AWP_MINIMIZED, normal, iconic, WS_MINIMIZED},
      {"SWP_RESTORE from minimised", SWP_RESTORE, AWP_RESTORED, iconic, normal, 0},
      {"SWP_MAXIMIZE", SWP_MAXIMIZE, AWP_MAXIMIZED, normal, full, WS_MAXIMIZED},
      {"SWP_MINIMIZE from maximised", SWP_MINIMIZE, AWP_MINIMIZED, full, iconic, WS_MINIMIZED},
      {"SWP_RESTORE back to maximised", SWP_RESTORE, AWP_MAXIMIZED, iconic, full, WS_MAXIMIZED},
      {"SWP_RESTORE from maximised", SWP_RESTORE, AWP_RESTORED, full, normal, 0},
  };
  for (const StateStep& step : steps) {
    clearRecorded();
    ASSERT_TRUE(WinSetWindowPos(w, 0, 0, 0, 0, 0, step.fl)) << step.call;
    // WinSetWindowPos(w, step.fl): the request, the change with its state, the new size.
    const MsgEntry expected[] = {
        {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
        {WM_WINDOWPOSCHANGED, kSent | kMp2, 0, step.awp, "w"},
        {WM_SIZE, kSent | kMp1 | kMp2, step.sizeFrom, step.sizeTo, "w"},
        // The window is at the origin in every state here, so nothing else moves it; a window
        // that its minimised place moves also hears WM_MOVE.
        {WM_MOVE, kSent | kOptional, 0, 0, "w"},
    };
    EXPECT_SEQUENCE(expected, step.call);
    // At most one of the two bits is set after any step. Minimising a maximised window leaves
    // WS_MINIMIZED alone, so the style bits do not show which state the next restore leads to.
    EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED), step.styleBits) << step.call;
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_EQ(MAKEULONG(static_cast<USHORT>(swp.cx), static_cast<USHORT>(swp.cy)), step.sizeTo) << step.call;
  }
}

TEST_F(StackAndStateSequenceTest, MinimisingTheActiveWindowActivatesTheNextOne) {
  const HWND back = tracked("back", 100, 100, 50, 50);
  const HWND front = tracked("front", 0, 0, 50, 50);
  // Focus also makes front the active window, which is the precondition here: minimising a window
  // that is not active would give no reason to hand activation on.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, front));
  clearRecorded();
  // WinSetWindowPos(front, SWP_MINIMIZE) while front has the focus: front is minimised and
  // deactivated, then back comes to the front and is activated with the focus.
  static constexpr MsgEntry kMinimize[] = {
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "front"},
      {WM_WINDOWPOSCHANGED, kSent | kMp2, 0, AWP_MINIMIZED, "front"},
      {WM_SIZE, kSent, 0, 0, "front"},
      {WM_MOVE, kSent | kOptional, 0, 0, "front"},  // only where the icon's place differs
      {WM_FOCUSCHANGE, kSent | kMp2, 0, FALSE, "front", 0, 0xFFFFU},
      {WM_SETSELECTION, kSent | kMp1, FALSE, 0, "front"},
      {WM_ACTIVATE, kSent | kMp1, FALSE, 0, "front"},
      {WM_SETFOCUS, kSent | kMp2, 0, FALSE, "front"},
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "back"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "back"},
      {WM_FOCUSCHANGE, kSent | kMp2, 0, TRUE, "back", 0, 0xFFFFU},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "back"},
      {WM_SETSELECTION, kSent | kMp1, TRUE, 0, "back"},
      {WM_SETFOCUS, kSent | kMp2, 0, TRUE, "back"},
  };
  // The WM_FOCUSCHANGE entries carry a mask of 0xFFFF, so only the low word of mp2, which says
  // whether focus is gained or lost, is compared; the high word may hold further flags.
  ASSERT_TRUE(WinSetWindowPos(front, 0, 0, 0, 0, 0, SWP_MINIMIZE));
  EXPECT_SEQUENCE(kMinimize, "SWP_MINIMIZE of the active window");
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), back);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), back);

  // Restoring with SWP_ACTIVATE brings it back active, and back loses the focus to it.
  clearRecorded();
  ASSERT_TRUE(WinSetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_ACTIVATE | SWP_ZORDER));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), front);
  EXPECT_EQ(WinQueryWindowULong(front, QWL_STYLE) & WS_MINIMIZED, 0U);
  // Only the first message matters here, so the recording is taken as a list rather than matched
  // against a full table.
  const std::vector<RecordedMsg> seen = takeRecorded();
  // Has to stop the test on failure, because calling front() on an empty vector is undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().msg, WM_ADJUSTWINDOWPOS);
  EXPECT_EQ(seen.front().window, "front") << "the restore comes before the activation it asks for";
}

}  // namespace
}  // namespace pm::testing
