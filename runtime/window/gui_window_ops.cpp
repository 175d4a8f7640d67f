// Window objects: definition, loading, running, binding and the single-window operations.
#include "window/gui_window_ops.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "services/runtime_error.h"
#include "window/gui_menu.h"
#include "window/gui_messages.h"
#include "window/gui_runtime.h"

namespace {

// Types are compared as exact, case-sensitive text, so "frame" is not a "Frame" and takes the path
// of every other type.
bool isType(const GuiWindow& w, const char* type) {
  return std::strcmp(w.szType, type) == 0;
}

// A name longer than 23 characters is cut to fit szType with its terminator, and would then no
// longer match its full name in isType. Null is stored as "".
void setType(GuiWindow& w, const char* type) {
  std::snprintf(w.szType, sizeof w.szType, "%s", type ? type : "");
}

// False, after runtime error 4, when the descriptor names no window.
bool exists(const GuiWindow& w) {
  if (w.hwndFrame == 0) {
    GuiRuntimeError(GUIERR_NOT_CREATED, 0, nullptr);
    return false;
  }
  return true;
}

// A "Frame"'s controls are owned by its client, as the dialog's are by the dialog.
void ownChildrenByClient(HWND client) {
  const HENUM henum = WinBeginEnumWindows(client);
  while (const HWND child = WinGetNextWindow(henum)) {
    WinSetOwner(child, client);
  }
  WinEndEnumWindows(henum);
}

// Menu, accelerator table and icon of the template's id; a missing one is skipped.
void attachResources(const GuiWindow& w) {
  if (WinLoadMenu(w.hwndFrame, w.hmodResources, w.id)) {
    const HWND menu = WinWindowFromID(w.hwndFrame, FID_MENU);
    // The menu already exists when GuiMenuProc is put on it, so that procedure has not seen its
    // WM_CREATE; the message is sent again by hand.
    WinSubclassWindow(menu, &GuiMenuProc);
    WinSendMsg(menu, WM_CREATE, MPVOID, MPVOID);
  }
  const HAB hab = GuiRuntimeGet().hab;
  if (const HACCEL table = WinLoadAccelTable(hab, w.hmodResources, w.id)) {
    WinSetAccelTable(hab, table, w.hwndFrame);
  }
  if (const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, w.hmodResources, w.id)) {
    WinSendMsg(w.hwndFrame, WM_SETICON, MPFROMLONG(icon), MPVOID);
  }
  // Sent last, so that the frame lays itself out once with whatever was attached above.
  WinSendMsg(w.hwndFrame, WM_UPDATEFRAME, MPVOID, MPVOID);
}

// The present position and size are passed back with the state flag, because SWP_MOVE and SWP_SIZE
// make PM use the four numbers.
BOOL placeAs(const GuiWindow& w, ULONG state) {
  if (!exists(w)) {
    return FALSE;
  }
  SWP swp{};
  WinQueryWindowPos(w.hwndFrame, &swp);
  return WinSetWindowPos(w.hwndFrame, 0, swp.x, swp.y, swp.cx, swp.cy, state | SWP_MOVE | SWP_SIZE);
}

}  // namespace

// Leaves hwndFrame untouched and derives hwndClient from it. The type must be stored before isType
// reads it.
void GuiDefineWindow(GuiWindow& w, ULONG id, const char* type, PFNWP proc, HMODULE hmod) {
  w.hmodResources = hmod;
  w.id = id;
  w.hwndParent = GuiDesktopWindow()->hwndFrame;
  w.pfnWindowProc = proc;
  setType(w, type);
  w.hwndClient = isType(w, "Frame") ? WinWindowFromID(w.hwndFrame, FID_CLIENT) : w.hwndFrame;
}

// Returns 1 when loaded, otherwise what GuiRuntimeError returns. The window's procedure receives
// &w as create data, but w.hwndFrame is assigned only once WinLoadDlg returns, so code needing the
// handles waits for WM_GUIWINDOWLOADED, sent last.
ULONG GuiLoadWindow(GuiWindow& w, const GuiWindow& owner) {
  const bool frame = isType(w, "Frame");
  w.hwndFrame = WinLoadDlg(w.hwndParent, owner.hwndClient, frame ? nullptr : w.pfnWindowProc, w.hmodResources,
                           w.id, &w);
  if (w.hwndFrame == 0) {
    return GuiRuntimeError(GUIERR_LOAD_FAILED, static_cast<LONG>(WinGetLastError(GuiRuntimeGet().hab)),
                           nullptr);
  }
  auto* data = new (std::nothrow) GuiFrameData{};
  if (!data) {
    return GuiRuntimeError(GUIERR_LOAD_FAILED, 0, nullptr);
  }
  data->idWindow = WinQueryWindowUShort(w.hwndFrame, QWS_ID);
  data->pfnPrevProc = WinSubclassWindow(w.hwndFrame, &GuiFrameSubclassProc);
  WinSetWindowPtr(w.hwndFrame, QWL_USER, data);
  w.hwndClient = frame ? WinWindowFromID(w.hwndFrame, FID_CLIENT) : w.hwndFrame;
  if (frame) {
    ownChildrenByClient(w.hwndClient);
  }
  attachResources(w);
  if (frame || isType(w, "Dialog")) {
    HWND first = WinEnumDlgItem(w.hwndClient, NULLHANDLE, EDI_FIRSTTABITEM);
    // GuiRunWindow takes this saved window as its first focus; with no tab stop it is the client.
    WinSetWindowULong(w.hwndFrame, QWL_HWNDFOCUSSAVE, first ? first : w.hwndClient);
  }
  WinSendMsg(w.hwndClient, WM_GUIWINDOWLOADED, MPVOID, MPVOID);
  return 1;
}

SHORT GuiRunWindow(GuiWindow& w) {
  if (!exists(w)) {
    return 0;
  }
  // A window dismissed before can run again.
  const USHORT flags = WinQueryWindowUShort(w.hwndFrame, QWS_FLAGS);
  WinSetWindowUShort(w.hwndFrame, QWS_FLAGS, static_cast<USHORT>(flags & ~FF_DLGDISMISSED));
  WinShowWindow(w.hwndFrame, TRUE);
  const HWND focus = WinQueryWindowULong(w.hwndFrame, QWL_HWNDFOCUSSAVE);
  // The saved focus is taken out before activation and set explicitly afterwards, so it is used
  // for one run only.
  WinSetWindowULong(w.hwndFrame, QWL_HWNDFOCUSSAVE, 0);
  WinSetActiveWindow(HWND_DESKTOP, w.hwndFrame);
  if (focus != 0) {
    WinSetFocus(HWND_DESKTOP, focus);
  }
  // Blocks until the window is dismissed. The cast restores the sign lost in GuiDismissWindow: -1
  // travels as 65535 and comes back as -1.
  return static_cast<SHORT>(WinProcessDlg(w.hwndFrame));
}

// -1 reports a failed load, so a window dismissed with -1 looks the same to the caller.
SHORT GuiDoModal(GuiWindow& w, const GuiWindow& owner) {
  if (!GuiLoadWindow(w, owner)) {
    return -1;
  }
  const SHORT result = GuiRunWindow(w);
  GuiDestroyWindow(w);
  return result;
}

// Ends the loop in GuiRunWindow but keeps the window, which can run again until GuiDestroyWindow.
BOOL GuiDismissWindow(GuiWindow& w, SHORT result) {
  return exists(w) ? WinDismissDlg(w.hwndFrame, static_cast<USHORT>(result)) : FALSE;
}

ULONG GuiDestroyWindow(GuiWindow& w) {
  if (!exists(w)) {
    return 0;
  }
  // The record is fetched while the window still has its words, and freed only after
  // WinDestroyWindow, since the subclass procedure still gets messages during destruction.
  auto* data = static_cast<GuiFrameData*>(WinQueryWindowPtr(w.hwndFrame, QWL_USER));
  WinDestroyWindow(w.hwndFrame);
  if (data) {
    delete data->pPointer;
    delete data;
  }
  // Cleared handles make a second destroy end in runtime error 4; copies of the descriptor keep
  // the old handles.
  w.hwndFrame = 0;
  w.hwndClient = 0;
  return 1;
}

// The handles are cleared first, so binding to a dialog that does not exist yields a control that
// names no window.
GuiWindow* GuiBindControl(const GuiWindow& dialog, GuiWindow& control, ULONG id, const char* type) {
  control.hwndFrame = 0;
  control.hwndClient = 0;
  control.id = id;
  control.hwndParent = dialog.hwndFrame;
  control.pfnWindowProc = nullptr;
  control.hmodResources = dialog.hmodResources;
  setType(control, type);
  if (!exists(dialog)) {
    return &control;
  }
  if (isType(control, "Menu Bar")) {
    control.hwndFrame = WinWindowFromID(dialog.hwndFrame, FID_MENU);
  } else if (isType(control, "Sub Menu") || isType(control, "Menu Item")) {
    // Submenus and items have no window of their own here: they carry the frame's handle and are
    // told apart by id.
    control.hwndFrame = dialog.hwndFrame;
  } else {
    control.hwndFrame = WinWindowFromID(dialog.hwndClient, id);
  }
  control.hwndClient = control.hwndFrame;
  return &control;
}

BOOL GuiRestoreWindow(const GuiWindow& w) {
  // Without SWP_MOVE and SWP_SIZE the zeros are ignored.
  return exists(w) ? WinSetWindowPos(w.hwndFrame, 0, 0, 0, 0, 0, SWP_RESTORE) : FALSE;
}

BOOL GuiMinimizeWindow(const GuiWindow& w) {
  return placeAs(w, SWP_MINIMIZE);
}

BOOL GuiMaximizeWindow(const GuiWindow& w) {
  return placeAs(w, SWP_MAXIMIZE);
}

BOOL GuiFocusWindow(const GuiWindow& w) {
  return exists(w) ? WinSetFocus(HWND_DESKTOP, w.hwndFrame) : FALSE;
}

BOOL GuiActivateWindow(const GuiWindow& w) {
  if (!exists(w)) {
    return FALSE;
  }
  if (!WinIsWindowVisible(w.hwndFrame)) {
    WinShowWindow(w.hwndFrame, TRUE);
  }
  return WinSetActiveWindow(HWND_DESKTOP, w.hwndFrame);
}

// Null returns FALSE without a runtime error and leaves the capture as it is.
BOOL GuiCaptureMouse(const GuiWindow* w) {
  return w ? WinSetCapture(HWND_DESKTOP, w->hwndClient) : FALSE;
}

BOOL GuiQueryClientRect(const GuiWindow& w, LONG& x, LONG& y, LONG& cx, LONG& cy) {
  if (!exists(w)) {
    return FALSE;
  }
  RECTL rect{};
  WinQueryWindowRect(w.hwndFrame, &rect);
  // TRUE turns the frame's rectangle into its client's, relative to the frame's lower left corner:
  // (4, 4) to (196, 76) gives x 4, y 4, cx 192, cy 72.
  const BOOL result = WinCalcFrameRect(w.hwndFrame, &rect, TRUE);
  x = rect.xLeft;
  y = rect.yBottom;
  cx = rect.xRight - rect.xLeft;
  cy = rect.yTop - rect.yBottom;
  return result;
}
