// The changed bands of a window converted into its image.
#include "sdl/pel_update.h"

#include <algorithm>
#include <cstring>

namespace pm::sdl {
namespace {

bool isPlatformOrder(const PelLayout& layout) {
  return layout.redShift == 16 && layout.greenShift == 8 && layout.blueShift == 0 && layout.fill == 0;
}

void convertRun(const std::uint32_t* from, std::uint32_t* to, int count, const PelLayout& layout) {
  if (isPlatformOrder(layout)) {
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    return;
  }
  for (int i = 0; i < count; ++i) {
    const std::uint32_t pel = from[i];
    to[i] = (((pel >> 16U) & 0xFFU) << layout.redShift) | (((pel >> 8U) & 0xFFU) << layout.greenShift) |
            ((pel & 0xFFU) << layout.blueShift) | layout.fill;
  }
}

}  // namespace

void convertBands(const WindowPels& window, int windowHeight, const WindowImage& image,
                  const std::vector<PelBand>& bands) {
  // The window's pels start `below` rows down from its top (a surface shorter than its window
  // leaves black above it).
  const int below = windowHeight - window.height;
  const std::uint32_t black[1] = {0};
  for (const PelBand& b : bands) {
    const int x0 = std::max(b.x, 0);
    const int x1 = std::min(b.x + b.w, image.width);
    const int y0 = std::max(b.y, 0);
    const int y1 = std::min(b.y + b.h, image.height);
    for (int y = y0; y < y1 && x0 < x1; ++y) {
      std::uint32_t* to = image.pels + static_cast<std::size_t>(y) * image.stride;
      const int sourceRow = y - below;
      // The window's own pels where they reach, black past them.
      const int reach = window.pels != nullptr && sourceRow >= 0 && sourceRow < window.height
                            ? std::clamp(window.width, x0, x1)
                            : x0;
      if (reach > x0) {
        convertRun(window.pels +
                       static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(window.width) +
                       static_cast<std::size_t>(x0),
                   to + x0, reach - x0, image.layout);
      }
      for (int x = reach; x < x1; ++x) {
        convertRun(black, to + x, 1, image.layout);
      }
    }
  }
}

}  // namespace pm::sdl
