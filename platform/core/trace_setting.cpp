// Reading PM_TRACE's list of channels.
#include "core/trace_setting.h"

#include <cstdlib>

namespace pm::core {

// Walks the comma-separated list one word at a time and compares exactly, so case and spaces
// count: "msg, paint" does not name "paint".
bool traceListNames(const char* list, std::string_view channel) {
  std::string_view rest = list != nullptr ? list : "";
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view word = rest.substr(0, comma);
    if (word == channel || word == "all") {
      return true;
    }
    // Without another comma the rest becomes empty, which ends the loop.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return false;
}

bool traceChannelOn(std::string_view channel) {
  return traceListNames(std::getenv("PM_TRACE"), channel);
}

}  // namespace pm::core
