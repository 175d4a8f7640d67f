// Points of arcs and boxes.
#include "gpi/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace pm::gpi {
namespace {

void appendPoint(std::vector<POINTL>& out, POINTL p) {
  if (out.empty() || out.back().x != p.x || out.back().y != p.y) {
    out.push_back(p);
  }
}

// Rounds to the nearest integer, halves away from zero, the same on every machine.
LONG roundPel(double v) {
  return static_cast<LONG>(std::lround(v));
}

}  // namespace

double fixedToDouble(FIXED value) {
  return static_cast<double>(value) / 65536.0;
}

POINTL arcPoint(POINTL centre, const ARCPARAMS& arc, double multiplier, double degrees) {
  // Whole quarter turns are exact, so the points straight up, left, down and right of a circle
  // never depend on the last bit of a cosine.
  double c = 0;
  double s = 0;
  const double turns = degrees / 90.0;
  if (turns == std::floor(turns)) {
    const long quarter = ((static_cast<long>(turns) % 4) + 4) % 4;
    static constexpr double kCos[4] = {1, 0, -1, 0};
    static constexpr double kSin[4] = {0, 1, 0, -1};
    c = kCos[quarter];
    s = kSin[quarter];
  } else {
    const double radians = degrees * std::numbers::pi / 180.0;
    c = std::cos(radians);
    s = std::sin(radians);
  }
  const double dx = multiplier * (arc.lP * c + arc.lR * s);
  const double dy = multiplier * (arc.lS * c + arc.lQ * s);
  const double a = std::abs(multiplier * arc.lP);
  const double b = std::abs(multiplier * arc.lQ);
  if (arc.lR != 0 || arc.lS != 0 || a < 0.5 || b < 0.5) {
    return POINTL{centre.x + roundPel(dx), centre.y + roundPel(dy)};
  }
  // For an upright ellipse take, of the four pels around the exact point, the one nearest the
  // curve (as the midpoint algorithm would), so that small arcs really are round: a corner of
  // radius 1 cuts the corner pel instead of rounding onto it.
  // The candidates lie around the rounded point, which keeps the choice mirror-symmetric: a
  // curve drawn in any quadrant gets the mirror image of its pels in the others.
  const double rx = static_cast<double>(roundPel(dx));
  const double ry = static_cast<double>(roundPel(dy));
  constexpr double kTie = 1e-9;
  double bestX = rx;
  double bestY = ry;
  double bestError = 1e300;
  double bestDistance = 1e300;
  double bestReach = 1e300;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const double px = rx + i;
      const double py = ry + j;
      const double distance = std::hypot(px - dx, py - dy);
      if (distance > 1.0 + kTie) {
        continue;
      }
      const double error = std::abs(std::hypot(px / a, py / b) - 1.0);
      const double reach = std::hypot(px, py);
      const bool better =
          error < bestError - kTie ||
          (error < bestError + kTie &&
           (distance < bestDistance - kTie || (distance < bestDistance + kTie && reach < bestReach - kTie)));
      if (better) {
        bestError = error;
        bestDistance = distance;
        bestReach = reach;
        bestX = px;
        bestY = py;
      }
    }
  }
  return POINTL{centre.x + static_cast<LONG>(bestX), centre.y + static_cast<LONG>(bestY)};
}

void appendArc(std::vector<POINTL>& out, POINTL centre, const ARCPARAMS& arc, double multiplier, double start,
               double sweep) {
  const double reach = std::abs(multiplier) * (std::hypot(arc.lP, arc.lS) + std::hypot(arc.lR, arc.lQ));
  const double length = std::abs(sweep) / 360.0 * std::numbers::pi * reach;
  const long steps = std::clamp(static_cast<long>(std::ceil(length)), 1L, 1L << 16);
  for (long i = 0; i <= steps; ++i) {
    const double angle = start + sweep * static_cast<double>(i) / static_cast<double>(steps);
    appendPoint(out, arcPoint(centre, arc, multiplier, angle));
  }
}

std::vector<POINTL> boxOutline(POINTL a, POINTL b, LONG hRound, LONG vRound) {
  const LONG x0 = std::min(a.x, b.x);
  const LONG x1 = std::max(a.x, b.x);
  const LONG y0 = std::min(a.y, b.y);
  const LONG y1 = std::max(a.y, b.y);
  // The corner ellipses cannot be wider or taller than the box itself.
  const LONG rx = std::min(std::abs(hRound) / 2, (x1 - x0) / 2);
  const LONG ry = std::min(std::abs(vRound) / 2, (y1 - y0) / 2);
  std::vector<POINTL> out;
  if (rx == 0 || ry == 0) {
    out = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return out;
  }
  const ARCPARAMS corner{rx, ry, 0, 0};
  appendArc(out, POINTL{x1 - rx, y0 + ry}, corner, 1.0, 270, 90);
  appendArc(out, POINTL{x1 - rx, y1 - ry}, corner, 1.0, 0, 90);
  appendArc(out, POINTL{x0 + rx, y1 - ry}, corner, 1.0, 90, 90);
  appendArc(out, POINTL{x0 + rx, y0 + ry}, corner, 1.0, 180, 90);
  if (out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y) {
    out.pop_back();
  }
  return out;
}

}  // namespace pm::gpi
