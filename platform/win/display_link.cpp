// The window manager attaches itself to the display below it: the compositor asks it for the
// top-level windows, the background and the pointer, and the backends hand it their input.
#include "display/input.h"
#include "display/window_source.h"
#include "win/composition.h"
#include "win/input.h"
#include "win/window.h"

namespace pm::win {
namespace {

void sinkMouseMove(POINTL at) {
  injectMouseMove(at.x, at.y);
}

void sinkMouseButton(int button, bool down, POINTL at) {
  injectMouseButton(button, down, at.x, at.y);
}

constexpr display::WindowSource kWindowSource{&topLevelViews, &desktopBackground, &pointerPosition};
constexpr display::InputSink kInputSink{&sinkMouseMove, &sinkMouseButton, &injectKey};

// Registered during static initialisation, before any program code can show a window or
// start a backend: the display stores the pointers in constant-initialised atomics.
[[maybe_unused]] const bool kRegistered = [] {
  display::setWindowSource(&kWindowSource);
  display::setInputSink(&kInputSink);
  return true;
}();

}  // namespace
}  // namespace pm::win
