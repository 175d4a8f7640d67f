// The window manager attaches itself to the display below it: the compositor asks it for the
// top-level windows, the background and the pointer, and the backends hand it their input.
#include "display/input.h"
#include "display/window_source.h"
#include "pm/win.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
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

void sinkWheel(POINTL at, int steps, bool horizontal) {
  injectWheel(at.x, at.y, steps, horizontal);
}

// What the user does to a host window comes to the frame as if done in PM: the host's focus
// activates it, and the host's close, minimise and restore are the frame's system commands,
// posted so that the backend's thread never waits on the frame's.
void sinkHostActivated(HWND hwnd) {
  WinSetActiveWindow(HWND_DESKTOP, hwnd);
}

void postSysCommand(HWND hwnd, USHORT command) {
  WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void sinkHostClose(HWND hwnd) {
  postSysCommand(hwnd, SC_CLOSE);
}

void sinkHostMinimize(HWND hwnd, bool minimized) {
  postSysCommand(hwnd, minimized ? SC_MINIMIZE : SC_RESTORE);
}

void sinkHostMoved(HWND hwnd, POINTL lowerLeft) {
  WinSetWindowPos(hwnd, 0, lowerLeft.x, lowerLeft.y, 0, 0, SWP_MOVE);
}

constexpr display::WindowSource kWindowSource{&topLevelViews, &desktopBackground, &pointerPosition,
                                              &paintPending};
constexpr display::InputSink kInputSink{&sinkMouseMove,    &sinkMouseButton,   &injectKey,
                                        &sinkWheel,        &sinkHostActivated, &sinkHostClose,
                                        &sinkHostMinimize, &sinkHostMoved};

// Registered during static initialisation, before any program code can show a window or
// start a backend: the display stores the pointers in constant-initialised atomics.
[[maybe_unused]] const bool kRegistered = [] {
  display::setWindowSource(&kWindowSource);
  display::setInputSink(&kInputSink);
  return true;
}();

}  // namespace
}  // namespace pm::win
