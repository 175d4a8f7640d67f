// A host window's image brought up to date pel by pel: only the rows that came out different are
// answered, as bands, and what is answered is what the target now holds.
#include "sdl/pel_update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using pm::sdl::PelBand;
using pm::sdl::PelCopy;
using pm::sdl::PelLayout;
using pm::sdl::updatePels;

constexpr int kWidth = 8;
constexpr int kHeight = 6;
constexpr std::uint32_t kGrey = 0xC0C0C0;

struct Change {
  int x;
  int y;
  std::uint32_t pel;
};

std::string text(const std::vector<PelBand>& bands) {
  std::string out;
  for (const PelBand& b : bands) {
    out += std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
           std::to_string(b.h) + ";";
  }
  return out;
}

// A target that shows a grey source as it stands, then the source with some pels changed,
// updated again: the bands answered, offset by (10, 20).
TEST(PelUpdate, OnlyTheRowsThatChangedAreAnsweredAsBands) {
  struct Case {
    const char* name;
    std::vector<Change> changes;
    std::string bands;
  };
  const std::vector<Case> cases = {
      {"nothing changed", {}, ""},
      {"one pel", {{3, 2, 0x000080}}, "13,22 1x1;"},
      {"the first and the last pel of the image", {{0, 0, 1}, {7, 5, 2}}, "10,20 1x1;17,25 1x1;"},
      {"two rows apart", {{1, 1, 0xFF0000}, {5, 3, 0xFF0000}}, "11,21 1x1;15,23 1x1;"},
      {"adjoining rows make one band of their widest extent",
       {{2, 1, 0xFFFFFF}, {6, 2, 0xFFFFFF}, {4, 3, 0xFFFFFF}},
       "12,21 5x3;"},
      {"a pel set to the colour it had", {{4, 4, kGrey}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> source(std::size_t{kWidth * kHeight}, kGrey);
    std::vector<std::uint32_t> target(std::size_t{kWidth * kHeight}, 0);
    std::vector<PelBand> bands;
    const PelCopy copy{source.data(), kWidth, target.data(), kWidth, kWidth, kHeight};
    ASSERT_TRUE(updatePels(copy, PelLayout{}, true, 0, 0, bands));
    EXPECT_EQ(text(bands), "0,0 8x6;") << "a black target takes every grey pel";
    for (const Change& change : c.changes) {
      source[static_cast<std::size_t>(change.y * kWidth + change.x)] = change.pel;
    }
    bands.clear();
    EXPECT_EQ(updatePels(copy, PelLayout{}, true, 10, 20, bands), !c.bands.empty());
    EXPECT_EQ(text(bands), c.bands);
    EXPECT_EQ(target, source) << "the target holds every pel of the source";
  }
}

// Another channel order with an alpha channel: pels are converted, the alpha bits do not count
// as a difference, and a rectangle sent whole (no comparing) answers itself even when nothing
// differs. A missing source reads as black.
TEST(PelUpdate, OtherLayoutsMissingSourcesAndWholeSends) {
  const PelLayout abgr{0, 8, 16, 0xFF000000U};
  std::vector<std::uint32_t> source = {0x112233, 0x445566, 0x778899, 0xAABBCC};
  std::vector<std::uint32_t> target(4, 0);
  // Rows of two pels in a target whose rows are three wide: the third pel stays untouched.
  std::vector<std::uint32_t> wide(6, 0x12345678U);
  std::vector<PelBand> bands;
  const PelCopy copy{source.data(), 2, wide.data(), 3, 2, 2};
  ASSERT_TRUE(updatePels(copy, abgr, true, 0, 0, bands));
  EXPECT_EQ(wide, (std::vector<std::uint32_t>{0xFF332211U, 0xFF665544U, 0x12345678U, 0xFF998877U, 0xFFCCBBAAU,
                                              0x12345678U}));
  bands.clear();
  wide[0] = 0x00332211U;  // the same colour without its alpha
  EXPECT_FALSE(updatePels(copy, abgr, true, 0, 0, bands));
  EXPECT_TRUE(bands.empty());
  EXPECT_TRUE(updatePels(copy, abgr, false, 0, 0, bands));
  EXPECT_EQ(text(bands), "0,0 2x2;");

  const PelCopy black{nullptr, 0, target.data(), 2, 2, 2};
  target = {0, 0x000001, 0, 0};
  bands.clear();
  EXPECT_TRUE(updatePels(black, PelLayout{}, true, 0, 0, bands));
  EXPECT_EQ(text(bands), "1,0 1x1;");
  EXPECT_EQ(target, (std::vector<std::uint32_t>(4, 0)));
  // A target whose padding byte is set holds the same colour: nothing to send.
  std::vector<std::uint32_t> padded = {0xFF112233U, 0xFF445566U, 0xFF778899U, 0xFFAABBCCU};
  bands.clear();
  EXPECT_FALSE(updatePels(PelCopy{source.data(), 2, padded.data(), 2, 2, 2}, PelLayout{}, true, 0, 0, bands));
}

}  // namespace
