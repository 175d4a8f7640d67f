// Presentation spaces of windows: what the window manager hands to GPI when a window paints.
//
// WinGetPS, WinBeginPaint and WinGetScreenPS (in the window manager) work out where a window's
// pels are and which of them it may touch, and ask GPI for a presentation space on that target;
// WinReleasePS and WinEndPaint give it back. A window PS belongs to the thread that got it.
#ifndef PM_GPI_WINDOW_PS_H
#define PM_GPI_WINDOW_PS_H

#include <memory>
#include <string>

#include "core/region.h"
#include "core/shared_surface.h"
#include "pm/types.h"

namespace pm::gpi {

struct DrawTarget {
  std::shared_ptr<core::SharedSurface> surface;  // the top-level window's (or desktop's) pels
  POINTL origin{0, 0};  // the window's lower-left corner in surface coordinates (y up)
  core::Region clip;    // the pels the PS may touch, in window coordinates
  SIZEL size{0, 0};     // the window's size (GpiQueryPS); 0 by 0: the clip's bounds
  HWND hwnd = 0;        // the window, whose presentation parameters choose the font
  // The window's font presentation parameter (PP_FONTNAMESIZE, "10.System Monospaced" with
  // optional ".Outline", ".Underscore", ".Strikeout" words); empty for the system default font.
  std::string fontNameSize;
};

// A presentation space drawing into the target, with default attributes (as PM's cached micro
// PS has whenever it is handed out); 0 when none can be made. A target without a surface (the
// screen's space) draws nothing but answers every query.
HPS createWindowPS(const DrawTarget& target);
// Replaces the target of a window PS (the window moved, or its update region changed); the
// attributes stay, and the font follows a changed fontNameSize unless a logical font is
// selected.
bool retargetWindowPS(HPS hps, const DrawTarget& target);
// Frees a window PS; false for a handle that is not one.
bool releaseWindowPS(HPS hps);
// Whether a window PS drew anything since it was made (a space that only asked for its
// attributes or fonts changed no pel).
bool windowPSDrew(HPS hps);
// The window a window PS belongs to, or 0.
HWND windowOfPS(HPS hps);

}  // namespace pm::gpi

#endif
