// Indenting JSON for people: `pmctl tree --pretty`.
#ifndef PMCTL_PRETTY_H
#define PMCTL_PRETTY_H

#include <string>
#include <string_view>

namespace pmctl {

// The JSON text with one member or element a line, indented by two blanks a level. Strings
// are copied as they stand, escapes and all; text that is not JSON comes out re-spaced but
// otherwise unchanged.
std::string prettyJson(std::string_view json);

}  // namespace pmctl

#endif
