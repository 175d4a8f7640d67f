// Regions: sets of pels made of disjoint rectangles, used for update regions, visible regions
// and clipping.
//
// Coordinates are PM's: origin lower left, y up; a rectangle includes its lower-left corner and
// excludes its upper-right one. A Region is a plain value; it has no lock and belongs to
// whoever holds it.
#ifndef PM_CORE_REGION_H
#define PM_CORE_REGION_H

#include <vector>

#include "pm/types.h"

namespace pm::core {

bool rectEmpty(const RECTL& r);
RECTL rectIntersect(const RECTL& a, const RECTL& b);
RECTL rectOffset(const RECTL& r, LONG dx, LONG dy);
inline bool rectEqual(const RECTL& a, const RECTL& b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

class Region {
 public:
  Region() = default;
  explicit Region(const RECTL& r);

  bool empty() const { return m_rects.empty(); }
  const std::vector<RECTL>& rects() const { return m_rects; }
  RECTL bounds() const;
  bool contains(LONG x, LONG y) const;
  LONG area() const;

  void clear() { m_rects.clear(); }
  void unite(const RECTL& r);
  void unite(const Region& other);
  void subtract(const RECTL& r);
  void subtract(const Region& other);
  void intersect(const RECTL& r);
  void intersect(const Region& other);
  void offset(LONG dx, LONG dy);

  bool operator==(const Region& other) const;

 private:
  std::vector<RECTL> m_rects;  // disjoint, none empty
};

}  // namespace pm::core

#endif
