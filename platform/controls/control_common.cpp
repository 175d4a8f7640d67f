// What the standard controls share: state, colours, text, notifications, mnemonics and edges.
#include "controls/control_common.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/cp850.h"
#include "pm/gpibitmap.h"
#include "pm/gpifont.h"
#include "pm/winclip.h"
#include "pm/winpaint.h"

namespace pm::controls {

// Supplies the control window procedures with helpers that keep no state of their own and work
// from a window handle or a presentation space. Painting calls useRgb first, because presColour
// yields RGB values that the drawing routines pass on as they are. Rectangles count y upwards and
// exclude their right and top sides. Messages to the owner are sent, not posted: it may change or
// destroy the control before the call returns, so a state pointer fetched earlier must be fetched
// again.
ULONG styleOf(HWND hwnd) {
  return WinQueryWindowULong(hwnd, QWL_STYLE);
}

USHORT idOf(HWND hwnd) {
  return WinQueryWindowUShort(hwnd, QWS_ID);
}

bool isEnabled(HWND hwnd) {
  return (styleOf(hwnd) & WS_DISABLED) == 0;
}

bool hasFocus(HWND hwnd) {
  return WinQueryFocus(HWND_DESKTOP) == hwnd;
}

// One query covers both forms of the parameter, and QPF_ID2COLORINDEX has an index turned into
// RGB. Passing 0 as ppIndex leaves the RGB form alone. A result that is not exactly the size of a
// LONG counts as not set.
LONG presColour(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColour) {
  LONG value = 0;
  ULONG found = 0;
  if (WinQueryPresParam(hwnd, ppRgb, ppIndex, &found, sizeof value, &value, QPF_ID2COLORINDEX) ==
      sizeof value) {
    // The mask keeps the three colour bytes and drops the top one: 0xFF123456 becomes 0x123456.
    return value & 0xFFFFFF;
  }
  return WinQuerySysColor(HWND_DESKTOP, sysColour, 0);
}

ControlColours controlColours(HWND hwnd, LONG sysFore, LONG sysBack) {
  ControlColours c{};
  c.fore = presColour(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, sysFore);
  c.back = presColour(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, sysBack);
  // Without a parameter of its own, disabled text takes sysFore and looks like enabled text; a
  // caller wanting another default asks presColour itself, as the entry field does.
  c.disabledFore = presColour(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX, sysFore);
  c.hiliteFore =
      presColour(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX, SYSCLR_HILITEFOREGROUND);
  c.hiliteBack =
      presColour(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX, SYSCLR_HILITEBACKGROUND);
  c.border = presColour(hwnd, PP_BORDERCOLOR, PP_BORDERCOLORINDEX, SYSCLR_BUTTONDARK);
  c.light = presColour(hwnd, PP_BORDERLIGHTCOLOR, 0, SYSCLR_BUTTONLIGHT);
  c.dark = presColour(hwnd, PP_BORDERDARKCOLOR, 0, SYSCLR_BUTTONDARK);
  return c;
}

void useRgb(HPS hps) {
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
}

RECTL windowRect(HWND hwnd) {
  RECTL r{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &r);
  return r;
}

RECTL inflated(const RECTL& r, LONG by) {
  return RECTL{r.xLeft - by, r.yBottom - by, r.xRight + by, r.yTop + by};
}

void drawEdge(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight) {
  if (r.xRight - r.xLeft < 1 || r.yTop - r.yBottom < 1) {
    return;
  }
  // In a rectangle at least two pels each way, the upper-right and lower-left corners keep the
  // topLeft colour: right stops below the top row and bottom starts one pel in, so these later
  // fills do not cover them.
  const RECTL left{r.xLeft, r.yBottom, r.xLeft + 1, r.yTop};
  const RECTL top{r.xLeft, r.yTop - 1, r.xRight, r.yTop};
  const RECTL right{r.xRight - 1, r.yBottom, r.xRight, r.yTop - 1};
  const RECTL bottom{r.xLeft + 1, r.yBottom, r.xRight, r.yBottom + 1};
  WinFillRect(hps, &left, topLeft);
  WinFillRect(hps, &top, topLeft);
  WinFillRect(hps, &right, bottomRight);
  WinFillRect(hps, &bottom, bottomRight);
}

void drawFrame(HPS hps, const RECTL& r, LONG colour) {
  drawEdge(hps, r, colour, colour);
}

void drawFocusFrame(HPS hps, const RECTL& r, LONG colour) {
  // Every other pel along the edges, starting at the lower-left corner.
  GpiSetColor(hps, colour);
  for (LONG x = r.xLeft; x < r.xRight; x += 2) {
    POINTL bottom{x, r.yBottom};
    POINTL top{x, r.yTop - 1};
    GpiSetPel(hps, &bottom);
    GpiSetPel(hps, &top);
  }
  for (LONG y = r.yBottom; y < r.yTop; y += 2) {
    POINTL left{r.xLeft, y};
    POINTL right{r.xRight - 1, y};
    GpiSetPel(hps, &left);
    GpiSetPel(hps, &right);
  }
}

void drawRaisedButton(HPS hps, HWND hwnd, const RECTL& r, bool pressed) {
  const LONG face = presColour(hwnd, PP_BUTTONBACKGROUNDCOLOR, 0, SYSCLR_BUTTONMIDDLE);
  const LONG light = presColour(hwnd, PP_BUTTONBORDERLIGHTCOLOR, 0, SYSCLR_BUTTONLIGHT);
  const LONG dark = presColour(hwnd, PP_BUTTONBORDERDARKCOLOR, 0, SYSCLR_BUTTONDARK);
  WinFillRect(hps, &r, face);
  // Swapping the two edge colours makes the button look sunken. The edge lies inside r, so it has
  // to follow the face fill, which would cover it.
  drawEdge(hps, r, pressed ? dark : light, pressed ? light : dark);
}

void drawArrow(HPS hps, const RECTL& r, ArrowPoints points, LONG colour) {
  const LONG cx = (r.xLeft + r.xRight) / 2;
  const LONG cy = (r.yBottom + r.yTop) / 2;
  const bool vert = points == ArrowPoints::Up || points == ArrowPoints::Down;
  // The tip is at the start of the rows (from the bottom) or columns (from the left) for Down
  // and Left, at their end for Up and Right.
  const bool tipFirst = points == ArrowPoints::Down || points == ArrowPoints::Left;
  constexpr LONG kRows = 4;
  for (LONG row = 0; row < kRows; ++row) {
    // half is the reach to each side of the axis, giving lines of 2 * half + 1 pels. Down runs 1,
    // 3, 5, 7 pels from the bottom row up; Up runs 7, 5, 3, 1.
    const LONG half = tipFirst ? row : kRows - 1 - row;
    const LONG at = (vert ? cy : cx) - kRows / 2 + row;
    const RECTL line =
        vert ? RECTL{cx - half, at, cx + half + 1, at + 1} : RECTL{at, cy - half, at + 1, cy + half + 1};
    WinFillRect(hps, &line, colour);
  }
}

TextMetrics textMetrics(HPS hps) {
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  return TextMetrics{fm.lMaxBaselineExt, fm.lMaxAscender, fm.lMaxDescender, fm.lAveCharWidth};
}

LONG textWidth(HPS hps, std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  POINTL box[TXTBOX_COUNT] = {};
  GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box);
  // The concatenation point is where a following string would start, so the widths of single
  // characters measured this way can be added up, as the entry field's layout does.
  return box[TXTBOX_CONCAT].x;
}

std::string createText(const CREATESTRUCT* cs) {
  return cs && cs->pszText ? std::string(cs->pszText) : std::string();
}

bool putClipboardText(const std::string& text) {
  const HAB hab = 0;
  if (!WinOpenClipbrd(hab)) {
    return false;
  }
  WinEmptyClipbrd(hab);
  // The result is held back so that the clipboard is closed after a failure too.
  const BOOL done =
      WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(text.c_str()), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(hab);
  return done != 0;
}

std::string clipboardText() {
  std::string text;
  const HAB hab = 0;
  if (!WinOpenClipbrd(hab)) {
    return text;
  }
  if (const std::uintptr_t data = WinQueryClipbrdData(hab, CF_TEXT); data != 0) {
    // Copied before the close, since the buffer belongs to the clipboard. The copy ends at the
    // first zero byte.
    text = reinterpret_cast<const char*>(data);
  }
  WinCloseClipbrd(hab);
  return text;
}

MRESULT notifyOwner(HWND hwnd, USHORT code) {
  return notifyOwner(hwnd, code, MPFROMHWND(hwnd));
}

MRESULT notifyOwner(HWND hwnd, USHORT code, MPARAM mp2) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner == 0) {
    return MRFROMLONG(0);
  }
  return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(idOf(hwnd), code), mp2);
}

MRESULT passKeyToOwner(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  return owner != 0 ? WinSendMsg(owner, WM_CHAR, mp1, mp2) : MRFROMLONG(FALSE);
}

void showControlPointer(HWND hwnd, HPOINTER pointer) {
  HPOINTER shown = pointer;
  if (const HWND owner = WinQueryWindow(hwnd, QW_OWNER); owner != 0) {
    shown = LONGFROMMR(WinSendMsg(owner, WM_CONTROLPOINTER, MPFROMSHORT(idOf(hwnd)), MPFROMLONG(pointer)));
  }
  if (!WinSetPointer(HWND_DESKTOP, shown)) {
    WinSetPointer(HWND_DESKTOP, pointer);
  }
}

namespace {

// The upper-case form of a code page 850 byte, through Unicode so that accented letters match.
char32_t upperOf(unsigned char byte) {
  // In code page 850 the two cases lie at no fixed distance: a-umlaut is 0x84 in lower and 0x8E in
  // upper case, while in Unicode U+00E4 and U+00C4 differ by 0x20.
  const char32_t u = core::unicodeFromCp850(byte);
  if (u < 0x80) {
    return static_cast<char32_t>(std::toupper(static_cast<int>(u)));
  }
  // Latin-1 letters: lower case lies 0x20 above upper case (apart from the division sign).
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) {
    // The range stops at U+00FE because the capital of U+00FF is U+0178, outside Latin-1.
    return u - 0x20;
  }
  return u;
}

}  // namespace

bool matchesMnemonic(std::string_view text, USHORT character) {
  const std::size_t tilde = text.find('~');
  // A tilde at the very end marks nothing. Characters above 0xFF must be refused before the cast
  // below, which would turn 0x141 into 0x41 and match an A.
  if (tilde == std::string_view::npos || tilde + 1 >= text.size() || character == 0 || character > 0xFF) {
    return false;
  }
  return upperOf(static_cast<unsigned char>(text[tilde + 1])) ==
         upperOf(static_cast<unsigned char>(character));
}

}  // namespace pm::controls
