// The common window procedure of the application's windows and the operations their
// procedures call directly: the resize broadcast, dialog keys for a frame holding controls, the
// event guard, the immediate pointer change, and the background colour and erase.
//
// All of it runs on the main thread, inside the procedures of windows it owns.
#ifndef GUI_COMMON_H
#define GUI_COMMON_H

#include "pm/gpi.h"
#include "pm/win.h"

// The most event handlers that may be active inside one another.
constexpr LONG kGuiEventDepthLimit = 5;

MRESULT GuiCommonProc(PFNWP next, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Sends msg to every descendant of the window.
BOOL GuiBroadcast(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A dialog's keyboard behaviour (mnemonics, Tab, arrows, Enter) for a window holding controls;
// 1 when the WM_CHAR was consumed.
ULONG GuiDialogKeys(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Nonzero sub code: enter a handler (0 and runtime error 5 beyond the limit); 0: leave one.
ULONG GuiEventGuard(ULONG subcode);
// Shows the pointer now when the window is the top-level window under the mouse.
void GuiSetPointerIfOver(HWND hwnd, HPOINTER hptr);
// The window's colour presentation parameter as RGB, else the default colour as RGB.
LONG GuiQueryPresColor(HWND hwnd, ULONG id1, ULONG id2, LONG colour);
// Fills the window's rectangle with its background colour, switching the space to RGB.
BOOL GuiEraseBackground(HWND hwnd, HPS hps);

#endif
