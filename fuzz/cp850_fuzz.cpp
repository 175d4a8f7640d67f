// Feeds arbitrary bytes to the UTF-8 decoder that turns typed and automation text into CP850.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/cp850.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string out =
      pm::core::cp850FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  // Every byte produced comes from at most one input byte.
  if (out.size() > size) {
    __builtin_trap();
  }
  return 0;
}
