// The display backend interface: what shows the composed desktop and feeds input back.
//
// One abstract class, as a display driver's function table: the compositor calls it and knows
// nothing of what is behind it. `headless` keeps the desktop in memory and shows nothing; an
// `sdl` backend (host windows on a Linux desktop) plugs in behind the same table.
//
// Contract: the Display owns its backend for the whole process. screenSize() and name() may
// be called from any thread. damageNoted() is called from any thread, possibly with the
// window-manager lock held, so it must not block or call back into the platform; present()
// is called by whichever thread composes, with the display's compose lock held, and must not
// take the window-manager lock. A backend that has its own thread starts it in start() and
// puts input through display/input.h from there.
#ifndef PM_DISPLAY_BACKEND_H
#define PM_DISPLAY_BACKEND_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/region.h"
#include "core/surface.h"
#include "display/pointer.h"
#include "display/window_source.h"
#include "pm/types.h"

namespace pm::display {

class Backend {
 public:
  virtual ~Backend() = default;

  // The backend's name as PM_DISPLAY spells it.
  virtual const char* name() const = 0;
  // The size of the PM desktop in pels; fixed for the life of the backend.
  virtual SIZEL screenSize() const = 0;
  // Starts whatever the backend runs on (a thread, a connection). False when it cannot work.
  virtual bool start(std::string& whyNot) = 0;
  // Some part of the desktop changed. A backend that shows frames arranges to compose soon
  // (wakes its thread); one that does not leaves composition to the next snapshot.
  virtual void damageNoted() = 0;
  // Whether a composition may run on the thread that noted damage at the end of its painting
  // (with no platform lock held) instead of damageNoted() waking the backend's thread: the
  // backend then finds out there whether the composition changed what the host shows, and wakes
  // its thread only when it did. Asked on the noting thread.
  virtual bool composesWherePainted() const { return false; }
  // Whether the backend holds changes that a composition on another thread found, for the
  // next composition on its own thread to present even with nothing more damaged. Asked with
  // the compose lock held.
  virtual bool holdsChanges() const { return false; }
  // The desktop after a composition; `changed` is the part recomposed, in screen pels.
  // `views` are the visible top-level windows the desktop was composed from, bottom first.
  // `desktop` is the composed screen, or null for a backend that does not show the background:
  // the compositor keeps no screen for it, and it shows each window's own surface.
  virtual void present(const core::Surface* desktop, const core::Region& changed,
                       const std::vector<TopLevelView>& views) = 0;
  // The host display's density in dots per inch; 0 when the backend has no host display.
  virtual int hostDpi() const { return 0; }
  // Whether the desktop's background is shown; false for a backend that shows only the
  // top-level windows, to which only the parts under windows are presented.
  virtual bool showsBackground() const { return true; }
  // The pointer changed shape (an empty image hides it). A backend whose host draws its own
  // cursor shows the pointer as that; one that draws the pointer into the screen ignores it.
  // Called from any thread without a platform lock held; must not block long.
  virtual void pointerChanged(const PointerImage& /*pointer*/) {}
  // The host desktop's clipboard text, in code page 850 with the desktop's LF line ends: put it
  // there (false when the host has no clipboard or did not take it), or what it holds
  // (nullopt when the host has no clipboard or did not answer). Any thread, no platform lock
  // held; they may wait for the host.
  virtual bool setHostClipboardText(const std::string& /*cp850*/) { return false; }
  virtual std::optional<std::string> hostClipboardText() { return std::nullopt; }
};

// The largest screen side a backend takes, in pels: an 8K screen fits; a larger desktop would
// cost a quarter of a gigabyte for every copy of it and seconds for every snapshot.
constexpr LONG kMaxScreenSide = 8192;

// The screen size that PM_SCREEN=WxH asks for, 1024x768 when unset or unusable; an unusable
// value is told on standard error once, with the range it must be in.
SIZEL screenSizeFromEnvironment();

// Makes the backend of the given name ("headless", "sdl" for host windows in seamless mode,
// "sdl-desktop" for the whole desktop in one host window); null, with the reason, for a name that
// does not exist in this build.
std::unique_ptr<Backend> createBackend(std::string_view name, std::string& whyNot);

}  // namespace pm::display

#endif
