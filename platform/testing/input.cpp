// Sending test input through the display's input path.
#include "testing/input.h"

#include "control/execute.h"
#include "control/keys.h"
#include "display/input.h"

namespace pm::testing {

void movePointer(POINTL at) {
  display::inputMouseMove(at);
}

void buttonDown(POINTL at, int button) {
  display::inputMouseMove(at);
  display::inputMouseButton(button, true, at);
}

void buttonUp(POINTL at, int button) {
  display::inputMouseMove(at);
  display::inputMouseButton(button, false, at);
}

void click(POINTL at, int button) {
  display::inputMouseMove(at);
  display::inputMouseButton(button, true, at);
  display::inputMouseButton(button, false, at);
}

bool pressKey(std::string_view name) {
  const auto chord = control::parseKeyName(name);
  if (!chord) {
    return false;
  }
  control::sendKeyChord(*chord);
  return true;
}

bool typeText(std::string_view utf8) {
  const auto strokes = control::typedKeys(utf8);
  if (!strokes) {
    return false;
  }
  control::sendKeyStrokes(*strokes);
  return true;
}

}  // namespace pm::testing
