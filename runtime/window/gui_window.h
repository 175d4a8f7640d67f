// The window descriptor that every window operation of the runtime and the program takes.
//
// A GuiWindow names a window, dialog, control or menu by its handles and type; it owns nothing
// and is always copied whole. A descriptor whose hwndFrame is 0 names no window. The three
// predefined descriptors (desktop, object window, windows of other processes) live in static
// storage, are filled by GuiInit on the main thread and never change afterwards.
#ifndef GUI_WINDOW_H
#define GUI_WINDOW_H

#include "pm/win.h"

constexpr int kGuiTypeNameSize = 24;

struct GuiWindow {
  char szType[kGuiTypeNameSize];  // "Frame", "Dialog", "Menu Bar", "Entry Field"...
  ULONG id;                       // template resource id, or the control's or item's id
  HWND hwndFrame;                 // the window itself; 0: the window does not exist
  HWND hwndClient;                // the window holding the content (FID_CLIENT of a "Frame")
  HWND hwndParent;
  PFNWP pfnWindowProc;
  HMODULE hmodResources;  // where template, menu, accelerators and icon come from; 0: the program
};

// The predefined descriptors themselves (not copies).
GuiWindow* GuiDesktopWindow();
GuiWindow* GuiObjectWindow();
GuiWindow* GuiForeignWindow();

#endif
