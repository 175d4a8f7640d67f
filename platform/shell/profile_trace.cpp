// The "prf" trace channel of the profile functions.
#include "shell/profile_trace.h"

#include <cstdarg>
#include <cstdio>

#include "core/trace_setting.h"

namespace pm::shell {
namespace {

bool channelOn() {
  // Read once: the setting belongs to the process's start.
  static const bool on = core::traceChannelOn("prf");
  return on;
}

}  // namespace

bool traceOn() {
  return channelOn();
}

void trace(const char* format, ...) {
  if (!channelOn()) {
    return;
  }
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "prf: %s\n", line);
}

}  // namespace pm::shell
