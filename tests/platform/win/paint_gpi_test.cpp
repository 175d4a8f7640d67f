// What a window's presentation space takes from the window manager: the window's size, its font
// presentation parameter as inherited along the owner chain, and the system colours.
#include <gtest/gtest.h>

#include <cstring>

#include "geom_fixture.h"
#include "win/sysvalues.h"

namespace pm::testing {
namespace {

class PaintGpiTest : public GeomTest {
 protected:
  void TearDown() override {
    win::resetSystemTables();
    GeomTest::TearDown();
  }
};

TEST_F(PaintGpiTest, WindowSpaceKnowsTheWindowSize) {
  const HWND top = make("top", HWND_DESKTOP, 10, 10, 60, 40, WS_VISIBLE, kQuietClass);
  const HWND child = make("child", top, 5, 5, 23, 17, WS_VISIBLE, kQuietClass);
  const HPS hps = WinGetPS(child);
  ASSERT_NE(hps, 0U);
  SIZEL size{0, 0};
  GpiQueryPS(hps, &size);
  EXPECT_EQ(size.cx, 23);
  EXPECT_EQ(size.cy, 17);
  WinReleasePS(hps);
  WinDestroyWindow(top);
}

TEST_F(PaintGpiTest, WindowSpaceDrawsWithTheFontItsOwnerChainSets) {
  const HWND owner = make("owner", HWND_DESKTOP, 0, 0, 50, 50, WS_VISIBLE, kQuietClass);
  const HWND owned = make("owned", HWND_DESKTOP, 60, 0, 50, 50, WS_VISIBLE, kQuietClass, owner);
  constexpr char kFont[] = "20.System Monospaced";
  ASSERT_TRUE(WinSetPresParam(owner, PP_FONTNAMESIZE, sizeof kFont, kFont));

  FONTMETRICS inherited{};
  HPS hps = WinGetPS(owned);
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof inherited, &inherited));
  WinReleasePS(hps);
  EXPECT_EQ(inherited.sNominalPointSize, 200) << "the owner's 20-point font is inherited";

  // A window that sets none of its own and has no owner draws with the system default font.
  const HWND plain = make("plain", HWND_DESKTOP, 120, 0, 20, 20, WS_VISIBLE, kQuietClass);
  FONTMETRICS system{};
  hps = WinGetPS(plain);
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof system, &system));
  WinReleasePS(hps);
  EXPECT_NE(system.sNominalPointSize, 200);
  WinDestroyWindow(plain);
  WinDestroyWindow(owned);
  WinDestroyWindow(owner);
}

TEST_F(PaintGpiTest, SystemColoursSetByTheWindowManagerReachDrawing) {
  const HWND top = make("top", HWND_DESKTOP, 0, 0, 8, 8, WS_VISIBLE, kQuietClass);
  LONG colours[] = {SYSCLR_WINDOW, 0x123456};
  ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, colours));
  pumpUntilIdle();
  const HPS hps = WinGetPS(top);
  RECTL all{0, 0, 8, 8};
  ASSERT_TRUE(WinFillRect(hps, &all, SYSCLR_WINDOW));
  ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
  POINTL at{3, 3};
  EXPECT_EQ(GpiQueryPel(hps, &at), 0x123456);
  WinReleasePS(hps);
  WinDestroyWindow(top);
}

}  // namespace
}  // namespace pm::testing
