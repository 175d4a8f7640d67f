// What the three dialog procedures share: the steps every one takes before its own messages.
#ifndef PLENORA_DIALOG_COMMON_H
#define PLENORA_DIALOG_COMMON_H

#include "window/gui_window.h"

// True with *result set when the dialog's procedure must not look at the message itself: its
// descriptor asked for, a message before its frame exists, a property, or a resize broadcast
// (which then goes on to the common procedure).
bool DialogPrelude(GuiWindow& dialog, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result);
// The common procedure with the dialog default procedure behind it.
MRESULT DialogDefault(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#endif
