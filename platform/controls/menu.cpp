// The menu control (WC_MENU): its window procedure, its items and every MM_ message a program
// may send it.
#include "controls/menu.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>

#include "core/startup.h"
#include "core/thread_state.h"
#include "pm/gpi.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "win/class_registry.h"

namespace pm::controls::menu {
namespace {

std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

bool isMenuWindow(HWND hwnd) {
  char name[8] = {};
  return WinQueryClassName(hwnd, sizeof name, name) > 0 && std::strcmp(name, WC_MENU) == 0;
}

// The position of an MM_INSERTITEM: MIT_END appends; beyond the end appends as well.
std::size_t insertPosition(const Menu& m, SHORT position) {
  if (position < 0 || static_cast<std::size_t>(position) > m.items.size()) {
    return m.items.size();
  }
  return static_cast<std::size_t>(position);
}

// A submenu given to an item belongs to the menu from then on: a hidden pop-up owned by it.
void adoptSubmenu(HWND menu, HWND submenu) {
  if (submenu == 0 || !WinIsWindow(0, submenu)) {
    return;
  }
  if (WinQueryWindow(submenu, QW_PARENT) != HWND_DESKTOP) {
    WinShowWindow(submenu, FALSE);
    WinSetParent(submenu, HWND_DESKTOP, FALSE);
  }
  WinSetOwner(submenu, menu);
}

// A submenu must be a menu window other than the menu itself.
bool acceptableSubmenu(const Menu& m, const MENUITEM& mi) {
  return (mi.afStyle & MIS_SUBMENU) == 0 || mi.hwndSubMenu == 0 ||
         (mi.hwndSubMenu != m.hwnd && isMenuWindow(mi.hwndSubMenu));
}

MRESULT onInsertItem(Menu& m, const MENUITEM* mi, PCSZ text) {
  if (!mi || !acceptableSubmenu(m, *mi)) {
    return MRFROMSHORT(MIT_ERROR);
  }
  Item item;
  item.serial = nextSerial();
  item.style = mi->afStyle;
  item.attribute = mi->afAttribute;
  item.id = mi->id;
  item.submenu = (mi->afStyle & MIS_SUBMENU) != 0 ? mi->hwndSubMenu : 0;
  item.hItem = mi->hItem;
  if ((mi->afStyle & MIS_TEXT) != 0 && text) {
    item.text = text;
  }
  const std::size_t at = insertPosition(m, mi->iPosition);
  adoptSubmenu(m.hwnd, item.submenu);
  m.items.insert(m.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  invalidateMenu(m);
  return MRFROMSHORT(static_cast<SHORT>(at));
}

// MM_DELETEITEM destroys the item's submenu; MM_REMOVEITEM hands it back to the program. Both
// answer the number of items left in the menu that held it.
MRESULT onDeleteItem(Menu& m, MPARAM mp1, bool destroySubmenu) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  if (!found) {
    return MRFROMSHORT(static_cast<SHORT>(m.items.size()));
  }
  Menu& holder = *found->menu;
  const HWND submenu = found->item().submenu;
  holder.items.erase(holder.items.begin() + static_cast<std::ptrdiff_t>(found->index));
  invalidateMenu(holder);
  const auto left = static_cast<SHORT>(holder.items.size());
  if (submenu != 0) {
    if (inMenuMode(submenu)) {
      endMenuMode(submenu);
    }
    if (destroySubmenu) {
      WinDestroyWindow(submenu);
    } else {
      WinShowWindow(submenu, FALSE);
    }
  }
  return MRFROMSHORT(left);
}

void fillRecord(const Found& f, MENUITEM& mi) {
  const Item& item = f.item();
  mi.iPosition = static_cast<SHORT>(f.index);
  mi.afStyle = item.style;
  mi.afAttribute = item.attribute;
  mi.id = item.id;
  mi.hwndSubMenu = item.submenu;
  mi.hItem = item.hItem;
}

MRESULT onQueryItem(Menu& m, MPARAM mp1, MENUITEM* mi) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  if (!found || !mi) {
    m.lastQueriedMenu = 0;  // a record the menu did not fill names no item of it
    return MRFROMLONG(FALSE);
  }
  fillRecord(*found, *mi);
  m.lastQueriedMenu = found->menu->hwnd;
  m.lastQueriedSerial = found->item().serial;
  return MRFROMLONG(TRUE);
}

// The item an MM_SETITEM record stands for. Its id names it, as PM has it. A record whose id is
// new is one read by MM_QUERYITEM and given another id: it stands for the item that query found
// (by its old id), provided that item still sits at the record's position. Nothing else is
// guessed, so a record for an item that was never found changes nothing.
std::optional<Found> itemForRecord(Menu& m, const MENUITEM& mi, bool includeSubmenus) {
  if (std::optional<Found> byId = findItem(m, mi.id, includeSubmenus)) {
    return byId;
  }
  if (mi.iPosition < 0) {
    return std::nullopt;
  }
  const auto position = static_cast<std::size_t>(mi.iPosition);
  if (Menu* queried = menuOf(m.lastQueriedMenu); queried && (includeSubmenus || queried == &m) &&
                                                 position < queried->items.size() &&
                                                 queried->items[position].serial == m.lastQueriedSerial) {
    return Found{queried, position};
  }
  return std::nullopt;
}

MRESULT onSetItem(Menu& m, MPARAM mp1, const MENUITEM* mi) {
  if (!mi || !acceptableSubmenu(m, *mi)) {
    return MRFROMLONG(FALSE);
  }
  const std::optional<Found> found = itemForRecord(m, *mi, SHORT2FROMMP(mp1) != 0);
  if (!found) {
    return MRFROMLONG(FALSE);
  }
  Item& item = found->item();
  const HWND oldSubmenu = item.submenu;
  item.style = mi->afStyle;
  item.attribute = mi->afAttribute;
  item.id = mi->id;
  item.submenu = (mi->afStyle & MIS_SUBMENU) != 0 ? mi->hwndSubMenu : 0;
  item.hItem = mi->hItem;
  if (item.submenu != oldSubmenu) {
    adoptSubmenu(found->menu->hwnd, item.submenu);
  }
  invalidateMenu(*found->menu);
  return MRFROMLONG(TRUE);
}

MRESULT onItemIdFromPosition(const Menu& m, MPARAM mp1) {
  const auto position = static_cast<SHORT>(SHORT1FROMMP(mp1));
  if (position < 0 || static_cast<std::size_t>(position) >= m.items.size()) {
    return MRFROMSHORT(MIT_ERROR);
  }
  return MRFROMSHORT(m.items[static_cast<std::size_t>(position)].id);
}

MRESULT onItemPositionFromId(Menu& m, MPARAM mp1) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  return MRFROMSHORT(found ? static_cast<SHORT>(found->index) : MIT_NONE);
}

// The text items keep what MM_SETITEMTEXT gave; a bitmap or separator item has none.
MRESULT onQueryItemText(Menu& m, MPARAM mp1, PSZ buffer) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), true);
  const auto cchMax = static_cast<SHORT>(SHORT2FROMMP(mp1));
  if (!buffer || cchMax <= 0) {
    return MRFROMSHORT(0);
  }
  buffer[0] = '\0';
  if (!found) {
    return MRFROMSHORT(0);
  }
  const std::string& text = found->item().text;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchMax - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return MRFROMSHORT(static_cast<SHORT>(n));
}

MRESULT onQueryItemTextLength(Menu& m, MPARAM mp1) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), true);
  return MRFROMSHORT(found ? static_cast<SHORT>(std::min<std::size_t>(found->item().text.size(), 0x7FFF))
                           : 0);
}

MRESULT onSetItemText(Menu& m, MPARAM mp1, PCSZ text) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), true);
  if (!found) {
    return MRFROMLONG(FALSE);
  }
  found->item().text = text ? text : "";
  invalidateMenu(*found->menu);
  return MRFROMLONG(TRUE);
}

MRESULT onQueryItemAttr(Menu& m, MPARAM mp1, MPARAM mp2) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  if (!found) {
    return MRFROMSHORT(0);
  }
  return MRFROMSHORT(static_cast<USHORT>(found->item().attribute & SHORT1FROMMP(mp2)));
}

MRESULT onSetItemAttr(Menu& m, MPARAM mp1, MPARAM mp2) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  if (!found) {
    return MRFROMLONG(FALSE);
  }
  const USHORT mask = SHORT1FROMMP(mp2);
  const USHORT data = SHORT2FROMMP(mp2);
  Item& item = found->item();
  const USHORT changed = static_cast<USHORT>((item.attribute & ~mask) | (data & mask));
  if (changed != item.attribute) {
    // MIA_HILITED is the selection: only one item of a menu carries it.
    if ((changed & MIA_HILITED) != 0 && (item.attribute & MIA_HILITED) == 0) {
      setSelection(*found->menu, found->index);
    }
    found->item().attribute = changed;
    invalidateItem(*found->menu, found->index);
  }
  return MRFROMLONG(TRUE);
}

// An item can be chosen when it is enabled and so is every submenu item on the way to it.
bool validPath(Menu& m, USHORT id, int depth) {
  if (depth > 32) {
    return false;
  }
  for (const Item& item : m.items) {
    if (item.id == id) {
      return selectable(item) && (item.attribute & MIA_DISABLED) == 0;
    }
  }
  for (const Item& item : m.items) {
    Menu* sub = (item.style & MIS_SUBMENU) != 0 ? menuOf(item.submenu) : nullptr;
    if (sub && findItem(*sub, id, true)) {
      return (item.attribute & MIA_DISABLED) == 0 && validPath(*sub, id, depth + 1);
    }
  }
  return false;
}

MRESULT onIsItemValid(Menu& m, MPARAM mp1) {
  const USHORT id = SHORT1FROMMP(mp1);
  if (SHORT2FROMMP(mp1) == 0) {
    const std::optional<Found> found = findItem(m, id, false);
    return MRFROMLONG(found && selectable(found->item()) && (found->item().attribute & MIA_DISABLED) == 0);
  }
  return MRFROMLONG(validPath(m, id, 0));
}

MRESULT onQueryItemRect(Menu& m, MPARAM mp1, PRECTL rect) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
  if (!found || !rect) {
    return MRFROMLONG(FALSE);
  }
  ensureLayout(*found->menu);
  *rect = found->item().rect;
  return MRFROMLONG(TRUE);
}

MRESULT onSelectItem(Menu& m, MPARAM mp1, MPARAM mp2) {
  const auto id = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const bool dismiss = SHORT2FROMMP(mp2) != 0;
  std::optional<Found> found;
  if (id != MIT_NONE) {
    found = findItem(m, static_cast<USHORT>(id), SHORT2FROMMP(mp1) != 0);
    if (!found) {
      return MRFROMLONG(FALSE);
    }
  }
  Menu& holder = found ? *found->menu : m;
  const std::optional<std::size_t> index = found ? std::optional(found->index) : std::nullopt;
  if (inMenuMode(holder.hwnd)) {
    selectInMenuMode(holder, index, dismiss);
  } else {
    setSelection(holder, index);
  }
  return MRFROMLONG(TRUE);
}

MRESULT onQuerySelItemId(Menu& m, MPARAM mp1) {
  if (SHORT2FROMMP(mp1) != 0) {
    return MRFROMSHORT(selectedIdInMenuMode(m));
  }
  const std::optional<std::size_t> sel = selectedIndex(m);
  return MRFROMSHORT(sel ? static_cast<SHORT>(m.items[*sel].id) : MIT_NONE);
}

MRESULT onSetItemHandle(Menu& m, MPARAM mp1, MPARAM mp2) {
  const std::optional<Found> found = findItem(m, SHORT1FROMMP(mp1), true);
  if (!found) {
    return MRFROMLONG(FALSE);
  }
  found->item().hItem = LONGFROMMP(mp2);
  invalidateMenu(*found->menu);
  return MRFROMLONG(TRUE);
}

// The default item of a submenu (a conditional cascade's, or the system menu's) is one of its
// own items.
MRESULT onSetDefaultItemId(Menu& m, MPARAM mp1) {
  const USHORT id = SHORT1FROMMP(mp1);
  if (!findItem(m, id, false)) {
    return MRFROMLONG(FALSE);
  }
  m.defaultItem = id;
  return MRFROMLONG(TRUE);
}

MRESULT onStartMenuMode(Menu& m, MPARAM mp1) {
  if (inMenuMode(m.hwnd)) {
    return MRFROMLONG(TRUE);
  }
  StartRequest request;
  request.showSubmenu = SHORT1FROMMP(mp1) != 0;
  // Resuming keeps the item selected before; otherwise the menu starts at its first item.
  if (SHORT2FROMMP(mp1) != 0) {
    request.selectItem = selectedIndex(m);
  }
  startMenuMode(m.hwnd, request);
  return MRFROMLONG(TRUE);
}

// A press on an item starts menu mode and tracks the pointer until the button comes up.
MRESULT onButtonDown(Menu& m, MPARAM mp1) {
  if (inMenuMode(m.hwnd)) {
    return MRFROMLONG(TRUE);
  }
  POINTL pt{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  const std::optional<std::size_t> index = itemAt(m, pt);
  if (!index || !selectable(m.items[*index])) {
    return MRFROMLONG(TRUE);
  }
  StartRequest request;
  request.showSubmenu = true;
  request.selectItem = index;
  request.pointerDown = true;
  WinMapWindowPoints(m.hwnd, HWND_DESKTOP, &pt, 1);
  request.pointerAt = pt;
  startMenuMode(m.hwnd, request);
  return MRFROMLONG(TRUE);
}

std::optional<std::size_t> itemByMnemonic(const Menu& m, char c) {
  if (c == 0) {
    return std::nullopt;
  }
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    if (selectable(m.items[i]) && mnemonicOf(m.items[i]) == lower) {
      return i;
    }
  }
  return std::nullopt;
}

// F10 and a lone Alt enter menu mode; Alt with an item's mnemonic opens that item.
MRESULT onChar(Menu& m, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  const USHORT vk = SHORT2FROMMP(mp2);
  const bool up = (fs & KC_KEYUP) != 0;
  StartRequest request;
  if ((fs & KC_VIRTUALKEY) != 0 &&
      ((vk == VK_F10 && !up) || (vk == VK_ALT && up && (fs & KC_LONEKEY) != 0))) {
    startMenuMode(m.hwnd, request);
    return MRFROMLONG(TRUE);
  }
  if (!up && (fs & KC_ALT) != 0 && (fs & KC_CHAR) != 0) {
    if (const std::optional<std::size_t> index = itemByMnemonic(m, static_cast<char>(SHORT1FROMMP(mp2)))) {
      request.selectItem = index;
      request.showSubmenu = true;
      startMenuMode(m.hwnd, request);
      return MRFROMLONG(TRUE);
    }
  }
  return WinDefWindowProc(m.hwnd, WM_CHAR, mp1, mp2);
}

MRESULT onAdjustWindowPos(Menu& m, HWND hwnd, MPARAM mp1, MPARAM mp2) {
  // An action bar is as high as its items need at the width it is given: they wrap onto more
  // rows when the frame gets narrow.
  auto* swp = static_cast<SWP*>(PVOIDFROMMP(mp1));
  if (swp && (swp->fl & SWP_SIZE) != 0 && (WinQueryWindowULong(hwnd, QWL_STYLE) & MS_ACTIONBAR) != 0 &&
      !m.items.empty()) {
    swp->cy = actionBarHeight(m, swp->cx);
  }
  return WinDefWindowProc(hwnd, WM_ADJUSTWINDOWPOS, mp1, mp2);
}

void onPaint(Menu& m) {
  RECTL update{};
  const HPS hps = WinBeginPaint(m.hwnd, 0, &update);
  if (hps != 0) {
    paintMenu(m, hps);
    WinEndPaint(hps);
  }
}

MRESULT onCreate(HWND hwnd) {
  auto state = std::make_unique<Menu>();
  state->hwnd = hwnd;
  if (!WinSetWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset), state.get())) {
    return MRFROMLONG(TRUE);
  }
  static_cast<void>(state.release());  // the window holds it now, until WM_DESTROY
  return MRFROMLONG(FALSE);
}

void onDestroy(HWND hwnd) {
  noteMenuDestroyed(hwnd);
  std::unique_ptr<Menu> state(menuOf(hwnd));
  WinSetWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset), nullptr);
  if (!state) {
    return;
  }
  for (const Item& item : state->items) {
    if (item.submenu != 0 && WinQueryWindow(item.submenu, QW_OWNER) == hwnd) {
      WinDestroyWindow(item.submenu);
    }
  }
}

// The MM_ messages, each answered from the menu's own items (and its submenus' where the
// message searches them).
MRESULT menuMessage(Menu& m, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MM_INSERTITEM: return onInsertItem(m, static_cast<const MENUITEM*>(mp1), static_cast<PCSZ>(mp2));
    case MM_DELETEITEM: return onDeleteItem(m, mp1, true);
    case MM_REMOVEITEM: return onDeleteItem(m, mp1, false);
    case MM_QUERYITEM: return onQueryItem(m, mp1, static_cast<MENUITEM*>(mp2));
    case MM_SETITEM: return onSetItem(m, mp1, static_cast<const MENUITEM*>(mp2));
    case MM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<SHORT>(m.items.size()));
    case MM_ITEMIDFROMPOSITION: return onItemIdFromPosition(m, mp1);
    case MM_ITEMPOSITIONFROMID: return onItemPositionFromId(m, mp1);
    case MM_QUERYITEMTEXT: return onQueryItemText(m, mp1, static_cast<PSZ>(mp2));
    case MM_QUERYITEMTEXTLENGTH: return onQueryItemTextLength(m, mp1);
    case MM_SETITEMTEXT: return onSetItemText(m, mp1, static_cast<PCSZ>(mp2));
    case MM_QUERYITEMATTR: return onQueryItemAttr(m, mp1, mp2);
    case MM_SETITEMATTR: return onSetItemAttr(m, mp1, mp2);
    case MM_ISITEMVALID: return onIsItemValid(m, mp1);
    case MM_QUERYITEMRECT: return onQueryItemRect(m, mp1, static_cast<PRECTL>(mp2));
    case MM_SELECTITEM: return onSelectItem(m, mp1, mp2);
    case MM_QUERYSELITEMID: return onQuerySelItemId(m, mp1);
    case MM_SETITEMHANDLE: return onSetItemHandle(m, mp1, mp2);
    case MM_STARTMENUMODE: return onStartMenuMode(m, mp1);
    case MM_ENDMENUMODE: return MRFROMLONG(endMenuMode(m.hwnd));
    case MM_QUERYDEFAULTITEMID: return MRFROMSHORT(m.defaultItem);
    case MM_SETDEFAULTITEMID: return onSetDefaultItemId(m, mp1);
    default: return MRFROMLONG(0);
  }
}

MRESULT menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    return onCreate(hwnd);
  }
  Menu* m = menuOf(hwnd);
  if (!m) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  if ((msg >= MM_INSERTITEM && msg <= MM_QUERYITEMRECT) || msg == MM_QUERYDEFAULTITEMID ||
      msg == MM_SETDEFAULTITEMID) {
    return menuMessage(*m, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_DESTROY: onDestroy(hwnd); return MRFROMLONG(0);
    case WM_PAINT: onPaint(*m); return MRFROMLONG(0);
    case WM_SIZE:
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE: invalidateMenu(*m); break;
    case WM_ADJUSTWINDOWPOS: return onAdjustWindowPos(*m, hwnd, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return onButtonDown(*m, mp1);
    case WM_CHAR: return onChar(*m, mp1, mp2);
    case WM_MATCHMNEMONIC:
      return MRFROMLONG(itemByMnemonic(*m, static_cast<char>(SHORT1FROMMP(mp1))).has_value());
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MENU);
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const core::StartupRegistration kMenuClass(core::StartupStage::kClasses,
                                           [] { win::setPublicClassProcedure(WC_MENU, menuProc); });

}  // namespace

Menu* menuOf(HWND hwnd) {
  // A menu's state is its own thread's: a submenu that another thread made is no submenu here.
  PID pid = 0;
  TID tid = 0;
  if (hwnd == 0 || !isMenuWindow(hwnd) || !WinQueryWindowProcess(hwnd, &pid, &tid) ||
      tid != core::currentTid()) {
    return nullptr;
  }
  return static_cast<Menu*>(WinQueryWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset)));
}

std::optional<Found> findItem(Menu& m, USHORT id, bool includeSubmenus) {
  // Submenus nest no deeper than this; a menu made to hold itself must not loop forever.
  constexpr int kMaxDepth = 32;
  struct Search {
    USHORT id;
    bool deep;
    std::optional<Found> run(Menu& menu, int depth) const {
      for (std::size_t i = 0; i < menu.items.size(); ++i) {
        if (menu.items[i].id == id) {
          return Found{&menu, i};
        }
      }
      if (!deep || depth >= kMaxDepth) {
        return std::nullopt;
      }
      for (const Item& item : menu.items) {
        if (Menu* sub = (item.style & MIS_SUBMENU) != 0 ? menuOf(item.submenu) : nullptr) {
          if (std::optional<Found> f = run(*sub, depth + 1)) {
            return f;
          }
        }
      }
      return std::nullopt;
    }
  };
  return Search{id, includeSubmenus}.run(m, 0);
}

bool selectable(const Item& item) {
  return (item.style & (MIS_SEPARATOR | MIS_STATIC)) == 0;
}

std::optional<std::size_t> selectedIndex(const Menu& m) {
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    if ((m.items[i].attribute & MIA_HILITED) != 0) {
      return i;
    }
  }
  return std::nullopt;
}

void setSelection(Menu& m, std::optional<std::size_t> index) {
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    const bool want = index && *index == i;
    const bool has = (m.items[i].attribute & MIA_HILITED) != 0;
    if (want != has) {
      m.items[i].attribute = static_cast<USHORT>(want ? m.items[i].attribute | MIA_HILITED
                                                      : m.items[i].attribute & ~MIA_HILITED);
      invalidateItem(m, i);
    }
  }
}

char mnemonicOf(const Item& item) {
  if ((item.style & MIS_TEXT) == 0) {
    return 0;
  }
  const std::string& t = item.text;
  for (std::size_t i = 0; i + 1 < t.size() && t[i] != '\t'; ++i) {
    if (t[i] == '~') {
      if (t[i + 1] == '~') {
        ++i;  // "~~" shows a tilde
        continue;
      }
      return static_cast<char>(std::tolower(static_cast<unsigned char>(t[i + 1])));
    }
  }
  return 0;
}

}  // namespace pm::controls::menu
