// Code page 850 as fonts see it: the shared table, with the control bytes shown as PM's graphic
// characters so that every byte has a glyph.
#include "fonts/cp850.h"

#include <array>

#include "core/cp850.h"

namespace pm::fonts {

namespace {

// Bytes 0 to 31 show as PM's graphic characters; 127 is the house.
constexpr std::array<char16_t, 32> kLow = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                           0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                           0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                           0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

}  // namespace

char32_t cp850ToUnicode(std::uint8_t byte) {
  if (byte < 0x20) {
    return kLow[byte];
  }
  if (byte == 0x7F) {
    return 0x2302;
  }
  if (byte < 0x80) {
    return byte;
  }
  return core::unicodeFromCp850(byte);
}

std::uint8_t unicodeToCp850(char32_t codePoint) {
  // ASCII, control codes included, is itself: keyboard input carries tab, enter and backspace.
  if (codePoint < 0x80) {
    return static_cast<std::uint8_t>(codePoint);
  }
  if (const int byte = core::cp850FromUnicode(codePoint); byte >= 0x80) {
    return static_cast<std::uint8_t>(byte);
  }
  for (std::size_t i = 1; i < kLow.size(); ++i) {
    if (kLow[i] == codePoint) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return codePoint == 0x2302 ? 0x7F : 0;
}

}  // namespace pm::fonts
