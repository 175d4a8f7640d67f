// The window tree that the channel's `tree` command reports: the desktop and every window below
// it, as the public window-manager interface describes them. Object windows are left out: they
// are never on the screen and cannot be clicked.
#ifndef PM_CONTROL_WINDOW_TREE_H
#define PM_CONTROL_WINDOW_TREE_H

#include <optional>
#include <string>
#include <vector>

#include "pm/types.h"

namespace pm::control {

struct WindowNode {
  HWND hwnd = 0;
  std::string className;  // "#1" for the public classes, as WinQueryClassName gives it
  USHORT id = 0;
  std::string text;        // code page 850
  RECTL rect{0, 0, 0, 0};  // in screen pels, PM coordinates
  ULONG style = 0;
  bool visible = false;
  bool enabled = false;
  bool focus = false;                // the focus window
  bool active = false;               // the active top-level window
  std::vector<WindowNode> children;  // in z-order, top first
};

// The tree below the desktop window, read through the public window-manager calls. Safe on any
// thread; the windows may change while it is read, and a window that goes away meanwhile is left
// out. Texts are asked of the windows on their own threads, but the tree waits for them no more
// than a quarter of a second in all: a thread busy inside a window procedure gives the texts the
// window manager keeps for its windows instead.
WindowNode collectWindowTree();

// A window's rectangle in screen pels, PM coordinates; nothing when the window is gone.
std::optional<RECTL> screenRectOf(HWND hwnd);

// The children of a window, top of the z-order first, through the public enumeration calls.
std::vector<HWND> childrenOf(HWND hwnd);

// The tree as one line of JSON.
std::string windowTreeJson(const WindowNode& root);

}  // namespace pm::control

#endif
