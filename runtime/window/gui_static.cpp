// GUISTATIC: a static whose icon or bitmap comes from its owner's resource module.
#include <cstdlib>

#include "pm/winctl.h"
#include "pm/winpaint.h"
#include "window/gui_control_class.h"
#include "window/gui_controls.h"

namespace {

const char* staticType(ULONG style) {
  switch (style & 15U) {
    case SS_TEXT: return "Static Text";
    case SS_GROUPBOX: return "Group Box";
    case SS_ICON: return "Icon";
    case SS_BITMAP: return "Bitmap";
    case SS_FGNDRECT:
    case SS_HALFTONERECT:
    case SS_BKGNDRECT:
    case SS_FGNDFRAME:
    case SS_HALFTONEFRAME:
    case SS_BKGNDFRAME: return "Rectangle";
    case SS_SYSICON: return "System Icon";
    default: return nullptr;
  }
}

gui::ControlClass g_static{"GUISTATIC", WC_STATIC, &GuiStaticProc, &staticType, nullptr};

// The resource id of an image static's text: the byte 0xFF and the id's two bytes, as a binary
// template holds it, or "#" and the id in decimal, as a compiled script writes it. 0 for none.
ULONG imageId(PCSZ text) {
  if (!text || text[0] == '\0') {
    return 0;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (bytes[0] == 0xFF) {
    return bytes[1] == 0 ? 0 : static_cast<ULONG>(bytes[1]) | (static_cast<ULONG>(bytes[2]) << 8U);
  }
  if (bytes[0] == '#') {
    return static_cast<ULONG>(std::strtoul(text + 1, nullptr, 10));
  }
  return 0;
}

// An image static is created as a plain static, so that the base class loads nothing itself,
// and is given its image afterwards.
MRESULT createWithImage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  gui::refreshBase(g_static);
  const auto* given = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
  if (!given) {
    return gui::passToGeneric(g_static, hwnd, msg, mp1, mp2);
  }
  CREATESTRUCT copy = *given;
  const ULONG kind = copy.flStyle & 15U;
  ULONG handle = 0;
  if ((kind == SS_ICON || kind == SS_BITMAP) && imageId(copy.pszText) != 0) {
    const HMODULE hmod = gui::ownerModule(copy.hwndOwner);
    const ULONG id = imageId(copy.pszText);
    handle = kind == SS_ICON ? gui::loadIcon(hmod, id) : gui::loadBitmap(hmod, id);
  }
  const ULONG requested = copy.flStyle;
  static char empty[] = "";
  if (handle != 0) {
    copy.pszText = empty;
    copy.flStyle &= ~15U;
    WinSetWindowULong(hwnd, QWL_STYLE, copy.flStyle);
  }
  const MRESULT result = gui::passToGeneric(g_static, hwnd, msg, mp1, MPFROMP(&copy));
  if (handle != 0) {
    WinSetWindowULong(hwnd, QWL_STYLE, requested);
    WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(handle), MPVOID);
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
  return result;
}

}  // namespace

BOOL GuiRegisterStatic(HAB hab) {
  return gui::registerControlClass(hab, g_static);
}

MRESULT GuiStaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    return createWithImage(hwnd, msg, mp1, mp2);
  }
  return gui::controlProc(g_static, hwnd, msg, mp1, mp2);
}
