// Painting: WM_PAINT synthesis (parents first), update regions, the clipping of WS_CLIPCHILDREN
// and WS_CLIPSIBLINGS, synchronous painting, CS_SIZEREDRAW, WinUpdateWindow, wake-up of the
// owner thread from another thread, and bad handles. Pixels are read from the top-level
// window's backing surface.
#include <map>
#include <vector>

#include "core/shared_surface.h"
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

}  // namespace
}  // namespace pm::testing
