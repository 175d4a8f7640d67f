// The compositor: stacks the desktop background and the top-level windows' surfaces into the
// desktop image, recomposing only the damaged parts of the screen.
//
// Top-level surfaces are opaque, so each damaged pel is taken from the topmost window that
// covers it and the background shows only where none does; nothing is drawn twice. A
// minimised window shows as the compositor's icon box (iconRect, drawn the same for every
// window) instead of its surface. Each window surface is locked through core::SurfaceLock
// only while its pels are copied.
//
// Contract: a Compositor is a plain object with no lock of its own; the Display guards the
// one the screen uses. It owns its desktop surface, which it makes (black) only when it first
// composes or is asked for it: a headless program that takes no snapshot never pays for the
// screen's pels.
//
// For a backend that shows only the top-level windows (host windows of their own, each showing
// its window's surface), the compositor keeps no screen at all: compose() only answers the part
// of the damage under windows, which the backend takes from the windows' surfaces, and image()
// composes a snapshot's screen when it is asked for, so a window's pels live in its surface and
// the host's window image only.
#ifndef PM_DISPLAY_COMPOSITOR_H
#define PM_DISPLAY_COMPOSITOR_H

#include <vector>

#include "core/region.h"
#include "core/surface.h"
#include "display/window_source.h"
#include "pm/types.h"

namespace pm::display {

// The side of the icon box that a minimised window shows.
constexpr LONG kIconSide = 32;

class Compositor {
 public:
  explicit Compositor(SIZEL screen, bool windowsOnly = false);

  // Recomposes the damaged part of the screen from the views (bottom first) over the
  // background colour. Returns the part actually recomposed (the damage within the screen;
  // when only windows are shown, the part under windows, and nothing is drawn).
  core::Region compose(const core::Region& damage, const std::vector<TopLevelView>& views,
                       std::uint32_t background);

  // The composed screen; empty when only windows are shown.
  const core::Surface& desktop();
  // The whole desktop as a snapshot shows it: a copy of the composed screen, or, when only
  // windows are shown, the views composed over the background there and then.
  core::Surface image(const std::vector<TopLevelView>& views, std::uint32_t background);
  RECTL screenRect() const { return RECTL{0, 0, m_screen.cx, m_screen.cy}; }

 private:
  // Draws the windows over an area into a screen-sized target (none: only finds where they
  // are); answers the part of the area that no window covers.
  core::Region composeInto(core::Surface* target, const core::Region& area,
                           const std::vector<TopLevelView>& views) const;
  void copyWindow(core::Surface& target, const TopLevelView& view, const core::Region& area) const;
  void drawIcon(core::Surface& target, const RECTL& icon, const core::Region& area) const;
  void fill(core::Surface& target, const core::Region& area, std::uint32_t colour) const;

  SIZEL m_screen;
  bool m_windowsOnly;
  core::Surface m_desktop;  // empty until first needed; never made when only windows are shown
};

// Where a minimised window's icon goes: a kIconSide square at the lower-left corner of its
// screen rectangle, cut to that rectangle.
RECTL iconRect(const RECTL& screenRect);

}  // namespace pm::display

#endif
