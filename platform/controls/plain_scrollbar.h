// The plain vertical scroll bar a list box draws inside itself: two arrow buttons and a track
// with a thumb that shows which part of the items is in view. Geometry, hit testing and drawing
// only; the list box does the scrolling. (The scroll-bar control, once there, can take over.)
#ifndef PM_CONTROLS_PLAIN_SCROLLBAR_H
#define PM_CONTROLS_PLAIN_SCROLLBAR_H

#include "pm/os2.h"

namespace pm::controls {

// What a point on the bar hits.
enum class ScrollHit { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct PlainScrollBar {
  RECTL rect{};      // the whole bar, in the list box's coordinates
  LONG total = 0;    // items
  LONG visible = 0;  // items in view
  LONG top = 0;      // the first item in view

  LONG arrowHeight() const;
  RECTL upArrow() const;
  RECTL downArrow() const;
  RECTL track() const;  // between the arrows
  RECTL thumb() const;  // empty when everything is in view
  // The first item in view that puts the thumb's top at y (for dragging).
  LONG topForThumbAt(LONG thumbTop) const;
  ScrollHit hit(POINTL pt) const;
  bool canScroll() const { return total > visible; }
};

// Draws the bar: the track in the scroll-bar colour, raised arrow buttons (pressed: the one
// given), and the thumb; arrows and thumb grey when nothing can scroll or the list is disabled.
void paintPlainScrollBar(HPS hps, HWND hwnd, const PlainScrollBar& bar, ScrollHit pressed, bool enabled);

}  // namespace pm::controls

#endif
