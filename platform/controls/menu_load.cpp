// Menus from templates: WinLoadMenu (a MENU resource of a module) and WinCreateMenu (a template
// in memory). A SUBMENU becomes a WC_MENU window of its own, owned by the menu that holds it.
#include <cstring>

#include "controls/menu.h"
#include "core/thread_state.h"
#include "pm/winframe.h"
#include "resources/resource_table.h"

namespace pm::controls::menu {
namespace {

// Templates nest no deeper than this; a compiled template that holds itself fails instead of
// recursing without end.
constexpr int kMaxTemplateDepth = 16;

bool isFrame(HWND hwnd) {
  char name[8] = {};
  return WinQueryClassName(hwnd, sizeof name, name) > 0 && std::strcmp(name, WC_FRAME) == 0;
}

HWND createMenuWindow(HWND parent, HWND owner, ULONG id, ULONG style) {
  return WinCreateWindow(parent, WC_MENU, nullptr, style, 0, 0, 0, 0, owner, HWND_TOP, id, nullptr, nullptr);
}

bool fillMenu(HWND menu, const res::MenuTemplate& tmpl, int depth);

// One template item inserted at the end of the menu; false (and nothing left behind) when its
// submenu cannot be built or the menu refuses it.
bool insertTemplateItem(HWND menu, const res::MenuItemTemplate& t, int depth) {
  MENUITEM mi{MIT_END, t.style, t.attribute, t.id, 0, 0};
  HWND submenu = 0;
  if (t.submenu) {
    submenu = createMenuWindow(HWND_DESKTOP, menu, t.id, 0);
    if (submenu == 0 || !fillMenu(submenu, *t.submenu, depth + 1)) {
      if (submenu != 0) {
        WinDestroyWindow(submenu);
      }
      return false;
    }
    mi.afStyle = static_cast<USHORT>(mi.afStyle | MIS_SUBMENU);
    mi.hwndSubMenu = submenu;
  } else {
    mi.afStyle = static_cast<USHORT>(mi.afStyle & ~MIS_SUBMENU);
  }
  if ((mi.afStyle & (MIS_TEXT | MIS_BITMAP | MIS_SEPARATOR | MIS_OWNERDRAW)) == 0) {
    mi.afStyle = static_cast<USHORT>(mi.afStyle | MIS_TEXT);
  }
  const PCSZ text = (mi.afStyle & MIS_TEXT) != 0 && t.text ? t.text : "";
  const auto at =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text))));
  if (at < 0) {
    if (submenu != 0) {
      WinDestroyWindow(submenu);
    }
    return false;
  }
  return true;
}

bool fillMenu(HWND menu, const res::MenuTemplate& tmpl, int depth) {
  if (depth > kMaxTemplateDepth || (tmpl.count > 0 && !tmpl.items)) {
    return false;
  }
  for (ULONG i = 0; i < tmpl.count; ++i) {
    if (!insertTemplateItem(menu, tmpl.items[i], depth)) {
      return false;
    }
  }
  return true;
}

// On a frame the menu becomes its action bar (FID_MENU, the frame its parent and owner),
// replacing the one it had, and the frame lays it out; on any other window a hidden pull-down
// with that window as parent and owner.
HWND buildMenu(HWND hwndParent, const res::MenuTemplate& tmpl, ULONG idOther) {
  const bool frame = isFrame(hwndParent);
  const HWND parent = hwndParent != 0 ? hwndParent : HWND_DESKTOP;
  const HWND menu =
      createMenuWindow(parent, parent, frame ? 0 : idOther, frame ? WS_VISIBLE | MS_ACTIONBAR : 0);
  if (menu == 0) {
    return 0;
  }
  if (!fillMenu(menu, tmpl, 0)) {
    WinDestroyWindow(menu);
    core::setError(PMERR_INVALID_RESOURCE_FORMAT);
    return 0;
  }
  if (frame) {
    // A frame has one action bar: a menu loaded again takes the place of the one before.
    if (const HWND old = WinWindowFromID(hwndParent, FID_MENU); old != 0) {
      WinDestroyWindow(old);
    }
    WinSetWindowUShort(menu, QWS_ID, static_cast<USHORT>(FID_MENU));
    WinSendMsg(hwndParent, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
  }
  return menu;
}

}  // namespace
}  // namespace pm::controls::menu

using namespace pm;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  const res::ResourceEntry* entry = res::findResource(hmod, res::kTypeMenu, idMenu);
  if (!entry || !entry->data || entry->cbData < sizeof(res::MenuTemplate)) {
    core::setError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  if (hwndFrame != 0 && !WinIsWindow(0, hwndFrame)) {
    core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  return controls::menu::buildMenu(hwndFrame, *static_cast<const res::MenuTemplate*>(entry->data), idMenu);
}

HWND WinCreateMenu(HWND hwndParent, PVOID lpmt) {
  if (!lpmt) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (hwndParent != 0 && !WinIsWindow(0, hwndParent)) {
    core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  return controls::menu::buildMenu(hwndParent, *static_cast<const res::MenuTemplate*>(lpmt), 0);
}
