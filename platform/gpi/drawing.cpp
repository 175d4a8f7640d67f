// Lines, boxes, arcs and pels: GpiMove, GpiLine, GpiPolyLine, GpiBox, the arc calls and the
// current position.
#include "gpi/drawing.h"

#include <algorithm>
#include <cmath>

#include "core/thread_state.h"
#include "gpi/geometry.h"
#include "pm/pmerr.h"

namespace pm::gpi {

// Draws lines, boxes, arcs and single pels with the attributes of a presentation space; while a
// path is being defined, lines, boxes and arcs are collected as figures instead. Lines and open
// arcs go through lineThrough, which starts at the current position and moves it to the last
// point, while boxes and full arcs are closed figures and leave the position alone. Colours and
// mixes are read from the attributes at the moment of drawing. The dash phase kept in the space
// carries on from one line call to the next until something such as GpiMove sets it back to 0;
// closed figures use a count of their own.
std::uint32_t foregroundPel(const PresentationSpace& ps) {
  return resolveColour(ps.attrs.colours, ps.attrs.colour, false).value_or(0);
}

// The setter checked the colour against the table of that moment, and the table may have been
// reset since. An index that no longer resolves falls back to white here and to black in
// foregroundPel, so the two stay distinct.
std::uint32_t backgroundPel(const PresentationSpace& ps) {
  return resolveColour(ps.attrs.colours, ps.attrs.backColour, true).value_or(0xFFFFFF);
}

LinePaint linePaint(const PresentationSpace& ps) {
  return LinePaint{foregroundPel(ps), ps.attrs.mix, ps.attrs.lineType};
}

AreaPaint areaPaint(const PresentationSpace& ps) {
  AreaPaint paint;
  paint.fore = foregroundPel(ps);
  paint.back = backgroundPel(ps);
  paint.mix = ps.attrs.mix;
  paint.backMix = ps.attrs.backMix;
  paint.pattern = patternMask(ps.attrs.pattern);
  // Adding the window's origin ties the pattern to the window instead of the screen: with the
  // origin at (100, 50) and a reference point of (3, 4) the phase is (103, 54). Other spaces count
  // from 0, 0.
  const POINTL origin = ps.kind == SpaceKind::Window ? ps.target.origin : POINTL{0, 0};
  paint.phase = POINTL{origin.x + ps.attrs.patternRef.x, origin.y + ps.attrs.patternRef.y};
  return paint;
}

// A new figure begins at the current position, so the caller must not move the position until this
// returns. That happens when the path is empty or its last figure is closed, as after a box.
void pathAppend(PresentationSpace& ps, const std::vector<POINTL>& points) {
  auto& figures = ps.path.figures;
  if (figures.empty() || figures.back().closed) {
    figures.push_back(Figure{{ps.attrs.position}, false});
  }
  auto& open = figures.back().points;
  for (const POINTL& p : points) {
    // Repeated points are dropped, so no segment of zero length is added: from (5, 5), the points
    // (5, 5), (5, 5), (9, 5) add just (9, 5).
    if (open.empty() || open.back().x != p.x || open.back().y != p.y) {
      open.push_back(p);
    }
  }
}

void pathAddClosed(PresentationSpace& ps, std::vector<POINTL> points) {
  ps.path.figures.push_back(Figure{std::move(points), true});
}

void drawClosedFigure(PresentationSpace& ps, const std::vector<POINTL>& points, LONG control) {
  const bool fill = (control & DRO_FILL) != 0;
  const bool outline = (control & DRO_OUTLINE) != 0;
  const AreaPaint area = areaPaint(ps);
  // A solid overpainting outline on a solid fill of the same colour adds nothing: one pass.
  const bool outlineInFill =
      fill &&
      (!outline || (ps.attrs.lineType == LINETYPE_SOLID && ps.attrs.mix == FM_OVERPAINT && area.solid()));
  paintOn(ps, [&](Canvas& canvas) {
    if (outlineInFill) {
      // This fill handles convex shapes, which suits the boxes and ellipses passed in here; a
      // caller with another kind of outline could not use this shortcut.
      fillConvex(canvas, points, area);
      return;
    }
    if (fill) {
      fillFigures(canvas, {points}, false, area, false, true);
    }
    // The outline follows the fill so that it lies on top of it; in the opposite order the fill
    // could cover its inner pels.
    if (outline) {
      // A local count starts the dashes afresh for this figure and leaves ps.dashPhase as it was
      // for the lines around it.
      int phase = 0;
      drawPolyline(canvas, points, true, linePaint(ps), phase);
    }
  });
}

}  // namespace pm::gpi

using pm::gpi::PsAccess;

namespace {

bool validControl(LONG control) {
  return control == DRO_FILL || control == DRO_OUTLINE || control == DRO_OUTLINEFILL;
}

// Lines from the current position through the points; the position ends at the last one.
void lineThrough(pm::gpi::PresentationSpace& ps, const std::vector<POINTL>& points) {
  if (pm::gpi::definingPath(ps)) {
    pm::gpi::pathAppend(ps, points);
  } else {
    // The current position is the start of the first segment, so it goes in front of the points
    // given.
    std::vector<POINTL> chain{ps.attrs.position};
    chain.insert(chain.end(), points.begin(), points.end());
    pm::gpi::paintOn(ps, [&](pm::gpi::Canvas& canvas) {
      pm::gpi::drawPolyline(canvas, chain, false, pm::gpi::linePaint(ps), ps.dashPhase);
    });
  }
  // The position moves last, because both branches above still need the old one as their starting
  // point. With no points it stays where it is.
  if (!points.empty()) {
    ps.attrs.position = points.back();
  }
}

// Sets the error as well as testing, so callers can simply return their failure value. They test
// the handle first, and the short circuit then skips this call for a bad one.
bool badPointer(const void* p) {
  if (p == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return true;
  }
  return false;
}

}  // namespace

BOOL GpiMove(HPS hps, PPOINTL pptlPoint) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptlPoint)) {
    return FALSE;
  }
  ps->attrs.position = *pptlPoint;
  // The next line starts its dash pattern from the beginning, since it does not continue the
  // previous one.
  ps->dashPhase = 0;
  if (pm::gpi::definingPath(*ps)) {
    auto& figures = ps->path.figures;
    // A move starts a new figure; a figure that is only its starting point is replaced.
    if (!figures.empty() && !figures.back().closed && figures.back().points.size() <= 1) {
      figures.back().points = {*pptlPoint};
    } else {
      figures.push_back(pm::gpi::Figure{{*pptlPoint}, false});
    }
  }
  return TRUE;
}

BOOL GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  return GpiMove(hps, pptlPoint);
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptlPoint)) {
    return FALSE;
  }
  *pptlPoint = ps->attrs.position;
  return TRUE;
}

LONG GpiLine(HPS hps, PPOINTL pptlEndPoint) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptlEndPoint)) {
    return GPI_ERROR;
  }
  lineThrough(*ps, {*pptlEndPoint});
  return GPI_OK;
}

LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints) {
  PsAccess ps(hps);
  if (!ps) {
    return GPI_ERROR;
  }
  if (lCount < 0 || (lCount > 0 && aptlPoints == nullptr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  // A count of 0 with a null array gives an empty vector, so the call succeeds and the position
  // does not move.
  lineThrough(*ps, std::vector<POINTL>(aptlPoints, aptlPoints + lCount));
  return GPI_OK;
}

LONG GpiSetPel(HPS hps, PPOINTL pptlPoint) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptlPoint)) {
    return GPI_ERROR;
  }
  pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) {
    canvas.plot(pptlPoint->x, pptlPoint->y, pm::gpi::foregroundPel(*ps), ps->attrs.mix);
  });
  return GPI_OK;
}

LONG GpiQueryPel(HPS hps, PPOINTL pptlPoint) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptlPoint)) {
    return CLR_ERROR;
  }
  const pm::gpi::DeviceView view = pm::gpi::deviceView(*ps);
  // The point is turned from space to surface coordinates before the tests, because the clip
  // region and the surface are both addressed that way. With the origin at (100, 50), point (3, 4)
  // is looked up at (103, 54).
  const LONG sx = pptlPoint->x + view.origin.x;
  const LONG sy = pptlPoint->y + view.origin.y;
  if (!view.surface || !view.clip.contains(sx, sy)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return CLR_ERROR;
  }
  std::uint32_t pel = 0;
  {
    // The surface is locked just long enough to copy one pel; the search for the nearest colour
    // runs after the lock is released.
    pm::core::SurfaceLock lock(*view.surface);
    if (!lock.surface().inside(sx, sy)) {
      return CLR_ERROR;
    }
    pel = lock.surface().at(sx, sy);
  }
  // The pel's colour as the space counts colours: RGB, or the nearest index.
  return pm::gpi::nearestColourValue(ps->attrs.colours, pel & 0xFFFFFFU);
}

LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptlPoint)) {
    return GPI_ERROR;
  }
  if (!validControl(lControl)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  // The current position stays at the first corner.
  auto outline = pm::gpi::boxOutline(ps->attrs.position, *pptlPoint, lHRound, lVRound);
  // lControl is checked in both cases but has no effect on a path, which records the outline
  // alone.
  if (pm::gpi::definingPath(*ps)) {
    pm::gpi::pathAddClosed(*ps, std::move(outline));
  } else {
    pm::gpi::drawClosedFigure(*ps, outline, lControl);
  }
  return GPI_OK;
}

BOOL GpiSetArcParams(HPS hps, PARCPARAMS parcpArcParams) {
  PsAccess ps(hps);
  if (!ps || badPointer(parcpArcParams)) {
    return FALSE;
  }
  ps->attrs.arc = *parcpArcParams;
  return TRUE;
}

BOOL GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams) {
  PsAccess ps(hps);
  if (!ps || badPointer(parcpArcParams)) {
    return FALSE;
  }
  *parcpArcParams = ps->attrs.arc;
  return TRUE;
}

LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier) {
  PsAccess ps(hps);
  if (!ps) {
    return GPI_ERROR;
  }
  if (!validControl(lControl) || fxMultiplier < 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  // The ellipse goes round the current position, which stays where it is.
  std::vector<POINTL> points;
  pm::gpi::appendArc(points, ps->attrs.position, ps->attrs.arc, pm::gpi::fixedToDouble(fxMultiplier), 0, 360);
  // A full turn can end on the point it began with. Closed figures join their last point to the
  // first by themselves, so P, Q, R, P becomes P, Q, R; the size test keeps at least one point.
  if (points.size() > 1 && points.back().x == points.front().x && points.back().y == points.front().y) {
    points.pop_back();
  }
  if (pm::gpi::definingPath(*ps)) {
    pm::gpi::pathAddClosed(*ps, std::move(points));
  } else if (points.size() < 3) {
    // Too small to enclose anything: the outline or the fill is the pels themselves.
    pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) {
      int phase = 0;
      pm::gpi::drawPolyline(canvas, points, true, pm::gpi::linePaint(*ps), phase);
    });
  } else {
    pm::gpi::drawClosedFigure(*ps, points, lControl);
  }
  return GPI_OK;
}

LONG GpiPartialArc(HPS hps, PPOINTL pptlCenter, FIXED fxMultiplier, FIXED fxStartAngle, FIXED fxSweepAngle) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptlCenter)) {
    return GPI_ERROR;
  }
  if (fxMultiplier < 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  double sweep = pm::gpi::fixedToDouble(fxSweepAngle);
  // More than a full turn would go over the same pels again, so 450 degrees becomes 360 and -400
  // becomes -360; the sign, and with it the direction, is kept.
  sweep = std::clamp(sweep, -360.0, 360.0);
  // A line from the current position to the start of the arc, then the arc.
  std::vector<POINTL> points;
  pm::gpi::appendArc(points, *pptlCenter, ps->attrs.arc, pm::gpi::fixedToDouble(fxMultiplier),
                     pm::gpi::fixedToDouble(fxStartAngle), sweep);
  lineThrough(*ps, points);
  return GPI_OK;
}

// pptl2 must point to two points, the one passed through and the end point; the null test cannot
// tell whether the second is there. The current position ends at the last point that lineThrough
// receives.
LONG GpiPointArc(HPS hps, PPOINTL pptl2) {
  PsAccess ps(hps);
  if (!ps || badPointer(pptl2)) {
    return GPI_ERROR;
  }
  // The arc from the current position through the first point to the second; three points on
  // a line make two lines.
  std::vector<POINTL> points;
  if (!pm::gpi::appendPointArc(points, ps->attrs.position, pptl2[0], pptl2[1], ps->attrs.arc)) {
    points = {pptl2[0], pptl2[1]};
  }
  lineThrough(*ps, points);
  return GPI_OK;
}
