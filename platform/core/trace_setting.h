// Which trace channels PM_TRACE asks for: a comma-separated list of channel names ("msg",
// "paint", "prf", "frame", ...), "all" for every channel. Each folder that traces names its own
// channels and writes its own lines ("channel: text") on standard error.
#ifndef PM_CORE_TRACE_SETTING_H
#define PM_CORE_TRACE_SETTING_H

#include <string_view>

namespace pm::core {

// Whether the list names the channel, as a whole word, or says "all". A null list names none.
bool traceListNames(const char* list, std::string_view channel);

// Whether this process's PM_TRACE names the channel.
bool traceChannelOn(std::string_view channel);

}  // namespace pm::core

#endif
