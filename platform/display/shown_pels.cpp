// Chunk hashes of what a host window shows, and the chunks that differ from it.
#include "display/shown_pels.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pm::display {
namespace {

constexpr std::uint32_t kColour = 0xFFFFFFU;
constexpr std::uint64_t kPrime = 0x100000001B3ULL;  // odd: each step is a bijection of the lane
constexpr std::uint64_t kColours = 0x00FFFFFF00FFFFFFULL;

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33U;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33U;
  return h;
}

std::uint64_t wordAt(const std::uint32_t* pels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pels, sizeof word);
  return word & kColours;
}

// The hash of a run of pels (their colour bits only); never 0, which stands for unknown. The
// four lanes are kept apart so that their multiplications overlap.
std::uint64_t hashOf(const std::uint32_t* pels, int count) {
  std::uint64_t a = 0xCBF29CE484222325ULL;
  std::uint64_t b = 0x84222325CBF29CE4ULL;
  std::uint64_t c = 0x9E3779B97F4A7C15ULL;
  std::uint64_t d = 0xC2B2AE3D27D4EB4FULL;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    a = (a ^ wordAt(pels + i)) * kPrime;
    b = (b ^ wordAt(pels + i + 2)) * kPrime;
    c = (c ^ wordAt(pels + i + 4)) * kPrime;
    d = (d ^ wordAt(pels + i + 6)) * kPrime;
  }
  for (; i < count; ++i) {
    a = (a ^ (pels[i] & kColour)) * kPrime;
  }
  const std::uint64_t h =
      mix(a) ^ (mix(b) * 3) ^ (mix(c) * 5) ^ (mix(d) * 7) ^ static_cast<std::uint64_t>(count);
  return h == 0 ? 1 : h;
}

}  // namespace

void ShownPels::reset(int width, int height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_chunks = (m_width + kChunkPels - 1) / kChunkPels;
  m_hash.assign(static_cast<std::size_t>(m_chunks) * static_cast<std::size_t>(m_height), 0);
}

void ShownPels::forget() {
  std::fill(m_hash.begin(), m_hash.end(), 0);
}

void ShownPels::forget(const std::vector<core::SdlPelBand>& bands) {
  for (const core::SdlPelBand& b : bands) {
    const int x0 = std::max(b.x, 0);
    const int x1 = std::min(b.x + b.w, m_width);
    for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, m_height) && x0 < x1; ++y) {
      const auto row = m_hash.begin() + static_cast<std::ptrdiff_t>(y) * m_chunks;
      std::fill(row + x0 / kChunkPels, row + (x1 - 1) / kChunkPels + 1, 0);
    }
  }
}

template <typename Chunk, typename RowDone>
void ShownPels::forEachChunk(const WindowPels& window, int windowHeight, const std::vector<RECTL>& areas,
                             Chunk&& chunk, RowDone&& rowDone) const {
  int firstRow = m_height;
  int lastRow = 0;
  for (const RECTL& a : areas) {
    if (a.xLeft < a.xRight && a.yBottom < a.yTop) {
      firstRow = std::min(firstRow, std::max(static_cast<int>(a.yBottom), 0));
      lastRow = std::max(lastRow, std::min(static_cast<int>(a.yTop), m_height));
    }
  }
  // The window's pels start `below` rows down from its top (a surface shorter than its window
  // leaves black above it).
  const int below = windowHeight - window.height;
  std::array<std::uint32_t, kChunkPels> scratch{};
  std::vector<std::uint8_t> touched(static_cast<std::size_t>(m_chunks), 0);
  for (int y = firstRow; y < lastRow; ++y) {
    // Which chunks of the row the areas touch.
    bool any = false;
    for (const RECTL& a : areas) {
      const int x0 = std::max(static_cast<int>(a.xLeft), 0);
      const int x1 = std::min(static_cast<int>(a.xRight), m_width);
      if (y >= a.yBottom && y < a.yTop && x0 < x1) {
        std::fill(touched.begin() + x0 / kChunkPels, touched.begin() + (x1 - 1) / kChunkPels + 1, 1);
        any = true;
      }
    }
    if (!any) {
      continue;
    }
    const int sourceRow = y - below;
    const bool rowInside = window.pels != nullptr && sourceRow >= 0 && sourceRow < window.height;
    const std::uint32_t* sourceLine =
        rowInside ? window.pels + static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(window.width)
                  : nullptr;
    for (int c = 0; c < m_chunks; ++c) {
      if (touched[static_cast<std::size_t>(c)] == 0) {
        continue;
      }
      touched[static_cast<std::size_t>(c)] = 0;
      const int x = c * kChunkPels;
      const int count = std::min(kChunkPels, m_width - x);
      // The chunk's pels: the window's own where they reach, black past them.
      const std::uint32_t* pels = nullptr;
      if (sourceLine != nullptr && x + count <= window.width) {
        pels = sourceLine + x;
      } else {
        scratch.fill(0);
        if (sourceLine != nullptr && x < window.width) {
          std::memcpy(scratch.data(), sourceLine + x,
                      static_cast<std::size_t>(window.width - x) * sizeof(std::uint32_t));
        }
        pels = scratch.data();
      }
      chunk(y, c, hashOf(pels, count));
    }
    rowDone(y);
  }
}

bool ShownPels::update(const WindowPels& window, int windowHeight, const std::vector<RECTL>& areas,
                       std::vector<core::SdlPelBand>& changed) {
  // The runs of changed chunks of the rows before, each grown down while the next row has the
  // same run.
  struct Open {
    core::SdlPelBand band;
    bool extended = false;
  };
  std::vector<Open> open;
  bool any = false;
  int runStart = -1;
  int runEnd = -1;
  int row = -1;
  const auto close = [&](bool all) {
    for (auto it = open.begin(); it != open.end();) {
      if (all || !it->extended) {
        changed.push_back(it->band);
        it = open.erase(it);
      } else {
        it->extended = false;
        ++it;
      }
    }
  };
  const auto endRun = [&] {
    if (runStart < 0) {
      return;
    }
    const int x = runStart;
    const int w = runEnd - runStart;
    runStart = -1;
    for (Open& o : open) {
      if (!o.extended && o.band.x == x && o.band.w == w && o.band.y + o.band.h == row) {
        ++o.band.h;
        o.extended = true;
        return;
      }
    }
    open.push_back(Open{core::SdlPelBand{x, row, w, 1}, true});
  };
  forEachChunk(
      window, windowHeight, areas,
      [&](int y, int c, std::uint64_t hash) {
        if (y != row) {
          // A row with nothing touched came between: the bands above it end.
          if (row >= 0 && y != row + 1) {
            close(true);
          }
          row = y;
        }
        std::uint64_t& shown = m_hash[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_chunks) +
                                      static_cast<std::size_t>(c)];
        const int x = c * kChunkPels;
        if (hash == shown) {
          endRun();
          return;
        }
        shown = hash;
        any = true;
        if (runStart >= 0 && runEnd != x) {
          endRun();
        }
        if (runStart < 0) {
          runStart = x;
        }
        runEnd = std::min(x + kChunkPels, m_width);
      },
      [&](int y) {
        row = y;
        endRun();
        close(false);
      });
  close(true);
  return any;
}

}  // namespace pm::display
