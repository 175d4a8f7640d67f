// Pixel tests of drawing: a small window surface to draw into through a presentation space, and
// comparison of what was drawn with an expected picture, through the harness's pictures
// (testing/image.h).
//
// Expected pictures here are one raw string: rows of characters, top row first, one character
// per pel, blanks ignored; the palette maps characters to colours. On a mismatch the harness
// prints both pictures and writes actual, expected and difference PNGs into the build folder.
#ifndef TESTS_PLATFORM_GPI_PIXEL_IMAGE_H
#define TESTS_PLATFORM_GPI_PIXEL_IMAGE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/shared_surface.h"
#include "gpi/window_ps.h"
#include "pm/gpi.h"
#include "testing/image.h"

namespace pm::test {

using testing::Palette;

// White background, black, and the chart's colours.
const Palette& standardPalette();

class PixelCanvas {
 public:
  PixelCanvas(int width, int height, std::uint32_t fill = 0xFFFFFF);
  ~PixelCanvas();
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  HPS hps() const { return m_hps; }
  core::Surface pels() const;
  std::uint32_t pel(int x, int y) const;
  const std::shared_ptr<core::SharedSurface>& surface() const { return m_surface; }

  // Compares the surface with the expected rows; `name` names the PNG files.
  ::testing::AssertionResult matches(std::string_view expected, const std::string& name,
                                     const Palette& palette = standardPalette()) const;

 private:
  std::shared_ptr<core::SharedSurface> m_surface;
  HPS m_hps = 0;
};

// Sets the current position, as the drawing tests start most figures.
inline void moveTo(HPS hps, LONG x, LONG y) {
  POINTL p{x, y};
  GpiMove(hps, &p);
}

// Draws a line from the current position.
inline void lineTo(HPS hps, LONG x, LONG y) {
  POINTL p{x, y};
  GpiLine(hps, &p);
}

}  // namespace pm::test

#define EXPECT_PELS(canvas, expected) \
  EXPECT_TRUE((canvas).matches((expected), ::testing::UnitTest::GetInstance()->current_test_info()->name()))

#endif
