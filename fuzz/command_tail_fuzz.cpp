// Fuzzes the splitting of a program's argument text into words.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/command_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t total = 0;
  for (const std::string& word : pm::dos::splitCommandTail(text)) {
    total += word.size();
  }
  // Words never hold more bytes than the text they came from.
  if (total > size) {
    __builtin_trap();
  }
  return 0;
}
