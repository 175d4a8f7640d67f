// Feeds arbitrary PRESPARAMS blocks to the reader that WinCreateWindow and templates use.
#include <cstddef>
#include <cstdint>

#include "win/presparam.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto params = pm::win::parsePresParams(data, size);
  std::size_t total = 0;
  for (const auto& p : params) {
    total += p.value.size();
  }
  if (total > size) {
    __builtin_trap();
  }
  return 0;
}
