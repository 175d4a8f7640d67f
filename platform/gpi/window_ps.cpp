// Window presentation spaces and the first drawing call, WinFillRect.
//
// FIXME: this is the smallest presentation space that lets windows paint: a target and colour
// fills. The attribute bundle, colour tables and the rest of drawing belong here too.
#include "gpi/window_ps.h"

#include <algorithm>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "pm/gpi.h"
#include "pm/pmerr.h"

namespace pm::gpi {
namespace {

struct PresentationSpace {
  DrawTarget target;
};

core::HandleTable<PresentationSpace>& spaces() {
  static auto* table = new core::HandleTable<PresentationSpace>(core::HandleKind::PresentationSpace);
  return *table;
}

std::uint32_t defaultColourRgb(LONG index) {
  static constexpr std::uint32_t kTable[16] = {0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                                               0xFFFF00, 0x000000, 0x808080, 0x000080, 0x800000, 0x800080,
                                               0x008000, 0x008080, 0x808000, 0xCCCCCC};
  if (index == CLR_WHITE) {
    return 0xFFFFFF;
  }
  if (index == CLR_BLACK || index == CLR_DEFAULT) {
    return 0x000000;
  }
  if (index >= 0 && index < 16) {
    return kTable[index];
  }
  return 0x000000;
}

}  // namespace

HPS createWindowPS(const DrawTarget& target) {
  auto ps = std::make_shared<PresentationSpace>();
  ps->target = target;
  return spaces().add(std::move(ps));
}

bool retargetWindowPS(HPS hps, const DrawTarget& target) {
  auto ps = spaces().find(hps);
  if (!ps) {
    return false;
  }
  ps->target = target;
  return true;
}

bool releaseWindowPS(HPS hps) {
  return spaces().remove(hps) != nullptr;
}

HWND windowOfPS(HPS hps) {
  auto ps = spaces().find(hps);
  return ps ? ps->target.hwnd : 0;
}

}  // namespace pm::gpi

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
  auto ps = pm::gpi::spaces().find(hps);
  if (!ps || prcl == nullptr) {
    pm::core::setError(ps ? PMERR_INVALID_PARAMETERS : PMERR_INVALID_HPS);
    return FALSE;
  }
  const pm::gpi::DrawTarget& target = ps->target;
  if (!target.surface) {
    return TRUE;
  }
  pm::core::Region area(*prcl);
  area.intersect(target.clip);
  area.offset(target.origin.x, target.origin.y);
  const std::uint32_t rgb = pm::gpi::defaultColourRgb(lColor);
  pm::core::SurfaceLock lock(*target.surface);
  pm::core::Surface& surface = lock.surface();
  for (const RECTL& r : area.rects()) {
    const LONG x0 = std::max<LONG>(r.xLeft, 0);
    const LONG x1 = std::min<LONG>(r.xRight, surface.width);
    const LONG y0 = std::max<LONG>(r.yBottom, 0);
    const LONG y1 = std::min<LONG>(r.yTop, surface.height);
    for (LONG y = y0; y < y1; ++y) {
      for (LONG x = x0; x < x1; ++x) {
        surface.at(x, y) = rgb;
      }
    }
  }
  return TRUE;
}
