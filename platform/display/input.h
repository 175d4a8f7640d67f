// Where the backends, the automation channel and the test harness put mouse and keyboard input:
// on to the window manager's system input queue. One entry point for all of them keeps their
// input indistinguishable and gives a backend one place to plug in.
//
// Every function may be called from any thread without a platform lock held; the events keep
// the order in which they were put here.
#ifndef PM_DISPLAY_INPUT_H
#define PM_DISPLAY_INPUT_H

#include "pm/types.h"

namespace pm::display {

// The pointer moved to a screen point (PM coordinates, y up).
void inputMouseMove(POINTL at);
// Button 1, 2 or 3 went down or up at a screen point.
void inputMouseButton(int button, bool down, POINTL at);
// A key went down or up: PM virtual key (0 for none), character in code page 850 (0 for
// none), scan code.
void inputKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down);

}  // namespace pm::display

#endif
