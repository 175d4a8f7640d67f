// The system input queue's entry points: the backends, the test harness and the automation
// channel put mouse and keyboard events here, and the window manager routes them to the
// capture, pointer or focus window in arrival order.
//
// Each event is routed when it is injected: a mouse event goes to the capture window, else to
// the window under the pointer after WM_HITTEST (sent to it, on its thread, while the injecting
// thread waits); a key goes to the focus window. The message is then posted to the window's
// queue, so the thread's message loop, its hooks and its modal loops see it as input. Events
// from one injecting thread keep their order.
#ifndef PM_WIN_INPUT_H
#define PM_WIN_INPUT_H

#include <cstdint>
#include <string_view>

#include "pm/types.h"

namespace pm::win {

// Pointer moved to a screen position (PM coordinates, y up).
void injectMouseMove(LONG x, LONG y);
// Button 1, 2 or 3 pressed or released at a screen position.
void injectMouseButton(int button, bool down, LONG x, LONG y);
// A key: PM virtual key (VK_, 0 for none), character (code page 850, 0 for none), scan code,
// pressed or released.
void injectKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down);
// Text typed as UTF-8: each character that code page 850 has becomes a key press and release
// carrying that character; the others are dropped.
void injectText(std::string_view utf8);

// Waits until every queue is empty and nothing needs painting, or the time runs out (in
// milliseconds); true when idle was reached.
bool waitIdle(ULONG timeoutMs);

// WinDefWindowProc's handling of WM_MOUSEMOVE (through defaultWindowMessage, which also answers
// WM_HITTEST: HT_ERROR for a disabled window, else HT_NORMAL): asks the owner for the pointer with
// WM_CONTROLPOINTER (mp1 the window's id, mp2 the pointer the system would show) and answers
// TRUE.
MRESULT defaultMouseMove(HWND hwnd, MPARAM mp1, MPARAM mp2);
// The pointer shape last chosen by WM_CONTROLPOINTER (0: the system's arrow).
ULONG currentPointerShape();
// Forgets the keyboard's and the mouse's state (tests start from nothing pressed).
void resetInputState();

}  // namespace pm::win

#endif
