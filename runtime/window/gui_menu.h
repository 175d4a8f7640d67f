// The menu procedure: a menu bar's items answer the id, text, enabled and check-mark properties
// by the system's menu messages.
#ifndef GUI_MENU_H
#define GUI_MENU_H

#include "pm/win.h"

// The check mark of a menu item.
constexpr USHORT PROP_MENU_CHECK = 20;

// The procedure the loader puts on the menu bar of every loaded window.
MRESULT GuiMenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#endif
