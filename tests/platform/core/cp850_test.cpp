// Code page 850: the table round-trips, UTF-8 input maps to CP850 and drops what has no byte.
#include "core/cp850.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp850Test, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const char32_t code = pm::core::unicodeFromCp850(static_cast<std::uint8_t>(b));
    EXPECT_EQ(pm::core::cp850FromUnicode(code), b) << b;
  }
}

TEST(Cp850Test, KnownLetters) {
  EXPECT_EQ(pm::core::cp850FromUnicode(U'\u00E9'), 0x82);  // e acute
  EXPECT_EQ(pm::core::cp850FromUnicode(U'\u00DF'), 0xE1);  // sharp s
  EXPECT_EQ(pm::core::cp850FromUnicode(U'\u20AC'), -1);    // euro sign: none in CP850
  EXPECT_EQ(pm::core::unicodeFromCp850(0x9C), U'\u00A3');  // pound sign
}

TEST(Cp850Test, Utf8DecodingDropsUnmappableAndMalformed) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"ascii", "Hello", "Hello"},
      {"latin", "caf\xC3\xA9", "caf\x82"},
      {"euro dropped", "1\xE2\x82\xAC", "1"},
      {"emoji dropped", "a\xF0\x9F\x98\x80z", "az"},
      {"lone continuation", "a\x80z", "az"},
      {"truncated", "a\xC3", "a"},
      {"overlong slash", "\xC0\xAFx", "x"},
      {"surrogate", "\xED\xA0\x80y", "y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pm::core::cp850FromUtf8(c.in), c.out) << c.name;
  }
}

}  // namespace
