// What the drawing calls share: painting a space's target under its locks, the paints its
// attributes make, and the path under construction.
#ifndef PM_GPI_DRAWING_H
#define PM_GPI_DRAWING_H

#include <vector>

#include "gpi/colour.h"
#include "gpi/presentation_space.h"
#include "gpi/raster.h"

namespace pm::gpi {

// The foreground and background pels of a space's colours.
std::uint32_t foregroundPel(const PresentationSpace& ps);
std::uint32_t backgroundPel(const PresentationSpace& ps);

// The background mix that lines, areas and text use: the transparent mixes are for blits, and
// leave the background of other primitives alone.
LONG primitiveBackMix(const PresentationSpace& ps);

LinePaint linePaint(const PresentationSpace& ps);
AreaPaint areaPaint(const PresentationSpace& ps);

// Runs draw(canvas) on the space's target with the surface locked; nothing when the space has
// nowhere to draw or nothing of it is visible. The caller holds the space's lock.
// With `within`, drawing is also kept inside that rectangle of the page.
template <typename F>
void paintOn(PresentationSpace& ps, F&& draw, const RECTL* within = nullptr) {
  if (within == nullptr && ps.kind == SpaceKind::Window && !ps.clip) {
    // A window space without a clip region of its own draws through its window's clip as it
    // stands: nothing is copied.
    const DrawTarget& target = ps.target;
    if (!target.surface || target.clip.empty()) {
      return;
    }
    core::SurfaceLock lock(*target.surface);
    Canvas canvas(lock.surface(), target.origin, target.clip, target.origin);
    draw(canvas);
  } else {
    DeviceView view = deviceView(ps);
    if (within != nullptr) {
      view.clip.intersect(core::rectOffset(*within, view.origin.x, view.origin.y));
    }
    if (!view.surface || view.clip.empty()) {
      return;
    }
    core::SurfaceLock lock(*view.surface);
    Canvas canvas(lock.surface(), view.origin, view.clip);
    draw(canvas);
  }
  ps.drew = true;
  if (ps.afterDrawing) {
    ps.afterDrawing();
  }
}

// The font a space draws with: its selected logical font, else its window's font
// presentation parameter, else the system default font. Opened on first use and kept.
const fonts::Font& currentFont(PresentationSpace& ps);

// Whether calls are recording into a path rather than drawing.
inline bool definingPath(const PresentationSpace& ps) {
  return ps.path.state == Path::State::Defining;
}
// Adds points to the open figure of the path, starting one at the current position when none
// is open.
void pathAppend(PresentationSpace& ps, const std::vector<POINTL>& points);
// Adds a closed figure of its own.
void pathAddClosed(PresentationSpace& ps, std::vector<POINTL> points);

// Draws a closed convex figure (a box or an ellipse) by a DRO_ control: the fill with the area attributes
// (covering the outline), the outline with the line attributes, or the fill inside the outline and the
// outline on it.
void drawClosedFigure(PresentationSpace& ps, const std::vector<POINTL>& points, LONG control);

}  // namespace pm::gpi

#endif
