// The CP850 table and the UTF-8 decoder and encoder.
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

// Runs at compile time, so the reverse table cannot drift from kUpperHalf: entry i pairs
// kUpperHalf[i] with byte 0x80 + i, and an edit to the forward table carries over by itself.
constexpr ReverseTable makeReverse() {
  ReverseTable table{};
  for (std::size_t i = 0; i < 128; ++i) {
    table[i] = {kUpperHalf[i], static_cast<std::uint8_t>(0x80 + i)};
  }
  // Pairs compare by code point first, which gives the order the binary search in cp850FromUnicode
  // depends on.
  std::sort(table.begin(), table.end());
  return table;
}

constexpr ReverseTable kReverse = makeReverse();

// Bytes 1 to 31 as a font shows them; 127 is the house.
constexpr std::array<char16_t, 32> kLowGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// The length of a UTF-8 sequence from its lead byte and the smallest code point it may carry;
// 0 for a byte that cannot start one.
std::size_t sequenceLength(std::uint8_t lead, char32_t& minimum) {
  if (lead < 0x80) {
    minimum = 0;
    return 1;
  }
  if ((lead & 0xE0U) == 0xC0U) {
    minimum = 0x80;
    return 2;
  }
  if ((lead & 0xF0U) == 0xE0U) {
    minimum = 0x800;
    return 3;
  }
  if ((lead & 0xF8U) == 0xF0U) {
    minimum = 0x10000;
    return 4;
  }
  // Continuation bytes (0x80 to 0xBF) and leads from 0xF8 up end here, with minimum left unset.
  // Leads such as 0xC0 or 0xF7 do get a length; decodeUtf8At refuses them later by the value they
  // decode to.
  return 0;
}

}  // namespace

char32_t unicodeFromCp850(std::uint8_t byte) {
  return byte < 0x80 ? static_cast<char32_t>(byte) : static_cast<char32_t>(kUpperHalf[byte - 0x80U]);
}

// Knows only the plain code points of unicodeFromCp850, not the pictures of glyphFromCp850:
// 0x263A, the glyph of byte 1, gives -1, while 0x00B6, the glyph of byte 0x14, gives 0xF4.
int cp850FromUnicode(char32_t code) {
  if (code < 0x80) {
    return static_cast<int>(code);
  }
  // Must come before the narrowing to char16_t: 0x100E9 would otherwise be cut to 0x00E9 and
  // wrongly found as byte 0x82.
  if (code > 0xFFFF) {
    return -1;
  }
  const auto key = static_cast<char16_t>(code);
  const auto* it = std::lower_bound(kReverse.begin(), kReverse.end(), key,
                                    [](const auto& entry, char16_t k) { return entry.first < k; });
  // lower_bound yields the first entry not below key, so a hit still needs the equality test, and
  // a key above the whole table yields end(), which must not be dereferenced.
  if (it == kReverse.end() || it->first != key) {
    return -1;
  }
  return it->second;
}

char32_t glyphFromCp850(std::uint8_t byte) {
  if (byte < 0x20) {
    return kLowGlyphs[byte];
  }
  return byte == 0x7F ? char32_t{0x2302} : unicodeFromCp850(byte);
}

// The caller must pass at < text.size(), since the lead byte is read unchecked. out is written
// only on success.
std::size_t decodeUtf8At(std::string_view text, std::size_t at, char32_t& out) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  char32_t minimum = 0;
  const std::size_t length = sequenceLength(lead, minimum);
  // A sequence cut off by the end of the text is refused here, before the loop reads its
  // continuation bytes.
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  // The shift leaves just the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t code = length == 1 ? lead : (lead & (0x7FU >> length));
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[at + k]);
    if ((next & 0xC0U) != 0x80U) {
      return 0;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    code = (code << 6U) | (next & 0x3FU);
  }
  // The minimum catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 that a two-byte
  // sequence must reach.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  out = code;
  return length;
}

// Empty input gives an empty string, not nullopt; callers must keep the two apart.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    const std::size_t length = decodeUtf8At(text, i, code);
    if (length == 0) {
      return std::nullopt;
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

std::string cp850FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t code = 0;
    const std::size_t length = decodeUtf8At(utf8, i, code);
    if (length == 0) {
      // Moving one byte rather than a whole sequence keeps good text after a bad lead: in C3 41
      // the C3 is dropped and 41 still comes out as 'A'.
      ++i;
      continue;
    }
    i += length;
    // The test is >= 0 because U+0000 maps to byte 0, which is a valid result and is kept.
    if (const int byte = cp850FromUnicode(code); byte >= 0) {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

// Does not check code: a surrogate would be written as three bytes that decodeUtf8At refuses.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0U | (code >> 6U)));
    out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
  } else if (code < 0x10000) {
    // For example 0x2502 splits into 2, 0x14 and 0x02 and is written as E2 94 82.
    out.push_back(static_cast<char>(0xE0U | (code >> 12U)));
    out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
  } else {
    out.push_back(static_cast<char>(0xF0U | (code >> 18U)));
    out.push_back(static_cast<char>(0x80U | ((code >> 12U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
  }
}

std::string cp850ToUtf8(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size());
  for (const char byte : cp850) {
    // Uses the plain mapping, not the glyphs, so control bytes such as a line feed stay control
    // characters.
    appendUtf8(out, unicodeFromCp850(static_cast<std::uint8_t>(byte)));
  }
  return out;
}

}  // namespace pm::core
