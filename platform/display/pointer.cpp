// The arrow pointer and drawing pointers onto the screen.
#include "display/pointer.h"

#include <array>
#include <string_view>

namespace pm::display {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kKeep = 0xFFFFFF;

// The arrow, top row first: '#' outline, 'o' inside, '.' transparent.
constexpr std::array<std::string_view, 19> kArrow = {
    "#...........", "##..........", "#o#.........", "#oo#........", "#ooo#.......",
    "#oooo#......", "#ooooo#.....", "#oooooo#....", "#ooooooo#...", "#oooooooo#..",
    "#ooooooooo#.", "#oooooo#####", "#ooo#oo#....", "#oo#.#oo#...", "#o#..#oo#...",
    "##....#oo#..", "#.....#oo#..", ".......#oo#.", "........##..",
};

}  // namespace

PointerImage arrowPointer() {
  PointerImage arrow;
  arrow.width = static_cast<int>(kArrow[0].size());
  arrow.height = static_cast<int>(kArrow.size());
  // The tip is the top-left pel; PM counts the hotspot from the bottom row.
  arrow.hotspot = POINTL{0, arrow.height - 1};
  for (const std::string_view row : kArrow) {
    for (const char c : row) {
      arrow.andMask.push_back(c == '.' ? kKeep : 0);
      arrow.xorMask.push_back(c == '#' ? kBlack : (c == 'o' ? kWhite : 0));
    }
  }
  return arrow;
}

void drawPointer(core::Surface& screen, const PointerImage& pointer, POINTL at) {
  const auto pels = static_cast<std::size_t>(pointer.width) * static_cast<std::size_t>(pointer.height);
  if (pointer.width <= 0 || pointer.height <= 0 || pointer.andMask.size() != pels ||
      pointer.xorMask.size() != pels) {
    return;
  }
  // The pointer's lower-left pel goes where the hotspot's offset puts it.
  const LONG left = at.x - pointer.hotspot.x;
  const LONG bottom = at.y - pointer.hotspot.y;
  for (int row = 0; row < pointer.height; ++row) {
    const LONG y = bottom + (pointer.height - 1 - row);
    for (int col = 0; col < pointer.width; ++col) {
      const LONG x = left + col;
      if (!screen.inside(static_cast<int>(x), static_cast<int>(y))) {
        continue;
      }
      const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(pointer.width) +
                            static_cast<std::size_t>(col);
      std::uint32_t& pel = screen.at(static_cast<int>(x), static_cast<int>(y));
      pel = ((pel & pointer.andMask[i]) ^ pointer.xorMask[i]) & 0xFFFFFFU;
    }
  }
}

}  // namespace pm::display
