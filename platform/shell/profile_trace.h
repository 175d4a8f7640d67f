// Tracing of the profile functions: PM_TRACE naming the channel "prf" writes to standard error.
#ifndef PM_SHELL_PROFILE_TRACE_H
#define PM_SHELL_PROFILE_TRACE_H

namespace pm::shell {

// Whether the "prf" channel is on; callers that must build a trace text check it first.
bool traceOn();

// Writes one line when the "prf" channel is on. Any thread.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pm::shell

#endif
