// Window objects: defining windows from templates, loading, running modally, dismissing and
// destroying them, binding controls, and the procedure the loader puts on every loaded frame.
//
// Loading, running, dismissing and destroying happen on the main thread, which owns all
// windows. The single-window operations (restore, minimise, maximise, focus, activate, capture,
// client rectangle) may be called from any PM thread: they read only the descriptor and call
// PM, which carries the work to the window's thread.
#ifndef GUI_WINDOW_OPS_H
#define GUI_WINDOW_OPS_H

#include "pm/win.h"
#include "window/gui_image.h"
#include "window/gui_window.h"

// The record the loader keeps in a loaded frame's QWL_USER word until the window is destroyed.
struct GuiFrameData {
  PFNWP pfnPrevProc;
  ULONG idWindow;
  GuiImage* pPointer;  // the mouse pointer set on the window; null when none
};

void GuiDefineWindow(GuiWindow& w, ULONG id, const char* type, PFNWP proc, HMODULE hmod);
ULONG GuiLoadWindow(GuiWindow& w, const GuiWindow& owner);
SHORT GuiRunWindow(GuiWindow& w);
SHORT GuiDoModal(GuiWindow& w, const GuiWindow& owner);
BOOL GuiDismissWindow(GuiWindow& w, SHORT result);
ULONG GuiDestroyWindow(GuiWindow& w);
GuiWindow* GuiBindControl(const GuiWindow& dialog, GuiWindow& control, ULONG id, const char* type);
BOOL GuiRestoreWindow(const GuiWindow& w);
BOOL GuiMinimizeWindow(const GuiWindow& w);
BOOL GuiMaximizeWindow(const GuiWindow& w);
BOOL GuiFocusWindow(const GuiWindow& w);
BOOL GuiActivateWindow(const GuiWindow& w);
BOOL GuiCaptureMouse(const GuiWindow* w);
BOOL GuiQueryClientRect(const GuiWindow& w, LONG& x, LONG& y, LONG& cx, LONG& cy);
// The procedure of every loaded frame: help activation, the frame controls' pointers, the help
// instance for the help manager, and the property messages handed to a frame's client.
MRESULT GuiFrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#endif
