// The control classes' registration and procedure skeleton.
#include "window/gui_control_class.h"

#include <cstdio>

#include "window/gui_messages.h"
#include "window/gui_property.h"
#include "window/gui_runtime.h"

namespace gui {

void refreshBase(ControlClass& cls) {
  WinQueryClassInfo(GuiRuntimeGet().hab, cls.baseClass, &cls.base);
}

// Works on a local CLASSINFO; cls.base stays empty until the first WM_CREATE fills it through
// refreshBase.
BOOL registerControlClass(HAB hab, ControlClass& cls) {
  CLASSINFO base{};
  WinQueryClassInfo(hab, cls.baseClass, &base);
  // CS_PUBLIC is removed so that the class stays private to the application. The runtime's area
  // follows the base class's window words: with 8 base bytes it starts at offset 8, which is what
  // WM_GUIDATAINDEX answers.
  return WinRegisterClass(hab, cls.name, cls.proc, base.flClassStyle & ~CS_PUBLIC,
                          base.cbWindowData + kGuiAreaSize);
}

MRESULT passToGeneric(ControlClass& cls, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Until refreshBase has run there is no base procedure, and the system default stands in for it.
  return GuiGenericProc(cls.base.pfnWindowProc ? cls.base.pfnWindowProc : &WinDefWindowProc, hwnd, msg, mp1,
                        mp2);
}

MRESULT controlProc(ControlClass& cls, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    // Must come before the generic call below, which takes the base procedure from cls.base.
    case WM_CREATE: refreshBase(cls); break;
    case WM_GUIDATAINDEX: return MRFROMLONG(cls.base.cbWindowData);
    case WM_GUIGETWINDOW:
      if (auto* out = static_cast<GuiWindow*>(PVOIDFROMMP(mp2))) {
        out->id = WinQueryWindowUShort(hwnd, QWS_ID);
        // A control has no separate frame, so both handles name the control itself.
        out->hwndFrame = hwnd;
        out->hwndClient = hwnd;
        out->hwndParent = WinQueryWindow(hwnd, QW_PARENT);
        out->pfnWindowProc = cls.proc;
        if (const char* type = cls.typeName(WinQueryWindowULong(hwnd, QWL_STYLE))) {
          std::snprintf(out->szType, sizeof out->szType, "%s", type);
        }
      }
      return nullptr;
    case WM_GUIGETPROPERTY:
    case WM_GUISETPROPERTY:
      if (MRESULT result = nullptr;
          cls.property && cls.property(hwnd, msg, SHORT2FROMMP(mp1), mp2, &result)) {
        return result;
      }
      break;
    default: break;
  }
  return passToGeneric(cls, hwnd, msg, mp1, mp2);
}

}  // namespace gui
