// The menu procedure.
#include "window/gui_menu.h"

#include <cstring>

#include "pm/winctl.h"
#include "pm/winframe.h"
#include "values/gui_heap.h"
#include "window/gui_property.h"
#include "window/gui_runtime.h"

namespace {

// The menu class's own procedure, read when the first menu bar is subclassed. Main thread only.
CLASSINFO g_menuClass{};

// The class procedure is null until WM_CREATE has filled g_menuClass; until then messages go to
// the default window procedure.
MRESULT toMenuClass(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return g_menuClass.pfnWindowProc ? g_menuClass.pfnWindowProc(hwnd, msg, mp1, mp2)
                                   : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The item record; an id the menu does not hold leaves it zero, so its id reads as 0.
MENUITEM queryItem(HWND hwnd, USHORT item) {
  MENUITEM record{};
  // TRUE in the high half makes the menu search its submenus as well, so an item in a pull-down is
  // found by its id alone.
  WinSendMsg(hwnd, MM_QUERYITEM, MPFROM2SHORT(item, TRUE), MPFROMP(&record));
  return record;
}

// The attribute serves as the mask of the query, so the reply holds no other bits and nonzero
// means set.
bool hasAttribute(HWND hwnd, USHORT item, USHORT attribute) {
  return SHORT1FROMMR(WinSendMsg(hwnd, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE), MPFROMSHORT(attribute))) !=
         0;
}

// The low half is the mask and the high half the new value, so the item's other attributes stay.
// Checking sends (MIA_CHECKED, MIA_CHECKED), unchecking (MIA_CHECKED, 0).
void setAttribute(HWND hwnd, USHORT item, USHORT attribute, bool on) {
  WinSendMsg(hwnd, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE), MPFROM2SHORT(attribute, on ? attribute : 0));
}

// A new heap copy of the item's text for the caller to free; empty text for an item the menu
// does not hold, null when the heap is exhausted.
char* itemText(HWND hwnd, USHORT item) {
  const auto length =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(hwnd, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(item), MPVOID)));
  // A length of 4 gives 5 bytes; zero or a negative reply gives 1. Even empty text is thus a real
  // heap buffer, which the receiver can free like any other.
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) + 1 : 1;
  auto* text = static_cast<char*>(guiAlloc(size));
  if (text) {
    // Zeroed first, so the text is terminated even if the query below writes nothing.
    std::memset(text, 0, size);
    if (length > 0) {
      WinSendMsg(hwnd, MM_QUERYITEMTEXT, MPFROM2SHORT(item, length + 1), MPFROMP(text));
    }
  }
  return text;
}

MRESULT getProperty(HWND hwnd, USHORT property, USHORT item) {
  switch (property) {
    case PROP_ID: return MRFROMSHORT(queryItem(hwnd, item).id);
    case PROP_TEXT: return MRFROMP(itemText(hwnd, item));
    // The menu stores the opposite state, disabled, so the answer is inverted here and the value
    // again in setProperty.
    case PROP_ENABLED: return MRFROMLONG(hasAttribute(hwnd, item, MIA_DISABLED) ? 0 : 1);
    case PROP_MENU_CHECK: return MRFROMLONG(hasAttribute(hwnd, item, MIA_CHECKED) ? 1 : 0);
    default: return nullptr;
  }
}

void setProperty(HWND hwnd, USHORT property, USHORT item, MPARAM mp2) {
  const USHORT value = SHORT1FROMMP(mp2);
  switch (property) {
    case PROP_ID: {
      // The whole record is read first, so that its other fields go back as they were.
      MENUITEM record = queryItem(hwnd, item);
      record.id = value;
      WinSendMsg(hwnd, MM_SETITEM, MPFROM2SHORT(0, TRUE), MPFROMP(&record));
      break;
    }
    // The text pointer travels in mp2 as it came; the 16-bit value taken from it above is not used
    // here.
    case PROP_TEXT: WinSendMsg(hwnd, MM_SETITEMTEXT, MPFROMSHORT(item), mp2); break;
    case PROP_ENABLED: setAttribute(hwnd, item, MIA_DISABLED, value == 0); break;
    case PROP_MENU_CHECK: setAttribute(hwnd, item, MIA_CHECKED, value != 0); break;
    default: break;
  }
}

// A menu has no separate client, so both handles name the same window. Fields not set here keep
// what the caller had in them.
void fillDescriptor(HWND hwnd, GuiWindow* out) {
  if (!out) {
    return;
  }
  out->id = WinQueryWindowUShort(hwnd, QWS_ID);
  out->hwndFrame = hwnd;
  out->hwndClient = hwnd;
  out->hwndParent = WinQueryWindow(hwnd, QW_PARENT);
  out->pfnWindowProc = &GuiMenuProc;
  // The frame's menu bar is told from a submenu by its id, FID_MENU.
  std::strcpy(out->szType, out->id == FID_MENU ? "Menu Bar" : "Sub Menu");
}

}  // namespace

MRESULT GuiMenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: WinQueryClassInfo(GuiRuntimeGet().hab, WC_MENU, &g_menuClass); return nullptr;
    // A menu has no runtime area in its window words; GuiDataIndex hands this on as -1.
    case WM_GUIDATAINDEX: return MRFROMLONG(static_cast<ULONG>(-1));
    case WM_GUIGETWINDOW: fillDescriptor(hwnd, static_cast<GuiWindow*>(PVOIDFROMMP(mp2))); return nullptr;
    // The low word of mp1, the descriptor's id, picks the item, because menu items are not
    // windows. GuiPropertyParam(PROP_TEXT, 101) thus asks this menu for the text of item 101.
    case WM_GUIGETPROPERTY: return getProperty(hwnd, SHORT2FROMMP(mp1), SHORT1FROMMP(mp1));
    case WM_GUISETPROPERTY: setProperty(hwnd, SHORT2FROMMP(mp1), SHORT1FROMMP(mp1), mp2); return nullptr;
    default: return toMenuClass(hwnd, msg, mp1, mp2);
  }
}
