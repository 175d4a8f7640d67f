// What a host window shows, known by the hashes of its rows' chunks, so that only the pels that
// changed are handed to the host. Each run of kChunkPels pels of each row of the window (as
// handed on) is remembered as a hash, not as pels: a changed area's chunks are hashed from the
// window's own pels, and only those whose hash differs from what the window shows are answered
// as the bands to send. A repaint that changed nothing costs the host nothing.
//
// The hash takes each pair of pels as one word through a chain of bijections in four lanes,
// so any chunk in which one word (one or two neighbouring pels) changed always hashes
// differently; two chunks of other differences share a hash with a chance of one in 2^64.
//
// Contract: a plain object with no lock of its own; the sdl backend keeps one per host window
// under the display's compose lock. Areas are in window pels, x right and y down from the
// window's top-left pel; so are the bands.
#ifndef PM_DISPLAY_SHOWN_PELS_H
#define PM_DISPLAY_SHOWN_PELS_H

#include <cstdint>
#include <vector>

#include "core/sdl_module.h"
#include "pm/types.h"

namespace pm::display {

// The width of a chunk: what is compared and sent at the least, along a row.
constexpr int kChunkPels = 64;

using WindowPels = core::SdlWindowPels;

class ShownPels {
 public:
  // For a window of this size, of which nothing is known (to be sent whatever it holds).
  void reset(int width, int height);
  // The host lost what the window showed: nothing is known; or of the chunks the bands touch.
  void forget();
  void forget(const std::vector<core::SdlPelBand>& bands);
  int width() const { return m_width; }
  int height() const { return m_height; }

  // Hashes the chunks that the areas touch from the window's pels (`windowHeight` rows high),
  // takes those that differ from what the window shows as shown, and appends them to `changed`
  // as bands (runs of chunks, rows with the same runs joined). Answers whether any changed.
  bool update(const WindowPels& window, int windowHeight, const std::vector<RECTL>& areas,
              std::vector<core::SdlPelBand>& changed);

 private:
  // Calls `chunk(row, column, hash)` for each chunk the areas touch, row by row, left to right,
  // and `rowDone(row)` after each row.
  template <typename Chunk, typename RowDone>
  void forEachChunk(const WindowPels& window, int windowHeight, const std::vector<RECTL>& areas,
                    Chunk&& chunk, RowDone&& rowDone) const;

  int m_width = 0;
  int m_height = 0;
  int m_chunks = 0;                   // chunks in a row
  std::vector<std::uint64_t> m_hash;  // row by row; 0 for unknown
};

}  // namespace pm::display

#endif
