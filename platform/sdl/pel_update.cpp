// Chunk hashes of what a window shows, and the chunks that differ converted into its image.
#include "sdl/pel_update.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pm::sdl {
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

void ShownPels::reset(int width, int height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_chunks = (m_width + kChunkPels - 1) / kChunkPels;
  m_hash.assign(static_cast<std::size_t>(m_chunks) * static_cast<std::size_t>(m_height), 0);
}

void ShownPels::forget() {
  std::fill(m_hash.begin(), m_hash.end(), 0);
}

bool ShownPels::update(const WindowPels& window, int windowHeight, const WindowImage& image,
                       const std::vector<RECTL>& areas, std::vector<PelBand>& changed) {
  // Which chunks of each row the areas touch, as a mark per chunk.
  std::vector<std::uint8_t> touched(m_hash.size(), 0);
  int firstRow = m_height;
  int lastRow = 0;
  for (const RECTL& a : areas) {
    const int x0 = std::max(static_cast<int>(a.xLeft), 0);
    const int x1 = std::min(static_cast<int>(a.xRight), m_width);
    const int y0 = std::max(static_cast<int>(a.yBottom), 0);
    const int y1 = std::min(static_cast<int>(a.yTop), m_height);
    if (x0 >= x1 || y0 >= y1) {
      continue;
    }
    firstRow = std::min(firstRow, y0);
    lastRow = std::max(lastRow, y1);
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* row = touched.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_chunks);
      std::fill(row + x0 / kChunkPels, row + (x1 - 1) / kChunkPels + 1, 1);
    }
  }
  // The window's pels start `below` rows down from its top (a surface shorter than its window
  // leaves black above it).
  const int below = windowHeight - window.height;
  std::array<std::uint32_t, kChunkPels> scratch{};
  struct Open {
    PelBand band;
    bool extended = false;
  };
  std::vector<Open> open;
  bool any = false;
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
  for (int y = firstRow; y < lastRow; ++y) {
    const int sourceRow = y - below;
    const bool rowInside = window.pels != nullptr && sourceRow >= 0 && sourceRow < window.height;
    const std::uint32_t* sourceLine =
        rowInside ? window.pels + static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(window.width)
                  : nullptr;
    std::uint32_t* imageLine = image.pels + static_cast<std::size_t>(y) * image.stride;
    const std::size_t rowAt = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_chunks);
    int runStart = -1;
    const auto endRun = [&](int end) {
      if (runStart < 0) {
        return;
      }
      const int x = runStart;
      const int w = end - runStart;
      runStart = -1;
      for (Open& o : open) {
        if (!o.extended && o.band.x == x && o.band.w == w && o.band.y + o.band.h == y) {
          ++o.band.h;
          o.extended = true;
          return;
        }
      }
      open.push_back(Open{PelBand{x, y, w, 1}, true});
    };
    for (int c = 0; c < m_chunks; ++c) {
      if (touched[rowAt + static_cast<std::size_t>(c)] == 0) {
        endRun(c * kChunkPels);
        continue;
      }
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
      const std::uint64_t hash = hashOf(pels, count);
      std::uint64_t& shown = m_hash[rowAt + static_cast<std::size_t>(c)];
      if (hash == shown) {
        endRun(x);
        continue;
      }
      shown = hash;
      convertRun(pels, imageLine + x, count, image.layout);
      any = true;
      if (runStart < 0) {
        runStart = x;
      }
    }
    endRun(m_width);
    close(false);
  }
  close(true);
  return any;
}

}  // namespace pm::sdl
