// The menu control's private interface, shared by its source files: the state of a WC_MENU
// window and its items (menu.cpp), layout and painting (menu_paint.cpp), menu mode with its
// keyboard and pointer tracking (menu_track.cpp), and menus built from templates
// (menu_load.cpp).
//
// Contract. A Menu belongs to its window: made at WM_CREATE, freed at WM_DESTROY, and touched
// only on the thread that owns the window (messages from other threads arrive as sent messages
// on that thread), so it needs no lock. A submenu is a WC_MENU window of its own, a hidden
// child of the desktop owned by the menu that holds its item; the holder destroys it with
// itself unless the item was removed first.
#ifndef PM_CONTROLS_MENU_H
#define PM_CONTROLS_MENU_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "pm/win.h"
#include "pm/winctl.h"

namespace pm::controls::menu {

// ---- menu.cpp ----------------------------------------------------------------------------------

struct Item {
  std::uint64_t serial = 0;  // tells items apart when ids repeat or change
  USHORT style = MIS_TEXT;
  USHORT attribute = 0;
  USHORT id = 0;
  HWND submenu = 0;
  ULONG hItem = 0;         // the bitmap of a MIS_BITMAP item, or the program's handle
  std::string text;        // of a MIS_TEXT item, with its "~" and "\t" marks
  RECTL rect{0, 0, 0, 0};  // where layout put it, in the menu window's coordinates
};

struct Menu {
  HWND hwnd = 0;
  std::vector<Item> items;
  bool layoutValid = false;
  LONG layoutWidth = 0;  // the window width an action bar was laid out for
  SIZEL pulldownSize{0, 0};
  USHORT defaultItem = 0;  // MM_SETDEFAULTITEMID's item, 0 for none
  // The item that MM_QUERYITEM found last (in this menu or a submenu), so that an MM_SETITEM
  // carrying that record with a changed id still finds it.
  HWND lastQueriedMenu = 0;
  std::uint64_t lastQueriedSerial = 0;
};

// The state of a WC_MENU window of the calling thread, or null for any other window (or one
// already destroyed).
Menu* menuOf(HWND hwnd);

struct Found {
  Menu* menu = nullptr;
  std::size_t index = 0;
  Item& item() const { return menu->items[index]; }
};
// The item with that id in the menu, or in its submenus (depth first, in item order) when
// asked; the menu's own items come first.
std::optional<Found> findItem(Menu& m, USHORT id, bool includeSubmenus);

// True for items that can be selected: not separators and not static.
bool selectable(const Item& item);
// The item with MIA_HILITED, if any.
std::optional<std::size_t> selectedIndex(const Menu& m);
// Moves MIA_HILITED to the item (none for nullopt) and repaints what changed.
void setSelection(Menu& m, std::optional<std::size_t> index);
// The character after the item's "~", lower-cased in the ASCII range; 0 when it has none.
char mnemonicOf(const Item& item);

// ---- menu_paint.cpp --------------------------------------------------------------------------

// A colour from a window's presentation parameters (the RGB one or the index one, inherited
// from its owners), else the system colour; as an RGB value. The title bar shares it; it is the
// one every control uses (control_common.h).
using controls::presColour;

// Lays the items out when something changed since the last layout (or an action bar's width).
void ensureLayout(Menu& m);
// The size a pull-down needs for its items.
SIZEL pulldownSize(Menu& m);
// The height an action bar needs at a width (its items wrap onto more rows when narrow).
LONG actionBarHeight(Menu& m, LONG width);
// The item under a point of the menu window, if any.
std::optional<std::size_t> itemAt(Menu& m, POINTL pt);
void paintMenu(Menu& m, HPS hps);
// Marks the layout stale and repaints the whole menu.
void invalidateMenu(Menu& m);
void invalidateItem(Menu& m, std::size_t index);
// True for menus laid out in a row (action bars, the system menu and the min/max buttons).
bool isHorizontal(HWND hwnd);

// ---- menu_track.cpp --------------------------------------------------------------------------

// Menu mode: the modal loop that tracks the keyboard and the pointer over a menu and its open
// submenus. startMenuMode returns when menu mode ends; one menu mode runs per thread at a time.
struct StartRequest {
  bool showSubmenu = false;               // open the selected item's submenu at once
  std::optional<std::size_t> selectItem;  // the item to select first (else the first one)
  bool pointerDown = false;               // started by a press: track it until the release
  POINTL pointerAt{0, 0};                 // where the press was, on the screen
};
void startMenuMode(HWND hwnd, const StartRequest& request);
// Ends the menu mode that hwnd is part of; false when it is in none.
bool endMenuMode(HWND hwnd);
// True while hwnd is one of the menus of the running menu mode.
bool inMenuMode(HWND hwnd);
// MM_SELECTITEM inside menu mode: selects the item of that menu as the user would.
void selectInMenuMode(Menu& m, std::optional<std::size_t> index, bool dismiss);
// The selected item's id down the open submenus (MM_QUERYSELITEMID with submenus).
SHORT selectedIdInMenuMode(Menu& m);
// A menu going away takes the menu mode it is part of down with it.
void noteMenuDestroyed(HWND hwnd);

// ---- menu_load.cpp ---------------------------------------------------------------------------

// (WinLoadMenu and WinCreateMenu, declared in pm/winctl.h.)

}  // namespace pm::controls::menu

#endif
