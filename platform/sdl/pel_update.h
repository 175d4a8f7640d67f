// Bringing a host window's image up to date with the platform's pels while sending only what
// changed: rows of 0xRRGGBB pels are converted into a 32-bit image of the host's channel order,
// pel by pel against what the image already holds, and only the bands of rows that came out
// different are answered, so that a repaint that changed nothing costs the display server
// nothing.
//
// Plain code with no SDL in it: the SDL thread calls it with its window surfaces' pels, and the
// tests call it with their own buffers.
#ifndef PM_SDL_PEL_UPDATE_H
#define PM_SDL_PEL_UPDATE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm::sdl {

// A 32-bit pel layout with 8 bits for each of red, green and blue at the given shifts; `fill`
// is set in every pel written (an alpha channel's bits, opaque).
struct PelLayout {
  unsigned redShift = 16;
  unsigned greenShift = 8;
  unsigned blueShift = 0;
  std::uint32_t fill = 0;
};

// A rectangle of the target image, x right and y down from its top-left pel.
struct PelBand {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Where the pels come from and go to: `width` by `height` pels, rows top first; strides in
// pels. A null source reads as black (a window with no surface, or past its surface's edge).
struct PelCopy {
  const std::uint32_t* source = nullptr;
  std::size_t sourceStride = 0;
  std::uint32_t* target = nullptr;
  std::size_t targetStride = 0;
  int width = 0;
  int height = 0;
};

// Converts the pels into the target. With `compare`, pels the target already holds are left
// and the changed rows are answered as bands (consecutive changed rows, from the leftmost to
// the rightmost changed pel among them), offset by (x, y) into `changed`; without it, every pel
// is written and the whole rectangle answered. Answers whether any pel was answered.
bool updatePels(const PelCopy& copy, const PelLayout& layout, bool compare, int x, int y,
                std::vector<PelBand>& changed);

}  // namespace pm::sdl

#endif
