// PM_TRACE channels of the window manager.
#include "win/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pm::win {
namespace {

constexpr const char* kNames[] = {"msg", "paint", "focus", "pos", "input"};
constexpr std::size_t kChannels = sizeof kNames / sizeof kNames[0];

bool wordIs(const char* word, std::size_t len, const char* name) {
  return len == std::strlen(name) && std::strncmp(word, name, len) == 0;
}

// Each comma-separated word names a channel; words this module does not know belong to other
// modules and are left to them.
unsigned readChannels() {
  const char* text = std::getenv("PM_TRACE");
  unsigned on = 0;
  for (const char* p = text ? text : ""; *p != '\0';) {
    const char* end = std::strchr(p, ',');
    const std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
    for (std::size_t i = 0; i < kChannels; ++i) {
      if (wordIs(p, len, kNames[i]) || wordIs(p, len, "all")) {
        on |= 1U << i;
      }
    }
    p += len;
    if (*p == ',') {
      ++p;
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
