// Bitmaps and pointers on presentation spaces: GpiSetBitmap, GpiBitBlt with raster operations
// and stretching, WinDrawBitmap and WinDrawPointer.
#include <algorithm>
#include <optional>

#include "core/thread_state.h"
#include "gpi/bitmap_store.h"
#include "gpi/drawing.h"
#include "gpi/pointer_store.h"
#include "pm/gpibitmap.h"
#include "pm/pmerr.h"

namespace pm::gpi {
namespace {

// Pels copied out of a source, so the source's locks are let go before the target's are taken
// (a blit between two spaces never holds both, whichever way round two threads blit).
struct SourcePels {
  long long width = 0;  // the source rectangle's size
  long long height = 0;
  RECTL have{0, 0, 0, 0};           // the part of it on the surface, from its lower-left corner
  std::vector<std::uint32_t> pels;  // the pels of `have`, row 0 the bottom

  std::optional<std::uint32_t> at(long long x, long long y) const {
    if (x < have.xLeft || x >= have.xRight || y < have.yBottom || y >= have.yTop) {
      return std::nullopt;
    }
    const auto i =
        static_cast<std::size_t>((y - have.yBottom) * (have.xRight - have.xLeft) + (x - have.xLeft));
    return pels[i];
  }
};

// Points of blits are taken within ±2^28, as every drawing call takes them.
LONG clampCoordinate(long long v) {
  return static_cast<LONG>(std::clamp(v, -(1LL << 28), 1LL << 28));
}

// Copies what lies on the surface of a rectangle (page coordinates of a space with the given
// origin); the rest of the rectangle has no pels.
SourcePels copyOut(core::SharedSurface& shared, POINTL origin, const RECTL& rect) {
  SourcePels out;
  out.width = std::max(0LL, static_cast<long long>(rect.xRight) - rect.xLeft);
  out.height = std::max(0LL, static_cast<long long>(rect.yTop) - rect.yBottom);
  core::SurfaceLock lock(shared);
  const core::Surface& surface = lock.surface();
  const RECTL page{-origin.x, -origin.y, surface.width - origin.x, surface.height - origin.y};
  const RECTL on = core::rectIntersect(rect, page);
  if (core::rectEmpty(on)) {
    return out;
  }
  out.have = core::rectOffset(on, -rect.xLeft, -rect.yBottom);
  const auto w = static_cast<std::size_t>(on.xRight - on.xLeft);
  out.pels.resize(w * static_cast<std::size_t>(on.yTop - on.yBottom));
  std::size_t i = 0;
  for (LONG y = on.yBottom; y < on.yTop; ++y) {
    for (LONG x = on.xLeft; x < on.xRight; ++x) {
      out.pels[i++] = surface.at(x + origin.x, y + origin.y) & 0xFFFFFFU;
    }
  }
  return out;
}

// A monochrome bitmap's pels become two colours: its 1 pels `one`, its 0 pels `zero`. `rect`
// is the source rectangle in the bitmap.
void recolourMonochrome(const Bitmap& bitmap, const RECTL& rect, std::uint32_t one, std::uint32_t zero,
                        SourcePels& pels) {
  const std::vector<std::uint8_t> indices = bitmap.colourIndices();
  std::size_t i = 0;
  for (LONG y = pels.have.yBottom; y < pels.have.yTop; ++y) {
    for (LONG x = pels.have.xLeft; x < pels.have.xRight; ++x, ++i) {
      const LONG bx = rect.xLeft + x;
      const LONG by = rect.yBottom + y;
      if (bx < 0 || by < 0 || bx >= bitmap.width() || by >= bitmap.height()) {
        continue;
      }
      const std::size_t b = static_cast<std::size_t>(by) * static_cast<std::size_t>(bitmap.width()) +
                            static_cast<std::size_t>(bx);
      pels.pels[i] = indices[b] != 0 ? one : zero;
    }
  }
}

// The source range [first, last) that target pel t of `targetLength` takes from `sourceLength`
// source pels: one pel when stretching, every pel that falls on it when shrinking.
std::pair<long long, long long> sourceRange(long long t, long long targetLength, long long sourceLength) {
  const long long a = t * sourceLength / targetLength;
  long long b = (t + 1) * sourceLength / targetLength;
  b = std::max(b, a + 1);
  return {a, b};
}

struct BlitJob {
  RECTL target{};      // page rectangle of the target, normalised
  bool flipX = false;  // the image is mirrored when a rectangle was given reversed
  bool flipY = false;
  const SourcePels* source = nullptr;  // null for operations without a source
  unsigned rop = ROP_SRCCOPY;
  ULONG shrink = BBO_OR;
  bool halftone = false;  // only pels of a checkerboard of the page
};

// The source pel for a target pel, combining shrunk rows and columns by BBO_OR or BBO_AND.
std::optional<std::uint32_t> sampleSource(const BlitJob& job, LONG tx, LONG ty) {
  const long long tw = static_cast<long long>(job.target.xRight) - job.target.xLeft;
  const long long th = static_cast<long long>(job.target.yTop) - job.target.yBottom;
  long long ix = static_cast<long long>(tx) - job.target.xLeft;
  long long iy = static_cast<long long>(ty) - job.target.yBottom;
  if (job.flipX) {
    ix = tw - 1 - ix;
  }
  if (job.flipY) {
    iy = th - 1 - iy;
  }
  const auto [x0, x1] = sourceRange(ix, tw, job.source->width);
  const auto [y0, y1] = sourceRange(iy, th, job.source->height);
  if (job.shrink == BBO_IGNORE || (x1 - x0 == 1 && y1 - y0 == 1)) {
    return job.source->at(x0, y0);
  }
  std::optional<std::uint32_t> result;
  // Only pels that exist can merge; a shrink by a huge factor stops at what the surface has.
  const long long yFrom = std::max(y0, static_cast<long long>(job.source->have.yBottom));
  const long long yTo = std::min(y1, static_cast<long long>(job.source->have.yTop));
  const long long xFrom = std::max(x0, static_cast<long long>(job.source->have.xLeft));
  const long long xTo = std::min(x1, static_cast<long long>(job.source->have.xRight));
  for (long long y = yFrom; y < yTo; ++y) {
    for (long long x = xFrom; x < xTo; ++x) {
      const auto p = job.source->at(x, y);
      if (!p) {
        continue;
      }
      if (!result) {
        result = *p;
      } else {
        result = job.shrink == BBO_AND ? (*result & *p) : (*result | *p);
      }
    }
  }
  return result;
}

void runBlit(PresentationSpace& target, const BlitJob& job) {
  const AreaPaint pattern = areaPaint(target);
  paintOn(target, [&](Canvas& canvas) {
    canvas.forEachPel(job.target, [&](LONG x, LONG y, std::uint32_t& pel) {
      if (job.halftone && ((x + y) & 1) != 0) {
        return;
      }
      std::uint32_t src = 0;
      if (job.source != nullptr) {
        const auto p = sampleSource(job, x, y);
        if (!p) {
          return;
        }
        src = *p;
      }
      const bool patternOn = pattern.foregroundAt(x + canvas.origin().x, y + canvas.origin().y);
      pel = applyRop(patternOn ? pattern.fore : pattern.back, src, pel & 0xFFFFFFU, job.rop);
    });
  });
}

// Whether a raster operation reads its source: its result differs between S = 0 and S = 1.
bool usesSource(unsigned rop) {
  return ((rop >> 2) & 0x33U) != (rop & 0x33U);
}

RECTL normalise(POINTL a, POINTL b, bool& flipX, bool& flipY) {
  flipX = b.x < a.x;
  flipY = b.y < a.y;
  return RECTL{clampCoordinate(std::min(a.x, b.x)), clampCoordinate(std::min(a.y, b.y)),
               clampCoordinate(std::max(a.x, b.x)), clampCoordinate(std::max(a.y, b.y))};
}

}  // namespace
}  // namespace pm::gpi

using pm::gpi::PsAccess;

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm) {
  PsAccess ps(hps);
  if (!ps) {
    return HBM_ERROR;
  }
  // Bitmaps go into spaces on (memory) device contexts only.
  if (ps->kind != pm::gpi::SpaceKind::Normal || ps->hdc == 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return HBM_ERROR;
  }
  std::shared_ptr<pm::gpi::Bitmap> bitmap;
  if (hbm != 0) {
    bitmap = pm::gpi::findBitmap(hbm);
    if (!bitmap) {
      pm::core::setError(PMERR_INV_HBITMAP);
      return HBM_ERROR;
    }
  }
  const HBITMAP previous = pm::gpi::selectBitmap(hps, hbm);
  if (previous == pm::gpi::kBitmapError) {
    pm::core::setError(PMERR_BITMAP_IN_USE);
    return HBM_ERROR;
  }
  ps->bitmap = hbm;
  if (bitmap) {
    ps->memorySurface = bitmap->surface();
    std::weak_ptr<pm::gpi::Bitmap> weak = bitmap;
    ps->afterDrawing = [weak] {
      if (auto b = weak.lock()) {
        b->noteDrawn();
      }
    };
    ps->releaseSelection = [hps] { pm::gpi::forgetPresentationSpace(hps); };
  } else {
    ps->memorySurface.reset();
    ps->afterDrawing = nullptr;
    ps->releaseSelection = nullptr;
  }
  return previous;
}

namespace {

enum class SourceResult { Read, Empty, Failed };

// Reads the source rectangle of a blit out of the source space: its pels, with a monochrome
// bitmap's in the target's two colours. The spaces are locked one after the other, never both,
// so a space may blit onto itself and two threads may blit between two spaces either way round.
SourceResult readSource(HPS hpsTarget, HPS hpsSource, const RECTL& from, pm::gpi::SourcePels& out) {
  std::uint32_t fore = 0;
  std::uint32_t back = 0xFFFFFF;
  {
    PsAccess target(hpsTarget);
    if (!target) {
      return SourceResult::Failed;
    }
    fore = pm::gpi::foregroundPel(*target);
    back = pm::gpi::backgroundPel(*target);
  }
  PsAccess src(hpsSource);
  if (!src) {
    return SourceResult::Failed;
  }
  const pm::gpi::DeviceView view = pm::gpi::deviceView(*src);
  if (!view.surface) {
    return SourceResult::Empty;  // a source with no pels gives nothing
  }
  out = pm::gpi::copyOut(*view.surface, view.origin, from);
  if (src->bitmap != 0) {
    if (auto bitmap = pm::gpi::findBitmap(src->bitmap); bitmap && bitmap->bitCount() == 1) {
      pm::gpi::recolourMonochrome(*bitmap, from, fore, back, out);
    }
  }
  return out.width == 0 || out.height == 0 ? SourceResult::Empty : SourceResult::Read;
}

}  // namespace

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop, ULONG flOptions) {
  if (aptlPoints == nullptr || lCount < 2 || lCount > 4 || lRop < 0 || lRop > 0xFF) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  const auto rop = static_cast<unsigned>(lRop);
  pm::gpi::BlitJob job;
  job.rop = rop;
  job.shrink = flOptions & (BBO_AND | BBO_IGNORE);
  job.target = pm::gpi::normalise(aptlPoints[0], aptlPoints[1], job.flipX, job.flipY);
  pm::gpi::SourcePels source;
  if (pm::gpi::usesSource(rop)) {
    if (lCount < 3) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return GPI_ERROR;
    }
    // Without a fourth point the source has the target's size.
    const LONG sx = pm::gpi::clampCoordinate(aptlPoints[2].x);
    const LONG sy = pm::gpi::clampCoordinate(aptlPoints[2].y);
    RECTL from{sx, sy, sx + (job.target.xRight - job.target.xLeft),
               sy + (job.target.yTop - job.target.yBottom)};
    if (lCount == 4) {
      bool flipX = false;
      bool flipY = false;
      from = pm::gpi::normalise(aptlPoints[2], aptlPoints[3], flipX, flipY);
      job.flipX = job.flipX != flipX;
      job.flipY = job.flipY != flipY;
    }
    switch (readSource(hpsTarget, hpsSource, from, source)) {
      case SourceResult::Failed: return GPI_ERROR;
      case SourceResult::Empty: return GPI_OK;
      case SourceResult::Read: job.source = &source; break;
    }
  }
  PsAccess target(hpsTarget);
  if (!target) {
    return GPI_ERROR;
  }
  if (job.target.xLeft < job.target.xRight && job.target.yBottom < job.target.yTop) {
    pm::gpi::runBlit(*target, job);
  }
  return GPI_OK;
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl) {
  PsAccess ps(hpsDst);
  if (!ps) {
    return FALSE;
  }
  auto bitmap = pm::gpi::findBitmap(hbm);
  if (!bitmap) {
    pm::core::setError(PMERR_INV_HBITMAP);
    return FALSE;
  }
  if (pptlDst == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  RECTL from = pwrcSrc != nullptr ? *pwrcSrc : RECTL{0, 0, bitmap->width(), bitmap->height()};
  from = pm::core::rectIntersect(from, RECTL{0, 0, bitmap->width(), bitmap->height()});
  if (pm::core::rectEmpty(from)) {
    return TRUE;
  }
  pm::gpi::BlitJob job;
  job.shrink = BBO_IGNORE;
  if ((fl & DBM_STRETCH) != 0) {
    // With DBM_STRETCH the destination is a rectangle.
    const RECTL* to = reinterpret_cast<const RECTL*>(pptlDst);
    job.target = pm::gpi::normalise(POINTL{to->xLeft, to->yBottom}, POINTL{to->xRight, to->yTop}, job.flipX,
                                    job.flipY);
  } else {
    const LONG x = pm::gpi::clampCoordinate(pptlDst->x);
    const LONG y = pm::gpi::clampCoordinate(pptlDst->y);
    job.target = RECTL{x, y, x + (from.xRight - from.xLeft), y + (from.yTop - from.yBottom)};
  }
  job.rop = (fl & DBM_INVERT) != 0 ? ROP_NOTSRCCOPY : ROP_SRCCOPY;
  job.halftone = (fl & DBM_HALFTONE) != 0;
  pm::gpi::SourcePels pels = pm::gpi::copyOut(*bitmap->surface(), POINTL{0, 0}, from);
  if (bitmap->bitCount() == 1) {
    std::uint32_t fore = pm::gpi::foregroundPel(*ps);
    std::uint32_t back = pm::gpi::backgroundPel(*ps);
    if ((fl & DBM_IMAGEATTRS) == 0) {
      const auto f = pm::gpi::resolveColour(ps->attrs.colours, clrFore, false);
      const auto b = pm::gpi::resolveColour(ps->attrs.colours, clrBack, true);
      if (!f || !b) {
        pm::core::setError(PMERR_INVALID_PARAMETERS);
        return FALSE;
      }
      fore = *f;
      back = *b;
    }
    pm::gpi::recolourMonochrome(*bitmap, from, fore, back, pels);
  }
  job.source = &pels;
  if (job.target.xLeft < job.target.xRight && job.target.yBottom < job.target.yTop) {
    pm::gpi::runBlit(*ps, job);
  }
  return TRUE;
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  auto image = pm::gpi::pointerImage(hptr);
  if (!image) {
    pm::core::setError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  pm::gpi::PointerDrawMode mode = pm::gpi::PointerDrawMode::Normal;
  if ((fs & DP_INVERTED) != 0 && (fs & DP_HALFTONED) != 0) {
    // Both: the inverted colours, halftoned.
    for (std::uint32_t& colour : image->colour) {
      colour ^= 0xFFFFFFU;
    }
    mode = pm::gpi::PointerDrawMode::Halftoned;
  } else if ((fs & DP_HALFTONED) != 0) {
    mode = pm::gpi::PointerDrawMode::Halftoned;
  } else if ((fs & DP_INVERTED) != 0) {
    mode = pm::gpi::PointerDrawMode::Inverted;
  }
  pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) {
    pm::core::Region clip;
    for (const RECTL& r : canvas.clipRects()) {
      clip.unite(r);
    }
    pm::gpi::drawPointerImage(canvas.surface(), x + canvas.origin().x, y + canvas.origin().y, *image, mode,
                              &clip);
  });
  return TRUE;
}
