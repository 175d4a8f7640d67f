// PM_TRACE channels of the window manager.
#include "win/trace.h"

#include <cstdarg>
#include <cstdio>

#include "core/trace_setting.h"

namespace pm::win {
namespace {

constexpr const char* kNames[] = {"msg", "paint", "focus", "pos", "input"};
constexpr std::size_t kChannels = sizeof kNames / sizeof kNames[0];

unsigned readChannels() {
  unsigned on = 0;
  for (std::size_t i = 0; i < kChannels; ++i) {
    if (core::traceChannelOn(kNames[i])) {
      on |= 1U << i;
    }
  }
  return on;
}

}  // namespace

const unsigned g_traceChannels = readChannels();

void trace(TraceChannel channel, const char* format, ...) {
  if (!traceOn(channel)) {
    return;
  }
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // One write per line, so that lines of different threads do not mix.
  std::fprintf(stderr, "%s: %s\n", kNames[static_cast<std::size_t>(channel)], line);
}

}  // namespace pm::win
