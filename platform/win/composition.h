// What the window manager gives the compositor: the visible top-level windows, bottom first.
// win/paint.cpp defines both; win/display_link.cpp registers them with the display.
#ifndef PM_WIN_COMPOSITION_H
#define PM_WIN_COMPOSITION_H

#include <cstdint>
#include <memory>
#include <vector>

#include "display/window_source.h"

namespace pm::win {

// The visible children of the desktop in z-order, bottom first. Takes the window-manager lock
// briefly; must not be called with it held.
std::vector<display::TopLevelView> topLevelViews();

// Keeps the icon a frame shows (WM_SETICON) in the form its top-level view hands on; null for
// none. Takes the window-manager lock briefly.
void setFrameIcon(HWND frame, std::shared_ptr<const display::PointerImage> icon);

// Whether a shown window over part of the screen area has painting to do: a non-empty update
// region, or a paint space handed out by WinBeginPaint and not yet given back. Takes the
// window-manager lock briefly; must not be called with it held.
bool paintPending(const RECTL& screenArea);

// The desktop's background colour (SYSCLR_BACKGROUND as RGB).
std::uint32_t desktopBackground();

}  // namespace pm::win

#endif
