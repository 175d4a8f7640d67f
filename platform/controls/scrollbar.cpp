// WC_SCROLLBAR: a horizontal or vertical bar with an arrow button at each end and a thumb in the
// track between them that shows the position within the range (and with SBM_SETTHUMBSIZE how
// much of the whole is in view).
//
// The bar tells its owner what the user asks for and leaves the scrolling to it: WM_VSCROLL or
// WM_HSCROLL with mp1 the bar's id and mp2 (position, SB_ code). An arrow or the track beside
// the thumb sends SB_LINEUP/SB_LINEDOWN or SB_PAGEUP/SB_PAGEDOWN (LEFT/RIGHT across) once at the
// press and again while it is held, on the scroll timer (TID_SCROLL: SV_FIRSTSCROLLRATE before
// the first repeat, SV_SCROLLRATE after), as long as the pointer stays on the part pressed;
// releasing sends SB_ENDSCROLL. Dragging the thumb sends SB_SLIDERTRACK with the position under
// it at each move and SB_SLIDERPOSITION where it is let go; the owner then sets the position
// (SBM_SETPOS), else the thumb goes back where it was. With the focus the arrow keys and Page
// Up/Down do the same as the arrows and the track.
//
// Contract. The state lives behind the window's control word from WM_CREATE to WM_DESTROY and
// is touched only on the window's own thread.
#include <algorithm>

#include "controls/control_common.h"
#include "core/startup.h"
#include "pm/gpi.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"

namespace pm::controls {
namespace {

constexpr LONG kMinThumb = 6;

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollBar {
  SHORT first = 0;
  SHORT last = 0;
  SHORT pos = 0;
  SHORT visible = 0;  // SBM_SETTHUMBSIZE's, 0 for a thumb of its own size
  SHORT total = 0;
  Part pressed = Part::None;
  bool inside = false;     // the pointer is still on the part pressed
  bool repeating = false;  // the first repeat has come
  LONG dragOffset = 0;     // from the pointer to the thumb's leading edge, along the bar
  SHORT trackPos = 0;      // where a dragged thumb is
};

ScrollBar* barOf(HWND hwnd) {
  return stateOf<ScrollBar>(hwnd);
}

bool vertical(HWND hwnd) {
  return (styleOf(hwnd) & SBS_VERT) != 0;
}

// ---- Geometry ---------------------------------------------------------------------------------
//
// Along the bar, the "up" end is the top of a vertical bar and the left of a horizontal one;
// positions grow towards the other end.

struct Geometry {
  bool vert = true;
  RECTL rect{};
  LONG arrow = 0;  // the length of each arrow button

  LONG length() const { return vert ? rect.yTop - rect.yBottom : rect.xRight - rect.xLeft; }
  // The rectangle from a to b pels along the bar, counted from the up end.
  RECTL span(LONG a, LONG b) const {
    if (vert) {
      return RECTL{rect.xLeft, rect.yTop - b, rect.xRight, rect.yTop - a};
    }
    return RECTL{rect.xLeft + a, rect.yBottom, rect.xLeft + b, rect.yTop};
  }
  // How far along the bar a point is.
  LONG along(POINTL pt) const { return vert ? rect.yTop - 1 - pt.y : pt.x - rect.xLeft; }
  RECTL upArrow() const { return span(0, arrow); }
  RECTL downArrow() const { return span(length() - arrow, length()); }
};

Geometry geometryOf(HWND hwnd) {
  Geometry g;
  g.vert = vertical(hwnd);
  g.rect = windowRect(hwnd);
  const LONG sys = WinQuerySysValue(HWND_DESKTOP, g.vert ? SV_CYVSCROLLARROW : SV_CXHSCROLLARROW);
  g.arrow = std::min<LONG>(sys, g.length() / 2);
  return g;
}

bool canScroll(const ScrollBar& b) {
  return b.last > b.first;
}

// Where the thumb is along the bar, [start, end), for a position.
struct ThumbSpan {
  LONG start = 0;
  LONG end = 0;
};
ThumbSpan thumbAt(const Geometry& g, const ScrollBar& b, SHORT pos) {
  const LONG track = std::max<LONG>(0, g.length() - 2 * g.arrow);
  if (!canScroll(b) || track <= 0) {
    return {g.arrow, g.arrow};
  }
  LONG size = 0;
  if (b.total > 0 && b.visible > 0) {
    size = track * std::min<LONG>(b.visible, b.total) / b.total;
  } else {
    size = g.vert ? g.rect.xRight - g.rect.xLeft : g.rect.yTop - g.rect.yBottom;
  }
  size = std::clamp<LONG>(size, std::min(kMinThumb, track), track);
  const LONG range = b.last - b.first;
  const LONG offset = (track - size) * (std::clamp<SHORT>(pos, b.first, b.last) - b.first) / range;
  return {g.arrow + offset, g.arrow + offset + size};
}

// The position that puts the thumb's leading edge at a point along the bar.
SHORT posForThumbAt(const Geometry& g, const ScrollBar& b, LONG start) {
  const ThumbSpan t = thumbAt(g, b, b.pos);
  const LONG travel = std::max<LONG>(0, g.length() - 2 * g.arrow) - (t.end - t.start);
  if (!canScroll(b) || travel <= 0) {
    return b.pos;
  }
  const LONG offset = std::clamp<LONG>(start - g.arrow, 0, travel);
  const LONG range = b.last - b.first;
  return static_cast<SHORT>(b.first + (offset * range + travel / 2) / travel);
}

Part partAt(const Geometry& g, const ScrollBar& b, POINTL pt) {
  const LONG a = g.along(pt);
  if (a < 0 || a >= g.length()) {
    return Part::None;
  }
  if (a < g.arrow) {
    return Part::LineUp;
  }
  if (a >= g.length() - g.arrow) {
    return Part::LineDown;
  }
  if (!canScroll(b)) {
    return Part::None;
  }
  const ThumbSpan t = thumbAt(g, b, b.pos);
  if (a < t.start) {
    return Part::PageUp;
  }
  return a >= t.end ? Part::PageDown : Part::Thumb;
}

// ---- Painting ---------------------------------------------------------------------------------

void onPaint(HWND hwnd, const ScrollBar& b) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  useRgb(hps);
  const Geometry g = geometryOf(hwnd);
  WinFillRect(hps, &g.rect, presColour(hwnd, PP_BACKGROUNDCOLOR, 0, SYSCLR_SCROLLBAR));
  const bool active = isEnabled(hwnd) && canScroll(b);
  const LONG arrow = active ? presColour(hwnd, PP_ARROWCOLOR, 0, SYSCLR_WINDOWTEXT)
                            : presColour(hwnd, PP_ARROWDISABLEDCOLOR, 0, SYSCLR_BUTTONDARK);
  const bool held = b.inside && active;
  drawRaisedButton(hps, hwnd, g.upArrow(), held && b.pressed == Part::LineUp);
  drawArrow(hps, g.upArrow(), g.vert ? ArrowPoints::Up : ArrowPoints::Left, arrow);
  drawRaisedButton(hps, hwnd, g.downArrow(), held && b.pressed == Part::LineDown);
  drawArrow(hps, g.downArrow(), g.vert ? ArrowPoints::Down : ArrowPoints::Right, arrow);
  if (active) {
    const ThumbSpan t = thumbAt(g, b, b.pressed == Part::Thumb ? b.trackPos : b.pos);
    const RECTL thumb = g.span(t.start, t.end);
    drawRaisedButton(hps, hwnd, thumb, false);
    if (hasFocus(hwnd)) {
      drawFocusFrame(hps, inflated(thumb, -2), presColour(hwnd, PP_ARROWCOLOR, 0, SYSCLR_WINDOWTEXT));
    }
  }
  WinEndPaint(hps);
}

// ---- Telling the owner ------------------------------------------------------------------------

void tellOwner(HWND hwnd, SHORT pos, USHORT code) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner != 0) {
    WinSendMsg(owner, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(idOf(hwnd)),
               MPFROM2SHORT(static_cast<USHORT>(pos), code));
  }
}

USHORT codeOf(Part part) {
  switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return 0;
  }
}

// ---- Pointer ----------------------------------------------------------------------------------

POINTL pointOf(MPARAM mp1) {
  return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

void onButtonDown(HWND hwnd, ScrollBar& b, MPARAM mp1) {
  if (!isEnabled(hwnd) || b.pressed != Part::None) {
    return;
  }
  const Geometry g = geometryOf(hwnd);
  const POINTL pt = pointOf(mp1);
  const Part part = partAt(g, b, pt);
  if (part == Part::None || !canScroll(b)) {
    return;
  }
  b.pressed = part;
  b.inside = true;
  b.repeating = false;
  WinSetCapture(HWND_DESKTOP, hwnd);
  if (part == Part::Thumb) {
    b.dragOffset = g.along(pt) - thumbAt(g, b, b.pos).start;
    b.trackPos = b.pos;
  } else {
    WinStartTimer(0, hwnd, TID_SCROLL,
                  static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE)));
    tellOwner(hwnd, b.pos, codeOf(part));
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

void onMouseMove(HWND hwnd, ScrollBar& b, MPARAM mp1) {
  if (b.pressed == Part::None) {
    return;
  }
  const Geometry g = geometryOf(hwnd);
  const POINTL pt = pointOf(mp1);
  if (b.pressed == Part::Thumb) {
    const SHORT at = posForThumbAt(g, b, g.along(pt) - b.dragOffset);
    if (at != b.trackPos) {
      b.trackPos = at;
      WinInvalidateRect(hwnd, nullptr, FALSE);
      tellOwner(hwnd, at, SB_SLIDERTRACK);
    }
    return;
  }
  const bool inside = partAt(g, b, pt) == b.pressed;
  if (inside != b.inside) {
    b.inside = inside;
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
}

void endPress(HWND hwnd, ScrollBar& b) {
  if (b.pressed == Part::None) {
    return;
  }
  const Part part = b.pressed;
  b.pressed = Part::None;
  b.inside = false;
  WinStopTimer(0, hwnd, TID_SCROLL);
  if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
    WinSetCapture(HWND_DESKTOP, 0);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
  if (part == Part::Thumb) {
    tellOwner(hwnd, b.trackPos, SB_SLIDERPOSITION);
  }
  tellOwner(hwnd, b.pos, SB_ENDSCROLL);
}

void onTimer(HWND hwnd, ScrollBar& b) {
  if (b.pressed == Part::None || b.pressed == Part::Thumb) {
    WinStopTimer(0, hwnd, TID_SCROLL);
    return;
  }
  if (!b.repeating) {
    b.repeating = true;
    WinStartTimer(0, hwnd, TID_SCROLL, static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE)));
  }
  // Paging stops once the thumb has come to the pointer.
  POINTL pt{0, 0};
  WinQueryPointerPos(HWND_DESKTOP, &pt);
  WinMapWindowPoints(HWND_DESKTOP, hwnd, &pt, 1);
  b.inside = partAt(geometryOf(hwnd), b, pt) == b.pressed;
  if (b.inside) {
    tellOwner(hwnd, b.pos, codeOf(b.pressed));
  }
}

// ---- Keys -------------------------------------------------------------------------------------

MRESULT onChar(HWND hwnd, ScrollBar& b, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  if ((fs & KC_VIRTUALKEY) == 0 || (fs & (KC_ALT | KC_CTRL)) != 0 || !isEnabled(hwnd)) {
    return passKeyToOwner(hwnd, mp1, mp2);
  }
  const bool vert = vertical(hwnd);
  USHORT code = 0;
  switch (SHORT2FROMMP(mp2)) {
    case VK_UP: code = vert ? SB_LINEUP : 0; break;
    case VK_DOWN: code = vert ? SB_LINEDOWN : 0; break;
    case VK_LEFT: code = vert ? 0 : SB_LINELEFT; break;
    case VK_RIGHT: code = vert ? 0 : SB_LINERIGHT; break;
    case VK_PAGEUP: code = SB_PAGEUP; break;
    case VK_PAGEDOWN: code = SB_PAGEDOWN; break;
    default: break;
  }
  if (code == 0) {
    return passKeyToOwner(hwnd, mp1, mp2);
  }
  // The key sends its code while it is down (and repeats), SB_ENDSCROLL when it comes up.
  tellOwner(hwnd, b.pos, (fs & KC_KEYUP) != 0 ? SB_ENDSCROLL : code);
  return MRFROMLONG(TRUE);
}

// ---- Messages ---------------------------------------------------------------------------------

void setRange(HWND hwnd, ScrollBar& b, SHORT pos, SHORT first, SHORT last) {
  const ScrollBar before = b;
  b.first = std::min(first, last);
  b.last = std::max(first, last);
  b.pos = std::clamp(pos, b.first, b.last);
  if (b.first == before.first && b.last == before.last && b.pos == before.pos) {
    return;
  }
  if (b.pressed != Part::None && !canScroll(b)) {
    endPress(hwnd, b);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT onCreate(HWND hwnd, MPARAM mp1) {
  ScrollBar* b = attachState<ScrollBar>(hwnd);
  if (const auto* data = static_cast<const SBCDATA*>(PVOIDFROMMP(mp1));
      data != nullptr && data->cb >= sizeof(SBCDATA)) {
    b->first = std::min(data->posFirst, data->posLast);
    b->last = std::max(data->posFirst, data->posLast);
    b->pos = std::clamp(data->posThumb, b->first, b->last);
    b->visible = data->cVisible;
    b->total = data->cTotal;
  }
  return MRFROMLONG(FALSE);
}

MRESULT scrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    return onCreate(hwnd, mp1);
  }
  ScrollBar* b = barOf(hwnd);
  if (b == nullptr) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_DESTROY:
      WinStopTimer(0, hwnd, TID_SCROLL);
      detachState<ScrollBar>(hwnd);
      return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd, *b); return MRFROMLONG(0);
    case SBM_SETSCROLLBAR:
      setRange(hwnd, *b, static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT1FROMMP(mp2)),
               static_cast<SHORT>(SHORT2FROMMP(mp2)));
      return MRFROMLONG(TRUE);
    case SBM_SETPOS: {
      const SHORT pos = std::clamp(static_cast<SHORT>(SHORT1FROMMP(mp1)), b->first, b->last);
      if (pos != b->pos) {
        b->pos = pos;
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return MRFROMLONG(TRUE);
    }
    case SBM_QUERYPOS: return MRFROMSHORT(b->pos);
    case SBM_QUERYRANGE: return MRFROM2SHORT(b->first, b->last);
    case SBM_SETTHUMBSIZE: {
      const auto visible = static_cast<SHORT>(SHORT1FROMMP(mp1));
      const auto total = static_cast<SHORT>(SHORT2FROMMP(mp1));
      if (visible != b->visible || total != b->total) {
        b->visible = visible;
        b->total = total;
        WinInvalidateRect(hwnd, nullptr, FALSE);
      }
      return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: onButtonDown(hwnd, *b, mp1); return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
      onMouseMove(hwnd, *b, mp1);
      showControlPointer(hwnd, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
      return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: endPress(hwnd, *b); return MRFROMLONG(TRUE);
    case WM_TIMER:
      if (SHORT1FROMMP(mp1) == TID_SCROLL) {
        onTimer(hwnd, *b);
        return MRFROMLONG(0);
      }
      break;
    case WM_CHAR: return onChar(hwnd, *b, mp1, mp2);
    case WM_SETFOCUS:
      if (SHORT1FROMMP(mp2) == 0) {
        endPress(hwnd, *b);
      }
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return MRFROMLONG(0);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_SCROLLBAR);
    case WM_ENABLE:
    case WM_SIZE:
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE: WinInvalidateRect(hwnd, nullptr, FALSE); break;
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const core::StartupRegistration kScrollBarClass(core::StartupStage::kClasses, [] {
  win::setPublicClassProcedure(WC_SCROLLBAR, scrollBarProc);
});

}  // namespace
}  // namespace pm::controls
