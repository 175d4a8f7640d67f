// The property protocol: numbered properties read with WM_GUIGETPROPERTY and written with
// WM_GUISETPROPERTY, the send routine, the runtime's area in a window's words, the generic
// handler of properties 1 to 14 that every runtime window procedure ends in, and the typed
// wrappers of application code.
//
// Property messages are sent, so they run on the thread that owns the window while the sender
// waits; the wrappers may be called from any thread with a message queue.
#ifndef GUI_PROPERTY_H
#define GUI_PROPERTY_H

#include "pm/win.h"
#include "values/gui_string.h"
#include "window/gui_image.h"
#include "window/gui_messages.h"
#include "window/gui_window.h"

// The generic properties; 8 and 9 do not exist.
constexpr USHORT PROP_ID = 1;
constexpr USHORT PROP_PARENT = 2;
constexpr USHORT PROP_OWNER = 3;
constexpr USHORT PROP_X = 4;
constexpr USHORT PROP_Y = 5;
constexpr USHORT PROP_WIDTH = 6;
constexpr USHORT PROP_HEIGHT = 7;
constexpr USHORT PROP_TEXT = 10;
constexpr USHORT PROP_VISIBLE = 11;
constexpr USHORT PROP_ENABLED = 12;
constexpr USHORT PROP_UPDATE = 13;
constexpr USHORT PROP_POINTER = 14;

// The runtime's area behind a runtime class's base-class window words: the window's x, y, cx
// and cy when it was created (16 bits each), 32 unused bits, and the pointer slot, which holds a
// whole pointer on this platform.
constexpr LONG kGuiAreaX = 0;
constexpr LONG kGuiAreaY = 2;
constexpr LONG kGuiAreaCx = 4;
constexpr LONG kGuiAreaCy = 6;
constexpr LONG kGuiAreaPointer = 12;
constexpr ULONG kGuiAreaSize = 12 + sizeof(void*);

// mp1 of a property message: the number in the high word, the descriptor's id in the low word.
inline MPARAM GuiPropertyParam(USHORT property, ULONG id) {
  return MPFROM2SHORT(id & 0xFFFFU, property);
}

// WinSendMsg, except that the desktop and object windows are answered by GuiGenericProc itself.
MRESULT GuiSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Where the window's runtime area begins in its window words; -1 without one.
LONG GuiDataIndex(HWND hwnd);
// Properties 1 to 14 and the runtime's messages for any window; next gets everything else.
MRESULT GuiGenericProc(PFNWP next, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// W itself, or its first ancestor whose parent is P; the desktop when the walk gets there first.
HWND GuiOwnerUnder(HWND parent, HWND window);
// A descriptor of any window: predefined ones for the desktop, the object window and other
// processes' windows, else what the window (the client of a frame) answers to WM_GUIGETWINDOW.
void GuiIdentifyWindow(GuiWindow& out, HWND hwnd);

// Typed wrappers: each reports runtime error 4 and gives its neutral value when the descriptor
// names no window.
MRESULT GuiSetLong(const GuiWindow& w, USHORT property, ULONG value);
MRESULT GuiSetLong(const GuiWindow& w, USHORT property, const void* pointer);
ULONG GuiGetLong(const GuiWindow& w, USHORT property);
MRESULT GuiSetShort(const GuiWindow& w, USHORT property, SHORT value);
SHORT GuiGetShort(const GuiWindow& w, USHORT property);
MRESULT GuiSetText(const GuiWindow& w, USHORT property, const GuiString& text);
void GuiGetText(const GuiWindow& w, USHORT property, GuiString& out);
MRESULT GuiSetDouble(const GuiWindow& w, USHORT property, double value);
double GuiGetDouble(const GuiWindow& w, USHORT property);
void GuiGetPointer(const GuiWindow& w, USHORT property, GuiImage& out);

#endif
