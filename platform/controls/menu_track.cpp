// Menu mode: the modal loop in which a menu and the submenus opened from it follow the keyboard
// and the pointer, tell their owner what happens (WM_INITMENU, WM_MENUSELECT, WM_MENUEND), and
// end with the chosen item's WM_COMMAND, WM_SYSCOMMAND or WM_HELP posted to the owner.
//
// Contract. Menu mode runs on the thread that owns the menus, inside the message that started
// it (a press on the menu, a key, MM_STARTMENUMODE), and returns when it ends; one runs per
// thread at a time. While it runs, the menu that started it holds the pointer capture, and every
// key and pointer message of the thread is the menu's: they are taken by the loop and never
// dispatched. Each message first goes to the message-filter hook with MSGF_MENU; a WM_QUIT that
// the hook lets pass ends menu mode and is posted again for the loops outside.
#include <algorithm>
#include <cctype>

#include "controls/menu.h"
#include "core/thread_state.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "win/modal.h"

namespace pm::controls::menu {
namespace {

// What ending menu mode posts to the owner.
struct Choice {
  ULONG msg = WM_COMMAND;
  USHORT id = 0;
  bool pointer = false;
};

USHORT menuId(HWND hwnd) {
  return WinQueryWindowUShort(hwnd, QWS_ID);
}

bool isPointerMessage(ULONG msg) {
  return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
}

ULONG commandMessage(const Item& item) {
  if ((item.style & MIS_SYSCOMMAND) != 0) {
    return WM_SYSCOMMAND;
  }
  return (item.style & MIS_HELP) != 0 ? WM_HELP : WM_COMMAND;
}

bool enabled(const Item& item) {
  return (item.attribute & MIA_DISABLED) == 0;
}

// The next item that can be selected from `from` in a direction, wrapping at the ends; the
// first (or last) one when nothing is selected.
std::optional<std::size_t> nextSelectable(const Menu& m, std::optional<std::size_t> from, int dir) {
  const auto n = static_cast<long>(m.items.size());
  if (n == 0) {
    return std::nullopt;
  }
  long i = from ? static_cast<long>(*from) : (dir > 0 ? -1 : n);
  for (long step = 0; step < n; ++step) {
    i = ((i + dir) % n + n) % n;
    if (selectable(m.items[static_cast<std::size_t>(i)])) {
      return static_cast<std::size_t>(i);
    }
  }
  return std::nullopt;
}

RECTL screenRectOf(HWND hwnd) {
  RECTL r{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &r);
  WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
  return r;
}

class Tracker {
 public:
  explicit Tracker(HWND root) : m_root(root), m_owner(WinQueryWindow(root, QW_OWNER)) {}

  void run(const StartRequest& request);
  bool owns(HWND hwnd) const { return std::find(m_chain.begin(), m_chain.end(), hwnd) != m_chain.end(); }
  void end() { m_ended = true; }
  // Ends menu mode from outside the loop (a message sent to a menu while the loop waits for its
  // next message): a message of its own makes the loop look again.
  void endFromOutside() {
    m_ended = true;
    WinPostMsg(0, WM_NULL, MPVOID, MPVOID);  // to this thread's queue: the root may be going away
  }
  void selectFromProgram(HWND menu, std::optional<std::size_t> index, bool dismiss);

 private:
  struct Hit {
    std::optional<std::size_t> level;
    std::optional<std::size_t> item;
  };

  Menu* menuAt(std::size_t level) const { return level < m_chain.size() ? menuOf(m_chain[level]) : nullptr; }
  std::size_t deepest() const { return m_chain.size() - 1; }
  bool rootHorizontal() const { return isHorizontal(m_root); }

  void closeFrom(std::size_t level);
  void selectAt(std::size_t level, std::optional<std::size_t> index, bool open, bool selectFirst);
  void openSubmenu(std::size_t level, bool selectFirst);
  void placeSubmenu(HWND parentMenu, const RECTL& itemRect, HWND submenu, SIZEL size);
  void choose(std::size_t level, std::size_t index);
  void activate(std::size_t level, std::optional<std::size_t> index);
  void finish();

  Hit hitTest(POINTL screen);
  void onPointer(const QMSG& qmsg);
  void onPointerMove(const Hit& hit);
  void onPress(const Hit& hit, bool doubleClick);
  void onRelease(const Hit& hit);
  void onKey(const QMSG& qmsg);
  void onVerticalKey(int dir);
  void onHorizontalKey(int dir);
  void onMnemonic(char c);

  HWND m_root;
  HWND m_owner;
  std::vector<HWND> m_chain;  // the open menus: the root, then each submenu opened from the one before
  bool m_ended = false;
  bool m_buttonDown = false;
  bool m_pointer = false;         // the last input came from the pointer
  bool m_closeOnRelease = false;  // a press on the open submenu's item closes it again
  std::optional<Choice> m_choice;
};

thread_local Tracker* t_tracker = nullptr;

void Tracker::run(const StartRequest& request) {
  const HAB hab = core::currentThread().hab;
  m_chain = {m_root};
  WinSetCapture(HWND_DESKTOP, m_root);
  WinSendMsg(m_owner, WM_INITMENU, MPFROMSHORT(menuId(m_root)), MPFROMHWND(m_root));
  m_buttonDown = request.pointerDown;
  m_pointer = request.pointerDown;
  if (Menu* root = menuOf(m_root)) {
    const std::optional<std::size_t> first =
        request.selectItem ? request.selectItem : nextSelectable(*root, std::nullopt, 1);
    selectAt(0, first, request.showSubmenu, !request.pointerDown);
  }
  QMSG qmsg{};
  while (!m_ended && menuOf(m_root)) {
    if (!win::modalGetMsg(hab, qmsg, MSGF_MENU)) {
      m_choice.reset();  // WM_QUIT: nothing is chosen
      break;
    }
    if (isPointerMessage(qmsg.msg)) {
      onPointer(qmsg);
    } else if (qmsg.msg == WM_CHAR) {
      onKey(qmsg);
    } else if (qmsg.msg == WM_SYSCOMMAND && SHORT1FROMMP(qmsg.mp2) == CMDSRC_ACCELERATOR &&
               (SHORT1FROMMP(qmsg.mp1) == SC_APPMENU || SHORT1FROMMP(qmsg.mp1) == SC_SYSMENU)) {
      end();  // the menu key again, translated by the frame's accelerators, leaves menu mode
    } else {
      WinDispatchMsg(hab, &qmsg);
    }
  }
  finish();
}

// Closes the submenus from that level down, deepest first, each with its WM_MENUEND.
void Tracker::closeFrom(std::size_t level) {
  while (m_chain.size() > std::max<std::size_t>(level, 1)) {
    const HWND sub = m_chain.back();
    m_chain.pop_back();
    if (Menu* m = menuOf(sub)) {
      setSelection(*m, std::nullopt);
    }
    WinShowWindow(sub, FALSE);
    WinSendMsg(m_owner, WM_MENUEND, MPFROMSHORT(menuId(sub)), MPFROMHWND(sub));
  }
}

void Tracker::selectAt(std::size_t level, std::optional<std::size_t> index, bool open, bool selectFirst) {
  closeFrom(level + 1);
  Menu* m = menuAt(level);
  if (!m || (index && *index >= m->items.size())) {
    return;
  }
  const bool changed = selectedIndex(*m) != index;
  setSelection(*m, index);
  if (!index) {
    return;
  }
  if (changed) {
    WinSendMsg(m_owner, WM_MENUSELECT, MPFROM2SHORT(m->items[*index].id, FALSE), MPFROMHWND(m->hwnd));
  }
  if (open) {
    openSubmenu(level, selectFirst);
  }
}

void Tracker::openSubmenu(std::size_t level, bool selectFirst) {
  Menu* m = menuAt(level);
  const std::optional<std::size_t> sel = m ? selectedIndex(*m) : std::nullopt;
  if (!sel || level + 1 != m_chain.size()) {
    return;
  }
  const Item& item = m->items[*sel];
  Menu* sub = (item.style & MIS_SUBMENU) != 0 && enabled(item) ? menuOf(item.submenu) : nullptr;
  if (!sub) {
    return;
  }
  const HWND subHwnd = sub->hwnd;
  const RECTL itemRect = item.rect;
  // The owner may fill in the submenu (check marks, disabled items) before it shows.
  WinSendMsg(m_owner, WM_INITMENU, MPFROMSHORT(menuId(subHwnd)), MPFROMHWND(subHwnd));
  sub = menuOf(subHwnd);
  if (!sub || !menuOf(m->hwnd)) {
    return;
  }
  setSelection(*sub, std::nullopt);
  placeSubmenu(m->hwnd, itemRect, subHwnd, pulldownSize(*sub));
  invalidateMenu(*sub);
  m_chain.push_back(subHwnd);
  if (selectFirst) {
    selectAt(m_chain.size() - 1, nextSelectable(*sub, std::nullopt, 1), false, false);
  }
}

// A pull-down opens below its action-bar item (above it when the screen ends first), a cascade
// to the right of its item (to the left when the screen ends first), always inside the screen.
void Tracker::placeSubmenu(HWND parentMenu, const RECTL& itemRect, HWND submenu, SIZEL size) {
  RECTL r = itemRect;
  WinMapWindowPoints(parentMenu, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
  const LONG screenW = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG screenH = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG x = 0;
  LONG y = 0;
  if (isHorizontal(parentMenu)) {
    x = r.xLeft;
    y = r.yBottom - size.cy;
    if (y < 0) {
      y = r.yTop;
    }
  } else {
    x = r.xRight;
    y = r.yTop - size.cy;
    if (x + size.cx > screenW) {
      x = r.xLeft - size.cx;
    }
  }
  x = std::clamp<LONG>(x, 0, std::max<LONG>(0, screenW - size.cx));
  y = std::clamp<LONG>(y, 0, std::max<LONG>(0, screenH - size.cy));
  WinSetWindowPos(submenu, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
}

// The user chose an item: the owner hears of it with WM_MENUSELECT, and unless it answers
// FALSE gets the item's command once menu mode has ended (at once for MIA_NODISMISS items,
// which leave the menu open).
void Tracker::choose(std::size_t level, std::size_t index) {
  Menu* m = menuAt(level);
  if (!m || index >= m->items.size() || !selectable(m->items[index]) || !enabled(m->items[index])) {
    return;
  }
  if (selectedIndex(*m) != index) {
    selectAt(level, index, false, false);
    m = menuAt(level);
    if (!m || index >= m->items.size()) {
      return;
    }
  }
  const Item item = m->items[index];
  const bool post =
      WinSendMsg(m_owner, WM_MENUSELECT, MPFROM2SHORT(item.id, TRUE), MPFROMHWND(m->hwnd)) != nullptr;
  const Choice choice{commandMessage(item), item.id, m_pointer};
  if ((item.attribute & MIA_NODISMISS) != 0) {
    if (post) {
      WinPostMsg(m_owner, choice.msg, MPFROMSHORT(choice.id), MPFROM2SHORT(CMDSRC_MENU, choice.pointer));
    }
    return;
  }
  if (post) {
    m_choice = choice;
  }
  end();
}

// Enter, or a mnemonic: an item with a submenu opens it with its first item selected, any
// other item is chosen.
void Tracker::activate(std::size_t level, std::optional<std::size_t> index) {
  Menu* m = menuAt(level);
  if (!m || !index || *index >= m->items.size()) {
    return;
  }
  if ((m->items[*index].style & MIS_SUBMENU) != 0) {
    selectAt(level, index, true, true);
  } else {
    choose(level, *index);
  }
}

void Tracker::finish() {
  closeFrom(1);
  if (Menu* root = menuOf(m_root)) {
    setSelection(*root, std::nullopt);
  }
  if (WinQueryCapture(HWND_DESKTOP) == m_root) {
    WinSetCapture(HWND_DESKTOP, 0);
  }
  WinSendMsg(m_owner, WM_MENUEND, MPFROMSHORT(menuId(m_root)), MPFROMHWND(m_root));
  if (m_choice) {
    WinPostMsg(m_owner, m_choice->msg, MPFROMSHORT(m_choice->id),
               MPFROM2SHORT(CMDSRC_MENU, m_choice->pointer));
  }
}

void Tracker::selectFromProgram(HWND menu, std::optional<std::size_t> index, bool dismiss) {
  const auto at = std::find(m_chain.begin(), m_chain.end(), menu);
  if (at == m_chain.end()) {
    return;
  }
  const auto level = static_cast<std::size_t>(at - m_chain.begin());
  if (dismiss && index) {
    choose(level, *index);
    if (m_ended) {
      endFromOutside();  // the loop waits for its next message: it must look again
    }
  } else {
    selectAt(level, index, false, false);
  }
}

// ---- the pointer -------------------------------------------------------------------------------

Tracker::Hit Tracker::hitTest(POINTL screen) {
  for (std::size_t level = m_chain.size(); level-- > 0;) {
    const RECTL r = screenRectOf(m_chain[level]);
    if (screen.x >= r.xLeft && screen.x < r.xRight && screen.y >= r.yBottom && screen.y < r.yTop) {
      Menu* m = menuAt(level);
      if (!m) {
        return Hit{};
      }
      return Hit{level, itemAt(*m, POINTL{screen.x - r.xLeft, screen.y - r.yBottom})};
    }
  }
  return Hit{};
}

void Tracker::onPointer(const QMSG& qmsg) {
  POINTL pt{static_cast<SHORT>(SHORT1FROMMP(qmsg.mp1)), static_cast<SHORT>(SHORT2FROMMP(qmsg.mp1))};
  WinMapWindowPoints(qmsg.hwnd, HWND_DESKTOP, &pt, 1);
  const Hit hit = hitTest(pt);
  switch (qmsg.msg) {
    case WM_MOUSEMOVE: onPointerMove(hit); break;
    case WM_BUTTON1DOWN: onPress(hit, false); break;
    case WM_BUTTON1DBLCLK: onPress(hit, true); break;
    case WM_BUTTON1UP: onRelease(hit); break;
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
      if (!hit.level) {
        end();
      }
      break;
    default: break;
  }
}

// Moving over an item selects it. On an action bar a submenu opens as the pointer comes to its
// item only while the button is held or another submenu is open; in a pull-down a cascade
// opens at once.
void Tracker::onPointerMove(const Hit& hit) {
  if (!hit.level || !hit.item) {
    return;
  }
  Menu* m = menuAt(*hit.level);
  if (!m || !selectable(m->items[*hit.item])) {
    return;
  }
  m_pointer = true;
  if (selectedIndex(*m) == hit.item) {
    // Back on the item whose submenu is open: the submenu stays, with nothing selected in it.
    closeFrom(*hit.level + 2);
    if (Menu* sub = menuAt(*hit.level + 1)) {
      setSelection(*sub, std::nullopt);
    }
    return;
  }
  const bool bar = *hit.level == 0 && rootHorizontal();
  const bool open = !bar || m_buttonDown || m_chain.size() > 1;
  selectAt(*hit.level, hit.item, open, false);
}

void Tracker::onPress(const Hit& hit, bool doubleClick) {
  if (!hit.level) {
    end();  // a press outside the menus dismisses them
    return;
  }
  m_buttonDown = true;
  m_pointer = true;
  if (!hit.item) {
    return;
  }
  Menu* m = menuAt(*hit.level);
  if (!m || !selectable(m->items[*hit.item])) {
    return;
  }
  const bool submenuItem = (m->items[*hit.item].style & MIS_SUBMENU) != 0;
  // A double click on the system menu's button chooses its default item: Close, unless the
  // frame named another.
  if (doubleClick && *hit.level == 0 && submenuItem && menuId(m_root) == FID_SYSMENU) {
    const Menu* sub = menuOf(m->items[*hit.item].submenu);
    const USHORT id = sub && sub->defaultItem != 0 ? sub->defaultItem : SC_CLOSE;
    m_choice = Choice{WM_SYSCOMMAND, id, true};
    end();
    return;
  }
  if (submenuItem && selectedIndex(*m) == hit.item && m_chain.size() > *hit.level + 1) {
    m_closeOnRelease = true;
    return;
  }
  selectAt(*hit.level, hit.item, true, false);
}

void Tracker::onRelease(const Hit& hit) {
  if (!m_buttonDown) {
    return;
  }
  m_buttonDown = false;
  const bool closeAgain = m_closeOnRelease;
  m_closeOnRelease = false;
  if (!hit.level) {
    end();  // dragged off the menus and let go: nothing is chosen
    return;
  }
  Menu* m = menuAt(*hit.level);
  if (!hit.item || !m || !selectable(m->items[*hit.item])) {
    return;
  }
  if ((m->items[*hit.item].style & MIS_SUBMENU) != 0) {
    if (closeAgain) {
      end();
    }
    return;  // the submenu stays open for the next click or key
  }
  choose(*hit.level, *hit.item);
}

// ---- the keyboard ------------------------------------------------------------------------------

void Tracker::onKey(const QMSG& qmsg) {
  const USHORT fs = SHORT1FROMMP(qmsg.mp1);
  const USHORT vk = SHORT2FROMMP(qmsg.mp2);
  const bool virtualKey = (fs & KC_VIRTUALKEY) != 0;
  if ((fs & KC_KEYUP) != 0) {
    if (virtualKey && vk == VK_ALT && (fs & KC_LONEKEY) != 0) {
      end();
    }
    return;
  }
  m_pointer = false;
  if (virtualKey) {
    switch (vk) {
      case VK_F10: end(); return;
      case VK_ESC:
        if (m_chain.size() > 1) {
          closeFrom(deepest());
        } else {
          end();
        }
        return;
      case VK_LEFT: onHorizontalKey(-1); return;
      case VK_RIGHT: onHorizontalKey(1); return;
      case VK_UP: onVerticalKey(-1); return;
      case VK_DOWN: onVerticalKey(1); return;
      case VK_ENTER:
      case VK_NEWLINE:
        if (Menu* m = menuAt(deepest())) {
          activate(deepest(), selectedIndex(*m));
        }
        return;
      default: break;
    }
  }
  if ((fs & KC_CHAR) != 0) {
    onMnemonic(static_cast<char>(SHORT1FROMMP(qmsg.mp2)));
  }
}

// Up and down move within a pull-down; on an action bar they open the selected item's submenu.
void Tracker::onVerticalKey(int dir) {
  const std::size_t level = deepest();
  Menu* m = menuAt(level);
  if (!m) {
    return;
  }
  if (isHorizontal(m->hwnd)) {
    openSubmenu(level, true);
    return;
  }
  selectAt(level, nextSelectable(*m, selectedIndex(*m), dir), false, false);
}

// Left and right move along an action bar. In a pull-down, right opens the selected item's
// cascade and left closes the cascade it is; from a pull-down of the bar they move on to the
// bar's next item and open its pull-down instead.
void Tracker::onHorizontalKey(int dir) {
  const std::size_t level = deepest();
  Menu* m = menuAt(level);
  if (!m) {
    return;
  }
  if (isHorizontal(m->hwnd)) {
    selectAt(level, nextSelectable(*m, selectedIndex(*m), dir), false, false);
    return;
  }
  if (dir > 0) {
    const std::optional<std::size_t> sel = selectedIndex(*m);
    if (sel && (m->items[*sel].style & MIS_SUBMENU) != 0 && enabled(m->items[*sel])) {
      openSubmenu(level, true);
      return;
    }
  } else if (level >= 2) {
    closeFrom(level);
    return;
  }
  Menu* root = menuAt(0);
  if (level >= 1 && root && rootHorizontal()) {
    selectAt(0, nextSelectable(*root, selectedIndex(*root), dir), true, true);
  }
}

void Tracker::onMnemonic(char c) {
  const std::size_t level = deepest();
  Menu* m = menuAt(level);
  if (!m || c == 0) {
    return;
  }
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    if (selectable(m->items[i]) && mnemonicOf(m->items[i]) == lower) {
      selectAt(level, i, false, false);
      activate(level, i);
      return;
    }
  }
}

}  // namespace

void startMenuMode(HWND hwnd, const StartRequest& request) {
  if (t_tracker || !menuOf(hwnd)) {
    return;  // one menu mode at a time
  }
  Tracker tracker(hwnd);
  t_tracker = &tracker;
  struct Reset {
    ~Reset() { t_tracker = nullptr; }
  } reset;
  tracker.run(request);
}

bool endMenuMode(HWND hwnd) {
  if (!t_tracker || !t_tracker->owns(hwnd)) {
    return false;
  }
  t_tracker->endFromOutside();
  return true;
}

bool inMenuMode(HWND hwnd) {
  return t_tracker && t_tracker->owns(hwnd);
}

void selectInMenuMode(Menu& m, std::optional<std::size_t> index, bool dismiss) {
  if (t_tracker) {
    t_tracker->selectFromProgram(m.hwnd, index, dismiss);
  }
}

SHORT selectedIdInMenuMode(Menu& m) {
  SHORT id = MIT_NONE;
  Menu* cur = &m;
  for (int depth = 0; cur && depth < 32; ++depth) {
    const std::optional<std::size_t> sel = selectedIndex(*cur);
    if (!sel) {
      break;
    }
    const Item& item = cur->items[*sel];
    id = static_cast<SHORT>(item.id);
    cur =
        (item.style & MIS_SUBMENU) != 0 && WinIsWindowVisible(item.submenu) ? menuOf(item.submenu) : nullptr;
  }
  return id;
}

void noteMenuDestroyed(HWND hwnd) {
  if (t_tracker && t_tracker->owns(hwnd)) {
    t_tracker->endFromOutside();
  }
}

}  // namespace pm::controls::menu
