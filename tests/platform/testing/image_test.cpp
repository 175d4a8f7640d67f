// The harness's pictures: text fixtures both ways, cropping, and a failed comparison that
// leaves actual, expected and difference images behind.
#include "testing/image.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "display/png.h"

namespace pm::testing {
namespace {

// Builds small pictures from rows of characters through this palette, then checks the helpers that
// turn them back to text, crop, compare and hash them. Rows are written top first, while y counts
// up from the bottom row, so the last row of a fixture is y = 0. A failed comparison also writes
// PNG files, which are read back here to check their contents.
const Palette kPalette = {{'.', 0xFFFFFF}, {'#', 0x000000}, {'r', 0xFF0000}};

TEST(Pictures, TextTurnsIntoPelsTopRowFirstAndBack) {
  const core::Surface image = imageFromText({"#..", "..r"}, kPalette);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.at(0, 1), 0x000000U);  // top-left is y = 1 in PM's coordinates
  EXPECT_EQ(image.at(2, 0), 0xFF0000U);
  EXPECT_EQ(imageToText(image, kPalette), "\n#..\n..r");
  // The new colour has no character in the palette, so it comes out as a question mark.
  core::Surface odd = image;
  odd.at(1, 1) = 0x123456;
  EXPECT_EQ(imageToText(odd, kPalette), "\n#?.\n..r");
}

TEST(Pictures, ABrokenFixtureFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(imageFromText({"##", "#"}, kPalette), "wide");
  EXPECT_NONFATAL_FAILURE(imageFromText({"#x"}, kPalette), "not in the palette");
}

TEST(Pictures, CropTakesTheRectangleCutToTheImage) {
  const core::Surface image = imageFromText({"r...", ".#..", "...."}, kPalette);
  // The right and top edges are exclusive: x 0 to 1 and y 1 to 2 remain, the left half of the
  // upper two rows.
  EXPECT_EQ(imageToText(crop(image, RECTL{0, 1, 2, 3}), kPalette), "\nr.\n.#");
  // Cut to the image, this leaves the single pel at (0, 0).
  EXPECT_EQ(imageToText(crop(image, RECTL{-5, -5, 1, 1}), kPalette), "\n.");
  EXPECT_EQ(crop(image, RECTL{10, 10, 20, 20}).width, 0);
}

TEST(Pictures, AFailedComparisonWritesTheThreeImages) {
  const core::Surface expected = imageFromText({"#.", ".."}, kPalette);
  const core::Surface actual = imageFromText({"#.", ".r"}, kPalette);
  EXPECT_TRUE(imagesEqual(expected, expected, "same"));
  const ::testing::AssertionResult result = imagesEqual(actual, expected, "tile");
  ASSERT_FALSE(result);
  const std::string message = result.message();
  // The red pel is in the second column of the bottom row, hence x = 1, y = 0.
  EXPECT_NE(message.find("first difference at (1, 0)"), std::string::npos) << message;
  // The file names join the suite, the test and the label given to imagesEqual, so renaming this
  // test means changing this string too.
  const std::string prefix =
      std::string(PM_TEST_OUTPUT_DIR_FOR_TESTS) + "/Pictures.AFailedComparisonWritesTheThreeImages-tile-";
  for (const char* part : {"actual", "expected", "diff"}) {
    const std::string path = prefix + part + ".png";
    EXPECT_NE(message.find(path), std::string::npos) << message;
    const auto read = display::readPng(path);
    ASSERT_TRUE(read.has_value()) << path;
    EXPECT_EQ(read->width, 2);
  }
  const auto diff = display::readPng(prefix + "diff.png");
  ASSERT_TRUE(diff.has_value());
  EXPECT_EQ(diff->at(1, 0), 0xFF0000U);
  EXPECT_NE(diff->at(0, 0), 0xFF0000U);
  // Pictures of 1 by 2 and 2 by 2 pels differ by size alone, even where their shared pels match.
  EXPECT_FALSE(imagesEqual(crop(actual, RECTL{0, 0, 1, 2}), expected, "size"));
}

TEST(Pictures, HashTellsSizeAndPelsApart) {
  // Both hold eight black pels, so only the width and height can tell their hashes apart.
  const core::Surface a(4, 2, 0x000000);
  const core::Surface b(2, 4, 0x000000);
  core::Surface c(4, 2, 0x000000);
  c.at(3, 1) = 1;
  EXPECT_EQ(imageHash(a), imageHash(core::Surface(4, 2, 0x000000)));
  EXPECT_NE(imageHash(a), imageHash(b));
  EXPECT_NE(imageHash(a), imageHash(c));
}

}  // namespace
}  // namespace pm::testing
