// Carrying out the channel's commands: input goes to the system input queue, pictures come
// from the display, the tree from the window manager's public calls.
//
// Runs on a client's thread of the channel, without any platform lock held, and may run on
// several at once; a command waits for nothing but what it names (wait-idle waits for the
// queues, and for a window thread to answer no longer than its time limit: past it the answer
// is a "busy" error; tree waits for windows' texts a quarter of a second at most). Input commands are carried
// out one at a time, so that one client's keys are not mixed into another's.
#ifndef PM_CONTROL_EXECUTE_H
#define PM_CONTROL_EXECUTE_H

#include <string>

#include "control/command.h"

namespace pm::control {

struct Reply {
  std::string body;   // lines of output, each ending in a newline
  std::string error;  // empty when the command worked
};

Reply execute(const Command& command);

// Sends a key chord through the display's input path: the modifiers down in order, the key
// down and up, the modifiers up in reverse order.
void sendKeyChord(const KeyChord& chord);
// Sends each stroke down and up.
void sendKeyStrokes(const std::vector<KeyStroke>& strokes);
// Sends pointer input through the display's input path: the pointer moves to the screen point,
// then the button goes down, up, or down and up as the action says.
void sendPointer(PointerAction action, POINTL at, int button);

// The text sent back: the body, then "ok" or "error: WHY", each line ending in a newline.
std::string formatReply(const Reply& reply);

}  // namespace pm::control

#endif
