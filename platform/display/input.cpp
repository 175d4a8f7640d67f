// Passing input on to the system input queue.
#include "display/input.h"

#include "win/input.h"

namespace pm::display {

void inputMouseMove(POINTL at) {
  win::injectMouseMove(at.x, at.y);
}

void inputMouseButton(int button, bool down, POINTL at) {
  win::injectMouseButton(button, down, at.x, at.y);
}

void inputKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down) {
  win::injectKey(virtualKey, character, scanCode, down);
}

}  // namespace pm::display
