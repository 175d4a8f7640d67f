// What the compositor needs from the window manager, which lives above the display: the visible
// top-level windows, the desktop's background colour and where the pointer is. The window
// manager registers its WindowSource at start; until it does, the desktop shows no windows over
// a black background and the pointer sits at the origin.
//
// Threads: setWindowSource is called once during start-up; the functions of the source may be
// called from any thread without a platform lock held (they take the window-manager lock
// briefly themselves).
#ifndef PM_DISPLAY_WINDOW_SOURCE_H
#define PM_DISPLAY_WINDOW_SOURCE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/shared_surface.h"
#include "display/pointer.h"
#include "pm/types.h"

namespace pm::display {

// A visible child of the desktop as the compositor stacks it.
struct TopLevelView {
  HWND hwnd = 0;
  RECTL screenRect{0, 0, 0, 0};  // where the surface goes on the screen
  std::shared_ptr<core::SharedSurface> surface;
  bool minimized = false;  // shown as its icon instead
  bool iconic = false;     // minimised, whether shown by the compositor's icon or its own
  bool popup = false;      // owned by another window (a menu, a list): shown above its owner
  bool active = false;     // the active frame
  std::string title{};     // a frame's title, which its task-list entry shows
  // A frame's icon (WM_SETICON), which its task-list entry shows; null when it has none. A new
  // icon comes as a new object, so the pointer tells whether it changed.
  std::shared_ptr<const PointerImage> icon{};
  // Where a press moves the window (a frame's title bar), on the screen; empty for nowhere. A
  // host with a window manager lets it move the host window from there.
  RECTL dragArea{0, 0, 0, 0};
};

struct WindowSource {
  // The visible children of the desktop in z-order, bottom first.
  std::vector<TopLevelView> (*topLevelViews)();
  // The desktop's background colour as RGB.
  std::uint32_t (*desktopBackground)();
  // Where the pointer is, in screen pels.
  POINTL (*pointerPosition)();
  // Whether a shown window over part of the area (screen pels) has painting still to do: an
  // update region not yet painted, or a paint begun and not yet ended. The display holds its
  // frame back while so, since that painting's end damages the area again.
  bool (*paintPending)(const RECTL& screenArea);
};

// Registers the window manager's source; the object must outlive every later use.
void setWindowSource(const WindowSource* source);
// The registered source, or one that answers no windows, black and the origin.
const WindowSource& windowSource();

}  // namespace pm::display

#endif
