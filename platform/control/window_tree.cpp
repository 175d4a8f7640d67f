// Reading the window tree through the window manager's public calls.
//
// Each window is read with the calls any program could make that need no answer from the
// window's thread, and its text from the window manager's record, so the tree shows exactly
// what the window manager says even while a program is busy; a window destroyed while the
// tree is read answers failure and is left out (with everything below it).
#include "control/window_tree.h"

#include <vector>

#include "core/wm_lock.h"
#include "display/display.h"
#include "pm/os2.h"
#include "win/window.h"

namespace pm::control {
namespace {

// A tree deeper than this is cut off; the bound only keeps a damaged tree from exhausting the
// stack.
constexpr int kMaxDepth = 256;
constexpr LONG kMaxClassName = 256;

std::string classNameOf(HWND hwnd) {
  char name[kMaxClassName] = {};
  const LONG length = WinQueryClassName(hwnd, kMaxClassName, name);
  return std::string(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The text the window manager keeps for the window. Asking the window (WM_QUERYWINDOWPARAMS)
// would wait for its thread, and a program busy inside a window procedure would then hold up
// the whole tree; every window keeps its text in its record today.
std::string textOf(HWND hwnd) {
  core::WmLock lock;
  const win::Window* w = win::findWindow(hwnd);
  return w ? w->text : std::string();
}

bool describe(HWND hwnd, HWND focus, HWND active, int depth, WindowNode& node) {
  node.hwnd = hwnd;
  const std::optional<RECTL> rect = screenRectOf(hwnd);
  if (!rect) {
    return false;
  }
  node.rect = *rect;
  node.className = classNameOf(hwnd);
  node.id = WinQueryWindowUShort(hwnd, QWS_ID);
  node.text = textOf(hwnd);
  node.style = WinQueryWindowULong(hwnd, QWL_STYLE);
  node.visible = WinIsWindowVisible(hwnd) != FALSE;
  node.enabled = WinIsWindowEnabled(hwnd) != FALSE;
  node.focus = hwnd == focus;
  node.active = hwnd == active;
  if (depth >= kMaxDepth) {
    return true;
  }
  for (const HWND child : childrenOf(hwnd)) {
    WindowNode childNode;
    if (describe(child, focus, active, depth + 1, childNode)) {
      node.children.push_back(std::move(childNode));
    }
  }
  return true;
}

}  // namespace

std::optional<RECTL> screenRectOf(HWND hwnd) {
  RECTL rect{0, 0, 0, 0};
  if (!WinQueryWindowRect(hwnd, &rect)) {
    return std::nullopt;
  }
  POINTL corners[2] = {{rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, corners, 2);
  return RECTL{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

std::vector<HWND> childrenOf(HWND hwnd) {
  std::vector<HWND> children;
  const HENUM henum = WinBeginEnumWindows(hwnd);
  if (henum == 0) {
    return children;
  }
  for (HWND child = WinGetNextWindow(henum); child != 0; child = WinGetNextWindow(henum)) {
    children.push_back(child);
  }
  WinEndEnumWindows(henum);
  return children;
}

WindowNode collectWindowTree() {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  WindowNode desktop;
  if (!describe(HWND_DESKTOP, focus, active, 0, desktop)) {
    // The desktop always exists; should its rectangle not be known, the screen is its size.
    const SIZEL size = display::screenSize();
    desktop.rect = RECTL{0, 0, size.cx, size.cy};
    desktop.visible = true;
    desktop.enabled = true;
  }
  return desktop;
}

}  // namespace pm::control
