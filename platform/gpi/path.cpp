// Paths: GpiBeginPath, GpiEndPath, GpiCloseFigure and the calls that fill, stroke or outline a
// path and delete it.
#include "core/thread_state.h"
#include "gpi/drawing.h"
#include "pm/pmerr.h"

using pm::gpi::PsAccess;

namespace {

// The one path a space has is path 1.
constexpr LONG kPathId = 1;

// The defined path of a space, taken out of it (a path is used once); false when there is none.
bool takeDefinedPath(pm::gpi::PresentationSpace& ps, LONG lPath, std::vector<pm::gpi::Figure>& out) {
  if (lPath != kPathId || ps.path.state != pm::gpi::Path::State::Defined) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return false;
  }
  out = std::move(ps.path.figures);
  ps.path = pm::gpi::Path{};
  return true;
}

// Draws the figures as lines with the line attributes.
void strokeFigures(pm::gpi::PresentationSpace& ps, const std::vector<pm::gpi::Figure>& figures) {
  pm::gpi::paintOn(ps, [&](pm::gpi::Canvas& canvas) {
    for (const auto& fig : figures) {
      int phase = 0;
      pm::gpi::drawPolyline(canvas, fig.points, fig.closed, pm::gpi::linePaint(ps), phase);
    }
  });
}

}  // namespace

BOOL GpiBeginPath(HPS hps, LONG lPath) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if (lPath != kPathId || pm::gpi::definingPath(*ps)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  // A new path replaces one defined and never used.
  ps->path = pm::gpi::Path{};
  ps->path.state = pm::gpi::Path::State::Defining;
  return TRUE;
}

BOOL GpiEndPath(HPS hps) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if (!pm::gpi::definingPath(*ps)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  ps->path.state = pm::gpi::Path::State::Defined;
  return TRUE;
}

LONG GpiCloseFigure(HPS hps) {
  PsAccess ps(hps);
  if (!ps) {
    return GPI_ERROR;
  }
  if (!pm::gpi::definingPath(*ps)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  auto& figures = ps->path.figures;
  if (!figures.empty() && !figures.back().closed) {
    figures.back().closed = true;
    // The closing line ends at the figure's start, which becomes the current position.
    ps->attrs.position = figures.back().points.front();
  }
  return GPI_OK;
}

LONG GpiFillPath(HPS hps, LONG lPath, LONG lOptions) {
  PsAccess ps(hps);
  if (!ps) {
    return GPI_ERROR;
  }
  std::vector<pm::gpi::Figure> figures;
  if (!takeDefinedPath(*ps, lPath, figures)) {
    return GPI_ERROR;
  }
  // Every figure is closed for filling.
  std::vector<std::vector<POINTL>> outlines;
  outlines.reserve(figures.size());
  for (auto& fig : figures) {
    outlines.push_back(std::move(fig.points));
  }
  // The boundary's pels are part of the fill unless FPATH_EXCL leaves them out.
  const bool winding = (lOptions & FPATH_WINDING) != 0;
  const bool boundary = (lOptions & FPATH_EXCL) == 0;
  // One figure that each row crosses at most twice (a box, an ellipse, a pie slice that ends
  // anywhere but the upper right quarter) fills row by row from outline pel to outline pel:
  // the same pels as the general fill, by either rule.
  const bool spanARow = boundary && outlines.size() == 1 && pm::gpi::monotoneFigure(outlines.front());
  pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) {
    if (spanARow) {
      pm::gpi::fillConvex(canvas, outlines.front(), pm::gpi::areaPaint(*ps));
    } else {
      pm::gpi::fillFigures(canvas, outlines, winding, pm::gpi::areaPaint(*ps), boundary);
    }
  });
  return GPI_OK;
}

namespace {

// Draws the outline of the defined path and frees it. Lines are one pel wide here, so stroking a
// path and outlining it draw the same pels.
LONG strokeDefinedPath(HPS hps, LONG lPath) {
  PsAccess ps(hps);
  if (!ps) {
    return GPI_ERROR;
  }
  std::vector<pm::gpi::Figure> figures;
  if (!takeDefinedPath(*ps, lPath, figures)) {
    return GPI_ERROR;
  }
  strokeFigures(*ps, figures);
  return GPI_OK;
}

}  // namespace

LONG GpiStrokePath(HPS hps, LONG lPath, ULONG /*flOptions*/) {
  return strokeDefinedPath(hps, lPath);
}

LONG GpiOutlinePath(HPS hps, LONG lPath, LONG /*lOptions*/) {
  return strokeDefinedPath(hps, lPath);
}
