// Code page 850 and UTF-8: the table round-trips, fonts see a glyph for every byte, strict
// decoding refuses malformed text, and text input drops what has no CP850 byte.
#include "core/cp850.h"

#include <gtest/gtest.h>

#include <set>

namespace pm::core {
namespace {

TEST(Cp850Test, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const char32_t code = unicodeFromCp850(static_cast<std::uint8_t>(b));
    EXPECT_EQ(cp850FromUnicode(code), b) << b;
  }
}

TEST(Cp850Test, KnownLetters) {
  EXPECT_EQ(cp850FromUnicode(U'\u00E9'), 0x82);  // e acute
  EXPECT_EQ(cp850FromUnicode(U'\u00DF'), 0xE1);  // sharp s
  EXPECT_EQ(cp850FromUnicode(U'\u20AC'), -1);    // euro sign: none in CP850
  EXPECT_EQ(cp850FromUnicode(U'\t'), '\t');      // control codes are themselves
  EXPECT_EQ(unicodeFromCp850('A'), U'A');
  EXPECT_EQ(unicodeFromCp850(0x81), U'\u00FC');  // u umlaut
  EXPECT_EQ(unicodeFromCp850(0x9C), U'\u00A3');  // pound sign
  EXPECT_EQ(unicodeFromCp850(0xD5), U'\u0131');  // dotless i
  EXPECT_EQ(unicodeFromCp850(0xFF), U'\u00A0');  // no-break space
}

// Every byte but 0 shows as a character of its own; the control bytes as PM's graphic ones.
TEST(Cp850Test, FontsSeeADistinctGlyphForEveryByte) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = glyphFromCp850(static_cast<std::uint8_t>(b));
    EXPECT_NE(glyph, 0U) << b;
    if (b == 0x14 || b == 0x15) {
      continue;  // the pilcrow and section sign are also 0xF4 and 0xF5
    }
    EXPECT_TRUE(seen.insert(glyph).second) << b;
    if (b >= 0x20 && b != 0x7F) {
      EXPECT_EQ(glyph, unicodeFromCp850(static_cast<std::uint8_t>(b))) << b;
    }
  }
  EXPECT_EQ(glyphFromCp850(0x01), U'\u263A');  // smiley
  EXPECT_EQ(glyphFromCp850(0x7F), U'\u2302');  // house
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
    EXPECT_EQ(cp850FromUtf8(c.in), c.out) << c.name;
  }
}

TEST(Cp850Test, Utf8RoundTripsThroughTheTable) {
  std::string all;
  for (unsigned byte = 1; byte < 256; ++byte) {
    all += static_cast<char>(byte);
  }
  const auto decoded = decodeUtf8(cp850ToUtf8(all));
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(cp850FromUnicode((*decoded)[i]), static_cast<unsigned char>(all[i]));
  }
}

TEST(Cp850Test, StrictDecodingRefusesMalformedUtf8) {
  for (const char* bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xF8\x88\x80\x80\x80", "a\xC3", "\xE2\x82"}) {
    EXPECT_FALSE(decodeUtf8(bad).has_value()) << "[" << bad << "]";
  }
  const auto max = decodeUtf8("\xF4\x8F\xBF\xBF");
  ASSERT_TRUE(max.has_value());
  EXPECT_EQ((*max)[0], U'\U0010FFFF');
}

}  // namespace
}  // namespace pm::core
