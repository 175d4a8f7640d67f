// Picture fixtures, comparison and failure images.
#include "testing/image.h"

#include <cstdio>
#include <filesystem>

#include "display/png.h"

namespace pm::testing {
namespace {

// Makes the folder on demand, so the first failing comparison needs no setup. The error code
// overload keeps a failure from throwing in the middle of a test, and a folder that is already
// there is no error.
std::string outputFolder() {
  std::string folder = PM_TEST_OUTPUT_DIR;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

// Parameterised tests carry slashes in their names, which a path would take for subfolders:
// "Sizes/Crop.Works/0" becomes "Sizes_Crop.Works_0". Outside a running test gtest has no test
// info, hence the fixed name.
std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) {
    return "no-test";
  }
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') {
      c = '_';
    }
  }
  return name;
}

// Takes the larger width and the larger height and starts all red, so that pels only one of the
// two images has stay red as well as those that differ.
core::Surface difference(const core::Surface& actual, const core::Surface& expected) {
  const int width = std::max(actual.width, expected.width);
  const int height = std::max(actual.height, expected.height);
  core::Surface diff(width, height, 0xFF0000);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (actual.inside(x, y) && expected.inside(x, y) && actual.at(x, y) == expected.at(x, y)) {
        // Equal pels show dimmed, so the red ones stand out against the picture.
        const std::uint32_t pel = actual.at(x, y);
        // Quarters each channel. The shift pushes a channel's low two bits into the top of the one
        // below it, and the mask removes them: 0xFF8040 shifts to 0x3FE010 and ends as 0x3F2010.
        diff.at(x, y) = (pel >> 2U) & 0x3F3F3FU;
      }
    }
  }
  return diff;
}

}  // namespace

core::Surface imageFromText(const std::vector<std::string>& rows, const Palette& palette) {
  if (rows.empty()) {
    return core::Surface();
  }
  const int width = static_cast<int>(rows[0].size());
  const int height = static_cast<int>(rows.size());
  core::Surface image(width, height);
  for (int row = 0; row < height; ++row) {
    const std::string& text = rows[static_cast<std::size_t>(row)];
    // The first row sets the width. Another row of a different width is reported and left undrawn,
    // since reading a shorter one up to the full width would run past its end.
    if (static_cast<int>(text.size()) != width) {
      ADD_FAILURE() << "picture row " << row << " is " << text.size() << " wide, not " << width;
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const auto found = palette.find(text[static_cast<std::size_t>(x)]);
      if (found == palette.end()) {
        ADD_FAILURE() << "picture character '" << text[static_cast<std::size_t>(x)]
                      << "' is not in the palette";
        continue;
      }
      // Text runs from the top down while y counts up from the bottom, so the rows are flipped: of
      // three rows, row 0 lands at y = 2.
      image.at(x, height - 1 - row) = found->second;
    }
  }
  return image;
}

std::string imageToText(const core::Surface& image, const Palette& palette) {
  std::map<std::uint32_t, char> byColour;
  for (const auto& [c, colour] : palette) {
    // When two characters share a colour, emplace keeps the first in map order, so the lower
    // character is the one printed.
    byColour.emplace(colour, c);
  }
  std::string out;
  for (int row = 0; row < image.height; ++row) {
    out += '\n';
    for (int x = 0; x < image.width; ++x) {
      const auto found = byColour.find(image.at(x, image.height - 1 - row));
      out += found == byColour.end() ? '?' : found->second;
    }
  }
  return out;
}

// The right and top edges are exclusive. The result starts at the clipped corner, not at the
// rectangle's own: xLeft -2 and xRight 3 give a surface 3 wide holding columns 0 to 2. No overlap
// gives an empty surface.
core::Surface crop(const core::Surface& image, const RECTL& rect) {
  const LONG left = std::max<LONG>(rect.xLeft, 0);
  const LONG bottom = std::max<LONG>(rect.yBottom, 0);
  const LONG right = std::min<LONG>(rect.xRight, image.width);
  const LONG top = std::min<LONG>(rect.yTop, image.height);
  if (right <= left || top <= bottom) {
    return core::Surface();
  }
  core::Surface out(static_cast<int>(right - left), static_cast<int>(top - bottom));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.at(x, y) = image.at(static_cast<int>(left) + x, static_cast<int>(bottom) + y);
    }
  }
  return out;
}

// A failed write returns the reason in brackets instead of a path, so imagesEqual can put either
// straight into its message. Using a name twice in one test gives the same path.
std::string writeTestImage(const core::Surface& image, const std::string& name) {
  std::string path = outputFolder() + "/" + currentTestName() + "-" + name + ".png";
  std::string why;
  if (!display::writePng(image, path, why)) {
    return "(not written: " + why + ")";
  }
  return path;
}

::testing::AssertionResult imagesEqual(const core::Surface& actual, const core::Surface& expected,
                                       const std::string& name) {
  std::string where;
  if (actual.width != expected.width || actual.height != expected.height) {
    where = "sizes differ: " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
            " against " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
  } else {
    // Goes from the highest y down, so the first difference is also the first in reading order of
    // the picture. The test of where ends the outer loop once the inner one has broken off.
    for (int y = actual.height - 1; y >= 0 && where.empty(); --y) {
      for (int x = 0; x < actual.width; ++x) {
        if (actual.at(x, y) != expected.at(x, y)) {
          char text[96];
          std::snprintf(text, sizeof text, "first difference at (%d, %d): 0x%06X, expected 0x%06X", x, y,
                        actual.at(x, y), expected.at(x, y));
          where = text;
          break;
        }
      }
    }
  }
  if (where.empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << name << ": " << where << "\n  actual:   " << writeTestImage(actual, name + "-actual")
         << "\n  expected: " << writeTestImage(expected, name + "-expected")
         << "\n  diff:     " << writeTestImage(difference(actual, expected), name + "-diff");
}

std::uint64_t imageHash(const core::Surface& image) {
  // FNV-1a over the size and the pels: stable across machines and runs.
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  // Takes the bytes out by shifting, lowest first, rather than from memory, so the machine's byte
  // order does not affect the hash.
  auto mix = [&hash](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash ^= (value >> (8 * i)) & 0xFFU;
      hash *= 0x100000001B3ULL;
    }
  };
  // The size goes in first, so that a 2x3 and a 3x2 image with the same run of pels do not feed
  // the hash the same bytes.
  mix(static_cast<std::uint32_t>(image.width));
  mix(static_cast<std::uint32_t>(image.height));
  for (const std::uint32_t pel : image.pixels) {
    mix(pel);
  }
  return hash;
}

}  // namespace pm::testing
