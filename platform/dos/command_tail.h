// Splitting a program's argument text into words, as the system's C library splits a command
// tail for main().
#ifndef PM_DOS_COMMAND_TAIL_H
#define PM_DOS_COMMAND_TAIL_H

#include <string>
#include <string_view>
#include <vector>

namespace pm::dos {

// Words are separated by blanks and tabs. Double quotes group a part with its blanks into one
// word (and "" is an empty word). A backslash is itself except before a double quote: 2n
// backslashes and a quote give n backslashes and a grouping quote, 2n+1 give n backslashes and
// a quote character.
std::vector<std::string> splitCommandTail(std::string_view tail);

}  // namespace pm::dos

#endif
