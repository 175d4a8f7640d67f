// The session: a fixed screen, windows that paint into snapshots once idle, clicks that reach
// the window under them, the tree, and a clean slate for the next test.
#include "testing/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pm/os2.h"
#include "testing/image.h"
#include "testing/window_thread.h"

namespace pm::testing {
namespace {

constexpr char kTileClass[] = "HarnessTile";

// Clicks that reached a tile, counted per test.
int tileClicks = 0;

// A tile paints itself red, or blue once clicked.
MRESULT TileProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      RECTL update{0, 0, 0, 0};
      const HPS hps = WinBeginPaint(hwnd, 0, &update);
      WinFillRect(hps, &update, tileClicks > 0 ? CLR_BLUE : CLR_RED);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_BUTTON1DOWN:
      ++tileClicks;
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tileClicks = 0;
    ASSERT_TRUE(WinRegisterClass(m_session.hab(), kTileClass, TileProc, 0, 0));
  }

  HWND tile(LONG x, LONG y, LONG cx, LONG cy, USHORT id) {
    return WinCreateWindow(HWND_DESKTOP, kTileClass, "tile", WS_VISIBLE, x, y, cx, cy, 0, HWND_TOP, id,
                           nullptr, nullptr);
  }

  Session m_session;
};

const Palette kPalette = {{'r', 0xFF0000}, {'b', 0x0000FF}};

TEST_F(SessionTest, ScreenIsFixedAndWindowsPaintBeforeIdle) {
  const core::Surface desk = m_session.snapshot();
  EXPECT_EQ(desk.width, 320);
  EXPECT_EQ(desk.height, 240);
  const HWND hwnd = tile(10, 20, 4, 2, 7);
  ASSERT_NE(hwnd, 0U);
  ASSERT_TRUE(m_session.waitIdle());
  PM_EXPECT_IMAGE(m_session.snapshotOf(hwnd), imageFromText({"rrrr", "rrrr"}, kPalette), "tile");
  EXPECT_EQ(m_session.snapshot().at(10, 20), 0xFF0000U);
  EXPECT_NE(m_session.snapshot().at(9, 20), 0xFF0000U);
}

TEST_F(SessionTest, SnapshotsFollowWindowsThatMoveHideAndStack) {
  const HWND low = tile(10, 10, 20, 20, 1);
  ASSERT_TRUE(m_session.waitIdle());
  const std::uint32_t background = m_session.snapshot().at(100, 100);
  ASSERT_TRUE(WinSetWindowPos(low, 0, 90, 90, 0, 0, SWP_MOVE));
  ASSERT_TRUE(m_session.waitIdle());
  core::Surface shot = m_session.snapshot();
  EXPECT_EQ(shot.at(15, 15), background);   // where it was
  EXPECT_EQ(shot.at(100, 100), 0xFF0000U);  // where it is
  tileClicks = 1;                           // tiles made from now on paint blue
  const HWND high = tile(95, 95, 20, 20, 2);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshot().at(100, 100), 0x0000FFU);  // the newer one is on top
  ASSERT_TRUE(WinShowWindow(high, FALSE));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshot().at(100, 100), 0xFF0000U);
  ASSERT_TRUE(WinDestroyWindow(low));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshot().at(100, 100), background);
}

TEST_F(SessionTest, ClickOnAWindowReachesItAndItsRepaintShows) {
  const HWND hwnd = tile(100, 100, 8, 8, 3);
  ASSERT_TRUE(m_session.waitIdle());
  ASSERT_TRUE(m_session.click(hwnd));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(tileClicks, 1);
  EXPECT_EQ(m_session.snapshot().at(104, 104), 0x0000FFU);
  EXPECT_FALSE(m_session.click(0x8FFF0FFFU));
}

TEST_F(SessionTest, ClickOnAWindowAvoidsWhatCoversIt) {
  const HWND under = tile(150, 150, 40, 40, 5);
  const HWND cover = tile(160, 150, 30, 40, 6);  // covers all but a strip on the left
  ASSERT_TRUE(m_session.waitIdle());
  const std::optional<POINTL> at = m_session.visiblePoint(under);
  ASSERT_TRUE(at.has_value());
  EXPECT_LT(at->x, 160);
  ASSERT_TRUE(m_session.click(under));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshot().at(155, 170), 0x0000FFU);  // the one under was clicked
  EXPECT_EQ(m_session.snapshot().at(175, 170), 0x0000FFU);  // (both now paint blue)
  // The click brought the window under to the front; now the cover goes over all of it.
  ASSERT_TRUE(WinSetWindowPos(cover, HWND_TOP, 150, 150, 40, 40, SWP_MOVE | SWP_SIZE | SWP_ZORDER));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_FALSE(m_session.visiblePoint(under).has_value());
  EXPECT_FALSE(m_session.click(under));
}

TEST_F(SessionTest, TreeShowsTheWindowsWithTheirScreenRectangles) {
  const HWND hwnd = tile(30, 40, 50, 60, 42);
  ASSERT_TRUE(m_session.waitIdle());
  const control::WindowNode root = m_session.tree();
  EXPECT_EQ(root.hwnd, HWND_DESKTOP);
  EXPECT_EQ(root.rect.xRight, 320);
  const control::WindowNode* node = findWindowNode(root, 42);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->hwnd, hwnd);
  EXPECT_EQ(node->className, kTileClass);
  EXPECT_EQ(node->text, "tile");
  EXPECT_EQ(node->rect.xLeft, 30);
  EXPECT_EQ(node->rect.yTop, 100);
  EXPECT_TRUE(node->visible);
  EXPECT_TRUE(node->enabled);
  EXPECT_FALSE(node->focus);

  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, hwnd));
  WinEnableWindow(hwnd, FALSE);
  ASSERT_TRUE(m_session.waitIdle());
  const control::WindowNode after = m_session.tree();
  node = findWindowNode(after, 42);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->focus);
  EXPECT_TRUE(node->active);
  EXPECT_FALSE(node->enabled);
}

constexpr char kChainClass[] = "HarnessChain";
constexpr ULONG kStep = WM_USER + 1;

// Steps taken by the worker's chain; the worker writes, the test reads after waitIdle.
std::atomic<int> chainSteps{0};
std::atomic<bool> chainDone{false};

// A window on a worker thread that, asked to take n steps, posts itself the next step until none
// is left, then repaints blue: work that keeps going on another thread after the test asked.
MRESULT ChainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case kStep:
      if (LONGFROMMP(mp1) > 0) {
        ++chainSteps;
        WinPostMsg(hwnd, kStep, MPFROMLONG(LONGFROMMP(mp1) - 1), nullptr);
      } else {
        chainDone = true;
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return nullptr;
    case WM_PAINT: {
      RECTL update{0, 0, 0, 0};
      const HPS hps = WinBeginPaint(hwnd, 0, &update);
      WinFillRect(hps, &update, chainDone ? CLR_BLUE : CLR_RED);
      WinEndPaint(hps);
      return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// A worker thread's setup: one chain window at (200, 10), 10 by 10.
HWND makeChainWindow(HAB hab) {
  WinRegisterClass(hab, kChainClass, ChainProc, 0, 0);
  return WinCreateWindow(HWND_DESKTOP, kChainClass, "chain", WS_VISIBLE, 200, 10, 10, 10, 0, HWND_TOP, 9,
                         nullptr, nullptr);
}

TEST_F(SessionTest, WaitsForWorkThatGoesOnInAnotherThread) {
  chainSteps = 0;
  chainDone = false;
  WindowThread worker(makeChainWindow);
  ASSERT_NE(worker.hwnd(), 0U);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshot().at(205, 15), 0xFF0000U);  // painted by its own thread
  ASSERT_TRUE(WinPostMsg(worker.hwnd(), kStep, MPFROMLONG(200), nullptr));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(chainSteps.load(), 200);
  EXPECT_EQ(m_session.snapshot().at(205, 15), 0x0000FFU);
}

// A worker with a queue but no windows, asleep outside any message call (as a sampling thread
// sleeps between cycles), does not keep the screen from being idle.
TEST_F(SessionTest, AWindowlessWorkerAsleepElsewhereDoesNotHoldIdleUp) {
  std::mutex mutex;
  std::condition_variable cv;
  bool ready = false;
  bool release = false;
  std::thread worker([&] {
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinPostQueueMsg(hmq, WM_USER, nullptr, nullptr);  // queued, and never taken while asleep
    std::unique_lock lock(mutex);
    ready = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    lock.unlock();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return ready; });
  }
  tile(0, 0, 5, 5, 11);
  EXPECT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshot().at(2, 2), 0xFF0000U);
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  cv.notify_all();
  worker.join();
}

// Runs after the tests above in the same process: their windows went with their sessions.
TEST_F(SessionTest, StartsWithoutTheWindowsOfEarlierTests) {
  const control::WindowNode root = m_session.tree();
  EXPECT_EQ(findWindowNode(root, 7), nullptr);
  EXPECT_EQ(findWindowNode(root, 3), nullptr);
  EXPECT_EQ(findWindowNode(root, 42), nullptr);
  EXPECT_EQ(findWindowNode(root, 9), nullptr);
}

}  // namespace
}  // namespace pm::testing
