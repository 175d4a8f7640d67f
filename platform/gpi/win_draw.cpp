// The window manager's drawing calls on presentation spaces: WinFillRect and WinDrawBorder.
#include <algorithm>

#include "core/thread_state.h"
#include "gpi/drawing.h"
#include "pm/pmerr.h"

using pm::gpi::PsAccess;

namespace {

std::optional<std::uint32_t> pelOf(const pm::gpi::PresentationSpace& ps, LONG colour, bool background) {
  auto pel = pm::gpi::resolveColour(ps.attrs.colours, colour, background);
  if (!pel) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
  }
  return pel;
}

pm::gpi::AreaPaint solidPaint(std::uint32_t pel, LONG mix) {
  pm::gpi::AreaPaint paint;
  paint.fore = pel;
  paint.mix = mix;
  return paint;
}

// The four bands of a border inside r, cx wide at the sides and cy high at top and bottom;
// they do not overlap, so inverting mixes touch each pel once.
std::vector<RECTL> borderBands(const RECTL& r, LONG cx, LONG cy) {
  const LONG w = r.xRight - r.xLeft;
  const LONG h = r.yTop - r.yBottom;
  cx = std::clamp<LONG>(cx, 0, w / 2 + (w & 1));
  cy = std::clamp<LONG>(cy, 0, h / 2 + (h & 1));
  std::vector<RECTL> bands;
  if (cx > 0) {
    bands.push_back(RECTL{r.xLeft, r.yBottom, r.xLeft + cx, r.yTop});
    if (r.xRight - cx > r.xLeft + cx) {
      bands.push_back(RECTL{r.xRight - cx, r.yBottom, r.xRight, r.yTop});
    }
  }
  if (cy > 0 && r.xRight - cx > r.xLeft + cx) {
    bands.push_back(RECTL{r.xLeft + cx, r.yBottom, r.xRight - cx, r.yBottom + cy});
    if (r.yTop - cy > r.yBottom + cy) {
      bands.push_back(RECTL{r.xLeft + cx, r.yTop - cy, r.xRight - cx, r.yTop});
    }
  }
  return bands;
}

}  // namespace

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if (prcl == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  const auto pel = pelOf(*ps, lColor, true);
  if (!pel) {
    return FALSE;
  }
  const RECTL rect = *prcl;
  const pm::gpi::AreaPaint paint = solidPaint(*pel, FM_OVERPAINT);
  pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) { canvas.fillRect(rect, paint); });
  return TRUE;
}

BOOL GpiErase(HPS hps) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  const auto pel = pelOf(*ps, CLR_BACKGROUND, true);
  if (!pel) {
    return FALSE;
  }
  // Everything the space reaches: the canvas clips to the device and the clip region.
  constexpr LONG kFar = 0x3FFFFFFF;
  const RECTL all{-kFar, -kFar, kFar, kFar};
  const pm::gpi::AreaPaint paint = solidPaint(*pel, FM_OVERPAINT);
  pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) { canvas.fillRect(all, paint); });
  return TRUE;
}

BOOL WinDrawBorder(HPS hps, const RECTL* prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if (prcl == nullptr || cx < 0 || cy < 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  pm::gpi::AreaPaint border;
  std::uint32_t interior = 0;
  if ((flCmd & DB_AREAATTRS) != 0) {
    border = pm::gpi::areaPaint(*ps);
    interior = pm::gpi::backgroundPel(*ps);
  } else {
    const auto fore = pelOf(*ps, clrFore, false);
    const auto back = pelOf(*ps, clrBack, true);
    if (!fore || !back) {
      return FALSE;
    }
    border = solidPaint(*fore, FM_OVERPAINT);
    border.back = *back;
    interior = *back;
  }
  switch (flCmd & DB_ROP) {
    case DB_PATINVERT: border.mix = FM_XOR; break;
    case DB_DESTINVERT:
      border.mix = FM_INVERT;
      border.backMix = FM_INVERT;
      break;
    case DB_AREAMIXMODE: border.mix = ps->attrs.mix; break;
    default:
      if ((flCmd & DB_AREAATTRS) == 0) {
        border.mix = FM_OVERPAINT;
      }
      break;
  }
  // DB_STANDARD counts the widths in system border widths, which are one pel here. The
  // rectangle is taken within ±2^28, as every drawing call takes coordinates.
  auto clampTo = [](LONG v) { return std::clamp<LONG>(v, -(1 << 28), 1 << 28); };
  const RECTL r{clampTo(prcl->xLeft), clampTo(prcl->yBottom), clampTo(prcl->xRight), clampTo(prcl->yTop)};
  cx = clampTo(cx);
  cy = clampTo(cy);
  pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) {
    if ((flCmd & DB_DLGBORDER) != 0) {
      // A dialog frame: the band in the background colour between a line of the foreground
      // colour at its outer and at its inner edge.
      pm::gpi::AreaPaint middle = border;
      middle.fore = border.back;
      for (const RECTL& band : borderBands(r, cx, cy)) {
        canvas.fillRect(band, middle);
      }
      for (const RECTL& band : borderBands(r, 1, 1)) {
        canvas.fillRect(band, border);
      }
      const RECTL inner{r.xLeft + cx - 1, r.yBottom + cy - 1, r.xRight - cx + 1, r.yTop - cy + 1};
      if (cx > 1 && cy > 1 && !pm::core::rectEmpty(inner)) {
        for (const RECTL& band : borderBands(inner, 1, 1)) {
          canvas.fillRect(band, border);
        }
      }
    } else {
      for (const RECTL& band : borderBands(r, cx, cy)) {
        canvas.fillRect(band, border);
      }
    }
    if ((flCmd & DB_INTERIOR) != 0) {
      const RECTL inside{r.xLeft + cx, r.yBottom + cy, r.xRight - cx, r.yTop - cy};
      if (!pm::core::rectEmpty(inside)) {
        canvas.fillRect(inside, solidPaint(interior, FM_OVERPAINT));
      }
    }
  });
  return TRUE;
}
