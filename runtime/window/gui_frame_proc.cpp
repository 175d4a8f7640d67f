// The procedure of every loaded frame.
#include <initializer_list>

#include "pm/help.h"
#include "pm/winframe.h"
#include "services/gui_program.h"
#include "window/gui_messages.h"
#include "window/gui_runtime.h"
#include "window/gui_window_ops.h"

namespace {

// The help instance follows the active window; a window that keeps no help library of its own
// gets the default one for its next help request.
void followActivation(HWND hwnd, bool active) {
  const HWND help = GuiRuntimeGet().hwndHelp;
  if (help == 0) {
    return;
  }
  if (!active) {
    WinSendMsg(help, HM_SET_ACTIVE_WINDOW, MPVOID, MPVOID);
    return;
  }
  WinSendMsg(help, HM_SET_ACTIVE_WINDOW, MPFROMHWND(hwnd), MPFROMHWND(hwnd));
  if (WinSendMsg(hwnd, WM_GUIOWNHELP, MPVOID, MPVOID) == nullptr) {
    GuiSetHelpLibrary(nullptr, 0);
  }
}

bool isFrameControl(USHORT id, const GuiFrameData& data) {
  for (const ULONG frameControl : {FID_SYSMENU, FID_TITLEBAR, FID_MINMAX}) {
    if (id == frameControl) {
      return true;
    }
  }
  return id == data.idWindow;
}

MRESULT passOn(const GuiFrameData* data, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return data && data->pfnPrevProc ? data->pfnPrevProc(hwnd, msg, mp1, mp2)
                                   : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

MRESULT GuiFrameSubclassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const auto* data = static_cast<const GuiFrameData*>(WinQueryWindowPtr(hwnd, QWL_USER));
  switch (msg) {
    case WM_ACTIVATE: followActivation(hwnd, SHORT1FROMMP(mp1) != 0); break;
    case WM_INITMENU: followActivation(hwnd, true); break;
    case WM_CONTROLPOINTER:
      if (data && isFrameControl(SHORT1FROMMP(mp1), *data)) {
        return mp2;  // the system's pointer stays
      }
      break;
    case WM_QUERYHELPINFO: return MRFROMLONG(GuiRuntimeGet().hwndHelp);
    case WM_GUIDATAINDEX: return MRFROMLONG(static_cast<ULONG>(-1));
    case WM_GUIGETPROPERTY:
    case WM_GUISETPROPERTY:
      // A "Frame"'s properties are answered by its client, which applies them to the frame.
      if (const HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
        return WinSendMsg(client, msg, mp1, mp2);
      }
      break;
    default: break;
  }
  return passOn(data, hwnd, msg, mp1, mp2);
}
