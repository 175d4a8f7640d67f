// The display: the screen the desktop covers, the compositor that stacks the top-level
// windows' surfaces onto it, and the backend that shows the result (headless, later sdl).
//
// The window manager reports damage in screen pels; the compositor recomposes the damaged
// parts from win::topLevelViews() when it next runs. All of it is thread-safe.
#ifndef PM_DISPLAY_DISPLAY_H
#define PM_DISPLAY_DISPLAY_H

#include <string>

#include "core/surface.h"
#include "pm/types.h"

namespace pm::display {

// The screen size in pels: PM_SCREEN=WxH for the headless backend, 1024x768 by default.
SIZEL screenSize();

// A part of the screen changed (a window moved, was shown or hidden, or painted).
void noteDamage(const RECTL& screenRect);

// The whole desktop as it looks now, composed from the top-level surfaces.
core::Surface snapshot();

// Writes a surface as a PNG file; false when the file cannot be written.
bool writePng(const core::Surface& surface, const std::string& path);

}  // namespace pm::display

#endif
