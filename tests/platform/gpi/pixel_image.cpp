// Pixel-test helpers: the drawing canvas and its comparison with a picture.
#include "pixel_image.h"

#include <vector>

namespace pm::test {
namespace {

// Spaces and tabs are dropped and rows left empty are skipped, so a raw string can be indented and
// can open and close with a newline: "\n  .#\n  #.\n" gives {".#", "#."}.
std::vector<std::string> expectedRows(std::string_view text) {
  std::vector<std::string> rows;
  std::string row;
  auto flush = [&] {
    if (!row.empty()) {
      rows.push_back(row);
    }
    row.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      flush();
    } else if (c != ' ' && c != '\t') {
      row.push_back(c);
    }
  }
  // The last row may end without a newline, so it is still waiting in `row` when the loop
  // finishes.
  flush();
  return rows;
}

}  // namespace

const Palette& standardPalette() {
  static const Palette palette{{'.', 0xFFFFFF}, {'#', 0x000000}, {'n', 0x000080}, {'r', 0xFF0000},
                               {'g', 0xCCCCCC}, {'b', 0x0000FF}, {'G', 0x00FF00}, {'d', 0x808080},
                               {'y', 0xFFFF00}, {'c', 0x00FFFF}, {'p', 0xFF00FF}, {'w', 0x7F7F7F}};
  return palette;
}

PixelCanvas::PixelCanvas(int width, int height, std::uint32_t fill)
    : m_surface(std::make_shared<core::SharedSurface>()) {
  m_surface->surface = core::Surface(width, height, fill);
  gpi::DrawTarget target;
  // The target shares ownership of the surface, so what is drawn through m_hps lands in the pels
  // that pels(), pel() and matches() read.
  target.surface = m_surface;
  target.clip = core::Region(RECTL{0, 0, width, height});
  target.size = SIZEL{width, height};
  m_hps = gpi::createWindowPS(target);
}

PixelCanvas::~PixelCanvas() {
  gpi::releaseWindowPS(m_hps);
}

core::Surface PixelCanvas::pels() const {
  core::SurfaceLock lock(*m_surface);
  // The copy returned is made while the lock is still held, so the caller can use it without
  // locking.
  return lock.surface();
}

std::uint32_t PixelCanvas::pel(int x, int y) const {
  core::SurfaceLock lock(*m_surface);
  return lock.surface().at(x, y);
}

::testing::AssertionResult PixelCanvas::matches(std::string_view expected, const std::string& name,
                                                const Palette& palette) const {
  // One snapshot serves both the comparison and the printed message, so the two can't disagree.
  const core::Surface actual = pels();
  const core::Surface want = testing::imageFromText(expectedRows(expected), palette);
  ::testing::AssertionResult result = testing::imagesEqual(actual, want, name);
  if (!result) {
    result << "\nactual:" << testing::imageToText(actual, palette)
           << "\nexpected:" << testing::imageToText(want, palette);
  }
  return result;
}

}  // namespace pm::test
