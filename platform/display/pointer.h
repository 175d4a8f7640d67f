// The mouse pointer as the display draws it: PM's AND/XOR form, so that every pointer a program
// can make (opaque colours, transparent and inverting pels) draws as PM draws it.
//
// A pel of the screen under the pointer becomes (screen AND andMask) XOR xorMask: transparent
// pels have andMask 0xFFFFFF and xorMask 0, opaque ones andMask 0 and xorMask their colour,
// inverting ones both 0xFFFFFF. A PointerImage is a plain value.
#ifndef PM_DISPLAY_POINTER_H
#define PM_DISPLAY_POINTER_H

#include <cstdint>
#include <vector>

#include "core/surface.h"
#include "pm/types.h"

namespace pm::display {

struct PointerImage {
  int width = 0;
  int height = 0;
  POINTL hotspot{0, 0};                // from the lower-left pel, y up, as PM gives it
  std::vector<std::uint32_t> andMask;  // top row first, as in a Surface
  std::vector<std::uint32_t> xorMask;
  // The system pointer (SPTR_) this is, 0 for a program's own: a host with cursors of its own
  // shows its cursor of the same meaning instead of the image.
  LONG systemId = 0;
};

// The system's arrow: black outline, white inside, its tip at the hotspot.
PointerImage arrowPointer();

// Draws the pointer with its hotspot at a screen point (PM coordinates), cut to the surface.
void drawPointer(core::Surface& screen, const PointerImage& pointer, POINTL at);

}  // namespace pm::display

#endif
