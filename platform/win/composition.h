// What the window manager gives the compositor: the visible top-level windows, bottom first.
#ifndef PM_WIN_COMPOSITION_H
#define PM_WIN_COMPOSITION_H

#include <memory>
#include <vector>

#include "core/shared_surface.h"
#include "pm/types.h"

namespace pm::win {

struct TopLevelView {
  HWND hwnd = 0;
  RECTL screenRect{0, 0, 0, 0};  // where the surface goes on the screen
  std::shared_ptr<core::SharedSurface> surface;
  bool minimized = false;  // shown as its icon instead
};

// The visible children of the desktop in z-order, bottom first. Takes the window-manager lock
// briefly; must not be called with it held.
std::vector<TopLevelView> topLevelViews();

// The desktop's background colour (SYSCLR_BACKGROUND as RGB).
std::uint32_t desktopBackground();

}  // namespace pm::win

#endif
