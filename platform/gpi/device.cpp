// Device contexts and normal presentation spaces: DevOpenDC, DevQueryCaps, GpiCreatePS,
// GpiAssociate, the save stack and resets.
#include <cstring>
#include <memory>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "display/display.h"
#include "fonts/font.h"
#include "fonts/metrics.h"
#include "gpi/presentation_space.h"
#include "pm/pmerr.h"

namespace pm::gpi {
namespace {

// A device context: the display ("Display", OD_DIRECT/OD_INFO) or a memory context compatible
// with it. It knows the one space associated with it, if any.
struct DeviceContext {
  std::mutex mutex;
  LONG type = OD_MEMORY;
  HPS associated = 0;
};

core::HandleTable<DeviceContext>& contexts() {
  static auto* table = new core::HandleTable<DeviceContext>(core::HandleKind::DeviceContext);
  return *table;
}

std::shared_ptr<DeviceContext> contextOf(HDC hdc) {
  auto dc = contexts().find(hdc);
  if (!dc) {
    core::setError(PMERR_INVALID_PARAMETERS);
  }
  return dc;
}

// The display's own context: what GpiQueryDevice answers for window spaces (the screen's
// included), so their caller can ask DevQueryCaps about the screen. It is never closed.
HDC displayContext() {
  static const HDC hdc = [] {
    auto dc = std::make_shared<DeviceContext>();
    dc->type = OD_DIRECT;
    return contexts().add(std::move(dc));
  }();
  return hdc;
}

// Ends the association of a space with its context; the caller holds the space's lock.
void dissociate(PresentationSpace& ps) {
  if (ps.hdc != 0) {
    if (auto dc = contexts().find(ps.hdc)) {
      std::lock_guard lock(dc->mutex);
      if (dc->associated == ps.handle) {
        dc->associated = 0;
      }
    }
  }
  if (ps.releaseSelection) {
    auto release = std::move(ps.releaseSelection);
    ps.releaseSelection = nullptr;
    release();
  }
  ps.hdc = 0;
  ps.memorySurface.reset();
  ps.bitmap = 0;
  ps.afterDrawing = nullptr;
}

bool associate(PresentationSpace& ps, HDC hdc) {
  auto dc = contextOf(hdc);
  if (!dc) {
    return false;
  }
  std::lock_guard lock(dc->mutex);
  if (dc->associated != 0 && dc->associated != ps.handle) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return false;
  }
  dc->associated = ps.handle;
  ps.hdc = hdc;
  return true;
}

LONG capability(LONG item) {
  const SIZEL screen = display::screenSize();
  const int dpi = fonts::screenFontDpi();
  // Pels per metre of a screen at the font resolution.
  const LONG pelsPerMetre = static_cast<LONG>((static_cast<long>(dpi) * 10000 + 127) / 254);
  switch (item) {
    case CAPS_TECHNOLOGY: return CAPS_TECH_RASTER_DISPLAY;
    case CAPS_DRIVER_VERSION: return 0x0200;
    case CAPS_WIDTH: return screen.cx;
    case CAPS_HEIGHT: return screen.cy;
    case CAPS_WIDTH_IN_CHARS: return screen.cx / std::max(1, fonts::dialogFontSize().averageCharWidth);
    case CAPS_HEIGHT_IN_CHARS: return screen.cy / std::max(1, fonts::dialogFontSize().height);
    case CAPS_HORIZONTAL_RESOLUTION:
    case CAPS_VERTICAL_RESOLUTION: return pelsPerMetre;
    case CAPS_CHAR_WIDTH:
    case CAPS_SMALL_CHAR_WIDTH:
    case CAPS_GRAPHICS_CHAR_WIDTH: return fonts::dialogFontSize().averageCharWidth;
    case CAPS_CHAR_HEIGHT:
    case CAPS_SMALL_CHAR_HEIGHT:
    case CAPS_GRAPHICS_CHAR_HEIGHT: return fonts::dialogFontSize().height;
    case CAPS_COLORS:
    case CAPS_PHYS_COLORS: return 1L << 24;
    case CAPS_COLOR_PLANES: return 1;
    case CAPS_COLOR_BITCOUNT: return 24;
    case CAPS_COLOR_TABLE_SUPPORT: return CAPS_COLTABL_RGB_8 | CAPS_COLTABL_TRUE_MIX;
    case CAPS_MOUSE_BUTTONS: return 3;
    case CAPS_FOREGROUND_MIX_SUPPORT:
    case CAPS_BACKGROUND_MIX_SUPPORT: return 0x7;
    case CAPS_BITMAP_FORMATS: return 4;  // 1, 4, 8 and 24 bits per pel
    case CAPS_RASTER_CAPS:
      return CAPS_RASTER_BITBLT | CAPS_RASTER_BITBLT_SCALING | CAPS_RASTER_SET_PEL | CAPS_RASTER_FONTS;
    case CAPS_HORIZONTAL_FONT_RES:
    case CAPS_VERTICAL_FONT_RES: return dpi;
    case CAPS_LINEWIDTH_THICK: return 1;
    default: return 0;
  }
}

}  // namespace

}  // namespace pm::gpi

using pm::gpi::PsAccess;

HDC DevOpenDC(HAB /*hab*/, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC /*hdcComp*/) {
  if (lType != OD_MEMORY && lType != OD_DIRECT && lType != OD_INFO) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // Only the display exists as a device: a direct or information context must name it.
  if (lType != OD_MEMORY) {
    const char* address = (lCount > 0 && pdopData != nullptr) ? pdopData[0] : nullptr;
    const bool display =
        (address != nullptr && std::strcmp(address, "Display") == 0) ||
        (pszToken != nullptr && std::strcmp(pszToken, "*") != 0 && std::strcmp(pszToken, "Display") == 0);
    if (!display) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return 0;
    }
  }
  auto dc = std::make_shared<pm::gpi::DeviceContext>();
  dc->type = lType;
  const HDC hdc = pm::gpi::contexts().add(std::move(dc));
  if (hdc == 0) {
    pm::core::setError(PMERR_NO_HANDLE_ALLOC);
  }
  return hdc;
}

HMF DevCloseDC(HDC hdc) {
  if (hdc == pm::gpi::displayContext()) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return DEV_ERROR;
  }
  auto dc = pm::gpi::contexts().remove(hdc);
  if (!dc) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return DEV_ERROR;
  }
  HPS associated = 0;
  {
    std::lock_guard lock(dc->mutex);
    associated = dc->associated;
  }
  if (associated != 0) {
    if (PsAccess ps(associated); ps && ps->hdc == hdc) {
      pm::gpi::dissociate(*ps);
    }
  }
  return DEV_OK;
}

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray) {
  if (!pm::gpi::contextOf(hdc)) {
    return FALSE;
  }
  if (lStart < 0 || lCount < 0 || (lCount > 0 && alArray == nullptr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  for (LONG i = 0; i < lCount; ++i) {
    alArray[i] = pm::gpi::capability(lStart + i);
  }
  return TRUE;
}

HPS GpiCreatePS(HAB /*hab*/, HDC hdc, PSIZEL psizlSize, ULONG flOptions) {
  // Only pels are supported as page units; the format and type flags change nothing here.
  const ULONG units = flOptions & 0x00FCU;
  if (units != PU_PELS && units != PU_ARBITRARY) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  auto ps = std::make_shared<pm::gpi::PresentationSpace>();
  ps->kind = pm::gpi::SpaceKind::Normal;
  ps->options = flOptions & ~GPIA_ASSOC;
  if (psizlSize != nullptr) {
    ps->pageSize = *psizlSize;
  }
  const bool wantAssoc = (flOptions & GPIA_ASSOC) != 0;
  if (wantAssoc && !pm::gpi::contextOf(hdc)) {
    return 0;
  }
  const HPS hps = pm::gpi::addSpace(ps);
  if (hps == 0) {
    pm::core::setError(PMERR_NO_HANDLE_ALLOC);
    return 0;
  }
  if (wantAssoc) {
    bool associated = false;
    {
      std::lock_guard lock(ps->mutex);
      associated = pm::gpi::associate(*ps, hdc);
    }
    if (!associated) {
      pm::gpi::removeSpace(hps);
      return 0;
    }
  }
  return hps;
}

BOOL GpiDestroyPS(HPS hps) {
  {
    PsAccess ps(hps);
    if (!ps) {
      return FALSE;
    }
    if (ps->kind != pm::gpi::SpaceKind::Normal) {
      // A window's space goes back with WinReleasePS or WinEndPaint.
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return FALSE;
    }
    pm::gpi::dissociate(*ps);
  }
  pm::gpi::removeSpace(hps);
  return TRUE;
}

BOOL GpiAssociate(HPS hps, HDC hdc) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if (ps->kind != pm::gpi::SpaceKind::Normal) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  if (hdc == 0) {
    pm::gpi::dissociate(*ps);
    return TRUE;
  }
  if (ps->hdc != 0 && ps->hdc != hdc) {
    // PM refuses to move an associated space; it has to be disassociated first.
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  return pm::gpi::associate(*ps, hdc) ? TRUE : FALSE;
}

ULONG GpiQueryPS(HPS hps, PSIZEL psizlSize) {
  PsAccess ps(hps);
  if (!ps) {
    return GPI_ERROR;
  }
  if (psizlSize != nullptr) {
    SIZEL size = ps->pageSize;
    if (ps->kind == pm::gpi::SpaceKind::Window) {
      // A window space's page is its window.
      size = ps->target.size;
      if (size.cx == 0 && size.cy == 0) {
        const RECTL b = ps->target.clip.bounds();
        size = SIZEL{b.xRight, b.yTop};
      }
    } else if ((size.cx == 0 || size.cy == 0) && ps->memorySurface) {
      // A memory space made with size 0 has its bitmap's size.
      pm::core::SurfaceLock lock(*ps->memorySurface);
      size = SIZEL{lock.surface().width, lock.surface().height};
    }
    *psizlSize = size;
  }
  return ps->options;
}

HDC GpiQueryDevice(HPS hps) {
  PsAccess ps(hps);
  if (!ps) {
    return HDC_ERROR;
  }
  return ps->kind == pm::gpi::SpaceKind::Window ? pm::gpi::displayContext() : ps->hdc;
}

LONG GpiSavePS(HPS hps) {
  PsAccess ps(hps);
  if (!ps) {
    return 0;
  }
  ps->saved.push_back(ps->attrs);
  return static_cast<LONG>(ps->saved.size());
}

BOOL GpiRestorePS(HPS hps, LONG lPSid) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  const LONG depth = static_cast<LONG>(ps->saved.size());
  // A positive id names a level counted from the bottom, a negative one a level below the top.
  const LONG level = lPSid > 0 ? lPSid : depth + lPSid + 1;
  if (lPSid == 0 || level < 1 || level > depth) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  ps->attrs = ps->saved[static_cast<std::size_t>(level - 1)];
  ps->saved.resize(static_cast<std::size_t>(level - 1));
  ps->font.reset();
  ps->dashPhase = 0;
  return TRUE;
}

BOOL GpiResetPS(HPS hps, ULONG flOptions) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if ((flOptions & (GRES_ATTRS | GRES_SEGMENTS | GRES_ALL)) == 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  pm::gpi::resetAttributes(*ps);
  if ((flOptions & GRES_ALL) != 0) {
    ps->clip.reset();
    ps->clipHandle = 0;
    ps->logicalFonts.clear();
  }
  return TRUE;
}
