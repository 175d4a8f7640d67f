// Input injection for tests: pointer and keys as a user gives them, through the same path as a
// backend's input (display/input.h), so the window manager cannot tell them apart.
//
// The events are queued; call waitIdle() (testing/session.h) to have them handled.
#ifndef PM_TESTING_INPUT_H
#define PM_TESTING_INPUT_H

#include <string_view>

#include "pm/types.h"

namespace pm::testing {

// Moves the pointer to a screen point (PM coordinates).
void movePointer(POINTL at);
// Moves there, then presses and releases button 1 (or 2, 3).
void click(POINTL at, int button = 1);
void buttonDown(POINTL at, int button = 1);
void buttonUp(POINTL at, int button = 1);
// Turns the mouse wheel there by `steps` notches (positive away from the user; with
// horizontal, the tilt, positive to the left).
void turnWheel(POINTL at, int steps, bool horizontal = false);
// Presses and releases a named key with its modifiers ("Tab", "Alt+F4", "Shift+Tab", "a");
// false, and nothing sent, for a name that is not a key.
bool pressKey(std::string_view name);
// Types UTF-8 text character by character in code page 850 (characters it lacks are left
// out); false, and nothing sent, when the text is not UTF-8.
bool typeText(std::string_view utf8);

}  // namespace pm::testing

#endif
