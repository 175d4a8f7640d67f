// The list box's plain scroll bar: geometry, hit testing and drawing.
#include "controls/plain_scrollbar.h"

#include <algorithm>

#include "controls/control_common.h"

namespace pm::controls {
namespace {

// Least thumb height, which a shorter track lowers further.
constexpr LONG kMinThumb = 6;

// The right and top edges are outside, so a point on the border between an arrow and the track
// belongs to just one of them.
bool contains(const RECTL& r, POINTL pt) {
  return pt.x >= r.xLeft && pt.x < r.xRight && pt.y >= r.yBottom && pt.y < r.yTop;
}

// A solid triangle pointing up or down, centred in r.
void drawArrow(HPS hps, const RECTL& r, bool up, LONG colour) {
  const LONG cx = (r.xLeft + r.xRight) / 2;
  const LONG cy = (r.yBottom + r.yTop) / 2;
  constexpr LONG kRows = 4;
  for (LONG row = 0; row < kRows; ++row) {
    const LONG half = up ? row : kRows - 1 - row;
    const RECTL line{cx - half, cy - kRows / 2 + row, cx + half + 1, cy - kRows / 2 + row + 1};
    WinFillRect(hps, &line, colour);
  }
}

void drawButton(HPS hps, HWND hwnd, const RECTL& r, bool pressed) {
  const LONG face = presColour(hwnd, PP_BUTTONBACKGROUNDCOLOR, 0, SYSCLR_BUTTONMIDDLE);
  const LONG light = presColour(hwnd, PP_BUTTONBORDERLIGHTCOLOR, 0, SYSCLR_BUTTONLIGHT);
  const LONG dark = presColour(hwnd, PP_BUTTONBORDERDARKCOLOR, 0, SYSCLR_BUTTONDARK);
  WinFillRect(hps, &r, face);
  // Swapping the light and dark edges makes the button look sunken.
  drawEdge(hps, r, pressed ? dark : light, pressed ? light : dark);
}

}  // namespace

LONG PlainScrollBar::arrowHeight() const {
  const LONG h = rect.yTop - rect.yBottom;
  // Half the height is the limit, so the arrows never overlap: a bar 20 high with a system arrow
  // of 16 gets two of 10 and an empty track.
  return std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CYVSCROLLARROW), h / 2);
}

RECTL PlainScrollBar::upArrow() const {
  return RECTL{rect.xLeft, rect.yTop - arrowHeight(), rect.xRight, rect.yTop};
}

RECTL PlainScrollBar::downArrow() const {
  return RECTL{rect.xLeft, rect.yBottom, rect.xRight, rect.yBottom + arrowHeight()};
}

RECTL PlainScrollBar::track() const {
  return RECTL{rect.xLeft, rect.yBottom + arrowHeight(), rect.xRight, rect.yTop - arrowHeight()};
}

RECTL PlainScrollBar::thumb() const {
  const RECTL t = track();
  const LONG length = t.yTop - t.yBottom;
  if (!canScroll() || length <= 0) {
    // An empty rectangle at the top of the track, which contains no point.
    return RECTL{t.xLeft, t.yTop, t.xRight, t.yTop};
  }
  // A track of 100 showing 10 of 50 lines gets a thumb of 20; with 1000 lines the quotient 1 is
  // raised to 6. The lower bound is cut to length because std::clamp needs its bounds in order.
  const LONG size = std::clamp<LONG>(length * visible / total, std::min(kMinThumb, length), length);
  const LONG range = total - visible;
  // Scales top over the travel left beside the thumb: with 10 of 50 lines visible, top 10 gives 80
  // * 10 / 40 = 20. Clamping top keeps the thumb inside the track even if top is out of range.
  const LONG offset = (length - size) * std::clamp<LONG>(top, 0, range) / range;
  return RECTL{t.xLeft, t.yTop - offset - size, t.xRight, t.yTop - offset};
}

// The inverse of thumb(): takes the y of the thumb's upper edge and returns the top line for it,
// always within 0 to total - visible.
LONG PlainScrollBar::topForThumbAt(LONG thumbTop) const {
  const RECTL t = track();
  const RECTL th = thumb();
  const LONG travel = (t.yTop - t.yBottom) - (th.yTop - th.yBottom);
  if (!canScroll() || travel <= 0) {
    return 0;
  }
  const LONG offset = std::clamp<LONG>(t.yTop - thumbTop, 0, travel);
  const LONG range = total - visible;
  return (offset * range + travel / 2) / travel;
}

ScrollHit PlainScrollBar::hit(POINTL pt) const {
  if (!contains(rect, pt)) {
    return ScrollHit::None;
  }
  // The arrows are tested before canScroll(), so they are reported even when there is nothing to
  // scroll.
  if (contains(upArrow(), pt)) {
    return ScrollHit::LineUp;
  }
  if (contains(downArrow(), pt)) {
    return ScrollHit::LineDown;
  }
  if (!canScroll()) {
    return ScrollHit::None;
  }
  const RECTL th = thumb();
  // Only the track is left here, so comparing y with the thumb's edges is enough. The top edge
  // itself counts as above the thumb, as in contains().
  if (pt.y >= th.yTop) {
    return ScrollHit::PageUp;
  }
  return pt.y < th.yBottom ? ScrollHit::PageDown : ScrollHit::Thumb;
}

void paintPlainScrollBar(HPS hps, HWND hwnd, const PlainScrollBar& bar, ScrollHit pressed, bool enabled) {
  const RECTL t = bar.track();
  WinFillRect(hps, &t, presColour(hwnd, PP_BACKGROUNDCOLOR, 0, SYSCLR_SCROLLBAR));
  // A disabled bar, or one with nothing to scroll, keeps its track and arrow buttons but shows no
  // thumb.
  const bool active = enabled && bar.canScroll();
  const LONG arrow = active ? presColour(hwnd, PP_ARROWCOLOR, 0, SYSCLR_WINDOWTEXT)
                            : presColour(hwnd, PP_ARROWDISABLEDCOLOR, 0, SYSCLR_BUTTONDARK);
  drawButton(hps, hwnd, bar.upArrow(), pressed == ScrollHit::LineUp);
  drawArrow(hps, bar.upArrow(), true, arrow);
  drawButton(hps, hwnd, bar.downArrow(), pressed == ScrollHit::LineDown);
  drawArrow(hps, bar.downArrow(), false, arrow);
  if (active) {
    drawButton(hps, hwnd, bar.thumb(), false);
  }
}

}  // namespace pm::controls
