// Sending test input through the display's input path.
#include "testing/input.h"

#include "control/execute.h"
#include "control/keys.h"
#include "display/input.h"

namespace pm::testing {

void movePointer(POINTL at) {
  control::sendPointer(control::PointerAction::Move, at, 1);
}

void buttonDown(POINTL at, int button) {
  control::sendPointer(control::PointerAction::Down, at, button);
}

void buttonUp(POINTL at, int button) {
  control::sendPointer(control::PointerAction::Up, at, button);
}

// The move goes first, so that the pointer is already at the point when the wheel turns.
void turnWheel(POINTL at, int steps, bool horizontal) {
  display::inputMouseMove(at);
  display::inputWheel(at, steps, horizontal);
}

void click(POINTL at, int button) {
  control::sendPointer(control::PointerAction::Click, at, button);
}

// The whole name is parsed before the first event goes out, so a bad name cannot leave a modifier
// held down.
bool pressKey(std::string_view name) {
  const auto chord = control::parseKeyName(name);
  if (!chord) {
    return false;
  }
  control::sendKeyChord(*chord);
  return true;
}

// Strokes for the whole text are worked out before sending, so a bad byte near its end also stops
// the characters before it.
bool typeText(std::string_view utf8) {
  const auto strokes = control::typedKeys(utf8);
  if (!strokes) {
    return false;
  }
  control::sendKeyStrokes(*strokes);
  return true;
}

}  // namespace pm::testing
