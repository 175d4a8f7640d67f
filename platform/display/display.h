// The display: the screen the desktop covers, the compositor that stacks the top-level
// windows' surfaces onto it, and the backend that shows the result (headless, later sdl).
//
// The window manager reports damage in screen pels; the compositor recomposes the damaged
// parts from win::topLevelViews() when it next runs (for the headless backend: when someone
// asks for a snapshot). All of it is thread-safe. noteDamage() may be called with the
// window-manager lock held; snapshot() and composeNow() must not be, since they ask the window
// manager for its top-level windows.
//
// The backend is chosen on first use: PM_DISPLAY names it (only `headless` exists in this
// build, and is the default); PM_SCREEN=WxH sets the headless screen, 1024x768 by default.
#ifndef PM_DISPLAY_DISPLAY_H
#define PM_DISPLAY_DISPLAY_H

#include <string>

#include "core/region.h"
#include "core/surface.h"
#include "pm/types.h"

namespace pm::display {

// The screen size in pels.
SIZEL screenSize();

// A part of the screen changed (a window moved, was shown or hidden, or painted).
void noteDamage(const RECTL& screenRect);

// Composes what was damaged since the last composition and hands it to the backend. Returns
// the part recomposed.
core::Region composeNow();

// The whole desktop as it looks now, composed from the top-level surfaces.
core::Surface snapshot();

// Writes a surface as a PNG file (owner-only, no link followed); false when the file cannot
// be written. display/png.h has the form that says why.
bool writePng(const core::Surface& surface, const std::string& path);

// The name of the backend in use ("headless").
std::string backendName();

}  // namespace pm::display

#endif
