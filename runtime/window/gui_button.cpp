// GUIBUTTON: buttons created unchecked, with icon and bitmap images from the owner's module, and
// the check and default properties.
#include <cstdlib>

#include "pm/winctl.h"
#include "window/gui_control_class.h"
#include "window/gui_controls.h"

namespace {

const char* buttonType(ULONG style) {
  switch (style & 7U) {
    case BS_PUSHBUTTON: return "Push Button";
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return "Checkbox";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return "Radio Button";
    case BS_3STATE:
    case BS_AUTO3STATE: return "3-State Checkbox";
    default: return "User Button";
  }
}

bool buttonProperty(HWND hwnd, ULONG msg, USHORT property, MPARAM mp2, MRESULT* result) {
  const bool get = msg == WM_GUIGETPROPERTY;
  const MPARAM value = MPFROMSHORT(SHORT1FROMMP(mp2));
  if (property == PROP_BTN_CHECK) {
    *result = get ? WinSendMsg(hwnd, BM_QUERYCHECK, MPVOID, MPVOID) : nullptr;
    if (!get) {
      WinSendMsg(hwnd, BM_SETCHECK, value, MPVOID);
    }
    return true;
  }
  if (property == PROP_BTN_DEFAULT) {
    // Read from the style, without a message.
    *result = get ? MRFROMLONG((WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT) != 0 ? 1 : 0) : nullptr;
    if (!get) {
      WinSendMsg(hwnd, BM_SETDEFAULT, value, MPVOID);
    }
    return true;
  }
  return false;
}

gui::ControlClass g_button{"GUIBUTTON", WC_BUTTON, &GuiButtonProc, &buttonType, &buttonProperty};

// Every button starts unchecked with control data of its own; an icon or bitmap button loads
// its image from the owner's module by the number after the text's first character.
MRESULT create(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  gui::refreshBase(g_button);
  const auto* given = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
  if (!given) {
    return gui::passToGeneric(g_button, hwnd, msg, mp1, mp2);
  }
  CREATESTRUCT copy = *given;
  BTNCDATA data{10, 0, 0, 0};
  copy.pCtlData = &data;
  if ((copy.flStyle & (BS_ICON | BS_BITMAP)) != 0 && copy.pszText && copy.pszText[0] != '\0') {
    const HMODULE hmod = gui::ownerModule(copy.hwndOwner);
    const auto id = static_cast<ULONG>(std::strtol(copy.pszText + 1, nullptr, 10));
    data.hImage = (copy.flStyle & BS_ICON) != 0 ? gui::loadIcon(hmod, id) : gui::loadBitmap(hmod, id);
  }
  static char empty[] = "";
  if (data.hImage != 0) {
    copy.pszText = empty;
  }
  return gui::passToGeneric(g_button, hwnd, msg, MPFROMP(&data), MPFROMP(&copy));
}

}  // namespace

BOOL GuiRegisterButton(HAB hab) {
  return gui::registerControlClass(hab, g_button);
}

MRESULT GuiButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    return create(hwnd, msg, mp1, mp2);
  }
  return gui::controlProc(g_button, hwnd, msg, mp1, mp2);
}
