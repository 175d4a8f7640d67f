// Drawing the pointer: AND/XOR pels, the hotspot, the screen's edges, and snapshots that show
// the pointer only when asked.
#include "display/pointer.h"

#include <gtest/gtest.h>

#include "display/display.h"
#include "display/input.h"

namespace pm::display {
namespace {

// A 3 by 2 pointer: top row opaque red, transparent, inverting; bottom row all opaque blue.
PointerImage testPointer(POINTL hotspot) {
  PointerImage p;
  p.width = 3;
  p.height = 2;
  p.hotspot = hotspot;
  p.andMask = {0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
  p.xorMask = {0xFF0000, 0, 0xFFFFFF, 0x0000FF, 0x0000FF, 0x0000FF};
  return p;
}

TEST(Pointer, CombinesEachPelWithTheScreenAsAndThenXor) {
  core::Surface screen(5, 4, 0x102030);
  drawPointer(screen, testPointer(POINTL{0, 0}), POINTL{1, 1});
  // The hotspot is the bottom-left pel, so the pointer covers x 1..3, y 1..2.
  EXPECT_EQ(screen.at(1, 2), 0xFF0000U);
  EXPECT_EQ(screen.at(2, 2), 0x102030U);
  EXPECT_EQ(screen.at(3, 2), 0xEFDFCFU);
  for (int x = 1; x <= 3; ++x) {
    EXPECT_EQ(screen.at(x, 1), 0x0000FFU) << x;
  }
  EXPECT_EQ(screen.at(0, 1), 0x102030U);
  EXPECT_EQ(screen.at(4, 2), 0x102030U);
  EXPECT_EQ(screen.at(1, 3), 0x102030U);
  EXPECT_EQ(screen.at(1, 0), 0x102030U);
}

TEST(Pointer, HotspotShiftsThePointerAndTheEdgesCutIt) {
  core::Surface screen(3, 3, 0);
  // Hotspot on the top-right pel, put at the screen's lower-left corner: only that pel shows.
  drawPointer(screen, testPointer(POINTL{2, 1}), POINTL{0, 0});
  EXPECT_EQ(screen.at(0, 0), 0xFFFFFFU);
  int changed = 0;
  for (const std::uint32_t pel : screen.pixels) {
    changed += pel != 0 ? 1 : 0;
  }
  EXPECT_EQ(changed, 1);
  // Far off the screen, and with masks of the wrong size, nothing is drawn.
  drawPointer(screen, testPointer(POINTL{0, 0}), POINTL{-100, 100});
  PointerImage broken = testPointer(POINTL{0, 0});
  broken.xorMask.pop_back();
  drawPointer(screen, broken, POINTL{1, 1});
  changed = 0;
  for (const std::uint32_t pel : screen.pixels) {
    changed += pel != 0 ? 1 : 0;
  }
  EXPECT_EQ(changed, 1);
}

TEST(Pointer, ArrowTipIsItsHotspot) {
  const PointerImage arrow = arrowPointer();
  core::Surface screen(40, 40, 0x808080);
  drawPointer(screen, arrow, POINTL{10, 30});
  EXPECT_EQ(screen.at(10, 30), 0x000000U);  // the tip's outline
  EXPECT_EQ(screen.at(10, 31), 0x808080U);  // nothing above the tip
  EXPECT_EQ(screen.at(9, 30), 0x808080U);   // nothing left of it
  EXPECT_EQ(screen.at(11, 27), 0xFFFFFFU);  // the white inside
}

TEST(Display, SnapshotsDrawThePointerOnlyWhenAsked) {
  inputMouseMove(POINTL{5, 15});
  EXPECT_EQ(pointerPosition().x, 5);
  EXPECT_EQ(pointerPosition().y, 15);
  const core::Surface plain = snapshot();
  const core::Surface with = snapshot(true);
  EXPECT_EQ(with.at(5, 15), 0x000000U);
  EXPECT_EQ(plain.at(5, 15), plain.at(4, 15));
  EXPECT_NE(plain.pixels, with.pixels);
  setPointerImage(testPointer(POINTL{0, 0}));
  const core::Surface custom = snapshot(true);
  EXPECT_EQ(custom.at(5, 16), 0xFF0000U);
  setPointerImage(arrowPointer());
}

// Each case runs in a freshly started child process, since the display is made once per process.
TEST(DisplayConfigure, FixesTheScreenBeforeFirstUseOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool first = configure("headless", SIZEL{64, 32});
        const SIZEL size = screenSize();
        const bool again = configure("headless", SIZEL{64, 32});
        const bool other = configure("headless", SIZEL{65, 32});
        std::exit(first && size.cx == 64 && size.cy == 32 && again && !other && snapshot().width == 64 ? 0
                                                                                                       : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(configure("headless", SIZEL{0, 10}) || configure("nonesuch", SIZEL{10, 10}) ? 1 : 0),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pm::display
