// The presentation-space table and the view of a space's target that drawing calls use.
#include "gpi/presentation_space.h"

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "pm/pmerr.h"

namespace pm::gpi {
namespace {

// Maps HPS handles to shared presentation spaces and works out where a space may draw. Drawing
// state flows from a space through pageClip, in page coordinates, into deviceView, which shifts it
// onto the surface. Both read the space without locking its mutex, so the caller holds it.
core::HandleTable<PresentationSpace>& spaces() {
  // Never deleted, so lookups still work during static destruction.
  static auto* table = new core::HandleTable<PresentationSpace>(core::HandleKind::PresentationSpace);
  return *table;
}

}  // namespace

std::vector<std::uint32_t> ColourTable::defaultEntries() {
  return {0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000,
          0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC};
}

std::shared_ptr<PresentationSpace> spaceOf(HPS hps) {
  auto ps = spaces().find(hps);
  if (!ps) {
    core::setError(PMERR_INVALID_HPS);
  }
  return ps;
}

HPS addSpace(std::shared_ptr<PresentationSpace> ps) {
  // Taken before the move empties ps; the handle is known only once add returns.
  PresentationSpace* raw = ps.get();
  const HPS hps = spaces().add(std::move(ps));
  if (hps != 0) {
    std::lock_guard lock(raw->mutex);
    raw->handle = hps;
  }
  return hps;
}

std::shared_ptr<PresentationSpace> removeSpace(HPS hps) {
  return spaces().remove(hps);
}

core::Region pageClip(const PresentationSpace& ps) {
  core::Region clip;
  if (ps.kind == SpaceKind::Window) {
    clip = ps.target.clip;
  } else if (ps.memorySurface) {
    core::SurfaceLock lock(*ps.memorySurface);
    clip = core::Region(RECTL{0, 0, lock.surface().width, lock.surface().height});
  }
  // With no target the clip is already empty, and intersecting keeps it so.
  if (ps.clip) {
    clip.intersect(*ps.clip);
  }
  return clip;
}

DeviceView deviceView(const PresentationSpace& ps) {
  DeviceView view;
  if (ps.kind == SpaceKind::Window) {
    view.surface = ps.target.surface;
    view.origin = ps.target.origin;
  } else {
    view.surface = ps.memorySurface;
  }
  if (!view.surface) {
    return view;
  }
  view.clip = pageClip(ps);
  // With origin (100, 50), page columns 0 to 10 become surface columns 100 to 110.
  view.clip.offset(view.origin.x, view.origin.y);
  return view;
}

void resetAttributes(PresentationSpace& ps) {
  ps.attrs = Attributes{};
  ps.saved.clear();
  ps.dashPhase = 0;
  ps.path = Path{};
  // Logical fonts and the clip region survive; only the opened font is dropped.
  ps.font.reset();
}

}  // namespace pm::gpi
