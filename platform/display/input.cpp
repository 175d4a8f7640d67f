// Passing input on to the system input queue.
#include "display/input.h"

#include "display/display.h"
#include "win/input.h"

namespace pm::display {

void inputMouseMove(POINTL at) {
  setPointerPosition(at);
  win::injectMouseMove(at.x, at.y);
}

void inputMouseButton(int button, bool down, POINTL at) {
  // A press happens where the pointer is, so a press elsewhere moves the drawn pointer too.
  setPointerPosition(at);
  win::injectMouseButton(button, down, at.x, at.y);
}

void inputKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down) {
  win::injectKey(virtualKey, character, scanCode, down);
}

}  // namespace pm::display
