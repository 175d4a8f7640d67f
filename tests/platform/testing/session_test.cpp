// The session: a fixed screen, windows that paint into snapshots once idle, clicks that reach
// the window under them, the tree, and a clean slate for the next test.
#include "testing/session.h"

#include <gtest/gtest.h>

#include "pm/os2.h"
#include "testing/image.h"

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

TEST_F(SessionTest, ClickOnAWindowReachesItAndItsRepaintShows) {
  const HWND hwnd = tile(100, 100, 8, 8, 3);
  ASSERT_TRUE(m_session.waitIdle());
  ASSERT_TRUE(m_session.click(hwnd));
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(tileClicks, 1);
  EXPECT_EQ(m_session.snapshot().at(104, 104), 0x0000FFU);
  EXPECT_FALSE(m_session.click(0x8FFF0FFFU));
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
}

// Runs after the tests above in the same process: their windows went with their sessions.
TEST_F(SessionTest, StartsWithoutTheWindowsOfEarlierTests) {
  const control::WindowNode root = m_session.tree();
  EXPECT_EQ(findWindowNode(root, 7), nullptr);
  EXPECT_EQ(findWindowNode(root, 3), nullptr);
  EXPECT_EQ(findWindowNode(root, 42), nullptr);
}

}  // namespace
}  // namespace pm::testing
