// WM_PAINT synthesis and synchronous painting as message sequences: paint comes after every
// posted message, a filtered read still gets it, the default procedure validates, and
// WS_SYNCPAINT windows paint inside the call that invalidated them, on their own thread only;
// WinInvalidateRegion adds a region's area and nothing more.
#include <thread>

#include "geom_fixture.h"

namespace pm::testing {
namespace {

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

class ConformancePaintTest : public GeomTest {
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

TEST_F(ConformancePaintTest, PaintComesAfterEveryPostedMessageEvenOnesPostedLater) {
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

TEST_F(ConformancePaintTest, AFilterForPaintGetsItPastPostedMessagesItLeavesOut) {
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

TEST_F(ConformancePaintTest, TheDefaultProcedureValidatesSoPaintComesOnce) {
  const HWND w = make("w", HWND_DESKTOP, 0, 0, 20, 20);  // recordingProc: WM_PAINT goes on to the default
  pumpUntilIdle();
  clearRecorded();
  ASSERT_TRUE(WinInvalidateRect(w, nullptr, FALSE));
  pumpUntilIdle();
  static constexpr MsgEntry kOnce[] = {{WM_PAINT, kPosted, 0, 0, "w"}};
  EXPECT_SEQUENCE(kOnce, "WM_PAINT passed to WinDefWindowProc");
  EXPECT_FALSE(WinQueryUpdateRect(w, nullptr));
}

TEST_F(ConformancePaintTest, SyncPaintIsPerWindowAndFollowsShowAndSize) {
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

TEST_F(ConformancePaintTest, SyncPaintFromAnotherThreadPaintsOnTheOwnerThread) {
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

bool sameRect(const RECTL& a, const RECTL& b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

TEST_F(ConformancePaintTest, InvalidatingARegionAddsItsAreaOnly) {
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

TEST_F(ConformancePaintTest, ASyncPaintWindowPaintsAnInvalidatedRegionAtOnce) {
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

}  // namespace
}  // namespace pm::testing
