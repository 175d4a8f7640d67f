// The display: the screen the desktop covers, the compositor that stacks the top-level
// windows' surfaces onto it, and the backend that shows the result (headless or sdl).
//
// The window manager reports damage in screen pels; the compositor recomposes the damaged
// parts from the window source (display/window_source.h) when it next runs (for the headless backend: when
// someone asks for a snapshot). All of it is thread-safe. noteDamage() may be called with the window-manager
// lock held; snapshot() and composeNow() must not be, since they ask the window manager for its top-level
// windows.
//
// The backend is chosen on first use: PM_DISPLAY names it; without it `sdl` is meant when
// DISPLAY or WAYLAND_DISPLAY is set, else `headless`; a backend that cannot start says why on
// standard error and the headless one is used. PM_SCREEN=WxH sets the headless screen, 1024x768 by default.
// configure() fixes both before the first use, as the test harness does.
#ifndef PM_DISPLAY_DISPLAY_H
#define PM_DISPLAY_DISPLAY_H

#include <optional>
#include <string>
#include <string_view>

#include "core/region.h"
#include "core/surface.h"
#include "display/pointer.h"
#include "pm/types.h"

namespace pm::display {

// Fixes the backend and, for the headless one, the screen size, before anything used the
// display. True when the display is (or already was) as asked; false when it was made
// otherwise already, or the backend does not exist.
bool configure(std::string_view backend, SIZEL screen);

// The screen size in pels.
SIZEL screenSize();

// A part of the screen changed (a window moved, was shown or hidden, or painted).
// `morePaintComing` says the thread that painted has more windows to paint in the same burst:
// a composition waiting for the painting to end (composeWhenPainted) is then not woken for it.
// Called with no platform lock held, the end of a burst may be composed on the calling thread
// (the sdl backend's way of finding out there whether the paint changed what the host shows).
void noteDamage(const RECTL& screenRect, bool morePaintComing = false);

// Composes what was damaged since the last composition and hands it to the backend. Returns
// the part recomposed.
core::Region composeNow();

// As composeNow, once the windows over the damaged area have no painting left to do (their
// last WinEndPaint damages it again), or a short while at most: a backend that shows frames
// composes so, once for a burst of painting. Sleeps while it waits; no platform lock may be
// held.
core::Region composeWhenPainted();

// The whole desktop as it looks now, composed from the top-level surfaces; with the pointer
// drawn over it when asked.
core::Surface snapshot(bool withPointer = false);

// Where the pointer is (as the window manager keeps it) and what it looks like (the arrow until
// WinSetPointer sets another).
POINTL pointerPosition();
void setPointerImage(PointerImage image);

// Writes a surface as a PNG file (owner-only, no link followed); false when the file cannot
// be written. display/png.h has the form that says why.
bool writePng(const core::Surface& surface, const std::string& path);

// The font resolution the display suggests: 96, or the nearest of 120, 144 and 192 when the
// host display reports a higher density (PM_FONT_DPI, read by fonts/, overrides it).
int fontDpi();

// The host desktop's clipboard text (code page 850, LF line ends), where the display in use
// has one (the sdl backends): put there (false where there is none, or the host did not take
// it), or what it holds (nullopt where there is none). Only a display already made is asked,
// so the clipboard alone never starts one. No platform lock may be held: they wait for the host.
bool setHostClipboardText(const std::string& cp850);
std::optional<std::string> hostClipboardText();
// The name of the backend in use ("headless", "sdl", "sdl-desktop").
std::string backendName();

}  // namespace pm::display

#endif
