// Bringing a host window's image up to date with the platform's pels, band by band: the
// platform says which bands of a window changed since it last handed them on (it keeps the
// record of what each window shows), and only those are converted into the window's image,
// into the host's channel order, and sent. The image (SDL's, shared with the display server) is
// needed only while a frame is sent, and its memory can go back between frames.
//
// Plain code with no SDL in it: the SDL thread calls it with its window surfaces, and the
// tests with their own buffers.
#ifndef PM_SDL_PEL_UPDATE_H
#define PM_SDL_PEL_UPDATE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/sdl_module.h"

namespace pm::sdl {

using PelBand = core::SdlPelBand;

// A 32-bit pel layout with 8 bits for each of red, green and blue at the given shifts; `fill`
// is set in every pel written (an alpha channel's bits, opaque).
struct PelLayout {
  unsigned redShift = 16;
  unsigned greenShift = 8;
  unsigned blueShift = 0;
  std::uint32_t fill = 0;
};

using WindowPels = core::SdlWindowPels;

// The window's image: `width` by `height` pels, rows `stride` pels apart, in `layout`.
struct WindowImage {
  std::uint32_t* pels = nullptr;
  std::size_t stride = 0;
  int width = 0;
  int height = 0;
  PelLayout layout;
};

// Converts the bands (cut to the image) from the window's pels (`windowHeight` rows high, as
// the image) into the image.
void convertBands(const WindowPels& window, int windowHeight, const WindowImage& image,
                  const std::vector<PelBand>& bands);

}  // namespace pm::sdl

#endif
