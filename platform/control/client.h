// The client side of the automation channel, as pmctl and tests use it: send lines, read
// the answers.
#ifndef PM_CONTROL_CLIENT_H
#define PM_CONTROL_CLIENT_H

#include <optional>
#include <string>
#include <string_view>

namespace pm::control {

// Connects to the channel at the path, sends the text (one or more lines, each ending in a
// newline), ends its side of the connection and returns everything the channel answered until
// it closed. Empty, with the reason, when the channel cannot be reached.
std::optional<std::string> exchange(const std::string& path, std::string_view lines, std::string& whyNot);

// True when an answer's last line is "ok"; false for "error: ..." or a cut-off answer.
bool answerSucceeded(std::string_view answer);

}  // namespace pm::control

#endif
