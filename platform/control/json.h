// The little JSON the automation channel writes: strings escaped, numbers and flags as text.
#ifndef PM_CONTROL_JSON_H
#define PM_CONTROL_JSON_H

#include <cstdint>
#include <string>
#include <string_view>

namespace pm::control {

// A JSON string literal of UTF-8 text (control characters and quotes escaped).
std::string jsonString(std::string_view utf8);
// A JSON string literal of code-page-850 text, as windows hold it.
std::string jsonCp850String(std::string_view cp850);
// A 32-bit value as a JSON string "0x0000ABCD" (handles and style flags read best in hex).
std::string jsonHex(std::uint32_t value);
inline const char* jsonBool(bool value) {
  return value ? "true" : "false";
}

}  // namespace pm::control

#endif
