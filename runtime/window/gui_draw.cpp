// The drawing operations: thin layers over GPI.
#include "window/gui_draw.h"

#include <algorithm>

#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "services/runtime_error.h"

namespace {

LONG outlineOrFill(ULONG fill) {
  return fill != 0 ? DRO_OUTLINEFILL : DRO_OUTLINE;
}

// With the last two parameters 0 the axes of the arc lie along x and y: p is the half width and q
// the half height.
BOOL setArcs(HPS hps, LONG p, LONG q) {
  ARCPARAMS arcs{p, q, 0, 0};
  return GpiSetArcParams(hps, &arcs);
}

}  // namespace

HPS GuiGetPS(const GuiWindow& window) {
  // Raises the error and returns before any space is obtained, so a 0 result needs no
  // GuiReleasePS. Any other result has to be given back through it.
  if (window.hwndClient == 0) {
    GuiRuntimeError(GUIERR_NOT_CREATED, 0, nullptr);
    return 0;
  }
  const HPS hps = WinGetPS(window.hwndClient);
  // From here on colour values in this space are RGB numbers, not indices into the default colour
  // table.
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  return hps;
}

BOOL GuiReleasePS(HPS hps) {
  return WinReleasePS(hps);
}

LONG GuiQueryPattern(HPS hps) {
  return GpiQueryPattern(hps);
}
BOOL GuiSetPattern(HPS hps, LONG pattern) {
  return GpiSetPattern(hps, pattern);
}
LONG GuiQueryLineType(HPS hps) {
  return GpiQueryLineType(hps);
}
BOOL GuiSetLineType(HPS hps, LONG lineType) {
  return GpiSetLineType(hps, lineType);
}
LONG GuiQueryColor(HPS hps) {
  return GpiQueryColor(hps);
}
BOOL GuiSetColor(HPS hps, LONG color) {
  return GpiSetColor(hps, color);
}
LONG GuiQueryBackColor(HPS hps) {
  return GpiQueryBackColor(hps);
}
BOOL GuiSetBackColor(HPS hps, LONG color) {
  return GpiSetBackColor(hps, color);
}

LONG GuiQuerySysColor(LONG index) {
  return WinQuerySysColor(HWND_DESKTOP, index, 0);
}

BOOL GuiSetSysColor(LONG index, LONG rgb) {
  // A table of one entry: LCOLF_CONSECRGB assigns consecutive colours from index on, so exactly
  // this one changes.
  LONG table[] = {rgb};
  return WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, index, 1, table);
}

BOOL GuiMoveTo(HPS hps, LONG x, LONG y) {
  POINTL to{x, y};
  return GpiMove(hps, &to);
}

LONG GuiLineTo(HPS hps, LONG x, LONG y) {
  POINTL to{x, y};
  return GpiLine(hps, &to);
}

// Leaves the current position at (x2, y2), so a following GuiLineTo continues the line.
LONG GuiDrawLine(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2) {
  GuiMoveTo(hps, x1, y1);
  return GuiLineTo(hps, x2, y2);
}

LONG GuiDrawBox(HPS hps, LONG x, LONG y, LONG corner, ULONG fill) {
  POINTL to{x, y};
  // GpiBox takes the full axes of the corner ellipse: corner 5 gives axes of 10, and corner 0
  // gives square corners.
  return GpiBox(hps, outlineOrFill(fill), &to, 2 * corner, 2 * corner);
}

LONG GuiDrawCircle(HPS hps, LONG radius, ULONG fill) {
  setArcs(hps, radius, radius);
  // The multiplier is the fixed-point number 1.0, so the arc parameters alone set the size.
  return GpiFullArc(hps, outlineOrFill(fill), MAKEFIXED(1, 0));
}

// The two corners may come in any order. From (50, 20) to (10, 80) the sides are left 10, right
// 50, bottom 20 and top 80, so p is 20, q is 30 and the centre is (30, 50). The halves are whole
// numbers, so an odd width or height loses its last unit.
LONG GuiDrawEllipse(HPS hps, LONG x, LONG y, ULONG fill) {
  POINTL from{};
  GpiQueryCurrentPosition(hps, &from);
  const LONG left = std::min(x, from.x);
  const LONG right = std::max(x, from.x);
  const LONG bottom = std::min(y, from.y);
  const LONG top = std::max(y, from.y);
  const LONG p = (right - left) / 2;
  const LONG q = (top - bottom) / 2;
  // GpiFullArc draws around the current position, so the move to the centre has to come first.
  GuiMoveTo(hps, left + p, bottom + q);
  setArcs(hps, p, q);
  return GpiFullArc(hps, outlineOrFill(fill), MAKEFIXED(1, 0));
}

BOOL GuiDrawText(HPS hps, const GuiString& text) {
  // The background mix is changed only for this call and put back at the end, also when the text
  // is empty and nothing is drawn.
  const LONG saved = GpiQueryBackMix(hps);
  GpiSetBackMix(hps, BM_OVERPAINT);
  if (const LONG length = GuiStrLength(text); length > 0) {
    GpiCharString(hps, length, GuiStrText(text));
  }
  return GpiSetBackMix(hps, saved);
}

BOOL GuiFillBackground(HPS hps) {
  SIZEL page{};
  // The rectangle is the page size of the space, not the window's size.
  GpiQueryPS(hps, &page);
  const RECTL all{0, 0, page.cx, page.cy};
  return WinFillRect(hps, &all, GpiQueryBackColor(hps));
}
