// WC_ENTRYFIELD: a single line of editable text.
//
// An entry field keeps its text, text limit, selection (an anchor and the cursor; the selection
// runs between them), first visible character, insert mode and changed flag in an EntryState
// behind its window word. Every change of the text, by the user or the program, notifies the
// owner with EN_CHANGE; text that would pass the limit notifies EN_OVERFLOW first (an owner that
// raises the limit and answers TRUE gets the text in). While it has the focus it shows the
// selection and a cursor that blinks on the system's cursor timer (TID_CURSOR at SV_CURSORRATE):
// a thin bar in insert mode, a block over the next character in overwrite mode. With ES_MARGIN
// it draws a sunken border and keeps its text inside a margin; with ES_AUTOSCROLL the text
// scrolls to keep the cursor in view. Cut, copy and paste use the process's clipboard as
// CF_TEXT; an unreadable field (ES_UNREADABLE) shows '*' for each character and gives nothing
// to the clipboard.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "controls/control_common.h"
#include "core/startup.h"
#include "pm/winclip.h"

namespace pm::controls {
namespace {

constexpr USHORT kDefaultLimit = 32;
constexpr LONG kMarginBorder = 1;  // the sunken edge of ES_MARGIN
constexpr LONG kMarginSpace = 2;   // between that edge and the text

struct EntryState {
  std::string text;
  USHORT limit = kDefaultLimit;
  std::size_t anchor = 0;
  std::size_t cursor = 0;
  std::size_t firstChar = 0;
  bool insertMode = true;
  bool changed = false;
  bool cursorOn = false;   // the blink phase
  bool selecting = false;  // button 1 down, captured
  // The font's advances and metrics, measured once and again after WM_PRESPARAMCHANGED (the
  // font may have changed), so that keys and clicks do not measure every byte anew.
  mutable bool measured = false;
  mutable std::array<LONG, 256> widths{};
  mutable TextMetrics metrics{};
};

EntryState* state(HWND hwnd) {
  return stateOf<EntryState>(hwnd);
}

std::size_t selMin(const EntryState& s) {
  return std::min(s.anchor, s.cursor);
}
std::size_t selMax(const EntryState& s) {
  return std::max(s.anchor, s.cursor);
}

bool isReadOnly(HWND hwnd) {
  return (styleOf(hwnd) & ES_READONLY) != 0;
}
bool isUnreadable(HWND hwnd) {
  return (styleOf(hwnd) & ES_UNREADABLE) != 0;
}

// ---- Layout ---------------------------------------------------------------------------------

// The advance of every byte in the field's font, and what the field shows for a byte.
struct Layout {
  std::array<LONG, 256> widths{};
  TextMetrics metrics{};
  RECTL area{};     // where the text goes
  LONG origin = 0;  // x of character 0
  bool unreadable = false;

  char shown(char c) const { return unreadable ? '*' : c; }
  LONG width(char c) const { return widths[static_cast<unsigned char>(shown(c))]; }
};

RECTL textArea(HWND hwnd) {
  RECTL r = windowRect(hwnd);
  if ((styleOf(hwnd) & ES_MARGIN) != 0) {
    r = inflated(r, -(kMarginBorder + kMarginSpace));
  }
  return r;
}

LONG widthOf(const Layout& l, const std::string& text, std::size_t from, std::size_t to) {
  LONG w = 0;
  for (std::size_t i = from; i < to && i < text.size(); ++i) {
    w += l.width(text[i]);
  }
  return w;
}

Layout makeLayout(HWND hwnd, HPS hps, const EntryState& s) {
  if (!s.measured) {
    s.metrics = textMetrics(hps);
    for (int c = 1; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      s.widths[static_cast<std::size_t>(c)] = textWidth(hps, std::string_view(&ch, 1));
    }
    s.measured = true;
  }
  Layout l;
  l.metrics = s.metrics;
  l.widths = s.widths;
  l.unreadable = isUnreadable(hwnd);
  l.area = textArea(hwnd);
  const LONG total = widthOf(l, s.text, 0, s.text.size());
  const LONG room = l.area.xRight - l.area.xLeft;
  l.origin = l.area.xLeft - widthOf(l, s.text, 0, s.firstChar);
  // Alignment applies while the whole text fits.
  if (s.firstChar == 0 && total < room) {
    const ULONG style = styleOf(hwnd);
    if ((style & ES_RIGHT) != 0) {
      l.origin = l.area.xRight - total;
    } else if ((style & ES_CENTER) != 0) {
      l.origin = l.area.xLeft + (room - total) / 2;
    }
  }
  return l;
}

template <typename F>
auto withLayout(HWND hwnd, const EntryState& s, F&& f) {
  const HPS hps = WinGetPS(hwnd);
  const Layout l = makeLayout(hwnd, hps, s);
  WinReleasePS(hps);
  return f(l);
}

// The character boundary nearest to x.
std::size_t indexAt(const Layout& l, const std::string& text, LONG x) {
  LONG pos = l.origin;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const LONG w = l.width(text[i]);
    if (x < pos + w / 2) {
      return i;
    }
    pos += w;
  }
  return text.size();
}

// With ES_AUTOSCROLL, moves the first visible character so that the cursor is in view.
void scrollToCursor(HWND hwnd, EntryState& s) {
  if (s.firstChar > s.text.size()) {
    s.firstChar = s.text.size();
  }
  if ((styleOf(hwnd) & ES_AUTOSCROLL) == 0) {
    return;
  }
  const std::size_t before = s.firstChar;
  if (s.cursor < s.firstChar) {
    s.firstChar = s.cursor;
  } else {
    withLayout(hwnd, s, [&](const Layout& l) {
      const LONG room = l.area.xRight - l.area.xLeft;
      // Keep the cursor (and in overwrite mode the character under it) inside the area.
      const std::size_t end = std::min(s.cursor + (s.insertMode ? 0 : 1), s.text.size());
      while (s.firstChar < s.cursor && widthOf(l, s.text, s.firstChar, end) >= room) {
        ++s.firstChar;
      }
      return 0;
    });
  }
  if (s.firstChar != before) {
    notifyOwner(hwnd, EN_SCROLL);
  }
}

void redraw(HWND hwnd) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// ---- The cursor -----------------------------------------------------------------------------

void restartBlink(HWND hwnd, EntryState& s) {
  if (!hasFocus(hwnd)) {
    return;
  }
  s.cursorOn = true;
  WinStartTimer(0, hwnd, TID_CURSOR, static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE)));
}

void onTimer(HWND hwnd, ULONG id) {
  EntryState* s = state(hwnd);
  if (id != TID_CURSOR || !s) {
    return;
  }
  if (!hasFocus(hwnd)) {
    WinStopTimer(0, hwnd, TID_CURSOR);
    s->cursorOn = false;
  } else {
    s->cursorOn = !s->cursorOn;
  }
  const RECTL area = textArea(hwnd);
  WinInvalidateRect(hwnd, &area, FALSE);
}

// ---- Changing the text ----------------------------------------------------------------------

// Everything that changes the text ends here: the owner hears EN_CHANGE, also when the program
// made the change.
void textChanged(HWND hwnd, EntryState& s) {
  s.changed = true;
  s.anchor = std::min(s.anchor, s.text.size());
  s.cursor = std::min(s.cursor, s.text.size());
  scrollToCursor(hwnd, s);
  restartBlink(hwnd, s);
  redraw(hwnd);
  notifyOwner(hwnd, EN_CHANGE);
}

// Text that would pass the limit first notifies EN_OVERFLOW, giving the owner the chance to
// raise the limit (or change the text); the field's state afterwards, null when the owner
// destroyed it meanwhile.
EntryState* warnOverflow(HWND hwnd, std::size_t current, std::size_t wanted) {
  const EntryState* s = state(hwnd);
  if (s && current + wanted > s->limit) {
    notifyOwner(hwnd, EN_OVERFLOW);
  }
  return state(hwnd);
}

std::size_t roomLeft(const EntryState& s, std::size_t current, std::size_t wanted) {
  return current >= s.limit ? 0 : std::min<std::size_t>(wanted, s.limit - current);
}

// Replaces the selection with `insert` (cut to what the limit lets in); false when not all of
// it could go in.
bool replaceSelection(HWND hwnd, std::string_view insert, bool overwrite) {
  EntryState* s = state(hwnd);
  if (!s) {
    return false;
  }
  std::size_t from = selMin(*s);
  std::size_t to = selMax(*s);
  if (overwrite && from == to && from < s->text.size()) {
    to = std::min(from + insert.size(), s->text.size());
  }
  s = warnOverflow(hwnd, s->text.size() - (to - from), insert.size());
  if (!s) {
    return false;
  }
  // The owner may have changed the text while it heard EN_OVERFLOW: what is replaced stays
  // inside the text as it is now.
  from = std::min(from, s->text.size());
  to = std::clamp(to, from, s->text.size());
  const std::size_t room = roomLeft(*s, s->text.size() - (to - from), insert.size());
  if (!insert.empty() && room == 0 && from == to) {
    return false;  // the owner heard EN_OVERFLOW
  }
  s->text.replace(from, to - from, insert.substr(0, room));
  s->anchor = s->cursor = from + room;
  textChanged(hwnd, *s);
  return room == insert.size();
}

void setText(HWND hwnd, std::string text) {
  EntryState* s = warnOverflow(hwnd, 0, text.size());
  if (!s) {
    return;
  }
  text.resize(roomLeft(*s, 0, text.size()));
  s->text = std::move(text);
  s->anchor = s->cursor = s->firstChar = 0;
  textChanged(hwnd, *s);
}

// ---- Clipboard ------------------------------------------------------------------------------

bool copySelection(HWND hwnd, const EntryState& s) {
  if (isUnreadable(hwnd) || selMin(s) == selMax(s)) {
    return false;
  }
  return putClipboardText(s.text.substr(selMin(s), selMax(s) - selMin(s)));
}

void clearSelection(HWND hwnd) {
  EntryState* s = state(hwnd);
  if (s && !isReadOnly(hwnd) && selMin(*s) != selMax(*s)) {
    replaceSelection(hwnd, {}, false);
  }
}

void paste(HWND hwnd) {
  if (isReadOnly(hwnd)) {
    return;
  }
  std::string text = clipboardText();
  // One line only: the text stops at its first line break.
  text = text.substr(0, text.find_first_of("\r\n"));
  if (!text.empty()) {
    replaceSelection(hwnd, text, false);
  }
}

// ---- Keyboard -------------------------------------------------------------------------------

// Moves the cursor; with extend the anchor stays and the selection grows or shrinks.
void moveCursor(HWND hwnd, EntryState& s, std::size_t to, bool extend) {
  s.cursor = std::min(to, s.text.size());
  if (!extend) {
    s.anchor = s.cursor;
  }
  scrollToCursor(hwnd, s);
  restartBlink(hwnd, s);
  redraw(hwnd);
}

bool isWordChar(char c) {
  return c != ' ' && c != '\t';
}

std::size_t wordLeft(const std::string& t, std::size_t i) {
  while (i > 0 && !isWordChar(t[i - 1])) {
    --i;
  }
  while (i > 0 && isWordChar(t[i - 1])) {
    --i;
  }
  return i;
}

std::size_t wordRight(const std::string& t, std::size_t i) {
  while (i < t.size() && isWordChar(t[i])) {
    ++i;
  }
  while (i < t.size() && !isWordChar(t[i])) {
    ++i;
  }
  return i;
}

void deleteChar(HWND hwnd, EntryState& s, bool before) {
  if (isReadOnly(hwnd)) {
    return;
  }
  if (selMin(s) == selMax(s)) {
    if (before ? s.cursor == 0 : s.cursor >= s.text.size()) {
      return;
    }
    s.anchor = before ? s.cursor - 1 : s.cursor + 1;
  }
  replaceSelection(hwnd, {}, false);
}

bool onVirtualKey(HWND hwnd, EntryState& s, USHORT vk, USHORT flags) {
  const bool shift = (flags & KC_SHIFT) != 0;
  const bool ctrl = (flags & KC_CTRL) != 0;
  switch (vk) {
    case VK_LEFT:
      moveCursor(hwnd, s, ctrl ? wordLeft(s.text, s.cursor) : s.cursor == 0 ? 0 : s.cursor - 1, shift);
      return true;
    case VK_RIGHT: moveCursor(hwnd, s, ctrl ? wordRight(s.text, s.cursor) : s.cursor + 1, shift); return true;
    case VK_HOME: moveCursor(hwnd, s, 0, shift); return true;
    case VK_END: moveCursor(hwnd, s, s.text.size(), shift); return true;
    case VK_BACKSPACE: deleteChar(hwnd, s, true); return true;
    case VK_DELETE:
      if (shift) {
        WinSendMsg(hwnd, EM_CUT, MPVOID, MPVOID);
      } else {
        deleteChar(hwnd, s, false);
      }
      return true;
    case VK_INSERT:
      if (shift) {
        WinSendMsg(hwnd, EM_PASTE, MPVOID, MPVOID);
      } else if (ctrl) {
        WinSendMsg(hwnd, EM_COPY, MPVOID, MPVOID);
      } else {
        s.insertMode = !s.insertMode;
        redraw(hwnd);
        notifyOwner(hwnd, EN_INSERTMODETOGGLE);
      }
      return true;
    default: return false;
  }
}

bool isEditingKey(USHORT vk) {
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_BACKSPACE:
    case VK_DELETE:
    case VK_INSERT: return true;
    default: return false;
  }
}

// The keys the field uses, pressed or released, stay with it; the others go on to the owner.
MRESULT onChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  EntryState* s = state(hwnd);
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT vk = (flags & KC_VIRTUALKEY) != 0 ? SHORT2FROMMP(mp2) : 0;
  const USHORT ch = SHORT1FROMMP(mp2);
  const bool printable =
      (flags & KC_CHAR) != 0 && (flags & (KC_CTRL | KC_ALT)) == 0 && ch >= 0x20 && ch <= 0xFF;
  if (!s || !isEnabled(hwnd) || (!printable && !isEditingKey(vk))) {
    return passKeyToOwner(hwnd, mp1, mp2);
  }
  if ((flags & KC_KEYUP) != 0) {
    return MRFROMLONG(TRUE);
  }
  if (isEditingKey(vk)) {
    onVirtualKey(hwnd, *s, vk, flags);
  } else if (!isReadOnly(hwnd)) {
    const char c = static_cast<char>(ch);
    replaceSelection(hwnd, std::string_view(&c, 1), !s->insertMode);
  }
  return MRFROMLONG(TRUE);
}

// ---- Mouse ----------------------------------------------------------------------------------

POINTL pointOf(MPARAM mp1) {
  return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

MRESULT onButtonDown(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  if (!isEnabled(hwnd)) {
    return MRFROMLONG(TRUE);
  }
  if (!hasFocus(hwnd)) {
    WinSetFocus(HWND_DESKTOP, hwnd);
  }
  EntryState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(TRUE);
  }
  const std::size_t at =
      withLayout(hwnd, *s, [&](const Layout& l) { return indexAt(l, s->text, pointOf(mp1).x); });
  moveCursor(hwnd, *s, at, (SHORT2FROMMP(mp2) & KC_SHIFT) != 0);
  s->selecting = true;
  WinSetCapture(HWND_DESKTOP, hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT onMouseMove(HWND hwnd, MPARAM mp1) {
  EntryState* s = state(hwnd);
  if (s && s->selecting) {
    const POINTL pt = pointOf(mp1);
    const std::size_t at = withLayout(hwnd, *s, [&](const Layout& l) {
      // Past either end the selection runs on, one character per move, as the text scrolls.
      if (pt.x < l.area.xLeft) {
        return s->firstChar > 0 ? s->firstChar - 1 : std::size_t{0};
      }
      return indexAt(l, s->text, pt.x);
    });
    if (at != s->cursor) {
      const bool autoscroll = (styleOf(hwnd) & ES_AUTOSCROLL) != 0;
      if (autoscroll && at < s->firstChar) {
        s->firstChar = at;
      }
      moveCursor(hwnd, *s, at, true);
    }
    return MRFROMLONG(TRUE);
  }
  showControlPointer(hwnd, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
  return MRFROMLONG(TRUE);
}

MRESULT onButtonUp(HWND hwnd) {
  EntryState* s = state(hwnd);
  if (s && s->selecting) {
    s->selecting = false;
    WinSetCapture(HWND_DESKTOP, 0);
  }
  return MRFROMLONG(TRUE);
}

// A double click selects the word under the pointer.
MRESULT onDoubleClick(HWND hwnd, MPARAM mp1) {
  EntryState* s = state(hwnd);
  if (!s || !isEnabled(hwnd)) {
    return MRFROMLONG(TRUE);
  }
  const std::size_t at =
      withLayout(hwnd, *s, [&](const Layout& l) { return indexAt(l, s->text, pointOf(mp1).x); });
  std::size_t from = at;
  std::size_t to = at;
  while (from > 0 && isWordChar(s->text[from - 1])) {
    --from;
  }
  while (to < s->text.size() && isWordChar(s->text[to])) {
    ++to;
  }
  s->anchor = from;
  moveCursor(hwnd, *s, to, true);
  return MRFROMLONG(TRUE);
}

// ---- Focus ----------------------------------------------------------------------------------

MRESULT onSetFocus(HWND hwnd, bool gaining) {
  EntryState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(0);
  }
  if (gaining) {
    restartBlink(hwnd, *s);
  } else {
    WinStopTimer(0, hwnd, TID_CURSOR);
    s->cursorOn = false;
    if (s->selecting) {
      s->selecting = false;
      WinSetCapture(HWND_DESKTOP, 0);
    }
  }
  redraw(hwnd);
  notifyOwner(hwnd, gaining ? EN_SETFOCUS : EN_KILLFOCUS);
  return MRFROMLONG(0);
}

// ---- Painting -------------------------------------------------------------------------------

void paintBorder(HWND hwnd, HPS hps) {
  const LONG dark = presColour(hwnd, PP_BORDERDARKCOLOR, 0, SYSCLR_BUTTONDARK);
  const LONG light = presColour(hwnd, PP_BORDERLIGHTCOLOR, 0, SYSCLR_BUTTONLIGHT);
  drawEdge(hps, windowRect(hwnd), dark, light);
}

void onPaint(HWND hwnd) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  useRgb(hps);
  const EntryState* s = state(hwnd);
  const RECTL whole = windowRect(hwnd);
  const bool enabled = isEnabled(hwnd);
  const LONG back = presColour(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_ENTRYFIELD);
  WinFillRect(hps, &whole, back);
  if ((styleOf(hwnd) & ES_MARGIN) != 0) {
    paintBorder(hwnd, hps);
  }
  if (s) {
    const Layout l = makeLayout(hwnd, hps, *s);
    const ControlColours c = controlColours(hwnd, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD);
    const LONG fore = enabled ? c.fore
                              : presColour(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                           SYSCLR_MENUDISABLEDTEXT);
    RECTL clip = l.area;
    GpiIntersectClipRectangle(hps, &clip);
    const LONG textHeight = l.metrics.ascender + l.metrics.descender;
    const LONG bottom = l.area.yBottom + (l.area.yTop - l.area.yBottom - textHeight) / 2;
    const LONG baseline = bottom + l.metrics.descender;
    const bool focused = hasFocus(hwnd);
    LONG x = l.origin + widthOf(l, s->text, 0, s->firstChar);
    for (std::size_t i = s->firstChar; i < s->text.size() && x < l.area.xRight; ++i) {
      const char shown = l.shown(s->text[i]);
      const LONG w = l.width(s->text[i]);
      const bool selected = focused && i >= selMin(*s) && i < selMax(*s);
      if (selected) {
        const RECTL cell{x, bottom, x + w, bottom + textHeight};
        WinFillRect(hps, &cell, c.hiliteBack);
      }
      GpiSetColor(hps, selected ? c.hiliteFore : fore);
      POINTL at{x, baseline};
      GpiCharStringAt(hps, &at, 1, &shown);
      x += w;
    }
    if (focused && s->cursorOn) {
      const LONG cx = l.origin + widthOf(l, s->text, 0, s->cursor);
      const LONG cw = s->insertMode                ? 1
                      : s->cursor < s->text.size() ? l.width(s->text[s->cursor])
                                                   : l.metrics.aveWidth;
      POINTL box[2] = {{cx, bottom}, {cx + std::max<LONG>(cw, 1), bottom + textHeight}};
      GpiBitBlt(hps, 0, 2, box, ROP_DSTINVERT, BBO_IGNORE);
    }
  }
  WinEndPaint(hps);
}

// ---- Messages -------------------------------------------------------------------------------

void takeControlData(EntryState& s, const void* data) {
  if (!data) {
    return;
  }
  ENTRYFDATA cd{};
  std::memcpy(&cd.cb, data, sizeof cd.cb);
  std::memcpy(&cd, data, std::min<std::size_t>(cd.cb, sizeof cd));
  if (cd.cb >= 4) {
    s.limit = cd.cchEditLimit;
  }
  if (cd.cb >= 8) {
    s.anchor = cd.ichMinSel;
    s.cursor = cd.ichMaxSel;
  }
}

MRESULT onCreate(HWND hwnd, MPARAM mp1, CREATESTRUCT* cs) {
  EntryState* s = attachState<EntryState>(hwnd);
  takeControlData(*s, mp1);
  s->text = createText(cs);
  if (s->text.size() > s->limit) {
    s->text.resize(s->limit);
  }
  s->anchor = std::min(s->anchor, s->text.size());
  s->cursor = std::min(s->cursor, s->text.size());
  s->insertMode = WinQuerySysValue(HWND_DESKTOP, SV_INSERTMODE) != 0;
  return WinDefWindowProc(hwnd, WM_CREATE, mp1, cs);
}

MRESULT onSetSel(HWND hwnd, MPARAM mp1) {
  EntryState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(FALSE);
  }
  const std::size_t n = s->text.size();
  s->anchor = std::min<std::size_t>(SHORT1FROMMP(mp1), n);
  s->cursor = std::min<std::size_t>(SHORT2FROMMP(mp1), n);
  scrollToCursor(hwnd, *s);
  redraw(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT onSetTextLimit(HWND hwnd, USHORT limit) {
  EntryState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(FALSE);
  }
  s->limit = limit;
  if (s->text.size() > limit) {
    s->text.resize(limit);
    textChanged(hwnd, *s);
  }
  return MRFROMLONG(TRUE);
}

MRESULT onSetWindowParams(HWND hwnd, const WNDPARAMS* wp) {
  EntryState* s = state(hwnd);
  std::string text;
  if (!s || !takeWindowText(wp, text)) {
    return MRFROMLONG(FALSE);
  }
  setText(hwnd, std::move(text));
  return MRFROMLONG(TRUE);
}

MRESULT onEditMessage(HWND hwnd, ULONG msg, MPARAM mp1) {
  EntryState* s = state(hwnd);
  if (!s) {
    return MRFROMLONG(FALSE);
  }
  switch (msg) {
    case EM_QUERYCHANGED: {
      const bool was = s->changed;
      s->changed = false;
      return MRFROMLONG(was ? TRUE : FALSE);
    }
    case EM_QUERYSEL: return MRFROM2SHORT(static_cast<USHORT>(selMin(*s)), static_cast<USHORT>(selMax(*s)));
    case EM_SETSEL: return onSetSel(hwnd, mp1);
    case EM_SETTEXTLIMIT: return onSetTextLimit(hwnd, SHORT1FROMMP(mp1));
    case EM_COPY: return MRFROMLONG(copySelection(hwnd, *s) ? TRUE : FALSE);
    case EM_CUT:
      if (isReadOnly(hwnd) || !copySelection(hwnd, *s)) {
        return MRFROMLONG(FALSE);
      }
      clearSelection(hwnd);
      return MRFROMLONG(TRUE);
    case EM_CLEAR: clearSelection(hwnd); return MRFROMLONG(TRUE);
    case EM_PASTE: paste(hwnd); return MRFROMLONG(TRUE);
    case EM_QUERYFIRSTCHAR: return MRFROMSHORT(static_cast<USHORT>(s->firstChar));
    case EM_SETFIRSTCHAR:
      s->firstChar = std::min<std::size_t>(SHORT1FROMMP(mp1), s->text.size());
      redraw(hwnd);
      return MRFROMLONG(TRUE);
    case EM_QUERYREADONLY: return MRFROMLONG(isReadOnly(hwnd) ? TRUE : FALSE);
    case EM_SETREADONLY: {
      const bool was = isReadOnly(hwnd);
      WinSetWindowBits(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) != 0 ? ES_READONLY : 0, ES_READONLY);
      return MRFROMLONG(was ? TRUE : FALSE);
    }
    case EM_SETINSERTMODE: {
      const bool was = s->insertMode;
      s->insertMode = SHORT1FROMMP(mp1) != 0;
      redraw(hwnd);
      return MRFROMLONG(was ? TRUE : FALSE);
    }
    default: return MRFROMLONG(FALSE);
  }
}

MRESULT entryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg >= EM_QUERYCHANGED && msg <= EM_SETINSERTMODE) {
    return onEditMessage(hwnd, msg, mp1);
  }
  switch (msg) {
    case WM_CREATE: return onCreate(hwnd, mp1, static_cast<CREATESTRUCT*>(mp2));
    case WM_DESTROY:
      WinStopTimer(0, hwnd, TID_CURSOR);
      detachState<EntryState>(hwnd);
      return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd); return MRFROMLONG(0);
    case WM_TIMER: onTimer(hwnd, SHORT1FROMMP(mp1)); return MRFROMLONG(0);
    case WM_CHAR: return onChar(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: return onButtonDown(hwnd, mp1, mp2);
    case WM_BUTTON1DBLCLK: return onDoubleClick(hwnd, mp1);
    case WM_BUTTON1UP: return onButtonUp(hwnd);
    case WM_MOUSEMOVE: return onMouseMove(hwnd, mp1);
    case WM_SETFOCUS: return onSetFocus(hwnd, SHORT1FROMMP(mp2) != 0);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_SETWINDOWPARAMS: return onSetWindowParams(hwnd, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS: {
      const EntryState* s = state(hwnd);
      return s ? answerWindowParams(s->text, static_cast<WNDPARAMS*>(mp1))
               : WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_PRESPARAMCHANGED:
      if (EntryState* s = state(hwnd)) {
        s->measured = false;
      }
      redraw(hwnd);
      return MRFROMLONG(0);
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: redraw(hwnd); return MRFROMLONG(0);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

const core::StartupRegistration kRegisterEntryField(core::StartupStage::kClasses, [] {
  win::setPublicClassProcedure(WC_ENTRYFIELD, entryFieldProc);
});

}  // namespace
}  // namespace pm::controls
