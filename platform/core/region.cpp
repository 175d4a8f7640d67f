// Rectangle-list regions.
#include "core/region.h"

#include <algorithm>

namespace pm::core {

// Rectangles are half-open: left and bottom edges belong to them, right and top do not. Zero width
// or height is therefore empty, and so are inverted edges.
bool rectEmpty(const RECTL& r) {
  return r.xLeft >= r.xRight || r.yBottom >= r.yTop;
}

RECTL rectIntersect(const RECTL& a, const RECTL& b) {
  RECTL r{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
          std::min(a.yTop, b.yTop)};
  // Rectangles that are apart give inverted edges, and ones that only touch give zero width or
  // height; both become the same all-zero rectangle.
  if (rectEmpty(r)) {
    return RECTL{0, 0, 0, 0};
  }
  return r;
}

RECTL rectOffset(const RECTL& r, LONG dx, LONG dy) {
  return RECTL{r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
}

namespace {

// Appends the parts of a that lie outside b: at most four rectangles.
void appendDifference(const RECTL& a, const RECTL& b, std::vector<RECTL>& out) {
  // Full-width strips below and above the overlap come first, then the left and right parts at the
  // overlap's height, so the pieces never overlap each other. With a = (0,0,10,10) and b =
  // (3,3,6,6) they are (0,0,10,3), (0,6,10,10), (0,3,3,6) and (6,3,10,6): area 91, which is 100 -
  // 9.
  const RECTL inter = rectIntersect(a, b);
  if (rectEmpty(inter)) {
    out.push_back(a);
    return;
  }
  if (a.yBottom < inter.yBottom) {
    out.push_back(RECTL{a.xLeft, a.yBottom, a.xRight, inter.yBottom});
  }
  if (inter.yTop < a.yTop) {
    out.push_back(RECTL{a.xLeft, inter.yTop, a.xRight, a.yTop});
  }
  if (a.xLeft < inter.xLeft) {
    out.push_back(RECTL{a.xLeft, inter.yBottom, inter.xLeft, inter.yTop});
  }
  if (inter.xRight < a.xRight) {
    out.push_back(RECTL{inter.xRight, inter.yBottom, a.xRight, inter.yTop});
  }
}

}  // namespace

Region::Region(const RECTL& r) {
  if (!rectEmpty(r)) {
    m_rects.push_back(r);
  }
}

RECTL Region::bounds() const {
  if (m_rects.empty()) {
    return RECTL{0, 0, 0, 0};
  }
  RECTL b = m_rects.front();
  for (const RECTL& r : m_rects) {
    b.xLeft = std::min(b.xLeft, r.xLeft);
    b.yBottom = std::min(b.yBottom, r.yBottom);
    b.xRight = std::max(b.xRight, r.xRight);
    b.yTop = std::max(b.yTop, r.yTop);
  }
  return b;
}

bool Region::contains(LONG x, LONG y) const {
  return std::any_of(m_rects.begin(), m_rects.end(), [x, y](const RECTL& r) {
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
  });
}

LONG Region::area() const {
  // A plain sum is right only because the rectangles in m_rects are disjoint; an overlap would be
  // counted twice.
  LONG total = 0;
  for (const RECTL& r : m_rects) {
    total += (r.xRight - r.xLeft) * (r.yTop - r.yBottom);
  }
  return total;
}

void Region::unite(const RECTL& r) {
  if (rectEmpty(r)) {
    return;
  }
  // Keep the rectangles disjoint: add only the parts of r not yet covered.
  std::vector<RECTL> pieces{r};
  // Each pass cuts one existing rectangle out of the pieces left so far. Once none remain, r was
  // already covered and m_rects stays as it was.
  for (const RECTL& existing : m_rects) {
    std::vector<RECTL> next;
    for (const RECTL& piece : pieces) {
      appendDifference(piece, existing, next);
    }
    pieces.swap(next);
    if (pieces.empty()) {
      return;
    }
  }
  m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::unite(const Region& other) {
  for (const RECTL& r : other.m_rects) {
    unite(r);
  }
}

void Region::subtract(const RECTL& r) {
  if (rectEmpty(r) || m_rects.empty()) {
    return;
  }
  std::vector<RECTL> next;
  for (const RECTL& existing : m_rects) {
    appendDifference(existing, r, next);
  }
  m_rects.swap(next);
}

void Region::subtract(const Region& other) {
  for (const RECTL& r : other.m_rects) {
    subtract(r);
  }
}

void Region::intersect(const RECTL& r) {
  std::vector<RECTL> next;
  for (const RECTL& existing : m_rects) {
    const RECTL inter = rectIntersect(existing, r);
    if (!rectEmpty(inter)) {
      next.push_back(inter);
    }
  }
  m_rects.swap(next);
}

// Both lists are disjoint, so the pairwise overlaps are disjoint too and need no further
// splitting.
void Region::intersect(const Region& other) {
  std::vector<RECTL> next;
  for (const RECTL& a : m_rects) {
    for (const RECTL& b : other.m_rects) {
      const RECTL inter = rectIntersect(a, b);
      if (!rectEmpty(inter)) {
        next.push_back(inter);
      }
    }
  }
  m_rects.swap(next);
}

void Region::offset(LONG dx, LONG dy) {
  for (RECTL& r : m_rects) {
    r = rectOffset(r, dx, dy);
  }
}

// The same area can be split into different rectangles, so the lists are not compared. With equal
// areas, nothing left after subtracting other means that both cover the same points.
bool Region::operator==(const Region& other) const {
  if (area() != other.area()) {
    return false;
  }
  Region diff = *this;
  diff.subtract(other);
  return diff.empty();
}

}  // namespace pm::core
