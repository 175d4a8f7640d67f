// Reading the window tree through the window-manager interface.
//
// FIXME: the window manager's enumeration and query calls are not there yet; until they are
// the tree is the desktop alone.
#include "control/window_tree.h"

#include "display/display.h"

namespace pm::control {

WindowNode collectWindowTree() {
  WindowNode desktop;
  desktop.hwnd = HWND_DESKTOP;
  const SIZEL size = display::screenSize();
  desktop.rect = RECTL{0, 0, size.cx, size.cy};
  desktop.visible = true;
  desktop.enabled = true;
  return desktop;
}

}  // namespace pm::control
