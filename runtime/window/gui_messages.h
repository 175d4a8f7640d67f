// The runtime's private window messages, carried at WM_USER+1 to +9.
#ifndef GUI_MESSAGES_H
#define GUI_MESSAGES_H

#include "pm/win.h"

// The index in the window words at which the runtime's own area begins; -1 without one.
constexpr ULONG WM_GUIDATAINDEX = WM_USER + 1;
// mp2 points at a GuiWindow that the window fills with its own descriptor.
constexpr ULONG WM_GUIGETWINDOW = WM_USER + 2;
// Property get and set: property number in the high word of mp1, descriptor id in the low word.
constexpr ULONG WM_GUIGETPROPERTY = WM_USER + 3;
constexpr ULONG WM_GUISETPROPERTY = WM_USER + 4;
// Sent to a loaded window's client as the last step of loading.
constexpr ULONG WM_GUIWINDOWLOADED = WM_USER + 5;
// Sent to every descendant of a window whose size changed.
constexpr ULONG WM_GUIPARENTRESIZED = WM_USER + 6;
// Posted when a worker thread ends: mp1 its record, mp2 its exit code.
constexpr ULONG WM_GUITHREADENDED = WM_USER + 7;
// Nonzero: the program may end.
constexpr ULONG WM_GUIQUERYQUIT = WM_USER + 8;
// Nonzero: the window keeps a help library of its own.
constexpr ULONG WM_GUIOWNHELP = WM_USER + 9;

#endif
