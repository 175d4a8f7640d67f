// Writing JSON values.
#include "control/json.h"

#include <cstdio>

#include "core/cp850.h"

namespace pm::control {
namespace {

void appendEscape(std::string& out, unsigned code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", code);
  out += escape;
}

}  // namespace

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // A reader of the reply must always get valid JSON, so bytes that are not UTF-8 become
      // the replacement character instead of passing through.
      char32_t decoded = 0;
      const std::size_t length = core::decodeUtf8At(utf8, i, decoded);
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(utf8.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          appendEscape(out, byte);
        } else {
          out += c;
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

std::string jsonCp850String(std::string_view cp850) {
  return jsonString(core::cp850ToUtf8(cp850));
}

std::string jsonHex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "\"0x%08X\"", value);
  return text;
}

}  // namespace pm::control
