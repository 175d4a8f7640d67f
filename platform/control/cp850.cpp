// Strict UTF-8 coding around the platform's CP850 table.
#include "control/cp850.h"

#include "core/cp850.h"

namespace pm::control {
namespace {

// The length of a UTF-8 sequence from its lead byte and the smallest code point it may carry;
// 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead, char32_t& minimum) {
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
  // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up end here.
  return 0;
}

}  // namespace

char32_t cp850ToUnicode(unsigned char byte) {
  return core::unicodeFromCp850(byte);
}

std::optional<unsigned char> unicodeToCp850(char32_t c) {
  const int byte = core::cp850FromUnicode(c);
  if (byte < 0) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(byte);
}

// at must be less than text.size(), as text[at] is read unchecked. out is written only on success.
std::size_t decodeUtf8At(std::string_view text, std::size_t at, char32_t& out) {
  const auto lead = static_cast<unsigned char>(text[at]);
  char32_t minimum = 0;
  const int length = sequenceLength(lead, minimum);
  // Refuses a sequence cut off by the end of the text before the loop reads its later bytes.
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
    return 0;
  }
  // The shift leaves the lead byte's payload bits: for length 3 the mask is 0x0F, so E2 82 AC
  // gives 0x2, then 0x82, then 0x20AC.
  char32_t c = length == 1 ? lead : (lead & (0x7FU >> static_cast<unsigned>(length)));
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0U) != 0x80U) {
      return 0;
    }
    c = (c << 6U) | (next & 0x3FU);
  }
  // The minimum catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 a two-byte sequence
  // must reach.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return 0;
  }
  out = c;
  return static_cast<std::size_t>(length);
}

// One malformed sequence discards the whole result. Empty text is valid and gives an empty string,
// not nullopt.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8At(text, i, c);
    if (length == 0) {
      return std::nullopt;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

// Expects a valid code point; surrogates and values above U+10FFFF are not tested here. U+00E9
// takes the second branch and becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0U | (c >> 6U)));
    out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0U | (c >> 12U)));
    out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
  } else {
    out.push_back(static_cast<char>(0xF0U | (c >> 18U)));
    out.push_back(static_cast<char>(0x80U | ((c >> 12U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | ((c >> 6U) & 0x3FU)));
    out.push_back(static_cast<char>(0x80U | (c & 0x3FU)));
  }
}

// The reserved size is a lower bound: ASCII bytes stay one byte, others grow.
std::string cp850ToUtf8(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size());
  for (const char byte : cp850) {
    appendUtf8(out, cp850ToUnicode(static_cast<unsigned char>(byte)));
  }
  return out;
}

}  // namespace pm::control
