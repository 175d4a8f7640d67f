// Points of arcs and boxes.
//
// Upright ellipses (arc parameters without shear) are traced pel by pel: in the first quadrant
// from the top down to the right, each step goes to whichever of the three next pels lies
// nearest the curve, and the other quadrants are its mirror images. So circles are exactly
// symmetric, a corner of radius 1 cuts its corner pel, and an arc is the run of the full
// ellipse's pels between its angles, lying on the pels its full circle would. Sheared ellipses
// are sampled about a pel apart and rounded.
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
  // Far-off values stop at ±2^30, well outside anything drawn.
  return static_cast<LONG>(std::lround(std::clamp(v, -1073741824.0, 1073741824.0)));
}

// The first quadrant of an upright ellipse with semi-axes a and b, counter-clockwise from
// (A, 0) to (0, B).
std::vector<POINTL> quarterPels(double a, double b) {
  const LONG A = roundPel(a);
  const LONG B = roundPel(b);
  std::vector<POINTL> chain{{0, B}};
  auto error = [a, b](LONG x, LONG y) {
    if (a < 0.5 || b < 0.5) {
      return 0.0;
    }
    return std::abs(std::hypot(x / a, y / b) - 1.0);
  };
  LONG x = 0;
  LONG y = B;
  while (x != A || y != 0) {
    // Candidates: diagonal first, so it wins ties.
    struct Move {
      LONG dx;
      LONG dy;
    };
    static constexpr Move kMoves[3] = {{1, -1}, {1, 0}, {0, -1}};
    double best = 1e300;
    POINTL next{x, y};
    for (const Move& m : kMoves) {
      const LONG nx = x + m.dx;
      const LONG ny = y + m.dy;
      if (nx > A || ny < 0) {
        continue;
      }
      const double e = error(nx, ny);
      if (e < best - 1e-12) {
        best = e;
        next = POINTL{nx, ny};
      }
    }
    x = next.x;
    y = next.y;
    chain.push_back(next);
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// The whole upright ellipse, counter-clockwise from angle 0, relative to its centre, without
// repeating the first pel at the end.
std::vector<POINTL> ellipseLoop(double a, double b) {
  const std::vector<POINTL> q = quarterPels(a, b);
  std::vector<POINTL> loop;
  for (const POINTL& p : q) {
    appendPoint(loop, p);
  }
  for (auto it = q.rbegin(); it != q.rend(); ++it) {
    appendPoint(loop, POINTL{-it->x, it->y});
  }
  for (const POINTL& p : q) {
    appendPoint(loop, POINTL{-p.x, -p.y});
  }
  for (auto it = q.rbegin(); it != q.rend(); ++it) {
    appendPoint(loop, POINTL{it->x, -it->y});
  }
  while (loop.size() > 1 && loop.back().x == loop.front().x && loop.back().y == loop.front().y) {
    loop.pop_back();
  }
  return loop;
}

// Ellipses up to this radius are traced pel by pel; larger ones (far larger than any surface)
// are sampled, which bounds the work whatever the arc parameters say.
constexpr double kLargestTraced = 32768.0;

bool upright(const ARCPARAMS& arc, double multiplier) {
  const double a = std::abs(multiplier * arc.lP);
  const double b = std::abs(multiplier * arc.lQ);
  return arc.lR == 0 && arc.lS == 0 && a >= 0.5 && b >= 0.5 && a <= kLargestTraced && b <= kLargestTraced;
}

// The angle of a pel of an upright ellipse, in degrees from 0 to 360, measured as the
// ellipse's parameter (so 90 is straight up whatever the axes).
double pelAngle(POINTL rel, double sx, double sy) {
  double angle = std::atan2(rel.y / sy, rel.x / sx) * 180.0 / std::numbers::pi;
  if (angle < 0) {
    angle += 360.0;
  }
  return angle;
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
  const double x = centre.x + multiplier * (arc.lP * c + arc.lR * s);
  const double y = centre.y + multiplier * (arc.lS * c + arc.lQ * s);
  return POINTL{roundPel(x), roundPel(y)};
}

void appendArc(std::vector<POINTL>& out, POINTL centre, const ARCPARAMS& arc, double multiplier, double start,
               double sweep) {
  if (!upright(arc, multiplier)) {
    const double reach = std::abs(multiplier) * (std::hypot(arc.lP, arc.lS) + std::hypot(arc.lR, arc.lQ));
    const double length = std::abs(sweep) / 360.0 * std::numbers::pi * reach;
    const long steps = std::clamp(static_cast<long>(std::ceil(length)), 1L, 1L << 16);
    for (long i = 0; i <= steps; ++i) {
      const double angle = start + sweep * static_cast<double>(i) / static_cast<double>(steps);
      appendPoint(out, arcPoint(centre, arc, multiplier, angle));
    }
    return;
  }
  const double sx = multiplier * arc.lP;  // signed: a negative axis mirrors the ellipse
  const double sy = multiplier * arc.lQ;
  // A circle and the slice inside it trace the same loop; keep the last one of this thread,
  // with the angles of its pels.
  thread_local double cachedX = 0;
  thread_local double cachedY = 0;
  thread_local std::vector<POINTL> loop;
  thread_local std::vector<double> angles;
  if (cachedX != sx || cachedY != sy || loop.empty()) {
    loop = ellipseLoop(std::abs(sx), std::abs(sy));
    for (POINTL& p : loop) {
      p.x = sx < 0 ? -p.x : p.x;
      p.y = sy < 0 ? -p.y : p.y;
    }
    if ((sx < 0) != (sy < 0)) {
      // One mirrored axis turns the loop clockwise; put it back to counter-clockwise from 0.
      std::reverse(loop.begin() + 1, loop.end());
    }
    angles.resize(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) {
      angles[i] = pelAngle(loop[i], sx, sy);
    }
    cachedX = sx;
    cachedY = sy;
  }
  const bool counterClockwise = sweep >= 0;
  const double extent = std::min(std::abs(sweep), 360.0);
  double from = std::fmod(start, 360.0);
  if (from < 0) {
    from += 360.0;
  }
  const std::size_t n = loop.size();
  const POINTL c = centre;
  out.reserve(out.size() + n + 1);
  // The offset of a pel from the start, in the direction of the sweep, from 0 to 360 (angles
  // and start both lie in [0, 360)).
  auto offsetOf = [&](std::size_t i) {
    double d = counterClockwise ? angles[i] - from : from - angles[i];
    if (d < -1e-9) {
      d += 360.0;
    }
    return std::max(d, 0.0);
  };
  // The pel the arc starts at: the one whose offset is smallest (the loop's first pel for the
  // arcs that start at 0 degrees, such as full ellipses).
  std::size_t first = 0;
  if (from != 0.0 || !counterClockwise) {
    double best = offsetOf(0);
    for (std::size_t i = 1; i < n; ++i) {
      const double d = offsetOf(i);
      if (d < best - 1e-9) {
        best = d;
        first = i;
      }
    }
  }
  appendPoint(out, POINTL{c.x + loop[first].x, c.y + loop[first].y});
  const bool full = extent >= 360.0;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = counterClockwise ? (first + k) % n : (first + n - k) % n;
    if (!full && (k == n || offsetOf(i) > extent + 1e-9)) {
      break;
    }
    appendPoint(out, POINTL{c.x + loop[i].x, c.y + loop[i].y});
  }
}

std::vector<POINTL> boxOutline(POINTL a, POINTL b, LONG hRound, LONG vRound) {
  // Corners beyond ±2^28 are taken at that limit, as the rasterizer takes every point.
  auto clampTo = [](long long v) { return static_cast<LONG>(std::clamp(v, -(1LL << 28), 1LL << 28)); };
  const LONG x0 = clampTo(std::min(a.x, b.x));
  const LONG x1 = clampTo(std::max(a.x, b.x));
  const LONG y0 = clampTo(std::min(a.y, b.y));
  const LONG y1 = clampTo(std::max(a.y, b.y));
  // The corner ellipses cannot be wider or taller than the box itself.
  const auto rx = static_cast<LONG>(std::min(std::llabs(hRound) / 2, (static_cast<long long>(x1) - x0) / 2));
  const auto ry = static_cast<LONG>(std::min(std::llabs(vRound) / 2, (static_cast<long long>(y1) - y0) / 2));
  std::vector<POINTL> out;
  if (rx == 0 || ry == 0) {
    out = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return out;
  }
  if (rx > kLargestTraced || ry > kLargestTraced) {
    // Corners larger than any surface are sampled like any large arc.
    const ARCPARAMS corner{rx, ry, 0, 0};
    appendArc(out, POINTL{x1 - rx, y0 + ry}, corner, 1.0, 270, 90);
    appendArc(out, POINTL{x1 - rx, y1 - ry}, corner, 1.0, 0, 90);
    appendArc(out, POINTL{x0 + rx, y1 - ry}, corner, 1.0, 90, 90);
    appendArc(out, POINTL{x0 + rx, y0 + ry}, corner, 1.0, 180, 90);
  } else {
    const std::vector<POINTL> q = quarterPels(static_cast<double>(rx), static_cast<double>(ry));
    // Counter-clockwise from the bottom edge: lower right, upper right, upper left, lower left.
    for (auto it = q.rbegin(); it != q.rend(); ++it) {
      appendPoint(out, POINTL{x1 - rx + it->x, y0 + ry - it->y});
    }
    for (const POINTL& p : q) {
      appendPoint(out, POINTL{x1 - rx + p.x, y1 - ry + p.y});
    }
    for (auto it = q.rbegin(); it != q.rend(); ++it) {
      appendPoint(out, POINTL{x0 + rx - it->x, y1 - ry + it->y});
    }
    for (const POINTL& p : q) {
      appendPoint(out, POINTL{x0 + rx - p.x, y0 + ry - p.y});
    }
  }
  if (out.size() > 1 && out.back().x == out.front().x && out.back().y == out.front().y) {
    out.pop_back();
  }
  return out;
}

bool appendPointArc(std::vector<POINTL>& out, POINTL start, POINTL through, POINTL end,
                    const ARCPARAMS& arc) {
  const double det = static_cast<double>(arc.lP) * arc.lQ - static_cast<double>(arc.lR) * arc.lS;
  if (det == 0) {
    return false;
  }
  // In the space where the arc parameters' ellipse is the unit circle, the arc is the circle
  // through the three points.
  const POINTL p[3] = {start, through, end};
  double u[3][2];
  for (int i = 0; i < 3; ++i) {
    const double x = p[i].x;
    const double y = p[i].y;
    u[i][0] = (arc.lQ * x - arc.lR * y) / det;
    u[i][1] = (-arc.lS * x + arc.lP * y) / det;
  }
  const double ax = u[1][0] - u[0][0];
  const double ay = u[1][1] - u[0][1];
  const double bx = u[2][0] - u[0][0];
  const double by = u[2][1] - u[0][1];
  const double cross = ax * by - ay * bx;
  if (std::abs(cross) < 1e-9) {
    return false;
  }
  const double a2 = ax * ax + ay * ay;
  const double b2 = bx * bx + by * by;
  const double cx = u[0][0] + (by * a2 - ay * b2) / (2 * cross);
  const double cy = u[0][1] + (ax * b2 - bx * a2) / (2 * cross);
  const double radius = std::hypot(u[0][0] - cx, u[0][1] - cy);
  auto angleOf = [&](int i) { return std::atan2(u[i][1] - cy, u[i][0] - cx) * 180.0 / std::numbers::pi; };
  const double from = angleOf(0);
  // Counter-clockwise when the three points turn left, the way that passes the middle one.
  double sweep = angleOf(2) - from;
  if (cross > 0 && sweep < 0) {
    sweep += 360;
  } else if (cross < 0 && sweep > 0) {
    sweep -= 360;
  }
  // The centre back in page space; the points are worked out around it unrounded.
  const double centreX = arc.lP * cx + arc.lR * cy;
  const double centreY = arc.lS * cx + arc.lQ * cy;
  const double reach = radius * (std::hypot(arc.lP, arc.lS) + std::hypot(arc.lR, arc.lQ));
  const long steps = std::clamp(
      static_cast<long>(std::ceil(std::abs(sweep) / 360.0 * std::numbers::pi * reach)), 1L, 1L << 16);
  for (long i = 1; i <= steps; ++i) {
    const double a =
        (from + sweep * static_cast<double>(i) / static_cast<double>(steps)) * std::numbers::pi / 180.0;
    const double ex = radius * std::cos(a);
    const double ey = radius * std::sin(a);
    appendPoint(out, POINTL{roundPel(centreX + arc.lP * ex + arc.lR * ey),
                            roundPel(centreY + arc.lS * ex + arc.lQ * ey)});
  }
  // The arc ends exactly at the end point.
  if (out.empty()) {
    out.push_back(end);
  } else {
    out.back() = end;
  }
  return true;
}

}  // namespace pm::gpi
