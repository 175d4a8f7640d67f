// The task list's entries: what WinAddSwitchEntry and the other switch-list calls keep, and what
// the window list shows.
//
// The list is process-wide and guarded by its own mutex; every function may be called from any
// thread and none calls a window procedure while holding it. Entries leave the list when their
// window is destroyed (the HK_DESTROYWINDOW hook) or their process has ended.
#ifndef PM_SHELL_SWITCH_LIST_H
#define PM_SHELL_SWITCH_LIST_H

#include <vector>

#include "pm/shell.h"

namespace pm::shell {

// The entries in the order they were added, without those whose process has ended.
std::vector<SWENTRY> switchEntries();

// The entries the window list offers: visible and jumpable.
std::vector<SWENTRY> jumpableEntries();

}  // namespace pm::shell

#endif
