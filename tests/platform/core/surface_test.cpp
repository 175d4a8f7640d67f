// Surfaces: every pel starts as the fill asked for, whether the pels come from the heap or are
// mapped on their own, black surfaces included (their pels are left as allocated), and a
// surface made again over a used one starts clean.
#include "core/surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pm::core {
namespace {

TEST(SurfaceTest, EveryPelStartsAsTheFill) {
  const struct {
    const char* what;
    int width;
    int height;
  } sizes[] = {
      {"one pel", 1, 1},
      {"heap-sized", 40, 30},
      {"just under the mapped size", 16383, 1},
      {"mapped", 1024, 768},
  };
  for (const auto& size : sizes) {
    for (const std::uint32_t fill : {0x000000U, 0xC0C0C0U}) {
      // A used surface of the same size is freed first, so that its memory may come back.
      {
        Surface used(size.width, size.height, 0x123456);
        ASSERT_EQ(used.pixels.size(),
                  static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
      }
      const Surface made(size.width, size.height, fill);
      EXPECT_EQ(std::count(made.pixels.begin(), made.pixels.end(), fill),
                static_cast<std::ptrdiff_t>(made.pixels.size()))
          << size.what << ", fill " << std::hex << fill;
      Surface resized(3, 3, 0x654321);
      resized.resize(size.width, size.height, fill);
      EXPECT_EQ(std::count(resized.pixels.begin(), resized.pixels.end(), fill),
                static_cast<std::ptrdiff_t>(resized.pixels.size()))
          << size.what << " after resize, fill " << std::hex << fill;
    }
  }
}

}  // namespace
}  // namespace pm::core
