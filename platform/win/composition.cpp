// The window manager's side of composition.
//
// FIXME: until windows exist there is nothing to compose.
#include "win/composition.h"

namespace pm::win {

std::vector<TopLevelView> topLevelViews() {
  return {};
}

std::uint32_t desktopBackground() {
  return 0x808080;
}

}  // namespace pm::win
