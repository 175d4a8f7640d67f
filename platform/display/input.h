// Where the backends, the automation channel and the test harness put mouse and keyboard input:
// on to the window manager's system input queue, through the sink the window manager registers
// at start. One entry point for all of them keeps their input indistinguishable and gives a
// backend one place to plug in.
//
// Every function may be called from any thread without a platform lock held; the events keep
// the order in which they were put here. Input that arrives before a sink is registered is
// dropped, since no window could take it.
#ifndef PM_DISPLAY_INPUT_H
#define PM_DISPLAY_INPUT_H

#include "pm/types.h"

namespace pm::display {

// The window manager's side of input. Each function only queues the event and never waits.
struct InputSink {
  void (*mouseMove)(POINTL at);
  void (*mouseButton)(int button, bool down, POINTL at);
  void (*key)(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down);
  void (*wheel)(POINTL at, int steps, bool horizontal);
  // The user worked a top-level window through the host: it got the host's focus, its close
  // button was pressed, it was minimised or restored, or it was moved (lower-left corner).
  void (*hostActivated)(HWND hwnd);
  void (*hostClose)(HWND hwnd);
  void (*hostMinimize)(HWND hwnd, bool minimized);
  void (*hostMoved)(HWND hwnd, POINTL lowerLeft);
};

// Registers the window manager's sink; the object must outlive every later use.
void setInputSink(const InputSink* sink);

// The pointer moved to a screen point (PM coordinates, y up).
void inputMouseMove(POINTL at);
// Button 1, 2 or 3 went down or up at a screen point.
void inputMouseButton(int button, bool down, POINTL at);
// The wheel turned `steps` notches at a screen point: positive away from the user, or, when
// horizontal, to the left.
void inputWheel(POINTL at, int steps, bool horizontal);
// A key went down or up: PM virtual key (0 for none), character in code page 850 (0 for
// none), scan code.
void inputKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down);

// What a host window was done to (see InputSink).
void inputHostActivated(HWND hwnd);
void inputHostClose(HWND hwnd);
void inputHostMinimize(HWND hwnd, bool minimized);
void inputHostMoved(HWND hwnd, POINTL lowerLeft);

}  // namespace pm::display

#endif
