// The system input queue's entry points: the backends, the test harness and the automation
// channel put mouse and keyboard events here, and the window manager routes them to the
// capture, pointer or focus window in arrival order.
//
// An injection only queues the event (and moves the pointer and the physical key state); it
// never waits and may be called from any thread, also one without a message queue. Each event
// is routed once the one before it was handled, that is once its thread came back to WinGetMsg
// or WinPeekMsg after dispatching it: a mouse event goes to the capture window, else to the
// window under the pointer after WM_HITTEST (sent to it, on its thread); a key goes to the focus
// window. The window's thread takes the message in its message loop after its posted messages,
// so its hooks and modal loops see it as input. So a key typed after a Tab reaches the window
// the Tab moved the focus to.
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
// The mouse wheel turned at a screen position: `steps` notches, positive away from the user
// (or to the left, when horizontal). Each becomes an SB_LINEUP or SB_LINEDOWN (SB_LINELEFT or
// SB_LINERIGHT) to the owner of the scroll bar under the pointer, followed by one SB_ENDSCROLL;
// nothing where no enabled scroll bar is there.
void injectWheel(LONG x, LONG y, int steps, bool horizontal);
// A key: PM virtual key (VK_, 0 for none), character (code page 850, 0 for none), scan code,
// pressed or released.
void injectKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down);
// Text typed as UTF-8: each character that code page 850 has becomes a key press and release
// carrying that character; the others are dropped.
void injectText(std::string_view utf8);

// Waits until the input queue and every message queue are empty and nothing needs painting, or
// the time runs out (in milliseconds); true when idle was reached. The threads that own windows
// must be in their message loops for input to move on; the calling thread's own queue counts as
// idle when nothing is pending for it, since it cannot take input while it waits here.
bool waitIdle(ULONG timeoutMs);

// WinDefWindowProc's handling of WM_MOUSEMOVE (through defaultWindowMessage, which also answers
// WM_HITTEST: HT_ERROR for a disabled window, else HT_NORMAL): asks the owner for the pointer with
// WM_CONTROLPOINTER (mp1 the window's id, mp2 the system's arrow pointer), shows the pointer it
// answers (WinSetPointer; the arrow when the answer is no pointer, or without an owner) and
// answers TRUE.
MRESULT defaultMouseMove(HWND hwnd, MPARAM mp1, MPARAM mp2);
// Forgets the keyboard's and the mouse's state (tests start from nothing pressed).
void resetInputState();

}  // namespace pm::win

#endif
