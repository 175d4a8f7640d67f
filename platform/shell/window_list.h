// The window list that Ctrl+Esc shows: a small frame listing the task list's visible, jumpable
// entries, from which Enter or a click brings one to the front (WinSwitchToProgram) and Esc
// closes it.
//
// The list is made on the thread that meets the Ctrl+Esc (the thread of the focus window) and
// lives until that thread's windows go; later Ctrl+Esc presses refresh and show the same window
// by a message to it, so its state is touched only on its own thread.
#ifndef PM_SHELL_WINDOW_LIST_H
#define PM_SHELL_WINDOW_LIST_H

#include <vector>

#include "pm/shell.h"

namespace pm::shell {

// Shows the window list with the task list's entries as they are now, activated, the first
// entry selected; makes it on the calling thread when there is none yet.
void showWindowList();

// The window list's frame, 0 before the first Ctrl+Esc (or after its thread's windows went).
HWND windowListWindow();
// The entries it lists, and the one selected (-1 when it lists none).
std::vector<SWENTRY> windowListEntries(HWND hwnd);
LONG windowListSelection(HWND hwnd);

}  // namespace pm::shell

#endif
