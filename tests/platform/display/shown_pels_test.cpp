// What a host window shows, known by the hashes of its rows' chunks: only the chunks that came
// out different are answered, as bands, and the record then holds them.
#include "display/shown_pels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using pm::core::SdlPelBand;
using pm::display::kChunkPels;
using pm::display::ShownPels;
using pm::display::WindowPels;

// Three chunks to a row, the last one short.
constexpr int kWidth = 2 * kChunkPels + 22;
constexpr int kHeight = 4;
constexpr std::size_t kPels = std::size_t{kWidth} * std::size_t{kHeight};
constexpr std::uint32_t kGrey = 0xC0C0C0;
const std::vector<RECTL> kAll = {RECTL{0, 0, kWidth, kHeight}};

std::string text(const std::vector<SdlPelBand>& bands) {
  std::string out;
  for (const SdlPelBand& b : bands) {
    out += std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h) + ";";
  }
  return out;
}

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * std::size_t{kWidth} + static_cast<std::size_t>(x);
}

struct Window {
  std::vector<std::uint32_t> pels = std::vector<std::uint32_t>(kPels, kGrey);
  ShownPels shown;

  Window() { shown.reset(kWidth, kHeight); }

  WindowPels own() const { return WindowPels{pels.data(), kWidth, kHeight}; }

  std::string update(const std::vector<RECTL>& areas) {
    std::vector<SdlPelBand> bands;
    const bool any = shown.update(own(), kHeight, areas, bands);
    EXPECT_EQ(any, !bands.empty());
    std::vector<SdlPelBand> again;
    EXPECT_FALSE(shown.update(own(), kHeight, areas, again)) << "the record holds what was answered";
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
      {"runs apart in a row stay apart", {{0, 1, 7}, {130, 1, 7}}, "0,1 64x1;128,1 22x1;"},
      {"a pel set to the colour it had", {{100, 3, kGrey}}, ""},
      {"only the colour bits count", {{10, 0, 0xFF000000U | kGrey}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window;
    ASSERT_EQ(window.update(kAll), "0,0 150x4;") << "a window that shows nothing yet takes all of it";
    for (const Change& change : c.changes) {
      window.pels[at(change.x, change.y)] = change.pel;
    }
    EXPECT_EQ(window.update(kAll), c.bands);
  }
}

// Only the chunks the areas touch are looked at; a change elsewhere is answered when its area
// is asked for. After forget() (the host lost the window's pels) all that is asked for is
// answered, after forget(bands) what they touch; reset() for another size knows nothing either.
TEST(ShownPels, AreasLimitWhatIsLookedAtAndForgetSendsAgain) {
  Window window;
  window.update(kAll);
  window.pels[at(5, 0)] = 0x123456;
  window.pels[at(140, 3)] = 0x654321;
  EXPECT_EQ(window.update({RECTL{64, 0, 128, 4}}), "");
  EXPECT_EQ(window.update({RECTL{130, 2, 135, 4}}), "128,3 22x1;");
  EXPECT_EQ(window.update({RECTL{0, 0, 1, 1}}), "0,0 64x1;");
  EXPECT_EQ(window.update(kAll), "");
  window.shown.forget();
  EXPECT_EQ(window.update({RECTL{64, 1, 65, 3}}), "64,1 64x2;");
  EXPECT_EQ(window.update({RECTL{0, 0, 64, 1}, RECTL{0, 3, 64, 4}}), "0,0 64x1;0,3 64x1;")
      << "rows between areas part their bands";
  // Forgetting bands forgets the chunks they touch, and no other.
  window.update(kAll);
  window.shown.forget({SdlPelBand{70, 1, 2, 2}, SdlPelBand{140, 3, 100, 100}});
  EXPECT_EQ(window.update(kAll), "64,1 64x2;128,3 22x1;");
  window.shown.reset(kWidth, kHeight);
  EXPECT_EQ(window.update({RECTL{-5, -5, 500, 2}}), "0,0 150x2;") << "areas are cut to the window";
}

// A window whose pels lag its size shows black past them (above a shorter surface, right of a
// narrower one, everywhere without one).
TEST(ShownPels, PelsThatLagTheWindowShowBlackPastThem) {
  std::vector<std::uint32_t> small(std::size_t{70 * 2}, kGrey);  // 70 wide, 2 high
  ShownPels shown;
  shown.reset(kWidth, kHeight);
  std::vector<SdlPelBand> bands;
  ASSERT_TRUE(shown.update(WindowPels{small.data(), 70, 2}, kHeight, kAll, bands));
  EXPECT_EQ(text(bands), "0,0 150x4;");
  small[0] = 0x112233;  // the surface's top-left pel, at the window's third row
  bands.clear();
  ASSERT_TRUE(shown.update(WindowPels{small.data(), 70, 2}, kHeight, kAll, bands));
  EXPECT_EQ(text(bands), "0,2 64x1;");
  small[69] = 0;  // its top-right pel, in the chunk that runs on in black past it
  bands.clear();
  ASSERT_TRUE(shown.update(WindowPels{small.data(), 70, 2}, kHeight, {RECTL{64, 2, 70, 3}}, bands));
  EXPECT_EQ(text(bands), "64,2 64x1;");
  // The surface gone: the window shows black, and only what was not black is answered.
  bands.clear();
  ASSERT_TRUE(shown.update(WindowPels{}, kHeight, kAll, bands));
  EXPECT_EQ(text(bands), "0,2 128x2;");
}

}  // namespace
