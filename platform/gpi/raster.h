// The software rasterizer: aliased, pixel-exact primitives on a surface, clipped to a region.
//
// Pels are combined by PM's mixes. Everything that touches pels goes through one table of
// primitives per pixel format (PixelFormatOps); surfaces are 32-bit 0x00RRGGBB today, so there is
// one table. A Canvas is made for the span of one drawing call with the surface locked; it takes
// page coordinates (y up) and adds the space's origin itself.
#ifndef PM_GPI_RASTER_H
#define PM_GPI_RASTER_H

#include <array>
#include <cstdint>
#include <vector>

#include "core/region.h"
#include "core/surface.h"
#include "pm/gpi.h"

namespace pm::gpi {

// How an area is painted: foreground pels of the pattern in `fore` by `mix`, background pels in
// `back` by `backMix`. Pattern row 0 is the bottom row; bit 7 of a row is its leftmost pel.
struct AreaPaint {
  std::uint32_t fore = 0;
  std::uint32_t back = 0xFFFFFF;
  LONG mix = FM_OVERPAINT;
  LONG backMix = BM_LEAVEALONE;
  std::array<std::uint8_t, 8> pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  POINTL phase{0, 0};  // surface position of pattern pel (0, 0)

  bool solid() const;
  // Whether the pattern's pel at a surface position is a foreground pel.
  bool foregroundAt(LONG sx, LONG sy) const {
    const auto px = static_cast<unsigned>((sx - phase.x) & 7);
    const auto py = static_cast<std::size_t>((sy - phase.y) & 7);
    return ((static_cast<unsigned>(pattern[py]) >> (7U - px)) & 1U) != 0;
  }
};

// How a line is painted: its colour and mix and the line type's dash pattern.
struct LinePaint {
  std::uint32_t colour = 0;
  LONG mix = FM_OVERPAINT;
  LONG lineType = LINETYPE_SOLID;
};

// One table per pixel format.
struct PixelFormatOps {
  void (*mixPel)(std::uint32_t& pel, std::uint32_t colour, LONG mix);
  // Pels [x0, x1] of a row (surface x, y the surface row for the pattern's phase).
  void (*areaSpan)(std::uint32_t* row, int x0, int x1, int y, const AreaPaint& paint);
  // Text: coverage 0..255 blends the colour over the pels (overpaint), or applies the mix
  // where coverage is at least half (other mixes).
  void (*coverageSpan)(std::uint32_t* row, int x0, int count, const std::uint8_t* coverage,
                       std::uint32_t colour, LONG mix);
};
const PixelFormatOps& xrgb32Ops();

// A mix applied to one pel value (24 bits).
std::uint32_t applyMix(std::uint32_t src, std::uint32_t dst, LONG mix);
// A raster operation applied bitwise to pattern, source and destination.
std::uint32_t applyRop(std::uint32_t pat, std::uint32_t src, std::uint32_t dst, unsigned rop);

// The 8x8 mask of a pattern symbol (PATSYM_), rows bottom first.
std::array<std::uint8_t, 8> patternMask(LONG symbol);
// The dash pattern of a line type: `length` pels, bit i set when pel i is drawn.
struct DashPattern {
  std::uint32_t bits = 1;
  int length = 1;
};
DashPattern dashPattern(LONG lineType);

class Canvas {
 public:
  // origin is the page's (0, 0) on the surface; clip is in surface coordinates once moved by
  // clipOffset (a window's clip, kept in window coordinates, moves by the window's origin).
  Canvas(core::Surface& surface, POINTL origin, const core::Region& clip, POINTL clipOffset = POINTL{0, 0});
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  core::Surface& surface() { return m_surface; }
  POINTL origin() const { return m_origin; }
  const std::vector<RECTL>& clipRects() const { return m_rects; }
  // The bounding box of the visible pels in page coordinates (upper-right edges excluded).
  RECTL pageBounds() const;
  const PixelFormatOps& ops() const { return m_ops; }

  // One pel in page coordinates, if inside the clip.
  void plot(LONG x, LONG y, std::uint32_t colour, LONG mix);
  // Pels [x0, x1] of page row y, clipped.
  void fillSpan(LONG y, LONG x0, LONG x1, const AreaPaint& paint);
  // A rectangle in page coordinates, its upper-right edges excluded.
  void fillRect(const RECTL& rect, const AreaPaint& paint);
  // Calls visit(pageX, pageY, pel) for every visible pel of a page rectangle (upper-right edges
  // excluded), row by row from the bottom.
  template <typename Visit>
  void forEachPel(const RECTL& rect, Visit&& visit) {
    const RECTL s = core::rectOffset(rect, m_origin.x, m_origin.y);
    for (const RECTL& r : m_rects) {
      const RECTL part = core::rectIntersect(s, r);
      for (LONG y = part.yBottom; y < part.yTop; ++y) {
        for (LONG x = part.xLeft; x < part.xRight; ++x) {
          visit(x - m_origin.x, y - m_origin.y, m_surface.at(x, y));
        }
      }
    }
  }
  // Coverage of `count` pels starting at page (x, y), clipped.
  void coverageRun(LONG x, LONG y, int count, const std::uint8_t* coverage, std::uint32_t colour, LONG mix);

 private:
  core::Surface& m_surface;
  POINTL m_origin;
  // Clip rectangles inside the surface, surface coordinates; the list is taken from the thread's
  // spares and given back, so a drawing call allocates none once the spares have grown.
  std::vector<RECTL> m_rects;
  const PixelFormatOps& m_ops;
};

// A line from a to b, both end points included (a left out with skipFirst, for the joints of
// connected lines). phase counts pels along connected lines for the dash pattern.
void drawLine(Canvas& canvas, POINTL a, POINTL b, const LinePaint& paint, int& phase, bool skipFirst);
// Connected lines through the points (a closed figure goes back to its first point).
void drawPolyline(Canvas& canvas, const std::vector<POINTL>& points, bool closed, const LinePaint& paint,
                  int& phase);

// Fills figures (each implicitly closed) by the even-odd or the winding rule. The pels of the
// figures' outlines are part of the fill, so a filled figure covers what outlining it would;
// figures that enclose no area fill nothing unless fillEmpty says their outline pels count
// (a box one pel high is a line; a pie slice of no sweep is nothing). Each pel is painted once.
// With includeOutline false only the pels inside the outlines are painted (for an outline
// drawn on top by another mix or line type).
void fillFigures(Canvas& canvas, const std::vector<std::vector<POINTL>>& figures, bool winding,
                 const AreaPaint& paint, bool includeOutline = true, bool fillEmpty = false);
// The same, outline included, for one convex figure (boxes, ellipses): each row is one span
// from its leftmost to its rightmost outline pel.
void fillConvex(Canvas& canvas, const std::vector<POINTL>& figure, const AreaPaint& paint);

// Whether a figure (implicitly closed) encloses an area and every row crosses its outline at
// most twice: one side rising, the other falling, as a box, an ellipse and most pie slices do.
// fillConvex paints such a figure as fillFigures does with its outline included, by either
// rule: each row's pels are one span from its leftmost to its rightmost outline pel.
bool monotoneFigure(const std::vector<POINTL>& figure);

}  // namespace pm::gpi

#endif
