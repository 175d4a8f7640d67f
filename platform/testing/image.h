// Pictures for pixel tests: surfaces written as palette-indexed text, exact comparison, and
// the actual, expected and difference images written as PNG files when a comparison fails.
//
// A picture is one string per row, top row first, one character per pel; the palette maps each
// character to a colour (0x00RRGGBB). Pels whose colour the palette lacks print as '?'.
#ifndef PM_TESTING_IMAGE_H
#define PM_TESTING_IMAGE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/surface.h"
#include "pm/types.h"

namespace pm::testing {

using Palette = std::map<char, std::uint32_t>;

// A surface from a picture; every row must be as wide as the first and every character in the
// palette (a test fixture that is wrong fails the test that uses it).
core::Surface imageFromText(const std::vector<std::string>& rows, const Palette& palette);
// A surface as a picture, rows joined by newlines (with a leading newline, so that it lines up
// under the expression in a failure message).
std::string imageToText(const core::Surface& image, const Palette& palette);

// The part of a surface inside a rectangle (PM coordinates), cut to the surface.
core::Surface crop(const core::Surface& image, const RECTL& rect);

// Compares pel for pel. On a difference the three images go to the build folder's test-output
// folder as <test>-<name>-actual.png, -expected.png and -diff.png (differing pels red, equal
// ones dimmed), and the message names them and the first differing pel.
::testing::AssertionResult imagesEqual(const core::Surface& actual, const core::Surface& expected,
                                       const std::string& name);

// A hash of a large image (size and pels), for scenes too big to keep as a picture; dump the
// image with writeTestImage when the hash does not match.
std::uint64_t imageHash(const core::Surface& image);
// Writes an image into the test-output folder under the current test's name; returns the path.
std::string writeTestImage(const core::Surface& image, const std::string& name);

}  // namespace pm::testing

#define PM_EXPECT_IMAGE(actual, expected, name) \
  EXPECT_TRUE(::pm::testing::imagesEqual((actual), (expected), (name)))

#endif
