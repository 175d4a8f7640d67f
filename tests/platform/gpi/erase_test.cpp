// GpiErase: the whole space takes its reset colour, whatever was drawn, within its clipping.
#include <gtest/gtest.h>

#include "pixel_image.h"

namespace pm::test {
namespace {

TEST(EraseTest, EraseFillsTheSpaceWithTheResetColourInsideItsClip) {
  PixelCanvas canvas(6, 4, 0x123456);
  EXPECT_TRUE(GpiErase(canvas.hps()));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(canvas.pel(x, y), 0xFFFFFFU) << x << "," << y;
    }
  }
  // Drawn over, then erased again with a clip rectangle: only the clipped part is erased.
  GpiSetColor(canvas.hps(), CLR_RED);
  POINTL a{0, 0};
  GpiMove(canvas.hps(), &a);
  POINTL b{5, 3};
  GpiBox(canvas.hps(), DRO_FILL, &b, 0, 0);
  RECTL clip{0, 0, 2, 4};
  GpiIntersectClipRectangle(canvas.hps(), &clip);
  EXPECT_TRUE(GpiErase(canvas.hps()));
  EXPECT_EQ(canvas.pel(0, 0), 0xFFFFFFU);
  EXPECT_EQ(canvas.pel(1, 3), 0xFFFFFFU);
  EXPECT_EQ(canvas.pel(2, 0), 0xFF0000U);
  EXPECT_EQ(canvas.pel(5, 3), 0xFF0000U);
  EXPECT_FALSE(GpiErase(0));
}

}  // namespace
}  // namespace pm::test
