// Region objects (HRGN) and the clipping of presentation spaces by them.
#include <memory>
#include <mutex>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "gpi/presentation_space.h"
#include "gpi/region_object.h"
#include "pm/pmerr.h"

namespace {

// A region object. While a space has it selected as its clip region, the space owns it: it
// cannot be destroyed or changed, and the space clips by its own copy.
struct RegionObject {
  // Guards both fields below once the object is in the table. No function here holds two of these
  // mutexes at once, so calls that name the same region twice cannot lock themselves out.
  std::mutex mutex;
  pm::core::Region region;
  // 0 while no space has the region selected; otherwise destroying, setting or combining into it
  // is refused.
  HPS selectedIn = 0;
};

// The table is allocated once and never deleted, so it stays usable while other static objects are
// destroyed at exit.
pm::core::HandleTable<RegionObject>& regions() {
  static auto* table = new pm::core::HandleTable<RegionObject>(pm::core::HandleKind::Region);
  return *table;
}

// Sets the error itself on a miss, so callers only have to return their failure value.
std::shared_ptr<RegionObject> regionOf(HRGN hrgn) {
  auto r = regions().find(hrgn);
  if (!r) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
  }
  return r;
}

// Compares the summed area of the pieces with the area of the bounding box, which relies on the
// pieces not overlapping. Pieces of 10 x 10 and 10 x 5 side by side give 150 against a box of 20 x
// 10 = 200, so RGN_COMPLEX; two of 10 x 10 give 200 and RGN_RECT.
LONG complexity(const pm::core::Region& region) {
  if (region.empty()) {
    return RGN_NULL;
  }
  // One rectangle when the pieces fill their bounds (counted wide, so nothing overflows).
  const RECTL b = region.bounds();
  long long area = 0;
  for (const RECTL& r : region.rects()) {
    area += (static_cast<long long>(r.xRight) - r.xLeft) * (static_cast<long long>(r.yTop) - r.yBottom);
  }
  const long long box =
      (static_cast<long long>(b.xRight) - b.xLeft) * (static_cast<long long>(b.yTop) - b.yBottom);
  return area == box ? RGN_RECT : RGN_COMPLEX;
}

// A count of 0 gives an empty region without touching `rects`, which may then be null. A rectangle
// (10, 20, 0, 5) is taken as (0, 5, 10, 20).
pm::core::Region fromRects(LONG count, const RECTL* rects) {
  pm::core::Region out;
  for (LONG i = 0; i < count; ++i) {
    RECTL r = rects[i];
    // Rectangles given with their corners swapped still mean the same area.
    if (r.xLeft > r.xRight) {
      std::swap(r.xLeft, r.xRight);
    }
    if (r.yBottom > r.yTop) {
      std::swap(r.yBottom, r.yTop);
    }
    out.unite(r);
  }
  return out;
}

// A region large enough to stand for "everything" when a space without a clip region is
// narrowed by exclusion.
const RECTL kEverything{-(1L << 27), -(1L << 27), 1L << 27, 1L << 27};

}  // namespace

using pm::gpi::PsAccess;

HRGN GpiCreateRegion(HPS hps, LONG lCount, PRECTL arclRectangles) {
  // The temporary PsAccess ends with this condition: the space must be valid, but it is not held
  // during the work on the region.
  if (!PsAccess(hps)) {
    return RGN_ERROR;
  }
  if (lCount < 0 || (lCount > 0 && arclRectangles == nullptr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return RGN_ERROR;
  }
  auto object = std::make_shared<RegionObject>();
  // No lock is needed yet, as no other thread can find the object before it is added to the table.
  object->region = fromRects(lCount, arclRectangles);
  const HRGN hrgn = regions().add(std::move(object));
  if (hrgn == 0) {
    pm::core::setError(PMERR_NO_HANDLE_ALLOC);
  }
  return hrgn;
}

BOOL GpiDestroyRegion(HPS hps, HRGN hrgn) {
  if (!PsAccess(hps)) {
    return FALSE;
  }
  auto object = regionOf(hrgn);
  if (!object) {
    return FALSE;
  }
  {
    std::lock_guard lock(object->mutex);
    if (object->selectedIn != 0) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return FALSE;
    }
  }
  regions().remove(hrgn);
  return TRUE;
}

LONG GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, LONG lMode) {
  if (!PsAccess(hps)) {
    return RGN_ERROR;
  }
  auto dest = regionOf(hrgnDest);
  auto src1 = regionOf(hrgnSrc1);
  std::shared_ptr<RegionObject> src2;
  // CRGN_COPY ignores the second source, and looking it up would set an error for a handle that is
  // not used.
  if (lMode != CRGN_COPY) {
    src2 = regionOf(hrgnSrc2);
  }
  if (!dest || !src1 || (lMode != CRGN_COPY && !src2)) {
    return RGN_ERROR;
  }
  pm::core::Region a;
  pm::core::Region b;
  {
    // Each source is copied under its own lock and released before the next, so the destination
    // may also be a source and both sources may be the same region.
    std::lock_guard lock(src1->mutex);
    a = src1->region;
  }
  if (src2) {
    std::lock_guard lock(src2->mutex);
    b = src2->region;
  }
  pm::core::Region result = a;
  switch (lMode) {
    case CRGN_OR: result.unite(b); break;
    case CRGN_COPY: break;
    case CRGN_AND: result.intersect(b); break;
    case CRGN_DIFF: result.subtract(b); break;
    // Union less overlap: spans 0..10 and 5..15 unite to 0..15, lose 5..10 and leave 0..5 and
    // 10..15.
    case CRGN_XOR: {
      pm::core::Region both = a;
      both.intersect(b);
      result.unite(b);
      result.subtract(both);
      break;
    }
    default: pm::core::setError(PMERR_INVALID_PARAMETERS); return RGN_ERROR;
  }
  // The result is already complete, so a refusal here or an unknown mode above leaves the
  // destination as it was.
  std::lock_guard lock(dest->mutex);
  if (dest->selectedIn != 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return RGN_ERROR;
  }
  dest->region = std::move(result);
  return complexity(dest->region);
}

BOOL GpiSetRegion(HPS hps, HRGN hrgn, LONG lCount, PRECTL arclRectangles) {
  if (!PsAccess(hps)) {
    return FALSE;
  }
  auto object = regionOf(hrgn);
  if (!object) {
    return FALSE;
  }
  if (lCount < 0 || (lCount > 0 && arclRectangles == nullptr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  std::lock_guard lock(object->mutex);
  if (object->selectedIn != 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  // Replaces the old area rather than adding to it; a count of 0 empties the region.
  object->region = fromRects(lCount, arclRectangles);
  return TRUE;
}

LONG GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound) {
  if (!PsAccess(hps)) {
    return RGN_ERROR;
  }
  auto object = regionOf(hrgn);
  if (!object || prclBound == nullptr) {
    return RGN_ERROR;
  }
  std::lock_guard lock(object->mutex);
  *prclBound = object->region.bounds();
  return complexity(object->region);
}

LONG GpiSetClipRegion(HPS hps, HRGN hrgn, HRGN* phrgnOld) {
  PsAccess ps(hps);
  if (!ps) {
    return RGN_ERROR;
  }
  std::shared_ptr<RegionObject> object;
  if (hrgn != 0) {
    object = regionOf(hrgn);
    if (!object) {
      return RGN_ERROR;
    }
    std::lock_guard lock(object->mutex);
    // Selecting the region again in the space that already has it is allowed, and refreshes the
    // space's copy.
    if (object->selectedIn != 0 && object->selectedIn != hps) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return RGN_ERROR;
    }
  }
  // The region selected before goes back to the program.
  const HRGN old = ps->clipHandle;
  // This must come before the new selection is marked: when `old` and `hrgn` are the same region,
  // clearing afterwards would leave it looking free while still selected.
  if (old != 0) {
    if (auto previous = regions().find(old)) {
      std::lock_guard lock(previous->mutex);
      previous->selectedIn = 0;
    }
  }
  if (phrgnOld != nullptr) {
    *phrgnOld = old;
  }
  ps->clipHandle = hrgn;
  if (object) {
    std::lock_guard lock(object->mutex);
    object->selectedIn = hps;
    ps->clip = object->region;
  } else {
    ps->clip.reset();
  }
  // The answer describes the space's resulting page clip, not the region just selected.
  return complexity(pm::gpi::pageClip(*ps));
}

LONG GpiQueryClipBox(HPS hps, PRECTL prclBound) {
  PsAccess ps(hps);
  if (!ps) {
    return RGN_ERROR;
  }
  if (prclBound == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return RGN_ERROR;
  }
  const pm::core::Region clip = pm::gpi::pageClip(*ps);
  *prclBound = clip.bounds();
  return complexity(clip);
}

namespace {

// Narrows a space's clip region, and the region object it has selected, by an operation.
template <typename F>
LONG narrowClip(HPS hps, PRECTL prcl, F&& narrow) {
  PsAccess ps(hps);
  if (!ps) {
    return RGN_ERROR;
  }
  if (prcl == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return RGN_ERROR;
  }
  // Works on a copy, starting from kEverything when the space has no clip, because subtracting
  // needs an area to subtract from.
  pm::core::Region clip = ps->clip ? *ps->clip : pm::core::Region(kEverything);
  narrow(clip, *prcl);
  ps->clip = clip;
  // Writes the narrowed area back so the object and the space's copy stay equal; once deselected,
  // the region keeps the narrowed shape. Without a selected region only the space's own clip
  // changes, and it lasts until GpiSetClipRegion replaces or resets it.
  if (ps->clipHandle != 0) {
    if (auto object = regions().find(ps->clipHandle)) {
      std::lock_guard lock(object->mutex);
      object->region = clip;
    }
  }
  return complexity(pm::gpi::pageClip(*ps));
}

}  // namespace

LONG GpiIntersectClipRectangle(HPS hps, PRECTL prclRectangle) {
  return narrowClip(hps, prclRectangle, [](pm::core::Region& clip, const RECTL& r) { clip.intersect(r); });
}

LONG GpiExcludeClipRectangle(HPS hps, PRECTL prclRectangle) {
  return narrowClip(hps, prclRectangle, [](pm::core::Region& clip, const RECTL& r) { clip.subtract(r); });
}

namespace pm::gpi {

// Hands out a copy, so the caller can use it without the region's lock. On a bad handle `out` is
// left untouched and the error is already set.
bool regionArea(HRGN hrgn, core::Region& out) {
  auto object = regionOf(hrgn);
  if (!object) {
    return false;
  }
  std::lock_guard lock(object->mutex);
  out = object->region;
  return true;
}

}  // namespace pm::gpi
