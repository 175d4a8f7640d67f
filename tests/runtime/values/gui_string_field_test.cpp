// Fixed-length fields and streams of GuiString: padding, byte areas, field writing, words.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "gui_string_state.h"
#include "values/gui_string.h"

namespace {
using guistrtest::make;
using guistrtest::state;
using guistrtest::want;

// Moves text between GuiStrings and fixed-length areas or streams. Padding, GuiStrFromBytes and
// GuiStrFromField build strings of a given width, GuiStrToField goes the other way into raw bytes,
// and GuiStrRead and GuiStrWrite work on standard streams. Most checks run from tables whose rows
// sit at the limits: a length that is zero, negative, exact or too large, and a null source.
struct PadCase {
  const char* text;
  LONG n;
  const char* result;
};

// A width at or below the length changes nothing, so "abcdef" is not cut to 4 and -3 is harmless.
// A string without buffer gains one when blanks are needed, but stays without at width 0.
constexpr PadCase kPadCases[] = {
    {"ab", 4, "ab  "},  {"abcdef", 4, "abcdef"}, {"abcd", 4, "abcd"}, {"", 3, "   "},
    {nullptr, 2, "  "}, {nullptr, 0, nullptr},   {"", 0, ""},         {"ab", -3, "ab"},
};

TEST(GuiStringField, PadToExtendsShortStringsWithBlanks) {
  for (const PadCase& c : kPadCases) {
    GuiString s = make(c.text);
    const char* view = GuiStrPadTo(s, c.n);
    EXPECT_EQ(state(s), want(c.result)) << (c.text ? c.text : "(none)") << " to " << c.n;
    // Padding may replace the buffer, so callers have to go on with the returned pointer, not with
    // one taken earlier.
    EXPECT_EQ(view, GuiStrText(s));
  }
}

TEST(GuiStringField, PadToLeavesALongEnoughBufferInPlace) {
  GuiString s = make("abcdef");
  const char* before = GuiStrText(s);
  // Width 6 equals the length, the limit at which no blank is missing and the buffer must stay.
  EXPECT_EQ(GuiStrPadTo(s, 6), before);
}

TEST(GuiStringField, FromBytesTurnsZeroBytesIntoBlanks) {
  const char bytes[] = {'a', 0, 'b', 0};
  // The zeros at offsets 1 and 3 become blanks, so all 4 bytes count towards the length.
  EXPECT_EQ(state(GuiStrFromBytes(bytes, 4)), want("a b "));
  EXPECT_EQ(state(GuiStrFromBytes(bytes, 1)), want("a"));
  EXPECT_EQ(state(GuiStrFromBytes(bytes, 0)), want(""));
  // A negative count gives no buffer, while a count of 0 gives an empty text, even from a null
  // pointer.
  EXPECT_EQ(state(GuiStrFromBytes(bytes, -1)), want(nullptr));
  EXPECT_EQ(state(GuiStrFromBytes(nullptr, 3)), want(nullptr));
  EXPECT_EQ(state(GuiStrFromBytes(nullptr, 0)), want(""));
  const unsigned char high[] = {0xFF, 0x80};
  EXPECT_EQ(state(GuiStrFromBytes(high, 2)), want("\xFF\x80"));
}

TEST(GuiStringField, FromFieldStopsAtTheFirstZeroOrTheFieldEnd) {
  const char cut[] = {'a', 'b', 0, 'x', 'y', 'z'};
  EXPECT_EQ(state(GuiStrFromField(cut, 6)), want("ab"));
  // No terminator follows the 'f', so the field length alone must stop the read.
  const char full[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_EQ(state(GuiStrFromField(full, 6)), want("abcdef"));
  EXPECT_EQ(state(GuiStrFromField(full, 3)), want("abc"));
  const char blanks[] = {'a', ' ', ' ', 0};
  EXPECT_EQ(state(GuiStrFromField(blanks, 4)), want("a  "));
  const char zero[] = {0, 'a'};
  EXPECT_EQ(state(GuiStrFromField(zero, 2)), want(""));
  EXPECT_EQ(state(GuiStrFromField(full, 0)), want(""));
  // A null field gives an empty text with a buffer, unlike GuiStrFromBytes with a null pointer and
  // a positive count.
  EXPECT_EQ(state(GuiStrFromField(nullptr, 4)), want(""));
}

struct ToFieldCase {
  const char* text;
  LONG n;
  const char* field;  // the 8-byte area afterwards; it starts as "********"
};

// The stars that remain show where writing stopped: "abc" into 6 gives three letters, three blanks
// and two untouched bytes.
constexpr ToFieldCase kToFieldCases[] = {
    {"abc", 6, "abc   **"},   {"abcdefgh", 6, "abcdef**"}, {"abcdef", 6, "abcdef**"}, {"", 3, "   *****"},
    {nullptr, 2, "  ******"}, {"abc", 0, "********"},      {"abc", -2, "********"},   {"abc", 8, "abc     "},
};

TEST(GuiStringField, ToFieldWritesExactlyNBytesWithoutTerminator) {
  for (const ToFieldCase& c : kToFieldCases) {
    std::array<char, 9> area{};
    std::string("********").copy(area.data(), 8);
    char* end = GuiStrToField(area.data(), c.n, make(c.text));
    EXPECT_EQ(std::string(area.data(), 8), c.field) << (c.text ? c.text : "(none)") << " into " << c.n;
    // The result points just behind the last byte written, so a count of zero or less returns the
    // start of the area.
    EXPECT_EQ(end, area.data() + (c.n > 0 ? c.n : 0));
  }
  EXPECT_EQ(GuiStrToField(nullptr, 4, make("abc")), nullptr);
}

struct ReadCase {
  const char* input;
  std::array<const char*, 3> words;  // the strings after three reads
};

const ReadCase kReadCases[] = {
    {"  hello world", {"hello", "world", ""}},
    {"one\ttwo\nthree", {"one", "two", "three"}},
    {"", {"", "", ""}},
    {"   ", {"", "", ""}},
    {"\xE9t\xE9 x", {"\xE9t\xE9", "x", ""}},
};

TEST(GuiStringField, ReadTakesOneWordAtATime) {
  for (const ReadCase& c : kReadCases) {
    std::istringstream in(c.input);
    for (const char* word : c.words) {
      // Starting from "old" shows that a read which finds no word still replaces the text, with an
      // empty one.
      GuiString s = make("old");
      GuiStrRead(in, s);
      EXPECT_EQ(state(s), want(word)) << "reading '" << c.input << "'";
    }
  }
}

TEST(GuiStringField, ReadLeavesTheRestOfALongWordForTheNextRead) {
  const std::string word(300, 'w');
  std::istringstream in(word + " next");
  GuiString s;
  GuiStrRead(in, s);
  // One read takes at most 255 characters, so the 300 letters arrive as 255 and then 45 before
  // "next" is reached.
  EXPECT_EQ(GuiStrLength(s), 255);
  GuiStrRead(in, s);
  EXPECT_EQ(state(s), want(std::string(45, 'w').c_str()));
  GuiStrRead(in, s);
  EXPECT_EQ(state(s), want("next"));
}

TEST(GuiStringField, WriteInsertsTheTextOnly) {
  std::ostringstream out;
  GuiStrWrite(out, make("ab"));
  // A string without buffer inserts nothing and must leave the stream good.
  GuiStrWrite(out, GuiString());
  GuiStrWrite(out, make(""));
  GuiStrWrite(out, make("\xE9"));
  EXPECT_EQ(out.str(), "ab\xE9");
  EXPECT_TRUE(out.good());
}

}  // namespace
