// Bringing a host window's image up to date with the platform's pels while sending only what
// changed. What each window shows is remembered as a hash of every run of kChunkPels pels of
// each of its rows (as sent), not as pels: the window's image (SDL's, shared with the display
// server) is needed only while a frame is sent, and its memory can go back between frames. A
// changed area's chunks are hashed from the window's own pels; only those whose hash differs
// from what the window shows are converted into the image, into the host's channel order, and
// answered as the bands to send, so that a repaint that changed nothing costs the display
// server nothing.
//
// The hash takes each pair of pels as one word through a chain of bijections in four lanes,
// so any chunk in which one word (one or two neighbouring pels) changed always hashes
// differently; two chunks of other differences share a hash with a chance of one in 2^64.
//
// Plain code with no SDL in it: the SDL thread calls it with its window surfaces, and the
// tests with their own buffers.
#ifndef PM_SDL_PEL_UPDATE_H
#define PM_SDL_PEL_UPDATE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pm/types.h"

namespace pm::sdl {

// The width of a chunk: what is compared and sent at the least, along a row.
constexpr int kChunkPels = 64;

// A 32-bit pel layout with 8 bits for each of red, green and blue at the given shifts; `fill`
// is set in every pel written (an alpha channel's bits, opaque).
struct PelLayout {
  unsigned redShift = 16;
  unsigned greenShift = 8;
  unsigned blueShift = 0;
  std::uint32_t fill = 0;
};

// A rectangle of a window, x right and y down from its top-left pel.
struct PelBand {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The pels a window shows: rows top first, `width` by `height` 0xRRGGBB pels, the lower-left
// pel at the window's lower-left corner. Past their edge (a surface that lags its window's
// size, or none at all) the window shows black.
struct WindowPels {
  const std::uint32_t* pels = nullptr;
  int width = 0;
  int height = 0;
};

// The window's image: `width` by `height` pels, rows `stride` pels apart, in `layout`.
struct WindowImage {
  std::uint32_t* pels = nullptr;
  std::size_t stride = 0;
  int width = 0;
  int height = 0;
  PelLayout layout;
};

// What a window shows, chunk by chunk of each row; unknown (to be sent whatever it holds)
// after reset() or forget().
class ShownPels {
 public:
  // For an image of this size, of which nothing is known.
  void reset(int width, int height);
  // The server lost what the window showed (an exposure): nothing is known.
  void forget();
  int width() const { return m_width; }
  int height() const { return m_height; }

  // Brings the chunks that the areas (window pels, x right and y down) touch up to date in the
  // image from the window's pels, converting those whose pels differ from what the window
  // shows, and appends them to `changed` as bands (runs of chunks, rows with the same runs
  // joined). The image must be `width()` by `height()`. Answers whether any chunk changed.
  bool update(const WindowPels& window, int windowHeight, const WindowImage& image,
              const std::vector<RECTL>& areas, std::vector<PelBand>& changed);

 private:
  int m_width = 0;
  int m_height = 0;
  int m_chunks = 0;                   // chunks in a row
  std::vector<std::uint64_t> m_hash;  // row by row; 0 for unknown
};

}  // namespace pm::sdl

#endif
