// Tracing of the window manager to standard error, chosen by PM_TRACE (a comma-separated list
// of channels: msg, paint, ...; "all" for every channel). Read once, at first use.
#ifndef PM_WIN_TRACE_H
#define PM_WIN_TRACE_H

#include "pm/types.h"

namespace pm::win {

enum class TraceChannel { Msg, Paint, Focus, Pos, Input };

// Bit per channel, read from PM_TRACE while the program starts (0 before that).
extern const unsigned g_traceChannels;
inline bool traceOn(TraceChannel channel) {
  return (g_traceChannels >> static_cast<unsigned>(channel)) & 1U;
}
// Writes one line "channel: text" (printf-style) when the channel is on.
void trace(TraceChannel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace pm::win

#endif
