// Feeds arbitrary bytes to the UTF-8 decoder that turns typed and automation text into CP850,
// in both its lenient and its strict form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cp850.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string out = pm::core::cp850FromUtf8(in);
  // Every byte produced comes from at most one input byte.
  if (out.size() > size) {
    __builtin_trap();
  }
  // Text the strict decoder accepts is well-formed, so encoding it again gives it back.
  if (const auto decoded = pm::core::decodeUtf8(in)) {
    std::string again;
    for (const char32_t code : *decoded) {
      pm::core::appendUtf8(again, code);
    }
    if (again != in) {
      __builtin_trap();
    }
  }
  return 0;
}
