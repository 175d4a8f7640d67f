// Runs of text as pen advances and as one coverage mask, with underscore and strikeout lines.
#include <algorithm>

#include "fonts/font.h"

namespace pm::fonts {

// A character's advance is its glyph's own plus the kerning towards its successor, so the last one
// gets no kerning. renderText walks the pen over these advances twice: once to size a box around
// the ink, then to merge the glyphs into it, with the lines drawn last. Both walks must move the
// pen alike, or the ink would miss the box.
std::vector<int> textAdvances(const Font& font, std::string_view cp850Text) {
  std::vector<int> out;
  out.reserve(cp850Text.size());
  for (std::size_t i = 0; i < cp850Text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(cp850Text[i]);
    int advance = font.glyph(c).advance;
    if (i + 1 < cp850Text.size()) {
      advance += font.kerning(c, static_cast<std::uint8_t>(cp850Text[i + 1]));
    }
    out.push_back(advance);
  }
  return out;
}

TextMask renderText(const Font& font, std::string_view cp850Text) {
  const std::vector<int> advances = textAdvances(font, cp850Text);
  // Bounds relative to the pen's start on the baseline, y up.
  int left = 0;
  int right = 0;
  // Starting from the font's own extents gives blank or empty text the full line height; taller
  // glyphs only widen it.
  int top = font.ascender();
  int bottom = -font.descender();
  int pen = 0;
  for (std::size_t i = 0; i < cp850Text.size(); ++i) {
    const Glyph& g = font.glyph(static_cast<std::uint8_t>(cp850Text[i]));
    if (g.width > 0 && g.height > 0) {
      left = std::min(left, pen + g.bearingX);
      right = std::max(right, pen + g.bearingX + g.width);
      top = std::max(top, g.bearingY);
      bottom = std::min(bottom, g.bearingY - g.height);
    }
    pen += advances[i];
  }
  // Trailing blanks leave no ink but still move the pen, so the mask must reach its end.
  right = std::max(right, pen);
  TextMask mask;
  mask.advance = pen;
  // A glyph reaching left of the start shifts the origin: with left -2 and right 10, originX is 2
  // and width 12.
  mask.originX = -left;
  mask.baseline = top;
  mask.width = right - left;
  mask.height = top - bottom;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  auto plot = [&](int x, int row, std::uint8_t value) {
    if (x >= 0 && x < mask.width && row >= 0 && row < mask.height) {
      std::uint8_t& c = mask.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width) +
                                      static_cast<std::size_t>(x)];
      c = std::max(c, value);
    }
  };
  pen = mask.originX;
  for (std::size_t i = 0; i < cp850Text.size(); ++i) {
    const Glyph& g = font.glyph(static_cast<std::uint8_t>(cp850Text[i]));
    // The glyph's columns inside the mask, row by row.
    const int x0 = pen + g.bearingX;
    // Clips to the mask's columns: an x0 of -3 starts at glyph column 3. An empty range skips the
    // glyph.
    const int from = std::max(0, -x0);
    const int to = std::min(g.width, mask.width - x0);
    for (int y = 0; y < g.height && from < to; ++y) {
      // Bearings count upwards but rows downwards: baseline 12 and bearingY 9 put the top row at
      // 3.
      const int row = mask.baseline - g.bearingY + y;
      if (row < 0 || row >= mask.height) {
        continue;
      }
      const std::uint8_t* source =
          g.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width);
      std::uint8_t* target =
          mask.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width);
      for (int x = from; x < to; ++x) {
        std::uint8_t& c = target[x0 + x];
        // Neighbouring glyphs may overlap, so the stronger coverage stays instead of being
        // overwritten.
        c = std::max(c, source[x]);
      }
    }
    pen += advances[i];
  }
  const FaceDetails& d = font.details();
  auto line = [&](int firstRow, int rows) {
    for (int row = firstRow; row < firstRow + rows; ++row) {
      // Lines span the advance, not the overhanging ink; plot drops whatever falls outside the
      // mask.
      for (int x = mask.originX; x < mask.originX + mask.advance; ++x) {
        plot(x, row, 255);
      }
    }
  };
  if (font.request().underscore) {
    // Centred on its position below the baseline: baseline 12, position 2 and size 3 fill rows 13
    // to 15.
    line(mask.baseline + d.underscorePosition - d.underscoreSize / 2, d.underscoreSize);
  }
  if (font.request().strikeout) {
    line(mask.baseline - d.strikeoutPosition - d.strikeoutSize / 2, d.strikeoutSize);
  }
  return mask;
}

}  // namespace pm::fonts
