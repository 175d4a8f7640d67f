// Converting the platform's pels into a host window's image, pel by pel against what it holds.
#include "sdl/pel_update.h"

#include <algorithm>
#include <cstring>

namespace pm::sdl {
namespace {

constexpr std::uint32_t kColour = 0xFFFFFFU;

bool isPlatformOrder(const PelLayout& layout) {
  return layout.redShift == 16 && layout.greenShift == 8 && layout.blueShift == 0;
}

std::uint32_t converted(std::uint32_t pel, const PelLayout& layout) {
  return (((pel >> 16U) & 0xFFU) << layout.redShift) | (((pel >> 8U) & 0xFFU) << layout.greenShift) |
         ((pel & 0xFFU) << layout.blueShift) | layout.fill;
}

// The colour bits of a target pel.
std::uint32_t colourMask(const PelLayout& layout) {
  return (0xFFU << layout.redShift) | (0xFFU << layout.greenShift) | (0xFFU << layout.blueShift);
}

// One row converted against what the target holds: the first and one past the last pel that
// differed, or first == last when none did.
struct Span {
  int first = 0;
  int last = 0;
};

Span updateRow(const std::uint32_t* from, std::uint32_t* to, int width, const PelLayout& layout,
               bool compare) {
  const std::uint32_t mask = colourMask(layout);
  // The platform's own order needs no converting.
  const bool same = from != nullptr && isPlatformOrder(layout) && layout.fill == 0;
  if (!compare && same) {
    std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    return Span{0, width};
  }
  if (!compare) {
    for (int i = 0; i < width; ++i) {
      to[i] = converted(from != nullptr ? from[i] : 0, layout);
    }
    return Span{0, width};
  }
  if (same && std::memcmp(from, to, static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0) {
    return Span{};  // the common case, a row that did not change, at memory speed
  }
  const auto want = [&](int i) { return converted(from != nullptr ? from[i] : 0, layout); };
  const auto differs = [&](int i) { return (((same ? from[i] : want(i)) ^ to[i]) & mask) != 0; };
  int first = 0;
  while (first < width && !differs(first)) {
    ++first;
  }
  if (first == width) {
    return Span{};
  }
  int last = width;
  while (last > first && !differs(last - 1)) {
    --last;
  }
  if (same) {
    std::memcpy(to + first, from + first, static_cast<std::size_t>(last - first) * sizeof(std::uint32_t));
  } else {
    for (int i = first; i < last; ++i) {
      to[i] = want(i);
    }
  }
  return Span{first, last};
}

}  // namespace

bool updatePels(const PelCopy& copy, const PelLayout& layout, bool compare, int x, int y,
                std::vector<PelBand>& changed) {
  if (copy.width <= 0 || copy.height <= 0) {
    return false;
  }
  bool any = false;
  PelBand band;
  int bandRight = 0;
  const auto endBand = [&] {
    if (band.h > 0) {
      band.w = bandRight - band.x;
      changed.push_back(band);
      any = true;
      band = PelBand{};
    }
  };
  for (int row = 0; row < copy.height; ++row) {
    const std::uint32_t* from =
        copy.source != nullptr ? copy.source + static_cast<std::size_t>(row) * copy.sourceStride : nullptr;
    std::uint32_t* to = copy.target + static_cast<std::size_t>(row) * copy.targetStride;
    const Span span = updateRow(from, to, copy.width, layout, compare);
    if (span.first == span.last) {
      endBand();
      continue;
    }
    if (band.h == 0) {
      band = PelBand{x + span.first, y + row, 0, 0};
      bandRight = x + span.last;
    } else {
      band.x = std::min(band.x, x + span.first);
      bandRight = std::max(bandRight, x + span.last);
    }
    ++band.h;
  }
  endBand();
  return any;
}

}  // namespace pm::sdl
