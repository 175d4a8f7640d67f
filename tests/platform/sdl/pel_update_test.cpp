// What a host window shows, known by the hashes of its rows' chunks: only the chunks that came
// out different are converted and answered, as bands, and what is answered is what the image
// then holds.
#include "sdl/pel_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using pm::sdl::kChunkPels;
using pm::sdl::PelBand;
using pm::sdl::PelLayout;
using pm::sdl::ShownPels;
using pm::sdl::WindowImage;
using pm::sdl::WindowPels;

// Three chunks to a row, the last one short.
constexpr int kWidth = 2 * kChunkPels + 22;
constexpr int kHeight = 4;
constexpr std::uint32_t kGrey = 0xC0C0C0;
const std::vector<RECTL> kAll = {RECTL{0, 0, kWidth, kHeight}};

std::string text(const std::vector<PelBand>& bands) {
  std::string out;
  for (const PelBand& b : bands) {
    out += std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h) + ";";
  }
  return out;
}

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
}

struct Window {
  std::vector<std::uint32_t> pels = std::vector<std::uint32_t>(std::size_t{kWidth * kHeight}, kGrey);
  std::vector<std::uint32_t> image = std::vector<std::uint32_t>(std::size_t{kWidth * kHeight}, 0);
  ShownPels shown;

  Window() { shown.reset(kWidth, kHeight); }

  std::string update(const std::vector<RECTL>& areas) {
    std::vector<PelBand> bands;
    const bool any =
        shown.update(WindowPels{pels.data(), kWidth, kHeight}, kHeight,
                     WindowImage{image.data(), kWidth, kWidth, kHeight, PelLayout{}}, areas, bands);
    EXPECT_EQ(any, !bands.empty());
    return text(bands);
  }
};

// A window shown whole, then some of its pels changed and the whole window asked for again.
TEST(ShownPels, OnlyTheChunksThatChangedAreAnsweredAsBands) {
  struct Change {
    int x;
    int y;
    std::uint32_t pel;
  };
  struct Case {
    const char* name;
    std::vector<Change> changes;
    std::string bands;
  };
  const std::vector<Case> cases = {
      {"nothing changed", {}, ""},
      {"one pel: its row's chunk", {{70, 2, 0x000080}}, "64,2 64x1;"},
      {"the first and the last pel", {{0, 0, 1}, {kWidth - 1, kHeight - 1, 2}}, "0,0 64x1;128,3 22x1;"},
      {"neighbouring chunks of a row are one run", {{63, 1, 0xFF0000}, {64, 1, 0xFF0000}}, "0,1 128x1;"},
      {"rows with the same run are one band", {{5, 1, 0xFFFFFF}, {40, 2, 0xFFFFFF}}, "0,1 64x2;"},
      {"a pel set to the colour it had", {{100, 3, kGrey}}, ""},
      {"only the colour bits count", {{10, 0, 0xFF000000U | kGrey}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window;
    ASSERT_EQ(window.update(kAll), "0,0 150x4;") << "a window that shows nothing yet takes all of it";
    EXPECT_EQ(window.image, window.pels);
    for (const Change& change : c.changes) {
      window.pels[at(change.x, change.y)] = change.pel;
    }
    std::fill(window.image.begin(), window.image.end(), 0);  // the image's memory went back
    EXPECT_EQ(window.update(kAll), c.bands);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool sent = window.image[at(x, y)] != 0;
        if (sent) {
          EXPECT_EQ(window.image[at(x, y)], window.pels[at(x, y)]) << x << "," << y;
        }
      }
    }
  }
}

// Only the chunks the areas touch are looked at; a change elsewhere is sent when its area is
// asked for. After forget() (the server lost the window's pels) all that is asked for is sent.
TEST(ShownPels, AreasLimitWhatIsLookedAtAndForgetSendsAgain) {
  Window window;
  window.update(kAll);
  window.pels[at(5, 0)] = 0x123456;
  window.pels[at(140, 3)] = 0x654321;
  EXPECT_EQ(window.update({RECTL{130, 2, 135, 4}}), "128,3 22x1;");
  EXPECT_EQ(window.update({RECTL{0, 0, 1, 1}}), "0,0 64x1;");
  EXPECT_EQ(window.update(kAll), "");
  window.shown.forget();
  EXPECT_EQ(window.update({RECTL{64, 1, 65, 3}}), "64,1 64x2;");
}

// A window whose pels lag its size shows black past them (above a shorter surface, right of a
// narrower one, everywhere without one); another channel order is converted, with its fill.
TEST(ShownPels, PelsThatLagTheWindowAndOtherLayouts) {
  std::vector<std::uint32_t> small(std::size_t{70 * 2}, kGrey);  // 70 wide, 2 high
  std::vector<std::uint32_t> image(std::size_t{kWidth * kHeight}, 0x777777);
  ShownPels shown;
  shown.reset(kWidth, kHeight);
  std::vector<PelBand> bands;
  const PelLayout abgr{0, 8, 16, 0xFF000000U};
  ASSERT_TRUE(shown.update(WindowPels{small.data(), 70, 2}, kHeight,
                           WindowImage{image.data(), kWidth, kWidth, kHeight, abgr}, kAll, bands));
  EXPECT_EQ(text(bands), "0,0 150x4;");
  EXPECT_EQ(image[at(0, 0)], 0xFF000000U) << "above the surface";
  EXPECT_EQ(image[at(69, 2)], 0xFFC0C0C0U) << "the surface's top-right pel, at the window's third row";
  EXPECT_EQ(image[at(70, 3)], 0xFF000000U) << "right of the surface";
  small[0] = 0x112233;
  bands.clear();
  ASSERT_TRUE(shown.update(WindowPels{small.data(), 70, 2}, kHeight,
                           WindowImage{image.data(), kWidth, kWidth, kHeight, abgr}, kAll, bands));
  EXPECT_EQ(text(bands), "0,2 64x1;");
  EXPECT_EQ(image[at(0, 2)], 0xFF332211U);
  // The surface gone: the window shows black, and only what was not black is sent.
  bands.clear();
  ASSERT_TRUE(shown.update(WindowPels{}, kHeight, WindowImage{image.data(), kWidth, kWidth, kHeight, abgr},
                           kAll, bands));
  EXPECT_EQ(text(bands), "0,2 128x2;");
}

}  // namespace
