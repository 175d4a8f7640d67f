// Fuzzes the profile text parser: no input may crash it, and whatever parses must write out to
// a text that parses back to the same content and writes out the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = pm::shell::parseProfileText(text);
  if (!parsed) {
    return 0;
  }
  const std::string written = pm::shell::formatProfileText(*parsed);
  const auto back = pm::shell::parseProfileText(written);
  if (!back || !(*back == *parsed) || pm::shell::formatProfileText(*back) != written) {
    std::abort();
  }
  return 0;
}
