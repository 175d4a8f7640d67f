// Window presentation spaces: the micro spaces the window manager hands out for painting.
#include "gpi/window_ps.h"

#include "gpi/presentation_space.h"

namespace pm::gpi {

HPS createWindowPS(const DrawTarget& target) {
  auto ps = std::make_shared<PresentationSpace>();
  ps->kind = SpaceKind::Window;
  ps->target = target;
  ps->options = PU_PELS | GPIT_MICRO;
  return addSpace(std::move(ps));
}

bool retargetWindowPS(HPS hps, const DrawTarget& target) {
  PsAccess ps(hps);
  if (!ps || ps->kind != SpaceKind::Window) {
    return false;
  }
  // A font chosen by presentation parameter follows the parameter; a logical font the program
  // selected stays.
  if (ps->target.fontNameSize != target.fontNameSize && ps->attrs.charSet == LCID_DEFAULT) {
    ps->font.reset();
  }
  ps->target = target;
  return true;
}

bool releaseWindowPS(HPS hps) {
  {
    PsAccess ps(hps);
    if (!ps || ps->kind != SpaceKind::Window) {
      return false;
    }
  }
  return removeSpace(hps) != nullptr;
}

bool windowPSDrew(HPS hps) {
  PsAccess ps(hps);
  return ps && ps->kind == SpaceKind::Window && ps->drew;
}

HWND windowOfPS(HPS hps) {
  PsAccess ps(hps);
  return ps ? ps->target.hwnd : 0;
}

}  // namespace pm::gpi
