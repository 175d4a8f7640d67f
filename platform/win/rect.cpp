// Rectangle helpers of the window manager: pure arithmetic on RECTL and POINTL.
//
// A rectangle includes its lower-left corner and excludes its upper-right one, so a point on the
// right or top edge is outside and a rectangle with xLeft >= xRight or yBottom >= yTop is
// empty. Every call fails cleanly (FALSE, PMERR_INVALID_PARAMETERS) on a null record.
// WinMapWindowPoints and WinWindowFromPoint, which need the window tree, are in position.cpp.
#include <algorithm>

#include "core/region.h"
#include "core/thread_state.h"
#include "pm/pmerr.h"
#include "pm/winpos.h"

namespace {

bool missing(const void* p) {
  if (p == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return true;
  }
  return false;
}

}  // namespace

BOOL WinPtInRect(HAB /*hab*/, const RECTL* prcl, const POINTL* pptl) {
  if (missing(prcl) || missing(pptl)) {
    return FALSE;
  }
  return (pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom &&
          pptl->y < prcl->yTop)
             ? TRUE
             : FALSE;
}

BOOL WinIsRectEmpty(HAB /*hab*/, const RECTL* prcl) {
  // A missing rectangle counts as empty, as PM answers for it.
  if (prcl == nullptr) {
    return TRUE;
  }
  return pm::core::rectEmpty(*prcl) ? TRUE : FALSE;
}

BOOL WinSetRect(HAB /*hab*/, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
  if (missing(prcl)) {
    return FALSE;
  }
  *prcl = RECTL{xLeft, yBottom, xRight, yTop};
  return TRUE;
}

BOOL WinSetRectEmpty(HAB /*hab*/, PRECTL prcl) {
  if (missing(prcl)) {
    return FALSE;
  }
  *prcl = RECTL{0, 0, 0, 0};
  return TRUE;
}

BOOL WinCopyRect(HAB /*hab*/, PRECTL prclDst, const RECTL* prclSrc) {
  if (missing(prclDst) || missing(prclSrc)) {
    return FALSE;
  }
  *prclDst = *prclSrc;
  return TRUE;
}

BOOL WinEqualRect(HAB /*hab*/, const RECTL* prcl1, const RECTL* prcl2) {
  if (missing(prcl1) || missing(prcl2)) {
    return FALSE;
  }
  // Two empty rectangles are equal whatever their coordinates.
  const bool empty1 = pm::core::rectEmpty(*prcl1);
  const bool empty2 = pm::core::rectEmpty(*prcl2);
  if (empty1 || empty2) {
    return (empty1 && empty2) ? TRUE : FALSE;
  }
  return (prcl1->xLeft == prcl2->xLeft && prcl1->yBottom == prcl2->yBottom &&
          prcl1->xRight == prcl2->xRight && prcl1->yTop == prcl2->yTop)
             ? TRUE
             : FALSE;
}

BOOL WinOffsetRect(HAB /*hab*/, PRECTL prcl, LONG cx, LONG cy) {
  if (missing(prcl)) {
    return FALSE;
  }
  *prcl = pm::core::rectOffset(*prcl, cx, cy);
  return TRUE;
}

BOOL WinInflateRect(HAB /*hab*/, PRECTL prcl, LONG cx, LONG cy) {
  if (missing(prcl)) {
    return FALSE;
  }
  prcl->xLeft -= cx;
  prcl->xRight += cx;
  prcl->yBottom -= cy;
  prcl->yTop += cy;
  return TRUE;
}

BOOL WinIntersectRect(HAB /*hab*/, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2) {
  if (missing(prclDst) || missing(prclSrc1) || missing(prclSrc2)) {
    return FALSE;
  }
  // rectIntersect gives the empty rectangle (0, 0, 0, 0) when they do not overlap.
  *prclDst = pm::core::rectIntersect(*prclSrc1, *prclSrc2);
  return pm::core::rectEmpty(*prclDst) ? FALSE : TRUE;
}

BOOL WinUnionRect(HAB /*hab*/, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2) {
  if (missing(prclDst) || missing(prclSrc1) || missing(prclSrc2)) {
    return FALSE;
  }
  // An empty operand adds nothing: the union of an empty rectangle and r is r.
  const RECTL a = *prclSrc1;
  const RECTL b = *prclSrc2;
  if (pm::core::rectEmpty(a) && pm::core::rectEmpty(b)) {
    *prclDst = RECTL{0, 0, 0, 0};
    return FALSE;
  }
  if (pm::core::rectEmpty(a)) {
    *prclDst = b;
    return TRUE;
  }
  if (pm::core::rectEmpty(b)) {
    *prclDst = a;
    return TRUE;
  }
  *prclDst = RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
                   std::max(a.yTop, b.yTop)};
  return TRUE;
}

BOOL WinSubtractRect(HAB /*hab*/, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2) {
  if (missing(prclDst) || missing(prclSrc1) || missing(prclSrc2)) {
    return FALSE;
  }
  const RECTL a = *prclSrc1;
  const RECTL b = *prclSrc2;
  RECTL result = a;
  // The difference is only cut down when it stays a rectangle: b must span a completely in
  // one direction and cover one of its ends in the other.
  if (!pm::core::rectEmpty(a) && !pm::core::rectEmpty(pm::core::rectIntersect(a, b))) {
    const bool spansX = b.xLeft <= a.xLeft && b.xRight >= a.xRight;
    const bool spansY = b.yBottom <= a.yBottom && b.yTop >= a.yTop;
    if (spansX && spansY) {
      result = RECTL{0, 0, 0, 0};
    } else if (spansX) {
      if (b.yBottom <= a.yBottom) {
        result.yBottom = b.yTop;
      } else if (b.yTop >= a.yTop) {
        result.yTop = b.yBottom;
      }
    } else if (spansY) {
      if (b.xLeft <= a.xLeft) {
        result.xLeft = b.xRight;
      } else if (b.xRight >= a.xRight) {
        result.xRight = b.xLeft;
      }
    }
  }
  if (pm::core::rectEmpty(result)) {
    *prclDst = RECTL{0, 0, 0, 0};
    return FALSE;
  }
  *prclDst = result;
  return TRUE;
}
