// The CP850 table and the UTF-8 decoder that feeds text input.
#include "core/cp850.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pm::core {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// (code point, byte) pairs of the upper half sorted by code point, for the reverse lookup.
using ReverseTable = std::array<std::pair<char16_t, std::uint8_t>, 128>;

constexpr ReverseTable makeReverse() {
  ReverseTable table{};
  for (std::size_t i = 0; i < 128; ++i) {
    table[i] = {kUpperHalf[i], static_cast<std::uint8_t>(0x80 + i)};
  }
  std::sort(table.begin(), table.end());
  return table;
}

constexpr ReverseTable kReverse = makeReverse();

}  // namespace

char32_t unicodeFromCp850(std::uint8_t byte) {
  return byte < 0x80 ? static_cast<char32_t>(byte) : static_cast<char32_t>(kUpperHalf[byte - 0x80U]);
}

int cp850FromUnicode(char32_t code) {
  if (code < 0x80) {
    return static_cast<int>(code);
  }
  if (code > 0xFFFF) {
    return -1;
  }
  const auto key = static_cast<char16_t>(code);
  const auto* it = std::lower_bound(kReverse.begin(), kReverse.end(), key,
                                    [](const auto& entry, char16_t k) { return entry.first < k; });
  if (it == kReverse.end() || it->first != key) {
    return -1;
  }
  return it->second;
}

std::string cp850FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0U) == 0xC0U) {
      length = 2;
      code = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
      length = 3;
      code = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
      length = 4;
      code = lead & 0x07U;
    }
    bool valid = length != 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next & 0xC0U) != 0x80U) {
        valid = false;
      } else {
        code = (code << 6U) | (next & 0x3FU);
      }
    }
    // Overlong forms and surrogates are malformed too; they could hide a character.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
      valid = false;
    }
    if (!valid) {
      ++i;
      continue;
    }
    i += length;
    const int byte = cp850FromUnicode(code);
    if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

}  // namespace pm::core
