// Painting: WM_PAINT synthesis (parents first), update regions, the clipping of WS_CLIPCHILDREN
// and WS_CLIPSIBLINGS, synchronous painting, CS_SIZEREDRAW, WinUpdateWindow, wake-up of the
// owner thread from another thread, and bad handles. Pixels are read from the top-level
// window's backing surface.
//
// WM_PAINT synthesis and synchronous painting as message sequences: paint comes after every
// posted message, a filtered read still gets it, the default procedure validates, and
// WS_SYNCPAINT windows paint inside the call that invalidated them, on their own thread only;
// WinInvalidateRegion adds a region's area and nothing more. What the display learns of painting
// still to do: where a shown window has an update region or a paint under way, and a
// composition that waits for it (bounded for a window that never paints).
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/shared_surface.h"
#include "display/display.h"
#include "geom_fixture.h"
#include "win/composition.h"

namespace pm::testing {
namespace {

// The colour each painting window fills itself with, and the update rectangle it was given.
std::map<HWND, LONG> g_fill;
std::map<HWND, RECTL> g_paintRect;

MRESULT painterProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    recordMessage(hwnd, msg, mp1, mp2, 0);
    RECTL rcl{};
    const HPS hps = WinBeginPaint(hwnd, 0, &rcl);
    g_paintRect[hwnd] = rcl;
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, g_fill.count(hwnd) ? g_fill[hwnd] : CLR_WHITE);
    WinEndPaint(hps);
    return MRFROMLONG(0);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

std::uint32_t pixelAt(HWND topLevel, int x, int y) {
  for (const display::TopLevelView& view : win::topLevelViews()) {
    if (view.hwnd == topLevel) {
      core::SurfaceLock lock(*view.surface);
      return lock.surface().inside(x, y) ? lock.surface().at(x, y) : 0xDEADBEEFU;
    }
  }
  return 0xDEADBEEFU;
}

bool sameRect(const RECTL& a, const RECTL& b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

class PaintTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    g_fill.clear();
    g_paintRect.clear();
    ASSERT_TRUE(WinRegisterClass(hab, "Painter", painterProc, 0, kFrameData));
    ASSERT_TRUE(WinRegisterClass(hab, "SizeRedraw", painterProc, CS_SIZEREDRAW, kFrameData));
    ASSERT_TRUE(WinRegisterClass(hab, "SyncPainter", painterProc, CS_SYNCPAINT, kFrameData));
    for (ULONG msg : {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_CREATE}) {
      ignoreMessage(msg);
    }
  }
  HWND painter(PCSZ name, HWND parent, LONG x, LONG y, LONG cx, LONG cy, LONG colour,
               ULONG style = WS_VISIBLE, PCSZ cls = "Painter") {
    const HWND hwnd = make(name, parent, x, y, cx, cy, style, cls);
    g_fill[hwnd] = colour;
    return hwnd;
  }
};

TEST_F(PaintTest, InvalidationMakesWmPaintParentsFirstAndOnlyOnce) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED);
  const HWND child = painter("child", top, 10, 5, 10, 10, CLR_BLUE);
  pumpUntilIdle();
  EXPECT_EQ(pixelAt(top, 1, 1), 0xFF0000U);
  EXPECT_EQ(pixelAt(top, 12, 7), 0x0000FFU);
  clearRecorded();

  // WinInvalidateRect(top, NULL, TRUE), then the queue runs dry.
  static constexpr MsgEntry kPaint[] = {
      {WM_PAINT, kPosted, 0, 0, "top"},
      {WM_PAINT, kPosted, 0, 0, "child"},
  };
  ASSERT_TRUE(WinInvalidateRect(top, nullptr, TRUE));
  pumpUntilIdle();
  EXPECT_SEQUENCE(kPaint, "WinInvalidateRect(top, NULL, TRUE)");
  EXPECT_FALSE(WinQueryUpdateRect(top, nullptr));
  EXPECT_FALSE(WinQueryUpdateRect(child, nullptr));
}

// Overlapping siblings that do not clip each other paint back to front, whatever order they
// were made in, so the one in front shows where they overlap; raising one changes the order.
// So do siblings that paint synchronously, inside a parent that clips them.
TEST_F(PaintTest, OverlappingSiblingsPaintBackToFront) {
  struct Case {
    const char* what;
    ULONG parentClip;
    PCSZ childClass;
  };
  static constexpr Case kCases[] = {{"from the queue", 0, "Painter"},
                                    {"synchronously", WS_CLIPCHILDREN, "SyncPainter"}};
  const auto childPaints = [] {
    std::vector<std::string> order;
    for (const RecordedMsg& m : takeRecorded()) {
      if (m.msg == WM_PAINT && m.window != "top") {
        order.push_back(m.window);
      }
    }
    return order;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED, c.parentClip);
    const HWND first = painter("first", top, 5, 5, 20, 10, CLR_BLUE, WS_VISIBLE, c.childClass);
    const HWND later = painter("later", top, 15, 5, 20, 10, CLR_GREEN, WS_VISIBLE, c.childClass);
    ASSERT_TRUE(WinSetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    clearRecorded();
    WinShowWindow(top, TRUE);
    pumpUntilIdle();
    EXPECT_EQ(childPaints(), (std::vector<std::string>{"later", "first"}));
    EXPECT_EQ(pixelAt(top, 20, 10), 0x0000FFU) << "the first made, raised to the front";
    ASSERT_TRUE(WinSetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    clearRecorded();
    ASSERT_TRUE(WinInvalidateRect(top, nullptr, TRUE));
    pumpUntilIdle();
    EXPECT_EQ(childPaints(), (std::vector<std::string>{"first", "later"})) << "the later one raised";
    EXPECT_EQ(pixelAt(top, 20, 10), 0x00FF00U);
    WinDestroyWindow(top);
    pumpUntilIdle();
  }
}

TEST_F(PaintTest, BeginPaintGivesTheUpdateRectangleAndValidates) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED);
  pumpUntilIdle();
  const RECTL part{2, 3, 8, 9};
  ASSERT_TRUE(WinInvalidateRect(top, &part, FALSE));
  RECTL update{};
  EXPECT_TRUE(WinQueryUpdateRect(top, &update));
  EXPECT_TRUE(sameRect(update, part));
  g_fill[top] = CLR_GREEN;
  pumpUntilIdle();
  EXPECT_TRUE(sameRect(g_paintRect[top], part));
  // The fill covered the whole window, but only the update region took it.
  EXPECT_EQ(pixelAt(top, 2, 3), 0x00FF00U);
  EXPECT_EQ(pixelAt(top, 7, 8), 0x00FF00U);
  EXPECT_EQ(pixelAt(top, 8, 8), 0xFF0000U);
  EXPECT_EQ(pixelAt(top, 20, 15), 0xFF0000U);
}

TEST_F(PaintTest, ClipChildrenKeepsTheParentOffItsChildren) {
  struct Case {
    const char* name;
    ULONG parentStyle;
    bool childRepaints;
  };
  const Case cases[] = {
      {"clip children", WS_VISIBLE | WS_CLIPCHILDREN, false},
      {"no clipping", WS_VISIBLE, true},
  };
  for (const Case& c : cases) {
    const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED, c.parentStyle);
    const HWND child = painter("child", top, 10, 5, 10, 10, CLR_BLUE);
    pumpUntilIdle();
    clearRecorded();
    // Only the parent is invalidated; a parent that does not clip its children paints over
    // them, so they are invalidated with it.
    g_fill[top] = CLR_YELLOW;
    ASSERT_TRUE(WinInvalidateRect(top, nullptr, FALSE));
    pumpUntilIdle();
    bool childPainted = false;
    for (const RecordedMsg& m : takeRecorded()) {
      childPainted |= m.hwnd == child && m.msg == WM_PAINT;
    }
    EXPECT_EQ(childPainted, c.childRepaints) << c.name;
    EXPECT_EQ(pixelAt(top, 12, 7), 0x0000FFU) << c.name;
    EXPECT_EQ(pixelAt(top, 1, 1), 0xFFFF00U) << c.name;
    WinDestroyWindow(top);
  }
}

TEST_F(PaintTest, ClipSiblingsLeavesTheSiblingAboveAlone) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED, WS_VISIBLE | WS_CLIPCHILDREN);
  const HWND below = painter("below", top, 0, 0, 20, 20, CLR_GREEN, WS_VISIBLE | WS_CLIPSIBLINGS);
  const HWND above = painter("above", top, 10, 0, 20, 20, CLR_BLUE, WS_VISIBLE | WS_CLIPSIBLINGS);
  pumpUntilIdle();
  EXPECT_EQ(pixelAt(top, 15, 5), 0x0000FFU);
  // The lower sibling repaints everything it has; where the upper one covers it, nothing shows.
  g_fill[below] = CLR_PINK;
  ASSERT_TRUE(WinInvalidateRect(below, nullptr, FALSE));
  pumpUntilIdle();
  EXPECT_EQ(pixelAt(top, 5, 5), 0xFF00FFU);
  EXPECT_EQ(pixelAt(top, 15, 5), 0x0000FFU);
  (void)above;
}

TEST_F(PaintTest, SyncPaintWindowsPaintInsideTheInvalidation) {
  const HWND top = painter("sync", HWND_DESKTOP, 0, 0, 20, 20, CLR_RED, WS_VISIBLE, "SyncPainter");
  pumpUntilIdle();
  clearRecorded();
  // WinInvalidateRect of a CS_SYNCPAINT window: WM_PAINT is sent before the call returns.
  static constexpr MsgEntry kSync[] = {{WM_PAINT, kSent, 0, 0, "sync"}};
  ASSERT_TRUE(WinInvalidateRect(top, nullptr, FALSE));
  EXPECT_SEQUENCE(kSync, "WinInvalidateRect(CS_SYNCPAINT)");
  EXPECT_FALSE(WinQueryUpdateRect(top, nullptr));
}

// A parent that paints under its children and paints from its queue: its CS_SYNCPAINT children
// must not paint before it, or it covers them. Shown, invalidated with its children, or the
// child alone while the parent still has to paint there: the child paints after the parent
// and shows over it. A parent that clips its children leaves them to paint at once.
TEST_F(PaintTest, SyncPaintChildrenPaintAfterAParentThatPaintsUnderThem) {
  struct Case {
    const char* what;
    void (*act)(HWND top, HWND child);
    ULONG parentClip;
    bool shownBefore;
    bool childAtOnce;
  };
  static const Case kCases[] = {
      {"shown", [](HWND top, HWND) { WinShowWindow(top, TRUE); }, 0, false, false},
      {"invalidated with its children", [](HWND top, HWND) { WinInvalidateRect(top, nullptr, TRUE); }, 0,
       true, false},
      {"the child invalidated while the parent waits",
       [](HWND top, HWND child) {
         const RECTL corner{0, 0, 20, 12};
         WinInvalidateRect(top, &corner, FALSE);
         WinInvalidateRect(child, nullptr, FALSE);
       },
       0, true, false},
      {"shown, clipping its children", [](HWND top, HWND) { WinShowWindow(top, TRUE); }, WS_CLIPCHILDREN,
       false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED, c.parentClip);
    const HWND child = painter("child", top, 10, 5, 10, 10, CLR_BLUE, WS_VISIBLE, "SyncPainter");
    if (c.shownBefore) {
      WinShowWindow(top, TRUE);
      pumpUntilIdle();
    }
    clearRecorded();
    c.act(top, child);
    if (c.childAtOnce) {
      static constexpr MsgEntry kAtOnce[] = {{WM_PAINT, kSent, 0, 0, "child"}};
      EXPECT_SEQUENCE(kAtOnce, "inside the call");
      pumpUntilIdle();
    } else {
      EXPECT_SEQUENCE(nullptr, "inside the call: the child waits for its parent");
      pumpUntilIdle();
      static constexpr MsgEntry kAfter[] = {{WM_PAINT, kPosted, 0, 0, "top"},
                                            {WM_PAINT, kPosted, 0, 0, "child"}};
      EXPECT_SEQUENCE(kAfter, "from the queue, parent first");
    }
    EXPECT_EQ(pixelAt(top, 12, 7), 0x0000FFU) << "the child shows over its parent";
    EXPECT_EQ(pixelAt(top, 1, 1), 0xFF0000U);
    WinDestroyWindow(top);
    pumpUntilIdle();
  }
}

TEST_F(PaintTest, DestroyingAChildRepaintsTheParentButNotTheDyingWindow) {
  const HWND top = painter("sync", HWND_DESKTOP, 0, 0, 20, 20, CLR_RED, WS_VISIBLE, "SyncPainter");
  const HWND child = painter("child", top, 0, 0, 10, 10, CLR_BLUE, WS_VISIBLE, "SyncPainter");
  pumpUntilIdle();
  clearRecorded();
  // WinDestroyWindow(child): it hears WM_DESTROY and nothing after; its parent paints where it was.
  static constexpr MsgEntry kDestroy[] = {
      {WM_DESTROY, kSent, 0, 0, "child"},
      {WM_PAINT, kSent, 0, 0, "sync"},
  };
  ASSERT_TRUE(WinDestroyWindow(child));
  EXPECT_SEQUENCE(kDestroy, "WinDestroyWindow(child of a sync-paint window)");
  EXPECT_EQ(pixelAt(top, 5, 5), 0xFF0000U);
}

TEST_F(PaintTest, GrowingInvalidatesTheNewPartOrAllWithSizeRedraw) {
  const HWND plain = painter("plain", HWND_DESKTOP, 0, 0, 20, 10, CLR_RED);
  const HWND redraw = painter("redraw", HWND_DESKTOP, 0, 0, 20, 10, CLR_RED, WS_VISIBLE, "SizeRedraw");
  pumpUntilIdle();
  WinSetWindowPos(plain, 0, 0, 0, 30, 10, SWP_SIZE);
  WinSetWindowPos(redraw, 0, 0, 0, 30, 10, SWP_SIZE);
  RECTL update{};
  ASSERT_TRUE(WinQueryUpdateRect(plain, &update));
  EXPECT_TRUE(sameRect(update, RECTL{20, 0, 30, 10}));
  ASSERT_TRUE(WinQueryUpdateRect(redraw, &update));
  EXPECT_TRUE(sameRect(update, RECTL{0, 0, 30, 10}));
  pumpUntilIdle();
  // The surface kept the old pels and grew.
  EXPECT_EQ(pixelAt(plain, 25, 5), 0xFF0000U);
}

TEST_F(PaintTest, ValidateAndUpdateWindow) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 20, 20, CLR_RED);
  pumpUntilIdle();
  WinInvalidateRect(top, nullptr, FALSE);
  const RECTL lower{0, 0, 20, 10};
  ASSERT_TRUE(WinValidateRect(top, &lower, FALSE));
  RECTL update{};
  ASSERT_TRUE(WinQueryUpdateRect(top, &update));
  EXPECT_TRUE(sameRect(update, RECTL{0, 10, 20, 20}));
  ASSERT_TRUE(WinValidateRect(top, nullptr, FALSE));
  clearRecorded();
  pumpUntilIdle();
  EXPECT_SEQUENCE(nullptr, "nothing left to paint after WinValidateRect");

  // WinUpdateWindow paints now, by a send.
  WinInvalidateRect(top, nullptr, FALSE);
  static constexpr MsgEntry kUpdate[] = {{WM_PAINT, kSent, 0, 0, "top"}};
  ASSERT_TRUE(WinUpdateWindow(top));
  EXPECT_SEQUENCE(kUpdate, "WinUpdateWindow");
}

TEST_F(PaintTest, HiddenWindowsCollectNothingAndShowingPaintsAll) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 20, 20, CLR_RED, 0);
  WinInvalidateRect(top, nullptr, FALSE);
  EXPECT_FALSE(WinQueryUpdateRect(top, nullptr));
  WinShowWindow(top, TRUE);
  RECTL update{};
  ASSERT_TRUE(WinQueryUpdateRect(top, &update));
  EXPECT_TRUE(sameRect(update, RECTL{0, 0, 20, 20}));
}

TEST_F(PaintTest, MovingAChildRepaintsWhereItWasAndWhereItGoes) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED, WS_VISIBLE | WS_CLIPCHILDREN);
  const HWND child = painter("child", top, 0, 0, 10, 10, CLR_BLUE);
  pumpUntilIdle();
  WinSetWindowPos(child, 0, 20, 0, 0, 0, SWP_MOVE);
  pumpUntilIdle();
  EXPECT_EQ(pixelAt(top, 5, 5), 0xFF0000U);
  EXPECT_EQ(pixelAt(top, 25, 5), 0x0000FFU);
}

TEST_F(PaintTest, GetPsDrawsOnlyTheVisibleRegion) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED, WS_VISIBLE | WS_CLIPCHILDREN);
  const HWND child = painter("child", top, 10, 5, 10, 10, CLR_BLUE);
  pumpUntilIdle();
  const HPS hps = WinGetPS(top);
  ASSERT_NE(hps, 0U);
  const RECTL all{0, 0, 40, 20};
  WinFillRect(hps, &all, CLR_GREEN);
  ASSERT_TRUE(WinReleasePS(hps));
  EXPECT_EQ(pixelAt(top, 1, 1), 0x00FF00U);
  EXPECT_EQ(pixelAt(top, 12, 7), 0x0000FFU);
  (void)child;
}

TEST_F(PaintTest, InvalidationFromAnotherThreadWakesTheOwner) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 20, 20, CLR_RED);
  pumpUntilIdle();
  std::thread worker([top] { WinInvalidateRect(top, nullptr, FALSE); });
  // The main thread sleeps in WinGetMsg until the invalidation wakes it with work to do.
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  worker.join();
  EXPECT_EQ(qmsg.msg, WM_PAINT);
  EXPECT_EQ(qmsg.hwnd, top);
  WinDispatchMsg(hab, &qmsg);
  EXPECT_FALSE(WinQueryUpdateRect(top, nullptr));
}

TEST_F(PaintTest, TopLevelViewsListShownWindowsBottomFirst) {
  const HWND a = painter("a", HWND_DESKTOP, 0, 0, 10, 10, CLR_RED);
  const HWND b = painter("b", HWND_DESKTOP, 5, 5, 10, 10, CLR_BLUE);
  const HWND hidden = painter("hidden", HWND_DESKTOP, 0, 0, 10, 10, CLR_BLUE, 0);
  const HWND held = painter("held", HWND_DESKTOP, 0, 0, 10, 10, CLR_BLUE);
  WinEnableWindowUpdate(held, FALSE);
  std::vector<HWND> order;
  for (const display::TopLevelView& view : win::topLevelViews()) {
    order.push_back(view.hwnd);
    if (view.hwnd == b) {
      EXPECT_EQ(view.screenRect.xLeft, 5);
      EXPECT_EQ(view.screenRect.yTop, 15);
    }
  }
  const std::vector<HWND> expected{a, b, held};
  EXPECT_EQ(order, expected);
  (void)hidden;
}

TEST_F(PaintTest, BeginPaintCanBorrowTheWindowsOwnSpace) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 20, 20, CLR_RED);
  pumpUntilIdle();
  const HPS cached = WinGetPS(top);
  const RECTL part{0, 0, 5, 5};
  WinInvalidateRect(top, &part, FALSE);
  RECTL rcl{};
  // WinBeginPaint with the window's own space paints through it, clipped to the update region.
  ASSERT_EQ(WinBeginPaint(top, cached, &rcl), cached);
  EXPECT_TRUE(sameRect(rcl, part));
  const RECTL all{0, 0, 20, 20};
  WinFillRect(cached, &all, CLR_GREEN);
  ASSERT_TRUE(WinEndPaint(cached));
  EXPECT_EQ(pixelAt(top, 1, 1), 0x00FF00U);
  EXPECT_EQ(pixelAt(top, 10, 10), 0xFF0000U);
  // Afterwards it draws over the whole window again, and is released as usual.
  WinFillRect(cached, &all, CLR_BLUE);
  EXPECT_EQ(pixelAt(top, 10, 10), 0x0000FFU);
  EXPECT_TRUE(WinReleasePS(cached));
}

TEST_F(PaintTest, ReparentingMakesOrDropsTheBackingSurface) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED);
  const HWND child = painter("child", top, 10, 5, 10, 10, CLR_BLUE);
  pumpUntilIdle();
  auto isTopLevelView = [](HWND hwnd) {
    for (const display::TopLevelView& view : win::topLevelViews()) {
      if (view.hwnd == hwnd) {
        return view.surface != nullptr;
      }
    }
    return false;
  };
  EXPECT_FALSE(isTopLevelView(child));
  ASSERT_TRUE(WinSetParent(child, HWND_DESKTOP, TRUE));
  EXPECT_TRUE(isTopLevelView(child));
  pumpUntilIdle();
  EXPECT_EQ(pixelAt(child, 1, 1), 0x0000FFU);
  // Where it was, its old parent paints again.
  EXPECT_EQ(pixelAt(top, 12, 7), 0xFF0000U);
  ASSERT_TRUE(WinSetParent(child, top, TRUE));
  EXPECT_FALSE(isTopLevelView(child));
  pumpUntilIdle();
  EXPECT_EQ(pixelAt(top, 12, 7), 0x0000FFU);
}

TEST_F(PaintTest, ScreenSpaceServesQueriesAndDrawsNothing) {
  const HPS screen = WinGetScreenPS(HWND_DESKTOP);
  ASSERT_NE(screen, 0U);
  const RECTL all{0, 0, 10, 10};
  EXPECT_TRUE(WinFillRect(screen, &all, CLR_RED));
  EXPECT_TRUE(WinReleasePS(screen));
  EXPECT_EQ(WinGetScreenPS(0x1234), 0U);
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
}

TEST_F(PaintTest, BadHandlesFailWithLastError) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 20, 20, CLR_RED);
  const HWND gone = make("gone", HWND_DESKTOP, 0, 0, 10, 10);
  WinDestroyWindow(gone);
  core::takeError();
  EXPECT_FALSE(WinInvalidateRect(gone, nullptr, TRUE));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinValidateRect(gone, nullptr, TRUE));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinUpdateWindow(gone));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_EQ(WinBeginPaint(gone, 0, nullptr), 0U);
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_EQ(WinGetPS(gone), 0U);
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinEndPaint(0xB0001234U));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HPS);
  EXPECT_FALSE(WinReleasePS(0xB0001234U));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HPS);
  // A paint space is ended, not released, and the other way round.
  const HPS paint = WinBeginPaint(top, 0, nullptr);
  EXPECT_FALSE(WinReleasePS(paint));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HPS);
  EXPECT_TRUE(WinEndPaint(paint));
  EXPECT_FALSE(WinEndPaint(paint));
  const HPS cached = WinGetPS(top);
  EXPECT_FALSE(WinEndPaint(cached));
  EXPECT_TRUE(WinReleasePS(cached));
}

// Paints by the book: WinBeginPaint, a fill, WinEndPaint, recording the thread it ran on.
MRESULT paintingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    recordMessage(hwnd, msg, mp1, mp2, 0);
    RECTL rcl{};
    const HPS hps = WinBeginPaint(hwnd, 0, &rcl);
    WinFillRect(hps, &rcl, CLR_BLUE);
    WinEndPaint(hps);
    return MRFROMLONG(0);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

class PaintSequenceTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "PaintsByTheBook", paintingProc, 0, kFrameData));
    ASSERT_TRUE(WinRegisterClass(hab, "PaintsAtOnce", paintingProc, CS_SYNCPAINT, kFrameData));
    for (ULONG msg : {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_CREATE,
                      WM_ERASEBACKGROUND, WM_CALCVALIDRECTS}) {
      ignoreMessage(msg);
    }
  }
};

TEST_F(PaintSequenceTest, PaintComesAfterEveryPostedMessageEvenOnesPostedLater) {
  const HWND w = make("w", HWND_DESKTOP, 0, 0, 20, 20, WS_VISIBLE, "PaintsByTheBook");
  pumpUntilIdle();
  clearRecorded();
  WinPostMsg(w, WM_USER + 1, nullptr, nullptr);
  ASSERT_TRUE(WinInvalidateRect(w, nullptr, FALSE));
  WinPostMsg(w, WM_USER + 2, nullptr, nullptr);
  pumpUntilIdle();
  // Post, invalidate, post: WM_PAINT waits until the queue has nothing else, and comes once.
  static constexpr MsgEntry kOrder[] = {
      {WM_USER + 1, kPosted, 0, 0, "w"},
      {WM_USER + 2, kPosted, 0, 0, "w"},
      {WM_PAINT, kPosted, 0, 0, "w"},
  };
  EXPECT_SEQUENCE(kOrder, "post, invalidate, post");
}

TEST_F(PaintSequenceTest, AFilterForPaintGetsItPastPostedMessagesItLeavesOut) {
  const HWND w = make("w", HWND_DESKTOP, 0, 0, 20, 20, WS_VISIBLE, "PaintsByTheBook");
  pumpUntilIdle();
  WinPostMsg(w, WM_USER + 1, nullptr, nullptr);
  ASSERT_TRUE(WinInvalidateRect(w, nullptr, FALSE));
  QMSG qmsg{};
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_PAINT);
  EXPECT_EQ(qmsg.hwnd, w);
  WinDispatchMsg(hab, &qmsg);
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_USER + 1) << "the post it passed over is still there";
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) << "and the paint is done";
}

TEST_F(PaintSequenceTest, TheDefaultProcedureValidatesSoPaintComesOnce) {
  const HWND w = make("w", HWND_DESKTOP, 0, 0, 20, 20);  // recordingProc: WM_PAINT goes on to the default
  pumpUntilIdle();
  clearRecorded();
  ASSERT_TRUE(WinInvalidateRect(w, nullptr, FALSE));
  pumpUntilIdle();
  static constexpr MsgEntry kOnce[] = {{WM_PAINT, kPosted, 0, 0, "w"}};
  EXPECT_SEQUENCE(kOnce, "WM_PAINT passed to WinDefWindowProc");
  EXPECT_FALSE(WinQueryUpdateRect(w, nullptr));
}

TEST_F(PaintSequenceTest, SyncPaintIsPerWindowAndFollowsShowAndSize) {
  const HWND sync = make("sync", HWND_DESKTOP, 0, 0, 40, 40, WS_VISIBLE, "PaintsAtOnce");
  const HWND child = make("child", sync, 5, 5, 10, 10, WS_VISIBLE, "PaintsByTheBook");
  pumpUntilIdle();
  clearRecorded();

  // WinInvalidateRect(sync, NULL, TRUE): the CS_SYNCPAINT window paints inside the call; its
  // child, not of that class, waits for the queue.
  static constexpr MsgEntry kInside[] = {{WM_PAINT, kSent, 0, 0, "sync"}};
  ASSERT_TRUE(WinInvalidateRect(sync, nullptr, TRUE));
  EXPECT_SEQUENCE(kInside, "inside WinInvalidateRect");
  EXPECT_TRUE(WinQueryUpdateRect(child, nullptr));
  pumpUntilIdle();
  static constexpr MsgEntry kQueued[] = {{WM_PAINT, kPosted, 0, 0, "child"}};
  EXPECT_SEQUENCE(kQueued, "from the queue");

  // Showing a hidden CS_SYNCPAINT window, and growing it, paint before the call returns.
  ASSERT_TRUE(WinShowWindow(sync, FALSE));
  pumpUntilIdle();
  clearRecorded();
  ASSERT_TRUE(WinShowWindow(sync, TRUE));
  static constexpr MsgEntry kShown[] = {
      {WM_PAINT, kSent, 0, 0, "sync"},
      {WM_PAINT, kOptional, 0, 0, "child"},  // the child may paint now or from the queue
  };
  EXPECT_SEQUENCE(kShown, "WinShowWindow(TRUE) of a CS_SYNCPAINT window");
  EXPECT_FALSE(WinQueryUpdateRect(sync, nullptr));
  pumpUntilIdle();
  clearRecorded();
  ASSERT_TRUE(WinSetWindowPos(sync, 0, 0, 0, 60, 60, SWP_SIZE));
  static constexpr MsgEntry kGrown[] = {{WM_PAINT, kSent, 0, 0, "sync"}};
  EXPECT_SEQUENCE(kGrown, "SWP_SIZE growing a CS_SYNCPAINT window");
  EXPECT_FALSE(WinQueryUpdateRect(sync, nullptr));
}

TEST_F(PaintSequenceTest, SyncPaintFromAnotherThreadPaintsOnTheOwnerThread) {
  const HWND sync = make("sync", HWND_DESKTOP, 0, 0, 40, 40, WS_VISIBLE, "PaintsAtOnce");
  pumpUntilIdle();
  clearRecorded();
  onWorker([sync] { WinInvalidateRect(sync, nullptr, FALSE); });
  pumpUntilIdle();
  const std::vector<RecordedMsg> seen = takeRecorded();
  int paints = 0;
  for (const RecordedMsg& m : seen) {
    if (m.msg == WM_PAINT) {
      ++paints;
      EXPECT_EQ(m.tid, core::currentTid()) << "the procedure runs on the window's own thread";
    }
  }
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(WinQueryUpdateRect(sync, nullptr));
}

TEST_F(PaintSequenceTest, InvalidatingARegionAddsItsAreaOnly) {
  const HWND w = make("w", HWND_DESKTOP, 0, 0, 40, 40, WS_VISIBLE, "PaintsByTheBook");
  pumpUntilIdle();
  clearRecorded();
  const HPS hps = WinGetPS(w);
  RECTL parts[] = {{0, 0, 5, 5}, {20, 20, 30, 30}};
  const HRGN hrgn = GpiCreateRegion(hps, 2, parts);
  ASSERT_NE(hrgn, static_cast<HRGN>(RGN_ERROR));
  ASSERT_TRUE(WinInvalidateRegion(w, hrgn, FALSE));
  RECTL update{};
  ASSERT_TRUE(WinQueryUpdateRect(w, &update));
  EXPECT_TRUE(sameRect(update, RECTL{0, 0, 30, 30}));
  // Only the two pieces are invalid: validating one leaves exactly the other.
  ASSERT_TRUE(WinValidateRect(w, &parts[0], FALSE));
  ASSERT_TRUE(WinQueryUpdateRect(w, &update));
  EXPECT_TRUE(sameRect(update, parts[1]));
  pumpUntilIdle();
  static constexpr MsgEntry kPaint[] = {{WM_PAINT, kPosted, 0, 0, "w"}};
  EXPECT_SEQUENCE(kPaint, "WinInvalidateRegion");

  // No region means all of the window; an empty region changes nothing.
  ASSERT_TRUE(WinInvalidateRegion(w, 0, FALSE));
  ASSERT_TRUE(WinQueryUpdateRect(w, &update));
  EXPECT_TRUE(sameRect(update, RECTL{0, 0, 40, 40}));
  pumpUntilIdle();
  clearRecorded();
  ASSERT_TRUE(GpiSetRegion(hps, hrgn, 0, nullptr));
  ASSERT_TRUE(WinInvalidateRegion(w, hrgn, FALSE));
  EXPECT_FALSE(WinQueryUpdateRect(w, nullptr));

  // A bad region or window fails with an error and invalidates nothing.
  EXPECT_TRUE(GpiDestroyRegion(hps, hrgn));
  core::takeError();
  EXPECT_FALSE(WinInvalidateRegion(w, hrgn, FALSE));
  EXPECT_NE(lastErrorNumber(), PMERR_OK);
  EXPECT_FALSE(WinInvalidateRegion(0x8FFF0001U, 0, FALSE));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinQueryUpdateRect(w, nullptr));
  WinReleasePS(hps);
}

TEST_F(PaintSequenceTest, ASyncPaintWindowPaintsAnInvalidatedRegionAtOnce) {
  const HWND sync = make("sync", HWND_DESKTOP, 0, 0, 40, 40, WS_VISIBLE, "PaintsAtOnce");
  pumpUntilIdle();
  clearRecorded();
  const HPS hps = WinGetPS(sync);
  RECTL part{2, 2, 6, 6};
  const HRGN hrgn = GpiCreateRegion(hps, 1, &part);
  static constexpr MsgEntry kInside[] = {{WM_PAINT, kSent, 0, 0, "sync"}};
  ASSERT_TRUE(WinInvalidateRegion(sync, hrgn, FALSE));
  EXPECT_SEQUENCE(kInside, "WinInvalidateRegion of a CS_SYNCPAINT window");
  EXPECT_FALSE(WinQueryUpdateRect(sync, nullptr));
  GpiDestroyRegion(hps, hrgn);
  WinReleasePS(hps);
}

// A window whose ancestor is hidden is not asked to paint, however often the queue is looked
// at and whatever else is shown meanwhile; when the ancestor shows, the parent paints first.
TEST_F(PaintSequenceTest, PaintWaitsWhileAnAncestorIsHiddenAndComesWhenItShows) {
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 40, 40, WS_VISIBLE, "PaintsByTheBook");
  const HWND child = make("child", top, 5, 5, 10, 10, WS_VISIBLE, "PaintsByTheBook");
  const HWND other = make("other", HWND_DESKTOP, 50, 0, 10, 10, 0, "PaintsByTheBook");
  pumpUntilIdle();
  ASSERT_TRUE(WinInvalidateRect(child, nullptr, FALSE));
  ASSERT_TRUE(WinShowWindow(top, FALSE));
  pumpUntilIdle();
  clearRecorded();
  // WinShowWindow(other, TRUE): only the window shown paints.
  static constexpr MsgEntry kOther[] = {{WM_PAINT, kPosted, 0, 0, "other"}};
  ASSERT_TRUE(WinShowWindow(other, TRUE));
  pumpUntilIdle();
  EXPECT_SEQUENCE(kOther, "another window shown");
  EXPECT_TRUE(WinQueryUpdateRect(child, nullptr)) << "the hidden child still needs painting";
  // WinShowWindow(top, TRUE): top, then the child over it.
  static constexpr MsgEntry kShown[] = {
      {WM_PAINT, kPosted, 0, 0, "top"},
      {WM_PAINT, kPosted, 0, 0, "child"},
  };
  ASSERT_TRUE(WinShowWindow(top, TRUE));
  pumpUntilIdle();
  EXPECT_SEQUENCE(kShown, "the parent shown again");
}

// WM_PAINT goes to the shallowest window first; a window moved up the tree with its update
// region still pending goes by where it is now, not where it was when invalidated.
TEST_F(PaintSequenceTest, AReparentedWindowPaintsAtItsNewDepth) {
  const HWND b = make("b", HWND_DESKTOP, 0, 0, 40, 40, WS_VISIBLE, "PaintsByTheBook");
  const HWND b1 = make("b1", b, 0, 0, 10, 10, WS_VISIBLE, "PaintsByTheBook");
  const HWND a = make("a", HWND_DESKTOP, 50, 0, 40, 40, WS_VISIBLE, "PaintsByTheBook");
  const HWND a1 = make("a1", a, 0, 0, 30, 30, WS_VISIBLE, "PaintsByTheBook");
  const HWND a2 = make("a2", a1, 0, 0, 10, 10, WS_VISIBLE, "PaintsByTheBook");
  pumpUntilIdle();
  ASSERT_TRUE(WinInvalidateRect(b1, nullptr, FALSE));
  ASSERT_TRUE(WinInvalidateRect(a2, nullptr, FALSE));
  ASSERT_TRUE(WinSetParent(a2, a, FALSE));
  ASSERT_TRUE(WinSetParent(b1, a1, FALSE));
  clearRecorded();
  // a2 is now a child of a (as deep as b1 was), b1 a grandchild of a.
  static constexpr MsgEntry kOrder[] = {
      {WM_PAINT, kPosted, 0, 0, "a2"},
      {WM_PAINT, kPosted, 0, 0, "b1"},
  };
  pumpUntilIdle();
  EXPECT_SEQUENCE(kOrder, "after WinSetParent both ways");
}

// A window's paint as the display sees it from inside: while the space of WinBeginPaint is out,
// the window's area has painting pending.
bool g_pendingWhilePainting = false;

MRESULT probeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&all), 2);
    g_pendingWhilePainting = win::paintPending(all);
    WinEndPaint(hps);
    return MRFROMLONG(0);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(PaintTest, PaintPendingWhereAShownWindowHasPaintingToDo) {
  ASSERT_TRUE(WinRegisterClass(hab, "PendingProbe", probeProc, 0, kFrameData));
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED);
  const HWND child = painter("child", top, 10, 5, 10, 10, CLR_BLUE);
  const HWND hidden = painter("hidden", HWND_DESKTOP, 100, 0, 20, 20, CLR_RED, 0);
  const HWND probe = make("probe", HWND_DESKTOP, 200, 0, 20, 20, WS_VISIBLE, "PendingProbe");
  pumpUntilIdle();
  const RECTL overChild{12, 6, 14, 8};
  const RECTL overTopOnly{0, 0, 5, 5};
  const RECTL overHidden{100, 0, 120, 20};
  const RECTL nowhere{500, 500, 510, 510};
  for (const RECTL& area : {overChild, overTopOnly, overHidden, nowhere}) {
    EXPECT_FALSE(win::paintPending(area)) << "painted: " << area.xLeft << "," << area.yBottom;
  }
  ASSERT_TRUE(WinInvalidateRect(child, nullptr, FALSE));
  ASSERT_TRUE(WinInvalidateRect(hidden, nullptr, FALSE));
  struct Case {
    const char* what;
    RECTL area;
    bool pending;
  };
  const Case cases[] = {
      {"over the invalid child", overChild, true},
      {"over its parent, beside the child", overTopOnly, false},
      {"over a hidden window with an update region", overHidden, false},
      {"over no window", nowhere, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win::paintPending(c.area), c.pending) << c.what;
  }
  pumpUntilIdle();
  EXPECT_FALSE(win::paintPending(overChild)) << "once the child painted";
  ASSERT_TRUE(WinInvalidateRect(probe, nullptr, FALSE));
  pumpUntilIdle();
  EXPECT_TRUE(g_pendingWhilePainting) << "between WinBeginPaint and WinEndPaint";
  EXPECT_FALSE(win::paintPending(RECTL{200, 0, 220, 20}));
  (void)top;
}

// The display's composition for a backend that shows frames waits for the painting over the
// damaged area: what a burst paints is taken by one composition, nothing of it left for a
// second one. A window that never paints holds the screen back only for a short while.
TEST_F(PaintTest, CompositionWaitsForThePaintingOverItsDamage) {
  const HWND first = painter("first", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED);
  const HWND second = painter("second", HWND_DESKTOP, 50, 0, 40, 20, CLR_RED);
  pumpUntilIdle();
  display::composeNow();
  g_fill[first] = CLR_BLUE;
  g_fill[second] = CLR_BLUE;
  ASSERT_TRUE(WinInvalidateRect(first, nullptr, FALSE));
  ASSERT_TRUE(WinInvalidateRect(second, nullptr, FALSE));
  display::noteDamage(RECTL{0, 0, 90, 20});  // as a move would, before the windows paint
  core::Region composed;
  std::thread shower([&] { composed = display::composeWhenPainted(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // lets it find the paints pending
  pumpUntilIdle();
  shower.join();
  EXPECT_EQ(composed.bounds().xRight, 90);
  EXPECT_TRUE(display::composeNow().empty()) << "the paints' damage came after the composition";
  const core::Surface shot = display::snapshot();
  EXPECT_EQ(shot.at(60, 10) & 0xFFFFFFU, 0x0000FFU);

  // Painting that never comes: the damage is still composed.
  ASSERT_TRUE(WinInvalidateRect(second, nullptr, FALSE));
  display::noteDamage(RECTL{50, 0, 90, 20});
  EXPECT_FALSE(display::composeWhenPainted().empty());
  pumpUntilIdle();
}

// A space got and given back damages the screen only where it drew: one that only answered a
// query (the nearest colour, the font) changed no pel, and the display composes nothing for it.
TEST_F(PaintTest, ReleasedSpaceDamagesOnlyWhenItDrew) {
  const HWND top = painter("top", HWND_DESKTOP, 0, 0, 40, 20, CLR_RED);
  pumpUntilIdle();
  struct Case {
    const char* what;
    bool draw;
  };
  const Case cases[] = {{"a query only", false}, {"a fill", true}};
  for (const Case& c : cases) {
    display::composeNow();
    const HPS hps = WinGetPS(top);
    ASSERT_NE(hps, 0U);
    EXPECT_NE(GpiQueryNearestColor(hps, 0, 0xFFFFFF), CLR_ERROR);
    if (c.draw) {
      RECTL part{0, 0, 10, 10};
      WinFillRect(hps, &part, CLR_BLUE);
    }
    ASSERT_TRUE(WinReleasePS(hps));
    const core::Region composed = display::composeNow();
    EXPECT_EQ(composed.empty(), !c.draw) << c.what;
  }
}

}  // namespace
}  // namespace pm::testing
