// The software rasterizer: mixes, patterns, line types, spans, lines and polygon fills.
#include "gpi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pm::gpi {
namespace {

constexpr std::uint32_t kPelMask = 0x00FFFFFFU;

void mixPel32(std::uint32_t& pel, std::uint32_t colour, LONG mix) {
  pel = applyMix(colour, pel, mix);
}

// Sets n pels to one value, four at a time where the processor can.
void fillPels(std::uint32_t* p, std::size_t n, std::uint32_t value) {
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(value));
  for (; n >= 16; n -= 16, p += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 12), four);
  }
  for (; n >= 4; n -= 4, p += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
  }
#endif
  for (; n > 0; --n) {
    *p++ = value;
  }
}

void areaSpan32(std::uint32_t* row, int x0, int x1, int y, const AreaPaint& paint) {
  if (paint.solid()) {
    if (paint.mix == FM_OVERPAINT) {
      const int count = x1 - x0 + 1;
      fillPels(row + x0, static_cast<std::size_t>(count), paint.fore);
      return;
    }
    for (int x = x0; x <= x1; ++x) {
      row[x] = applyMix(paint.fore, row[x], paint.mix);
    }
    return;
  }
  for (int x = x0; x <= x1; ++x) {
    if (paint.foregroundAt(x, y)) {
      row[x] = applyMix(paint.fore, row[x], paint.mix);
    } else if (paint.backMix != BM_LEAVEALONE) {
      row[x] = applyMix(paint.back, row[x], paint.backMix);
    }
  }
}

// src over dst at coverage c (0..255), each channel rounded to nearest: the red and blue
// channels are worked out side by side in one word, green in another.
std::uint32_t blendPel(std::uint32_t src, std::uint32_t dst, std::uint32_t c) {
  const std::uint32_t inv = 255U - c;
  std::uint32_t rb = (src & 0xFF00FFU) * c + (dst & 0xFF00FFU) * inv + 0x800080U;
  rb = ((rb + ((rb >> 8) & 0xFF00FFU)) >> 8) & 0xFF00FFU;
  std::uint32_t g = (src & 0x00FF00U) * c + (dst & 0x00FF00U) * inv + 0x008000U;
  g = ((g + ((g >> 8) & 0x00FF00U)) >> 8) & 0x00FF00U;
  return rb | g;
}

void coverageSpan32(std::uint32_t* row, int x0, int count, const std::uint8_t* coverage, std::uint32_t colour,
                    LONG mix) {
  std::uint32_t* pels = row + x0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t c = coverage[i];
    if (c == 0) {
      continue;
    }
    if (mix == FM_OVERPAINT) {
      pels[i] = c == 255 ? colour : blendPel(colour, pels[i] & 0xFFFFFFU, c);
    } else if (c >= 128) {
      pels[i] = applyMix(colour, pels[i], mix);
    }
  }
}

const PixelFormatOps kXrgb32{mixPel32, areaSpan32, coverageSpan32};

// Page coordinates are kept within ±2^28 (a point beyond is taken at the limit), so the
// arithmetic of lines and fills never overflows whatever the caller passes.
constexpr LONG kCoordinateLimit = 1 << 28;
inline LONG clampCoordinate(long long v) {
  return static_cast<LONG>(v < -kCoordinateLimit ? -kCoordinateLimit
                                                 : (v > kCoordinateLimit ? kCoordinateLimit : v));
}
inline POINTL clampPoint(POINTL p) {
  return POINTL{clampCoordinate(p.x), clampCoordinate(p.y)};
}
RECTL clampRect(const RECTL& r) {
  return RECTL{clampCoordinate(r.xLeft), clampCoordinate(r.yBottom), clampCoordinate(r.xRight),
               clampCoordinate(r.yTop)};
}

long long floorDiv(long long num, long long den) {
  long long q = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) {
    --q;
  }
  return q;
}

// The pels of the line from a to b, both ends included, as visit(x, y, index) with the index
// counted from a, for the pels whose major coordinate lies inside `bounds` (page coordinates,
// upper-right edges excluded); the others are skipped without being walked, so a line far
// longer than the surface costs only what is visible. Each pel is the one nearest the exact
// line along the minor axis, halves going up (or right), worked out from the line's lower (or
// left) end: the same pels whichever way round the line is given.
template <typename Visit>
void walkLine(POINTL a, POINTL b, const RECTL& bounds, Visit&& visit) {
  a = clampPoint(a);
  b = clampPoint(b);
  // A line between neighbouring pels (the steps of an arc) is its two ends.
  if (b.x - a.x >= -1 && b.x - a.x <= 1 && b.y - a.y >= -1 && b.y - a.y <= 1) {
    const auto inside = [&bounds](POINTL p) {
      return p.x >= bounds.xLeft && p.x < bounds.xRight && p.y >= bounds.yBottom && p.y < bounds.yTop;
    };
    if (inside(a)) {
      visit(a.x, a.y, 0);
    }
    if ((a.x != b.x || a.y != b.y) && inside(b)) {
      visit(b.x, b.y, 1);
    }
    return;
  }
  const long long dx = static_cast<long long>(b.x) - a.x;
  const long long dy = static_cast<long long>(b.y) - a.y;
  const long long adx = dx < 0 ? -dx : dx;
  const long long ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  // Major and minor coordinates of both ends, and the bounds along the major axis.
  const long long a0 = xMajor ? a.x : a.y;
  const long long b0 = xMajor ? b.x : b.y;
  const long long a1 = xMajor ? a.y : a.x;
  const long long b1 = xMajor ? b.y : b.x;
  const long long lowMajor = xMajor ? bounds.xLeft : bounds.yBottom;
  const long long highMajor = (xMajor ? bounds.xRight : bounds.yTop) - 1;
  const long long lowMinor = xMajor ? bounds.yBottom : bounds.xLeft;
  const long long highMinor = (xMajor ? bounds.yTop : bounds.xRight) - 1;
  const long long step = b0 >= a0 ? 1 : -1;
  const long long length = b0 >= a0 ? b0 - a0 : a0 - b0;  // pels - 1
  // The end with the smaller major coordinate.
  const long long l0 = step > 0 ? a0 : b0;
  const long long l1 = step > 0 ? a1 : b1;
  const long long r1 = step > 0 ? b1 : a1;
  const long long from = std::max(std::min(a0, b0), lowMajor);
  const long long to = std::min(std::max(a0, b0), highMajor);
  if (from > to) {
    return;
  }
  const long long firstIndex = step > 0 ? from - a0 : a0 - to;
  const long long lastIndex = step > 0 ? to - a0 : a0 - from;
  // The minor coordinate at a major one is l1 + floor((2 (major - l0) (r1 - l1) + length) /
  // (2 length)); it is carried from pel to pel as a quotient and a remainder, so the walk does no
  // division per pel. Each step moves the numerator by at most the divisor.
  const long long den = length == 0 ? 1 : 2 * length;
  const long long rise = length == 0 ? 0 : 2 * (r1 - l1) * step;
  long long major = a0 + firstIndex * step;
  long long num = length == 0 ? 0 : 2 * (major - l0) * (r1 - l1) + length;
  long long quotient = floorDiv(num, den);
  long long remainder = num - quotient * den;
  for (long long i = firstIndex; i <= lastIndex; ++i) {
    const long long minor = l1 + quotient;
    if (minor >= lowMinor && minor <= highMinor) {
      const auto x = static_cast<LONG>(xMajor ? major : minor);
      const auto y = static_cast<LONG>(xMajor ? minor : major);
      visit(x, y, i);
    }
    major += step;
    remainder += rise;
    if (remainder >= den) {
      remainder -= den;
      ++quotient;
    } else if (remainder < 0) {
      remainder += den;
      --quotient;
    }
  }
}

// The number of pels of a line.
long long linePels(POINTL a, POINTL b) {
  a = clampPoint(a);
  b = clampPoint(b);
  const long long dx = std::llabs(static_cast<long long>(b.x) - a.x);
  const long long dy = std::llabs(static_cast<long long>(b.y) - a.y);
  return std::max(dx, dy) + 1;
}

// Bounds that clip nothing (coordinates are kept well inside them).
constexpr RECTL kEverywhere{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

// Twice the signed area of a closed figure.
long long doubledArea(const std::vector<POINTL>& pts) {
  long long sum = 0;
  if (pts.empty()) {
    return sum;
  }
  POINTL p = clampPoint(pts.back());
  for (const POINTL& next : pts) {
    const POINTL q = clampPoint(next);
    sum += static_cast<long long>(p.x) * q.y - static_cast<long long>(q.x) * p.y;
    p = q;
  }
  return sum;
}

struct Crossing {
  double x;
  int direction;
};

}  // namespace

bool AreaPaint::solid() const {
  std::uint64_t rows = 0;
  std::memcpy(&rows, pattern.data(), sizeof rows);
  return rows == ~std::uint64_t{0};
}

const PixelFormatOps& xrgb32Ops() {
  return kXrgb32;
}

std::uint32_t applyMix(std::uint32_t src, std::uint32_t dst, LONG mix) {
  std::uint32_t r = src;
  switch (mix) {
    case FM_OR: r = src | dst; break;
    case FM_XOR: r = src ^ dst; break;
    case FM_LEAVEALONE: r = dst; break;
    case FM_AND: r = src & dst; break;
    case FM_SUBTRACT: r = ~src & dst; break;
    case FM_MASKSRCNOT: r = src & ~dst; break;
    case FM_ZERO: r = 0; break;
    case FM_NOTMERGESRC: r = ~(src | dst); break;
    case FM_NOTXORSRC: r = ~(src ^ dst); break;
    case FM_INVERT: r = ~dst; break;
    case FM_MERGESRCNOT: r = src | ~dst; break;
    case FM_NOTCOPYSRC: r = ~src; break;
    case FM_MERGENOTSRC: r = ~src | dst; break;
    case FM_NOTMASKSRC: r = ~(src & dst); break;
    case FM_ONE: r = kPelMask; break;
    default:  // FM_OVERPAINT, and the background mixes that mean the same
      r = src;
      break;
  }
  return r & kPelMask;
}

std::uint32_t applyRop(std::uint32_t pat, std::uint32_t src, std::uint32_t dst, unsigned rop) {
  switch (rop) {
    case 0xCC: return src & kPelMask;
    case 0x00: return 0;
    case 0xFF: return kPelMask;
    default: break;
  }
  std::uint32_t result = 0;
  // Bit (p << 2 | s << 1 | d) of the operation gives the result for those input bits.
  for (unsigned term = 0; term < 8; ++term) {
    if (((rop >> term) & 1U) == 0) {
      continue;
    }
    const std::uint32_t p = (term & 4U) ? pat : ~pat;
    const std::uint32_t s = (term & 2U) ? src : ~src;
    const std::uint32_t d = (term & 1U) ? dst : ~dst;
    result |= p & s & d;
  }
  return result & kPelMask;
}

std::array<std::uint8_t, 8> patternMask(LONG symbol) {
  // Densities in sixteenths by an ordered dither, so each step keeps the pels of the next.
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  static constexpr int kDense[8] = {14, 12, 10, 8, 6, 4, 2, 1};
  auto build = [](auto&& on) {
    std::array<std::uint8_t, 8> rows{};
    for (int y = 0; y < 8; ++y) {
      unsigned bits = 0;
      for (int x = 0; x < 8; ++x) {
        if (on(x, y)) {
          bits |= 0x80U >> x;
        }
      }
      rows[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(bits);
    }
    return rows;
  };
  if (symbol >= PATSYM_DENSE1 && symbol <= PATSYM_DENSE8) {
    const int level = kDense[symbol - PATSYM_DENSE1];
    return build([level](int x, int y) { return kBayer[y & 3][x & 3] < level; });
  }
  switch (symbol) {
    case PATSYM_VERT: return build([](int x, int) { return (x & 3) == 0; });
    case PATSYM_HORIZ: return build([](int, int y) { return (y & 3) == 0; });
    case PATSYM_DIAG1: return build([](int x, int y) { return ((x - y) & 7) == 0; });
    case PATSYM_DIAG2: return build([](int x, int y) { return ((x - y) & 3) == 0; });
    case PATSYM_DIAG3: return build([](int x, int y) { return ((x + y) & 7) == 0; });
    case PATSYM_DIAG4: return build([](int x, int y) { return ((x + y) & 3) == 0; });
    case PATSYM_NOSHADE:
    case PATSYM_BLANK: return build([](int, int) { return false; });
    case PATSYM_HALFTONE: return build([](int x, int y) { return ((x + y) & 1) == 0; });
    case PATSYM_HATCH: return build([](int x, int y) { return (x & 3) == 0 || (y & 3) == 0; });
    case PATSYM_DIAGHATCH:
      return build([](int x, int y) { return ((x - y) & 3) == 0 || ((x + y) & 3) == 0; });
    default:  // PATSYM_SOLID, PATSYM_DEFAULT
      return build([](int, int) { return true; });
  }
}

DashPattern dashPattern(LONG lineType) {
  // Each pattern as a string of drawn ('1') and skipped ('0') pels.
  auto make = [](const char* text) {
    DashPattern d{0, 0};
    for (; *text != '\0'; ++text, ++d.length) {
      if (*text == '1') {
        d.bits |= 1U << d.length;
      }
    }
    return d;
  };
  switch (lineType) {
    case LINETYPE_DOT: return make("100");
    case LINETYPE_SHORTDASH: return make("11110000");
    case LINETYPE_DASHDOT: return make("11111100100");
    case LINETYPE_DOUBLEDOT: return make("10010000");
    case LINETYPE_LONGDASH: return make("111111110000");
    case LINETYPE_DASHDOUBLEDOT: return make("11111100100100");
    case LINETYPE_INVISIBLE: return make("0");
    case LINETYPE_ALTERNATE: return make("10");
    default:  // LINETYPE_SOLID, LINETYPE_DEFAULT
      return make("1");
  }
}

namespace {

// Calls run(a, b) for the pels [a, b] of surface row sy within [sx0, sx1] that each clip
// rectangle leaves visible.
template <typename Run>
void forEachClippedRun(const std::vector<RECTL>& rects, LONG sy, LONG sx0, LONG sx1, Run&& run) {
  for (const RECTL& r : rects) {
    if (sy < r.yBottom || sy >= r.yTop) {
      continue;
    }
    const LONG a = std::max(sx0, r.xLeft);
    const LONG b = std::min(sx1, r.xRight - 1);
    if (a <= b) {
      run(a, b);
    }
  }
}

}  // namespace

namespace {

std::vector<std::vector<RECTL>>& spareRectLists() {
  thread_local std::vector<std::vector<RECTL>> spares;
  return spares;
}

}  // namespace

Canvas::Canvas(core::Surface& surface, POINTL origin, const core::Region& clip, POINTL clipOffset)
    : m_surface(surface), m_origin(origin), m_ops(xrgb32Ops()) {
  auto& spares = spareRectLists();
  if (!spares.empty()) {
    m_rects = std::move(spares.back());
    spares.pop_back();
    m_rects.clear();
  }
  const RECTL bounds{0, 0, surface.width, surface.height};
  for (const RECTL& r : clip.rects()) {
    const RECTL inside = core::rectIntersect(core::rectOffset(r, clipOffset.x, clipOffset.y), bounds);
    if (!core::rectEmpty(inside)) {
      m_rects.push_back(inside);
    }
  }
}

Canvas::~Canvas() {
  auto& spares = spareRectLists();
  if (spares.size() < 4) {
    spares.push_back(std::move(m_rects));
  }
}

void Canvas::plot(LONG x, LONG y, std::uint32_t colour, LONG mix) {
  const long long sx = static_cast<long long>(x) + m_origin.x;
  const long long sy = static_cast<long long>(y) + m_origin.y;
  for (const RECTL& r : m_rects) {
    if (sx >= r.xLeft && sx < r.xRight && sy >= r.yBottom && sy < r.yTop) {
      m_ops.mixPel(m_surface.at(static_cast<int>(sx), static_cast<int>(sy)), colour, mix);
      return;
    }
  }
}

void Canvas::fillSpan(LONG y, LONG x0, LONG x1, const AreaPaint& paint) {
  const LONG sy = clampCoordinate(static_cast<long long>(y) + m_origin.y);
  const LONG sx0 = clampCoordinate(static_cast<long long>(x0) + m_origin.x);
  const LONG sx1 = clampCoordinate(static_cast<long long>(x1) + m_origin.x);
  forEachClippedRun(m_rects, sy, sx0, sx1,
                    [&](LONG a, LONG b) { m_ops.areaSpan(&m_surface.at(0, sy), a, b, sy, paint); });
}

void Canvas::fillRect(const RECTL& rect, const AreaPaint& paint) {
  const RECTL s = core::rectOffset(clampRect(rect), m_origin.x, m_origin.y);
  for (const RECTL& r : m_rects) {
    const RECTL part = core::rectIntersect(s, r);
    for (LONG y = part.yBottom; y < part.yTop; ++y) {
      m_ops.areaSpan(&m_surface.at(0, y), part.xLeft, part.xRight - 1, y, paint);
    }
  }
}

void Canvas::coverageRun(LONG x, LONG y, int count, const std::uint8_t* coverage, std::uint32_t colour,
                         LONG mix) {
  const LONG sy = clampCoordinate(static_cast<long long>(y) + m_origin.y);
  const LONG sx0 = clampCoordinate(static_cast<long long>(x) + m_origin.x);
  const LONG sx1 = clampCoordinate(static_cast<long long>(sx0) + count - 1);
  forEachClippedRun(m_rects, sy, sx0, sx1, [&](LONG a, LONG b) {
    m_ops.coverageSpan(&m_surface.at(0, sy), a, b - a + 1, coverage + (a - sx0), colour, mix);
  });
}

RECTL Canvas::pageBounds() const {
  RECTL b{0, 0, 0, 0};
  bool first = true;
  for (const RECTL& r : m_rects) {
    const RECTL p = core::rectOffset(r, -m_origin.x, -m_origin.y);
    if (first) {
      b = p;
      first = false;
    } else {
      b = RECTL{std::min(b.xLeft, p.xLeft), std::min(b.yBottom, p.yBottom), std::max(b.xRight, p.xRight),
                std::max(b.yTop, p.yTop)};
    }
  }
  return b;
}

namespace {

// Pels [from, to] of a line (by index from a) inside `bounds`, with the dash pattern counted
// from `phase` at index `from`.
void dashedRun(Canvas& canvas, const RECTL& bounds, POINTL a, POINTL b, long long from, long long to,
               const LinePaint& paint, const DashPattern& dash, int phase) {
  if (from > to) {
    return;
  }
  const bool solid = dash.length == 1 && dash.bits == 1;
  walkLine(a, b, bounds, [&](LONG x, LONG y, long long i) {
    if (i < from || i > to) {
      return;
    }
    if (solid || ((dash.bits >> ((phase + (i - from)) % dash.length)) & 1U) != 0) {
      canvas.plot(x, y, paint.colour, paint.mix);
    }
  });
}

}  // namespace

void drawLine(Canvas& canvas, POINTL a, POINTL b, const LinePaint& paint, int& phase, bool skipFirst) {
  const DashPattern dash = dashPattern(paint.lineType);
  const long long count = linePels(a, b);
  const long long from = skipFirst ? 1 : 0;
  dashedRun(canvas, canvas.pageBounds(), a, b, from, count - 1, paint, dash, phase);
  phase = static_cast<int>((phase + std::max(0LL, count - from)) % dash.length);
}

void drawPolyline(Canvas& canvas, const std::vector<POINTL>& points, bool closed, const LinePaint& paint,
                  int& phase) {
  if (points.empty()) {
    return;
  }
  // Every pel once: joints belong to the line they end, and a closed figure's last pel before
  // its start is the last one drawn, the start being the first line's.
  const DashPattern dash = dashPattern(paint.lineType);
  const bool solid = dash.length == 1 && dash.bits == 1;
  const auto same = [](POINTL p, POINTL q) { return p.x == q.x && p.y == q.y; };
  const bool closing = closed && points.size() > 1 && !same(points.back(), points.front());
  const bool endsAtStart = closed && points.size() > 1 && same(points.back(), points.front());
  long long done = 0;
  const RECTL bounds = canvas.pageBounds();
  // Whether every point lies within the coordinates kept, so that steps can be taken as given.
  const bool allKept = std::all_of(points.begin(), points.end(), [](POINTL p) {
    return p.x == clampCoordinate(p.x) && p.y == clampCoordinate(p.y);
  });
  // A step to a neighbouring pel (along an arc) adds that pel alone.
  auto step = [&](POINTL to) {
    if (solid || ((dash.bits >> ((phase + done) % dash.length)) & 1U) != 0) {
      canvas.plot(to.x, to.y, paint.colour, paint.mix);
    }
    ++done;
  };
  auto run = [&](POINTL a, POINTL b, long long from, long long to) {
    if (from == 1 && to == 1 && std::abs(static_cast<long long>(b.x) - a.x) <= 1 &&
        std::abs(static_cast<long long>(b.y) - a.y) <= 1) {
      step(b);
      return;
    }
    dashedRun(canvas, bounds, a, b, from, to, paint, dash, static_cast<int>((phase + done) % dash.length));
    done += std::max(0LL, to - from + 1);
  };
  if (points.size() == 1) {
    run(points[0], points[0], 0, 0);
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    const bool last = i + 1 == points.size();
    if (i > 1 && !(last && endsAtStart)) {
      const long long dx = static_cast<long long>(points[i].x) - points[i - 1].x;
      const long long dy = static_cast<long long>(points[i].y) - points[i - 1].y;
      if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx != 0 || dy != 0) && allKept) {
        // Taken here without the line's set-up, as run() would take it.
        step(points[i]);
        continue;
      }
    }
    const long long count = linePels(points[i - 1], points[i]);
    run(points[i - 1], points[i], i == 1 ? 0 : 1,
        last && endsAtStart && points.size() > 2 ? count - 2 : count - 1);
  }
  if (closing) {
    run(points.back(), points.front(), 1, linePels(points.back(), points.front()) - 2);
  }
  phase = static_cast<int>((phase + done) % dash.length);
}

namespace {

using Spans = std::vector<std::pair<LONG, LONG>>;

// Spans of `a` not covered by `b`; both normalised.
void subtract(const Spans& a, const Spans& b, Spans& out) {
  out.clear();
  std::size_t j = 0;
  for (auto [x0, x1] : a) {
    while (j < b.size() && b[j].second < x0) {
      ++j;
    }
    LONG cursor = x0;
    for (std::size_t k = j; k < b.size() && b[k].first <= x1; ++k) {
      if (b[k].first > cursor) {
        out.emplace_back(cursor, b[k].first - 1);
      }
      cursor = std::max(cursor, b[k].second + 1);
    }
    if (cursor <= x1) {
      out.emplace_back(cursor, x1);
    }
  }
}

void addSpanTo(Spans& row, LONG x0, LONG x1) {
  if (!row.empty() && row.back().first <= x0 && row.back().second + 1 >= x0) {
    row.back().second = std::max(row.back().second, x1);
    return;
  }
  row.emplace_back(x0, x1);
}

}  // namespace

namespace {

// The working lists of a fill, kept by each thread from one fill to the next so that a figure
// costs no allocation once the lists have grown to its size.
struct FillScratch {
  struct Edge {
    POINTL a;
    POINTL b;
    LONG low;
    LONG high;
  };
  std::vector<const std::vector<POINTL>*> used;
  std::vector<Edge> edges;
  std::vector<POINTL> outlinePels;
  std::vector<std::size_t> rowStart;
  std::vector<std::size_t> fillAt;
  std::vector<LONG> outlineX;
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  Spans inside;
  Spans outline;
  Spans paintRow;
};

FillScratch& fillScratch() {
  thread_local FillScratch scratch;
  return scratch;
}

}  // namespace

void fillFigures(Canvas& canvas, const std::vector<std::vector<POINTL>>& figures, bool winding,
                 const AreaPaint& paint, bool includeOutline, bool fillEmpty) {
  FillScratch& scratch = fillScratch();
  auto& used = scratch.used;
  used.clear();
  LONG yMin = 0;
  LONG yMax = -1;
  for (const auto& fig : figures) {
    if (fig.empty() || (!fillEmpty && (fig.size() < 3 || doubledArea(fig) == 0))) {
      continue;
    }
    used.push_back(&fig);
    for (const POINTL& unclamped : fig) {
      const POINTL p = clampPoint(unclamped);
      if (yMax < yMin) {
        yMin = yMax = p.y;
      }
      yMin = std::min(yMin, p.y);
      yMax = std::max(yMax, p.y);
    }
  }
  if (used.empty()) {
    return;
  }
  // Keep to the rows the clip can show, so a huge figure costs only what is visible.
  LONG clipBottom = yMax + 1;
  LONG clipTop = yMin - 1;
  for (const RECTL& r : canvas.clipRects()) {
    clipBottom = std::min(clipBottom, r.yBottom - canvas.origin().y);
    clipTop = std::max(clipTop, r.yTop - 1 - canvas.origin().y);
  }
  const LONG rowLo = std::max(yMin, clipBottom);
  const LONG rowHi = std::min(yMax, clipTop);
  if (rowLo > rowHi) {
    return;
  }
  // The edges that cross rows, by their lowest row, and the outline's pels, by row and x.
  using Edge = FillScratch::Edge;
  auto& edges = scratch.edges;
  auto& outlinePels = scratch.outlinePels;
  edges.clear();
  outlinePels.clear();
  // Outline pels matter only on the rows drawn and a pel beyond the visible columns.
  const RECTL visible = canvas.pageBounds();
  const RECTL outlineBounds{visible.xLeft - 1, rowLo, visible.xRight + 1, rowHi + 1};
  for (const auto* fig : used) {
    // Each edge's first pel is the last of the edge before it, so it is taken once, from there
    // (a figure of one point is that pel).
    const long long firstPel = fig->size() > 1 ? 1 : 0;
    for (std::size_t i = 0; i < fig->size(); ++i) {
      const POINTL a = clampPoint((*fig)[i]);
      const POINTL b = clampPoint((*fig)[(i + 1) % fig->size()]);
      if (a.y != b.y) {
        edges.push_back(Edge{a, b, std::min(a.y, b.y), std::max(a.y, b.y)});
      }
      walkLine(a, b, outlineBounds, [&](LONG x, LONG y, long long index) {
        if (index >= firstPel) {
          outlinePels.push_back(POINTL{x, y});
        }
      });
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.low < r.low; });
  // Into rows by a counting sort, then each row's few pels by x.
  const LONG rowCount = rowHi - rowLo + 1;
  auto& rowStart = scratch.rowStart;
  rowStart.assign(static_cast<std::size_t>(rowCount) + 1, 0);
  for (const POINTL& p : outlinePels) {
    ++rowStart[static_cast<std::size_t>(p.y - rowLo) + 1];
  }
  for (std::size_t r = 1; r < rowStart.size(); ++r) {
    rowStart[r] += rowStart[r - 1];
  }
  auto& outlineX = scratch.outlineX;
  outlineX.resize(outlinePels.size());
  {
    auto& fillAt = scratch.fillAt;
    fillAt.assign(rowStart.begin(), rowStart.end() - 1);
    for (const POINTL& p : outlinePels) {
      outlineX[fillAt[static_cast<std::size_t>(p.y - rowLo)]++] = p.x;
    }
  }
  auto& active = scratch.active;
  auto& crossings = scratch.crossings;
  auto& inside = scratch.inside;
  auto& outline = scratch.outline;
  auto& paintRow = scratch.paintRow;
  active.clear();
  std::size_t nextEdge = 0;
  for (LONG y = rowLo; y <= rowHi; ++y) {
    // Edges cover the rows [low, high): a pel centre on a vertex row counts once.
    while (nextEdge < edges.size() && edges[nextEdge].low <= y) {
      active.push_back(&edges[nextEdge++]);
    }
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->high <= y; }),
                 active.end());
    crossings.clear();
    for (const Edge* e : active) {
      const double x =
          e->a.x + static_cast<double>(y - e->a.y) * (e->b.x - e->a.x) / static_cast<double>(e->b.y - e->a.y);
      crossings.push_back({x, e->b.y > e->a.y ? 1 : -1});
    }
    // A handful of crossings per row: an insertion sort is all it takes.
    for (std::size_t i = 1; i < crossings.size(); ++i) {
      for (std::size_t j = i; j > 0 && crossings[j].x < crossings[j - 1].x; --j) {
        std::swap(crossings[j], crossings[j - 1]);
      }
    }
    inside.clear();
    int count = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      count += winding ? crossings[i].direction : 1;
      const bool in = winding ? count != 0 : (count & 1) != 0;
      if (!in) {
        continue;
      }
      const auto x0 = static_cast<LONG>(std::ceil(crossings[i].x));
      const auto x1 = static_cast<LONG>(std::floor(crossings[i + 1].x));
      if (x0 <= x1) {
        addSpanTo(inside, x0, x1);
      }
    }
    outline.clear();
    const std::size_t row = static_cast<std::size_t>(y - rowLo);
    for (std::size_t i = rowStart[row] + 1; i < rowStart[row + 1]; ++i) {
      for (std::size_t j = i; j > rowStart[row] && outlineX[j] < outlineX[j - 1]; --j) {
        std::swap(outlineX[j], outlineX[j - 1]);
      }
    }
    for (std::size_t i = rowStart[row]; i < rowStart[row + 1]; ++i) {
      addSpanTo(outline, outlineX[i], outlineX[i]);
    }
    // Both lists are normalised as built: the crossings and the outline pels come in order of
    // x, and each span that touches the one before is joined to it.
    if (includeOutline) {
      // The union of the two, in one pass.
      paintRow.clear();
      std::size_t i = 0;
      std::size_t j = 0;
      while (i < inside.size() || j < outline.size()) {
        const bool takeInside = j == outline.size() || (i < inside.size() && inside[i] < outline[j]);
        const auto [x0, x1] = takeInside ? inside[i++] : outline[j++];
        addSpanTo(paintRow, x0, x1);
      }
    } else {
      subtract(inside, outline, paintRow);
    }
    for (auto [x0, x1] : paintRow) {
      canvas.fillSpan(y, x0, x1, paint);
    }
  }
}

namespace {

// Whether four points go round the corners of their bounds, each side upright or level.
bool uprightRectangle(const std::vector<POINTL>& figure, LONG xMin, LONG yMin, LONG xMax, LONG yMax) {
  if (figure.size() != 4 || xMin == xMax || yMin == yMax) {
    return false;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const POINTL p = clampPoint(figure[i]);
    const POINTL q = clampPoint(figure[(i + 1) % 4]);
    const bool corner = (p.x == xMin || p.x == xMax) && (p.y == yMin || p.y == yMax);
    if (!corner || ((p.x == q.x) == (p.y == q.y))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool monotoneFigure(const std::vector<POINTL>& figure) {
  if (figure.size() < 3) {
    return false;
  }
  // Going round the figure once, the outline turns from rising to falling (or back) at most
  // twice: level edges do not count.
  int changes = 0;
  int firstDirection = 0;
  int lastDirection = 0;
  POINTL a = figure.back();
  for (const POINTL& b : figure) {
    if (b.x != clampCoordinate(b.x) || b.y != clampCoordinate(b.y)) {
      return false;
    }
    const int direction = b.y > a.y ? 1 : (b.y < a.y ? -1 : 0);
    a = b;
    if (direction == 0) {
      continue;
    }
    if (firstDirection == 0) {
      firstDirection = direction;
    } else if (direction != lastDirection) {
      ++changes;
    }
    lastDirection = direction;
  }
  if (lastDirection != firstDirection) {
    ++changes;
  }
  return changes <= 2 && doubledArea(figure) != 0;
}

void fillConvex(Canvas& canvas, const std::vector<POINTL>& figure, const AreaPaint& paint) {
  if (figure.empty()) {
    return;
  }
  LONG yMin = clampCoordinate(figure[0].y);
  LONG yMax = yMin;
  LONG xMin = clampCoordinate(figure[0].x);
  LONG xMax = xMin;
  for (const POINTL& unclamped : figure) {
    const POINTL p = clampPoint(unclamped);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
  }
  // An upright rectangle (a box without rounded corners) is every row from corner to corner.
  if (uprightRectangle(figure, xMin, yMin, xMax, yMax)) {
    canvas.fillRect(RECTL{xMin, yMin, xMax + 1, yMax + 1}, paint);
    return;
  }
  // A figure reaching far past the visible pels takes the general fill, which walks only what
  // can be seen.
  const RECTL visible = canvas.pageBounds();
  constexpr LONG kMargin = 4096;
  if (xMin < visible.xLeft - kMargin || xMax > visible.xRight + kMargin || yMin < visible.yBottom - kMargin ||
      yMax > visible.yTop + kMargin) {
    fillFigures(canvas, {figure}, false, paint, true, true);
    return;
  }
  const LONG rowCount = yMax - yMin + 1;
  const auto rows = static_cast<std::size_t>(rowCount);
  thread_local std::vector<LONG> lo;
  thread_local std::vector<LONG> hi;
  lo.assign(rows, std::numeric_limits<LONG>::max());
  hi.assign(rows, std::numeric_limits<LONG>::min());
  POINTL from = clampPoint(figure.back());
  for (const POINTL& next : figure) {
    const POINTL to = clampPoint(next);
    if (from.x == to.x) {
      // An upright side is one pel of each row it spans.
      const auto r0 = static_cast<std::size_t>(std::min(from.y, to.y) - yMin);
      const auto r1 = static_cast<std::size_t>(std::max(from.y, to.y) - yMin);
      for (std::size_t r = r0; r <= r1; ++r) {
        lo[r] = std::min(lo[r], to.x);
        hi[r] = std::max(hi[r], to.x);
      }
    } else if (from.y == to.y) {
      const auto r = static_cast<std::size_t>(to.y - yMin);
      lo[r] = std::min({lo[r], from.x, to.x});
      hi[r] = std::max({hi[r], from.x, to.x});
    } else {
      walkLine(from, to, kEverywhere, [&](LONG x, LONG y, long long) {
        const auto r = static_cast<std::size_t>(y - yMin);
        lo[r] = std::min(lo[r], x);
        hi[r] = std::max(hi[r], x);
      });
    }
    from = to;
  }
  // Rows alike (the sides of a box) go as one rectangle.
  for (std::size_t r = 0; r < rows;) {
    std::size_t end = r + 1;
    while (end < rows && lo[end] == lo[r] && hi[end] == hi[r]) {
      ++end;
    }
    if (lo[r] <= hi[r]) {
      const LONG y = yMin + static_cast<LONG>(r);
      if (end - r == 1) {
        canvas.fillSpan(y, lo[r], hi[r], paint);
      } else {
        canvas.fillRect(RECTL{lo[r], y, hi[r] + 1, y + static_cast<LONG>(end - r)}, paint);
      }
    }
    r = end;
  }
}

}  // namespace pm::gpi
