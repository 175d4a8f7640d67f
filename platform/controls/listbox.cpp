// WC_LISTBOX: a list of text items to choose from.
//
// A list box keeps its items (text, handle, selected), the first item in view, the cursor item
// and the anchor of an extended selection in a ListState behind its window word. Single
// selection (the default) keeps at most one item selected; LS_MULTIPLESEL toggles items one by
// one; LS_EXTENDEDSEL selects one item, or a range with Shift, and toggles with Ctrl. Every
// change of the selection, by the user or by LM_SELECTITEM, notifies the owner with LN_SELECT;
// Enter and a double click notify LN_ENTER; scrolling notifies LN_SCROLL. It draws a sunken
// border, and at the right a vertical scroll bar (a WC_SCROLLBAR child it owns) that it keeps in
// step with the items in view and scrolls by.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "core/cp850.h"
#include "core/startup.h"

namespace pm::controls {
namespace {

constexpr LONG kBorder = 1;
constexpr LONG kTextIndent = 2;

struct ListItem {
  std::string text;
  ULONG handle = 0;
  bool selected = false;
};

struct ListState {
  std::vector<ListItem> items;
  LONG top = 0;
  LONG cursor = 0;              // the item with the cursor (the keyboard's place)
  LONG anchor = 0;              // where an extended selection by Shift starts
  LONG itemHeight = 0;          // 0: the font's height
  mutable LONG fontHeight = 0;  // the font's item height, measured when first needed
  bool tracking = false;        // button 1 down over the items, captured
  HWND bar = 0;                 // the scroll bar
};

ListState* state(HWND hwnd) {
  return stateOf<ListState>(hwnd);
}

enum class Mode { Single, Multiple, Extended };

Mode modeOf(HWND hwnd) {
  const ULONG style = styleOf(hwnd);
  if ((style & LS_EXTENDEDSEL) != 0) {
    return Mode::Extended;
  }
  return (style & LS_MULTIPLESEL) != 0 ? Mode::Multiple : Mode::Single;
}

LONG count(const ListState& s) {
  return static_cast<LONG>(s.items.size());
}

bool validIndex(const ListState& s, LONG i) {
  return i >= 0 && i < count(s);
}

void syncScrollBar(HWND hwnd, const ListState& s);

// Repaints the list, and sets its scroll bar to the items and the top.
void redraw(HWND hwnd) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
  if (const ListState* s = stateOf<ListState>(hwnd)) {
    syncScrollBar(hwnd, *s);
  }
}

// ---- Geometry -------------------------------------------------------------------------------

// LM_SETITEMHEIGHT's height, else the font's, measured once and again after
// WM_PRESPARAMCHANGED.
LONG itemHeight(HWND hwnd, const ListState& s) {
  if (s.itemHeight > 0) {
    return s.itemHeight;
  }
  if (s.fontHeight == 0) {
    const HPS hps = WinGetPS(hwnd);
    s.fontHeight = std::max<LONG>(textMetrics(hps).height, 1);
    WinReleasePS(hps);
  }
  return s.fontHeight;
}

RECTL inner(HWND hwnd) {
  return inflated(windowRect(hwnd), -kBorder);
}

RECTL itemArea(HWND hwnd) {
  RECTL r = inner(hwnd);
  r.xRight = std::max(r.xLeft, r.xRight - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL));
  return r;
}

LONG visibleCount(HWND hwnd, const ListState& s) {
  const RECTL a = itemArea(hwnd);
  return std::max<LONG>((a.yTop - a.yBottom) / itemHeight(hwnd, s), 1);
}

RECTL scrollBarRect(HWND hwnd) {
  const RECTL in = inner(hwnd);
  return RECTL{itemArea(hwnd).xRight, in.yBottom, in.xRight, in.yTop};
}

void syncScrollBar(HWND hwnd, const ListState& s) {
  if (s.bar == 0) {
    return;
  }
  const LONG visible = visibleCount(hwnd, s);
  const LONG most = std::max<LONG>(count(s) - visible, 0);
  WinSendMsg(s.bar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(s.top)), MPFROM2SHORT(0, most));
  WinSendMsg(s.bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(visible, count(s)), nullptr);
}

void placeScrollBar(HWND hwnd, const ListState& s) {
  if (s.bar == 0) {
    return;
  }
  const RECTL r = scrollBarRect(hwnd);
  WinSetWindowPos(s.bar, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
}

// The item under a point of the item area, or -1.
LONG itemAt(HWND hwnd, const ListState& s, POINTL pt) {
  const RECTL a = itemArea(hwnd);
  if (pt.x < a.xLeft || pt.x >= a.xRight || pt.y >= a.yTop || pt.y < a.yBottom) {
    return -1;
  }
  const LONG i = s.top + (a.yTop - 1 - pt.y) / itemHeight(hwnd, s);
  return validIndex(s, i) ? i : -1;
}

// ---- Scrolling ------------------------------------------------------------------------------

void setTop(HWND hwnd, ListState& s, LONG top) {
  const LONG most = std::max<LONG>(count(s) - visibleCount(hwnd, s), 0);
  top = std::clamp<LONG>(top, 0, most);
  if (top != s.top) {
    s.top = top;
    redraw(hwnd);
    notifyOwner(hwnd, LN_SCROLL);
  }
}

void showItem(HWND hwnd, ListState& s, LONG i) {
  const LONG visible = visibleCount(hwnd, s);
  if (i < s.top) {
    setTop(hwnd, s, i);
  } else if (i >= s.top + visible) {
    setTop(hwnd, s, i - visible + 1);
  }
}

// ---- Selection ------------------------------------------------------------------------------

// Sets the selection of every item at once; true when something changed.
bool selectOnly(ListState& s, LONG from, LONG to) {
  bool changed = false;
  for (LONG i = 0; i < count(s); ++i) {
    const bool want = i >= std::min(from, to) && i <= std::max(from, to);
    changed |= s.items[static_cast<std::size_t>(i)].selected != want;
    s.items[static_cast<std::size_t>(i)].selected = want;
  }
  return changed;
}

void selectionChanged(HWND hwnd) {
  redraw(hwnd);
  notifyOwner(hwnd, LN_SELECT);
}

// The cursor moves to an item, selecting as the mode and the keys say.
void moveTo(HWND hwnd, ListState& s, LONG i, bool shift, bool ctrl) {
  if (count(s) == 0) {
    return;
  }
  i = std::clamp<LONG>(i, 0, count(s) - 1);
  s.cursor = i;
  showItem(hwnd, s, i);
  bool changed = false;
  switch (modeOf(hwnd)) {
    case Mode::Single: changed = selectOnly(s, i, i); break;
    case Mode::Extended:
      if (!ctrl) {
        if (!shift) {
          s.anchor = i;
        }
        changed = selectOnly(s, s.anchor, i);
      }
      break;
    case Mode::Multiple: break;  // the cursor moves alone; the space bar selects
  }
  redraw(hwnd);
  if (changed) {
    selectionChanged(hwnd);
  }
}

void toggle(HWND hwnd, ListState& s, LONG i) {
  if (!validIndex(s, i)) {
    return;
  }
  ListItem& item = s.items[static_cast<std::size_t>(i)];
  item.selected = !item.selected;
  s.cursor = s.anchor = i;
  selectionChanged(hwnd);
}

// ---- Mouse ----------------------------------------------------------------------------------

POINTL pointOf(MPARAM mp1) {
  return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

// What the scroll bar asks for.
void onScroll(HWND hwnd, ListState& s, SHORT pos, USHORT code) {
  const LONG page = std::max<LONG>(visibleCount(hwnd, s) - 1, 1);
  switch (code) {
    case SB_LINEUP: setTop(hwnd, s, s.top - 1); break;
    case SB_LINEDOWN: setTop(hwnd, s, s.top + 1); break;
    case SB_PAGEUP: setTop(hwnd, s, s.top - page); break;
    case SB_PAGEDOWN: setTop(hwnd, s, s.top + page); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: setTop(hwnd, s, pos); break;
    default: break;
  }
}

MRESULT onButtonDown(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (!isEnabled(hwnd)) {
    return MRFROMLONG(TRUE);
  }
  if (!hasFocus(hwnd)) {
    WinSetFocus(HWND_DESKTOP, hwnd);
  }
  ListState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(TRUE);
  }
  const POINTL pt = pointOf(mp1);
  const LONG i = itemAt(hwnd, *s, pt);
  if (i < 0) {
    return MRFROMLONG(TRUE);
  }
  const USHORT keys = SHORT2FROMMP(mp2);
  const bool shift = (keys & KC_SHIFT) != 0;
  const bool ctrl = (keys & KC_CTRL) != 0;
  if (modeOf(hwnd) == Mode::Multiple || (modeOf(hwnd) == Mode::Extended && ctrl)) {
    toggle(hwnd, *s, i);
  } else {
    moveTo(hwnd, *s, i, shift, false);
    s->tracking = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
  }
  return MRFROMLONG(TRUE);
}

MRESULT onMouseMove(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  ListState* s = state(hwnd);
  if (!s) {
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
  }
  const POINTL pt = pointOf(mp1);
  if (!s->tracking) {
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
  }
  // Dragging past the top or bottom scrolls one item per move.
  const RECTL a = itemArea(hwnd);
  LONG i = -1;
  if (pt.y >= a.yTop) {
    i = s->top - 1;
  } else if (pt.y < a.yBottom) {
    i = s->top + visibleCount(hwnd, *s);
  } else {
    i = s->top + (a.yTop - 1 - pt.y) / itemHeight(hwnd, *s);
  }
  i = std::clamp<LONG>(i, 0, std::max<LONG>(count(*s) - 1, 0));
  if (validIndex(*s, i) && i != s->cursor) {
    moveTo(hwnd, *s, i, modeOf(hwnd) == Mode::Extended, false);
  }
  return MRFROMLONG(TRUE);
}

MRESULT onButtonUp(HWND hwnd) {
  ListState* s = state(hwnd);
  if (s && s->tracking) {
    s->tracking = false;
    WinSetCapture(HWND_DESKTOP, 0);
    redraw(hwnd);
  }
  return MRFROMLONG(TRUE);
}

MRESULT onDoubleClick(HWND hwnd, MPARAM mp1) {
  ListState* s = state(hwnd);
  if (!s || !isEnabled(hwnd)) {
    return MRFROMLONG(TRUE);
  }
  if (itemAt(hwnd, *s, pointOf(mp1)) >= 0) {
    notifyOwner(hwnd, LN_ENTER);
  }
  return MRFROMLONG(TRUE);
}

// ---- Keyboard -------------------------------------------------------------------------------

// The next item after the cursor whose text starts with the character, wrapping round.
LONG itemStartingWith(const ListState& s, char c) {
  const auto upper = [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); };
  for (LONG n = 1; n <= count(s); ++n) {
    const LONG i = (s.cursor + n) % count(s);
    const std::string& t = s.items[static_cast<std::size_t>(i)].text;
    if (!t.empty() && upper(t[0]) == upper(c)) {
      return i;
    }
  }
  return -1;
}

bool onVirtualKey(HWND hwnd, ListState& s, USHORT vk, bool shift, bool ctrl) {
  const LONG page = std::max<LONG>(visibleCount(hwnd, s) - 1, 1);
  switch (vk) {
    case VK_UP: moveTo(hwnd, s, s.cursor - 1, shift, ctrl); return true;
    case VK_DOWN: moveTo(hwnd, s, s.cursor + 1, shift, ctrl); return true;
    case VK_PAGEUP: moveTo(hwnd, s, s.cursor - page, shift, ctrl); return true;
    case VK_PAGEDOWN: moveTo(hwnd, s, s.cursor + page, shift, ctrl); return true;
    case VK_HOME: moveTo(hwnd, s, 0, shift, ctrl); return true;
    case VK_END: moveTo(hwnd, s, count(s) - 1, shift, ctrl); return true;
    case VK_SPACE:
      if (modeOf(hwnd) == Mode::Single) {
        moveTo(hwnd, s, s.cursor, false, false);
      } else if (modeOf(hwnd) == Mode::Multiple || ctrl) {
        toggle(hwnd, s, s.cursor);
      } else {
        moveTo(hwnd, s, s.cursor, shift, false);
      }
      return true;
    default: return false;
  }
}

bool isListKey(USHORT vk) {
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PAGEUP:
    case VK_PAGEDOWN:
    case VK_HOME:
    case VK_END:
    case VK_SPACE: return true;
    default: return false;
  }
}

// The keys the list uses, pressed or released, stay with it; the others go on to the owner.
// Enter does both: the owner hears LN_ENTER, and the key goes on so that a dialog's default
// button answers it too.
MRESULT onChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  ListState* s = state(hwnd);
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT vk = (flags & KC_VIRTUALKEY) != 0 && (flags & KC_ALT) == 0 ? SHORT2FROMMP(mp2) : 0;
  const USHORT ch = SHORT1FROMMP(mp2);
  const bool letter = (flags & KC_CHAR) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 && ch > 0x20 && ch <= 0xFF;
  if (!s || !isEnabled(hwnd) || (!isListKey(vk) && !letter)) {
    if (s && (flags & KC_KEYUP) == 0 && (vk == VK_NEWLINE || vk == VK_ENTER)) {
      notifyOwner(hwnd, LN_ENTER);
    }
    return passKeyToOwner(hwnd, mp1, mp2);
  }
  if ((flags & KC_KEYUP) != 0 || count(*s) == 0) {
    return MRFROMLONG(TRUE);
  }
  if (isListKey(vk)) {
    onVirtualKey(hwnd, *s, vk, (flags & KC_SHIFT) != 0, (flags & KC_CTRL) != 0);
  } else if (const LONG i = itemStartingWith(*s, static_cast<char>(ch)); i >= 0) {
    moveTo(hwnd, *s, i, false, false);
  }
  return MRFROMLONG(TRUE);
}

// ---- Painting -------------------------------------------------------------------------------

void onPaint(HWND hwnd) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  useRgb(hps);
  const RECTL whole = windowRect(hwnd);
  const ControlColours c = controlColours(hwnd, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD);
  WinFillRect(hps, &whole, c.back);
  drawEdge(hps, whole, c.dark, c.light);
  if (const ListState* s = state(hwnd)) {
    const bool enabled = isEnabled(hwnd);
    const bool focused = hasFocus(hwnd);
    const RECTL a = itemArea(hwnd);
    const LONG h = itemHeight(hwnd, *s);
    RECTL clip = a;
    GpiIntersectClipRectangle(hps, &clip);
    for (LONG i = s->top; i < count(*s); ++i) {
      const LONG rowTop = a.yTop - (i - s->top) * h;
      if (rowTop <= a.yBottom) {
        break;
      }
      const ListItem& item = s->items[static_cast<std::size_t>(i)];
      RECTL row{a.xLeft, rowTop - h, a.xRight, rowTop};
      if (item.selected) {
        WinFillRect(hps, &row, c.hiliteBack);
      }
      RECTL text{row.xLeft + kTextIndent, row.yBottom, row.xRight, row.yTop};
      WinDrawText(hps, static_cast<LONG>(item.text.size()), item.text.c_str(), &text,
                  item.selected ? c.hiliteFore : c.fore, item.selected ? c.hiliteBack : c.back,
                  DT_LEFT | DT_VCENTER | (enabled ? 0 : DT_HALFTONE));
      if (focused && i == s->cursor) {
        drawFocusFrame(hps, row, item.selected ? c.hiliteFore : c.fore);
      }
    }
    GpiSetClipRegion(hps, 0, nullptr);
  }
  WinEndPaint(hps);
}

// ---- Messages -------------------------------------------------------------------------------

// Item texts compare without case, as the list sorts them.
int compareText(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::toupper(static_cast<unsigned char>(a[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) {
      return ca < cb ? -1 : 1;
    }
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Indices travel as 16-bit signed values, so a list holds at most this many items.
constexpr LONG kMaxItems = 0x7FFF;

MRESULT onInsertItem(HWND hwnd, ListState& s, SHORT where, PCSZ text) {
  if (count(s) >= kMaxItems) {
    return MRFROMSHORT(static_cast<USHORT>(LIT_MEMERROR));
  }
  ListItem item;
  item.text = text ? text : "";
  LONG at = 0;
  if (where == LIT_END) {
    at = count(s);
  } else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
    // After the items that sort before it or equal it, so that equal texts keep their order.
    const int sign = where == LIT_SORTASCENDING ? 1 : -1;
    at = 0;
    while (at < count(s) && sign * compareText(s.items[static_cast<std::size_t>(at)].text, item.text) <= 0) {
      ++at;
    }
  } else if (where >= 0) {
    at = std::min<LONG>(where, count(s));
  } else {
    return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
  }
  s.items.insert(s.items.begin() + at, std::move(item));
  if (count(s) > 1 && s.cursor >= at) {
    ++s.cursor;
  }
  if (s.anchor >= at && count(s) > 1) {
    ++s.anchor;
  }
  redraw(hwnd);
  return MRFROMSHORT(static_cast<USHORT>(at));
}

MRESULT onDeleteItem(HWND hwnd, ListState& s, LONG i) {
  if (!validIndex(s, i)) {
    return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
  }
  s.items.erase(s.items.begin() + i);
  if (s.cursor > i || s.cursor >= count(s)) {
    s.cursor = std::max<LONG>(s.cursor - 1, 0);
  }
  s.anchor = std::min(s.anchor, std::max<LONG>(count(s) - 1, 0));
  setTop(hwnd, s, s.top);
  redraw(hwnd);
  return MRFROMSHORT(static_cast<USHORT>(count(s)));
}

MRESULT onSelectItem(HWND hwnd, ListState& s, SHORT index, bool select) {
  bool changed = false;
  if (index == LIT_NONE) {
    // LIT_NONE with FALSE takes every selection away.
    if (select) {
      return MRFROMLONG(FALSE);
    }
    changed = selectOnly(s, -1, -2);
  } else if (!validIndex(s, index)) {
    return MRFROMLONG(FALSE);
  } else if (modeOf(hwnd) == Mode::Single && select) {
    changed = selectOnly(s, index, index);
    s.cursor = s.anchor = index;
  } else {
    ListItem& item = s.items[static_cast<std::size_t>(index)];
    changed = item.selected != select;
    item.selected = select;
    if (select) {
      s.cursor = index;
    }
  }
  // The program's selection notifies as the user's does.
  if (changed) {
    selectionChanged(hwnd);
  }
  return MRFROMLONG(TRUE);
}

// The first selected item after `after` (LIT_FIRST: from the start). A single-selection list
// honours the start too, so that a loop over "the next selected item" ends on every kind.
MRESULT onQuerySelection(const ListState& s, SHORT after) {
  if (after < LIT_FIRST) {
    return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
  }
  for (LONG i = after + 1; i < count(s); ++i) {
    if (s.items[static_cast<std::size_t>(i)].selected) {
      return MRFROMSHORT(static_cast<USHORT>(i));
    }
  }
  return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
}

MRESULT onQueryItemText(const ListState& s, MPARAM mp1, PCHAR buffer) {
  const SHORT i = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const USHORT cchMax = SHORT2FROMMP(mp1);
  if (!buffer || cchMax == 0) {
    return MRFROMSHORT(0);
  }
  buffer[0] = '\0';
  if (!validIndex(s, i)) {
    return MRFROMSHORT(0);
  }
  const std::string& text = s.items[static_cast<std::size_t>(i)].text;
  const std::size_t n = std::min<std::size_t>(text.size(), cchMax - 1U);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return MRFROMSHORT(static_cast<USHORT>(n));
}

bool matches(const std::string& item, const std::string& wanted, USHORT how) {
  std::string a = item;
  std::string b = wanted;
  if ((how & LSS_CASESENSITIVE) == 0) {
    for (std::string* t : {&a, &b}) {
      std::transform(t->begin(), t->end(), t->begin(),
                     [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    }
  }
  if ((how & LSS_SUBSTRING) != 0) {
    return a.find(b) != std::string::npos;
  }
  if ((how & LSS_PREFIX) != 0) {
    return a.compare(0, b.size(), b) == 0;
  }
  return a == b;
}

// The first item after `after` (LIT_FIRST: from the start) that matches, wrapping round.
MRESULT onSearchString(const ListState& s, MPARAM mp1, PCSZ text) {
  const USHORT how = SHORT1FROMMP(mp1);
  const SHORT after = static_cast<SHORT>(SHORT2FROMMP(mp1));
  if (!text || (after != LIT_FIRST && !validIndex(s, after))) {
    return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
  }
  const std::string wanted = text;
  const LONG start = after == LIT_FIRST ? 0 : after + 1;
  for (LONG n = 0; n < count(s); ++n) {
    const LONG i = (start + n) % count(s);
    if (matches(s.items[static_cast<std::size_t>(i)].text, wanted, how)) {
      return MRFROMSHORT(static_cast<USHORT>(i));
    }
  }
  return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
}

MRESULT onListMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ListState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(0);
  }
  const SHORT index = static_cast<SHORT>(SHORT1FROMMP(mp1));
  switch (msg) {
    case LM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<USHORT>(count(*s)));
    case LM_INSERTITEM: return onInsertItem(hwnd, *s, index, static_cast<PCSZ>(mp2));
    case LM_DELETEITEM: return onDeleteItem(hwnd, *s, index);
    case LM_DELETEALL:
      s->items.clear();
      s->top = s->cursor = s->anchor = 0;
      redraw(hwnd);
      return MRFROMLONG(TRUE);
    case LM_SELECTITEM: return onSelectItem(hwnd, *s, index, SHORT1FROMMP(mp2) != 0);
    case LM_QUERYSELECTION: return onQuerySelection(*s, index);
    case LM_SETITEMTEXT:
      if (!validIndex(*s, index)) {
        return MRFROMLONG(FALSE);
      }
      s->items[static_cast<std::size_t>(index)].text = mp2 ? static_cast<PCSZ>(mp2) : "";
      redraw(hwnd);
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMTEXTLENGTH:
      return MRFROMSHORT(static_cast<USHORT>(
          validIndex(*s, index) ? static_cast<SHORT>(s->items[static_cast<std::size_t>(index)].text.size())
                                : LIT_ERROR));
    case LM_QUERYITEMTEXT: return onQueryItemText(*s, mp1, static_cast<PCHAR>(mp2));
    case LM_SETITEMHANDLE:
      if (!validIndex(*s, index)) {
        return MRFROMLONG(FALSE);
      }
      s->items[static_cast<std::size_t>(index)].handle = LONGFROMMP(mp2);
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMHANDLE:
      return MRFROMLONG(validIndex(*s, index) ? s->items[static_cast<std::size_t>(index)].handle : 0);
    case LM_QUERYTOPINDEX: return MRFROMSHORT(static_cast<USHORT>(count(*s) == 0 ? LIT_NONE : s->top));
    case LM_SETTOPINDEX:
      if (!validIndex(*s, index)) {
        return MRFROMLONG(FALSE);
      }
      setTop(hwnd, *s, index);
      return MRFROMLONG(TRUE);
    case LM_SEARCHSTRING: return onSearchString(*s, mp1, static_cast<PCSZ>(mp2));
    case LM_SETITEMHEIGHT:
      s->itemHeight = std::max<LONG>(static_cast<LONG>(LONGFROMMP(mp1)), 0);
      setTop(hwnd, *s, s->top);
      redraw(hwnd);
      return MRFROMLONG(TRUE);
    default: return MRFROMLONG(0);
  }
}

MRESULT onSetFocus(HWND hwnd, bool gaining) {
  ListState* s = state(hwnd);
  if (s && !gaining && s->tracking) {
    s->tracking = false;
    WinSetCapture(HWND_DESKTOP, 0);
  }
  redraw(hwnd);
  notifyOwner(hwnd, gaining ? LN_SETFOCUS : LN_KILLFOCUS);
  return MRFROMLONG(0);
}

// The state and the scroll bar, a child the list owns with the list's id.
MRESULT onCreate(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  ListState* s = attachState<ListState>(hwnd);
  const RECTL r = scrollBarRect(hwnd);
  const ULONG style = SBS_VERT | WS_VISIBLE | (isEnabled(hwnd) ? 0 : WS_DISABLED);
  s->bar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", style, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                           r.yTop - r.yBottom, hwnd, HWND_TOP, idOf(hwnd), nullptr, nullptr);
  syncScrollBar(hwnd, *s);
  return WinDefWindowProc(hwnd, WM_CREATE, mp1, mp2);
}

MRESULT listBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) {
    return onListMessage(hwnd, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_CREATE: return onCreate(hwnd, mp1, mp2);
    case WM_DESTROY: detachState<ListState>(hwnd); return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd); return MRFROMLONG(0);
    case WM_BUTTON1DOWN: return onButtonDown(hwnd, mp1, mp2);
    case WM_BUTTON1DBLCLK: return onDoubleClick(hwnd, mp1);
    case WM_BUTTON1UP: return onButtonUp(hwnd);
    case WM_MOUSEMOVE: return onMouseMove(hwnd, mp1, mp2);
    case WM_CHAR: return onChar(hwnd, mp1, mp2);
    case WM_SETFOCUS: return onSetFocus(hwnd, SHORT1FROMMP(mp2) != 0);
    case WM_QUERYDLGCODE: return MRFROMLONG(0);
    case WM_SIZE:
      if (ListState* s = state(hwnd)) {
        placeScrollBar(hwnd, *s);
        setTop(hwnd, *s, s->top);
        syncScrollBar(hwnd, *s);
      }
      return MRFROMLONG(0);
    case WM_VSCROLL:
      if (ListState* s = state(hwnd)) {
        onScroll(hwnd, *s, static_cast<SHORT>(SHORT1FROMMP(mp2)), SHORT2FROMMP(mp2));
      }
      return MRFROMLONG(0);
    case WM_PRESPARAMCHANGED:
      if (ListState* s = state(hwnd)) {
        s->fontHeight = 0;
        setTop(hwnd, *s, s->top);
      }
      redraw(hwnd);
      return MRFROMLONG(0);
    case WM_ENABLE:
      if (const ListState* s = state(hwnd); s && s->bar != 0) {
        WinEnableWindow(s->bar, SHORT1FROMMP(mp1));
      }
      redraw(hwnd);
      return MRFROMLONG(0);
    case WM_SYSCOLORCHANGE: redraw(hwnd); return MRFROMLONG(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

const core::StartupRegistration kRegisterListBox(core::StartupStage::kClasses, [] {
  win::setPublicClassProcedure(WC_LISTBOX, listBoxProc);
});

}  // namespace
}  // namespace pm::controls
