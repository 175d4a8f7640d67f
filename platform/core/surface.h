// Surfaces: 32-bit pixel buffers that windows, memory bitmaps and the desktop draw into.
//
// A pixel is 0x00RRGGBB. Rows are stored top row first, as images and displays want them;
// drawing code addresses pixels in PM coordinates (y up from the bottom row) through at().
// A surface has no lock of its own: the window surfaces are guarded by the window-manager lock
// or drawn only by their window's thread, and memory bitmaps belong to one presentation space.
#ifndef PM_CORE_SURFACE_H
#define PM_CORE_SURFACE_H

#include <cstdint>
#include <vector>

namespace pm::core {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  bool inside(int x, int yPm) const { return x >= 0 && yPm >= 0 && x < width && yPm < height; }
  // Pixel at x, y in PM coordinates (y = 0 is the bottom row). The caller checks inside().
  std::uint32_t& at(int x, int yPm) {
    return pixels[static_cast<std::size_t>(height - 1 - yPm) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint32_t at(int x, int yPm) const {
    return pixels[static_cast<std::size_t>(height - 1 - yPm) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  void resize(int w, int h, std::uint32_t fill = 0) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
  }
};

}  // namespace pm::core

#endif
