// Where the focus goes when the window that has it is hidden, disabled or destroyed inside the
// active window. The window manager keeps the focus in that top-level window; the layer that
// knows dialogs registers a function that picks the window (a dialog's next tab item), called
// on the thread that hides, disables or destroys, without the window-manager lock.
#ifndef PM_WIN_FOCUS_FALLBACK_H
#define PM_WIN_FOCUS_FALLBACK_H

#include "pm/types.h"

namespace pm::win {

// Given the active top-level window and the window that goes (the focus lies in it), answers
// the window that takes the focus, or 0 for the top-level window itself.
using FocusFallback = HWND (*)(HWND topLevel, HWND going);
void setFocusFallback(FocusFallback fallback);

}  // namespace pm::win

#endif
