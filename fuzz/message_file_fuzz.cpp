// Fuzzes the message-file parser and the insertion of strings: no input may crash them, every
// message found must come from the input, and insertion must respect the buffer it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dos/message_file.h"
#include "pm/dosmsg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const PCSZ kStrings[] = {"one", "%2", "", "three%1", "x", "y", "z", "%9", "nine"};
  if (const auto catalog = pm::dos::parseMessageFile(text)) {
    for (const auto& [number, message] : catalog->messages()) {
      if (number > 9999 || message.id.size() != 7 || text.find(message.text) == std::string_view::npos) {
        std::abort();
      }
      const std::string filled = pm::dos::insertStrings(message.returned(), kStrings, 9);
      (void)filled;
    }
  }
  // The input as a message text itself, into a buffer cut to a size the input chooses.
  char buffer[256];
  const ULONG capacity = size == 0 ? 0U : data[0] % (sizeof buffer + 1);
  ULONG length = 0;
  const APIRET rc =
      DosInsertMessage(kStrings, 9, text.data(), static_cast<ULONG>(size), buffer, capacity, &length);
  if (length > capacity || (rc != 0 && rc != ERROR_MR_MSG_TOO_LONG)) {
    std::abort();
  }
  return 0;
}
