// Refused settings, told once each.
#include "core/setting_note.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace pm::core {

// Keeps each refused NAME=VALUE pair in a process-wide set and writes a line only when the
// insertion is new.
void tellRefusedSetting(std::string_view name, std::string_view value, std::string_view why) {
  static std::mutex mutex;
  static std::set<std::string> told;
  std::string line = std::string(name) + "=" + std::string(value);
  {
    std::lock_guard lock(mutex);
    if (!told.insert(line).second) {
      return;
    }
  }
  // Added after the lookup, so the same pair refused for another reason stays silent.
  line += ": " + std::string(why) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace pm::core
