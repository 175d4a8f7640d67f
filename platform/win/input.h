// The system input queue's entry points: the backends, the test harness and the automation
// channel put mouse and keyboard events here, and the window manager routes them to the
// capture, pointer or focus window in arrival order.
#ifndef PM_WIN_INPUT_H
#define PM_WIN_INPUT_H

#include <cstdint>

#include "pm/types.h"

namespace pm::win {

// Pointer moved to a screen position (PM coordinates, y up).
void injectMouseMove(LONG x, LONG y);
// Button 1, 2 or 3 pressed or released at a screen position.
void injectMouseButton(int button, bool down, LONG x, LONG y);
// A key: PM virtual key (VK_, 0 for none), character (code page 850, 0 for none), scan code,
// pressed or released.
void injectKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down);

// Waits until every queue is empty and nothing needs painting, or the time runs out (in
// milliseconds); true when idle was reached.
bool waitIdle(ULONG timeoutMs);

}  // namespace pm::win

#endif
