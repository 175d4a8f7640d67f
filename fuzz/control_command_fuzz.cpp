// Feeds arbitrary bytes through the automation channel's line framing and command parser, as a
// client of the socket may send them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "control/command.h"
#include "control/json.h"
#include "control/keys.h"
#include "control/line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pm::control::LineReader reader(pm::control::kMaxLineLength);
  // Split the input in two feeds so that lines crossing reads are exercised too.
  reader.feed(bytes.substr(0, size / 2));
  reader.feed(bytes.substr(size / 2));
  auto handle = [](const pm::control::Line& line) {
    if (line.tooLong) {
      return;
    }
    const pm::control::ParseResult result = pm::control::parseCommand(line.text);
    if (!result.ok && result.error.empty()) {
      __builtin_trap();
    }
    // Key names and typed text are parsed straight too, so the fuzzer need not find the
    // command words first.
    (void)pm::control::parseKeyName(line.text);
    (void)pm::control::typedKeys(line.text);
    (void)pm::control::jsonString(line.text);
  };
  while (auto line = reader.next()) {
    handle(*line);
  }
  if (auto last = reader.finish()) {
    handle(*last);
  }
  return 0;
}
