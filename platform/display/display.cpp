// The screen size and, for now, a compositor that does nothing until windows exist.
//
// FIXME: the compositor, the headless backend and PNG output belong here.
#include "display/display.h"

#include <cstdio>
#include <cstdlib>

namespace pm::display {

SIZEL screenSize() {
  SIZEL size{1024, 768};
  if (const char* text = std::getenv("PM_SCREEN")) {
    int w = 0;
    int h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
      size = SIZEL{w, h};
    }
  }
  return size;
}

void noteDamage(const RECTL& /*screenRect*/) {}

core::Surface snapshot() {
  const SIZEL size = screenSize();
  return core::Surface(size.cx, size.cy);
}

bool writePng(const core::Surface& /*surface*/, const std::string& /*path*/) { return false; }

}  // namespace pm::display
