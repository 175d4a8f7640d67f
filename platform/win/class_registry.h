// The window-class registry's internal interface and the layout of the public classes' data.
#ifndef PM_WIN_CLASS_REGISTRY_H
#define PM_WIN_CLASS_REGISTRY_H

#include "pm/win.h"
#include "win/window.h"

namespace pm::win {

// Where a control of a public class keeps the pointer to its state, behind QWL_USER.
constexpr ULONG kControlStateOffset = sizeof(void*);
// The frame's window data: QWL_USER and the frame words up to QWL_PSTATBLK, with room after.
constexpr ULONG kFrameWindowData = 0x60;

// The class registered under a name, or null; the caller holds the window-manager lock.
const WindowClass* findClass(PCSZ name);

// Gives a public class ("#1" to "#10") its procedure, and where asked a larger window-data size.
// The frame and control folders call it from their start-up registrations (core/startup.h),
// before any window of the class exists. False for a name that is not a public class.
bool setPublicClassProcedure(PCSZ name, PFNWP proc, ULONG cbWindowData = 0);

}  // namespace pm::win

#endif
