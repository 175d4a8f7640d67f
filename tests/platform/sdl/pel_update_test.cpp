// A host window's image brought up to date band by band: the bands the platform answers as
// changed are converted from the window's pels into the image, in its layout, and nothing else
// of the image is written.
#include "sdl/pel_update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using pm::sdl::convertBands;
using pm::sdl::PelBand;
using pm::sdl::PelLayout;
using pm::sdl::WindowImage;
using pm::sdl::WindowPels;

constexpr int kWidth = 150;
constexpr int kHeight = 4;
constexpr std::size_t kPels = std::size_t{kWidth} * std::size_t{kHeight};
constexpr std::uint32_t kUntouched = 0x777777;

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * std::size_t{kWidth} + static_cast<std::size_t>(x);
}

bool inside(const std::vector<PelBand>& bands, int x, int y) {
  for (const PelBand& b : bands) {
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) {
      return true;
    }
  }
  return false;
}

// Bands of a window in the platform's order: they hold the window's pels, the rest what it held.
TEST(PelUpdate, OnlyTheBandsAreConverted) {
  std::vector<std::uint32_t> pels(kPels);
  for (std::size_t i = 0; i < pels.size(); ++i) {
    pels[i] = static_cast<std::uint32_t>(i * 2654435761U) & 0xFFFFFFU;
  }
  const std::vector<std::vector<PelBand>> cases = {
      {},
      {PelBand{64, 2, 64, 1}},
      {PelBand{0, 0, 64, 1}, PelBand{128, 3, 22, 1}},
      {PelBand{0, 1, 128, 2}},
      {PelBand{0, 0, kWidth, kHeight}},
  };
  for (const std::vector<PelBand>& bands : cases) {
    SCOPED_TRACE(bands.size());
    std::vector<std::uint32_t> image(kPels, kUntouched);
    convertBands(WindowPels{pels.data(), kWidth, kHeight}, kHeight,
                 WindowImage{image.data(), kWidth, kWidth, kHeight, PelLayout{}}, bands);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(image[at(x, y)], inside(bands, x, y) ? pels[at(x, y)] : kUntouched) << x << "," << y;
      }
    }
  }
}

// A window whose pels lag its size shows black past them (above a shorter surface, right of a
// narrower one, everywhere without one); another channel order is converted, with its fill;
// a band past the image is cut to it.
TEST(PelUpdate, PelsThatLagTheWindowAndOtherLayouts) {
  std::vector<std::uint32_t> small(std::size_t{70 * 2}, 0xC0C0C0);  // 70 wide, 2 high
  small[0] = 0x112233;
  std::vector<std::uint32_t> image(kPels + kWidth, kUntouched);  // one row more than the window
  const PelLayout abgr{0, 8, 16, 0xFF000000U};
  convertBands(WindowPels{small.data(), 70, 2}, kHeight,
               WindowImage{image.data(), kWidth, kWidth, kHeight, abgr},
               {PelBand{0, 0, kWidth + 10, kHeight + 10}});
  EXPECT_EQ(image[at(0, 0)], 0xFF000000U) << "above the surface";
  EXPECT_EQ(image[at(0, 2)], 0xFF332211U) << "the surface's top-left pel, at the window's third row";
  EXPECT_EQ(image[at(69, 2)], 0xFFC0C0C0U) << "the surface's top-right pel";
  EXPECT_EQ(image[at(70, 3)], 0xFF000000U) << "right of the surface";
  EXPECT_EQ(image[at(kWidth - 1, 3)], 0xFF000000U);
  EXPECT_EQ(image[at(0, kHeight)], kUntouched) << "past the image";
  // The surface gone: black.
  convertBands(WindowPels{}, kHeight, WindowImage{image.data(), kWidth, kWidth, kHeight, abgr},
               {PelBand{60, 2, 10, 1}});
  EXPECT_EQ(image[at(60, 2)], 0xFF000000U);
  EXPECT_EQ(image[at(69, 2)], 0xFF000000U);
  EXPECT_EQ(image[at(59, 2)], 0xFFC0C0C0U) << "left of the band, as it was";
}

}  // namespace
