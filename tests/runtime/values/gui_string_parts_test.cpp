// Concatenation, parts, trimming, case conversion and repetition of GuiString.
#include <gtest/gtest.h>

#include <clocale>

#include "gui_string_state.h"
#include "values/gui_string.h"

namespace {
using guistrtest::make;
using guistrtest::state;
using guistrtest::want;

// Covers the operations that build a new GuiString out of existing ones: joining, cutting,
// trimming, changing case and repeating. Each table row holds the input and the expected state,
// and the loops compare the two through state and want. show makes a row readable in failure
// messages, since streaming a null pointer as text is not allowed. A recurring distinction is
// between an empty result, which has a buffer, and no result, which has none.
std::string show(const char* text) {
  return text == nullptr ? "(none)" : "'" + std::string(text) + "'";
}

struct ConcatCase {
  const char* a;
  const char* b;
  const char* result;
};

// Two strings without buffer still join to an empty text with one. The last literal is split
// because \xFF followed directly by a would be read as one longer hex escape.
constexpr ConcatCase kConcatCases[] = {
    {"ab", "cd", "abcd"},
    {nullptr, nullptr, ""},
    {nullptr, "x", "x"},
    {"x", nullptr, "x"},
    {"", "", ""},
    {"", nullptr, ""},
    {"\xFF", "a",
     "\xFF"
     "a"},
};

TEST(GuiStringParts, ConcatenationAlwaysHasABuffer) {
  for (const ConcatCase& c : kConcatCases) {
    EXPECT_EQ(state(GuiStrConcat(make(c.a), make(c.b))), want(c.result)) << show(c.a) << " + " << show(c.b);
  }
}

TEST(GuiStringParts, ConcatenationLeavesItsOperands) {
  const GuiString a = make("ab");
  const GuiString b = make("cd");
  const GuiString both = GuiStrConcat(a, b);
  EXPECT_EQ(state(a), want("ab"));
  EXPECT_EQ(state(b), want("cd"));
  // Both operands are the same object, so its text must be read twice without being changed.
  EXPECT_EQ(state(GuiStrConcat(both, both)), want("abcdabcd"));
}

struct SideCase {
  const char* text;
  LONG count;
  const char* left;
  const char* right;
};

// A count above the length takes the whole text, and 0x7FFFFFFF must do so without overflowing a
// sum. Zero gives an empty text and a negative count gives no buffer, while a source without
// buffer stays without one for any count here.
constexpr SideCase kSideCases[] = {
    {"abc", 0, "", ""},
    {"abc", 2, "ab", "bc"},
    {"abc", 3, "abc", "abc"},
    {"abc", 5, "abc", "abc"},
    {"abc", -1, nullptr, nullptr},
    {"", 2, "", ""},
    {nullptr, 2, nullptr, nullptr},
    {nullptr, 0, nullptr, nullptr},
    {"abc", 0x7FFFFFFF, "abc", "abc"},
};

TEST(GuiStringParts, LeftAndRightTakeAtMostTheWholeText) {
  for (const SideCase& c : kSideCases) {
    const GuiString s = make(c.text);
    EXPECT_EQ(state(GuiStrLeft(s, c.count)), want(c.left)) << "Left " << show(c.text) << " " << c.count;
    EXPECT_EQ(state(GuiStrRight(s, c.count)), want(c.right)) << "Right " << show(c.text) << " " << c.count;
  }
}

struct MidCase {
  const char* text;
  LONG start;
  LONG count;
  const char* result;
};

// A start equal to the length is still valid and gives an empty text: 5 in "hello" works, 6 gives
// no buffer. In the last row start plus count would overflow a LONG, so the count has to be
// limited to the 5 - 2 = 3 characters left.
constexpr MidCase kMidCases[] = {
    {"hello", 0, 5, "hello"},
    {"hello", 1, 3, "ell"},
    {"hello", 1, 100, "ello"},
    {"hello", 4, 1, "o"},
    {"hello", 5, 3, ""},
    {"hello", 6, 3, nullptr},
    {"hello", 1, 0, ""},
    {"hello", 1, -1, nullptr},
    {"hello", -1, 2, nullptr},
    {"hello", static_cast<LONG>(0x80000000U), 2, nullptr},
    {"", 0, 1, ""},
    {"", 1, 1, nullptr},
    {nullptr, 0, 1, nullptr},
    {"hello", 2, 0x7FFFFFFF, "llo"},
};

TEST(GuiStringParts, MidTakesCharactersFromStart) {
  for (const MidCase& c : kMidCases) {
    EXPECT_EQ(state(GuiStrMid(make(c.text), c.start, c.count)), want(c.result))
        << "Mid " << show(c.text) << " " << c.start << " " << c.count;
  }
}

struct TrimCase {
  const char* text;
  const char* left;
  const char* right;
  const char* both;
};

// Only the blank character is removed. In " \tx\n " the outer blanks go, while the tab and the
// newline stay and stop the trimming. A text of blanks alone becomes empty but keeps a buffer.
constexpr TrimCase kTrimCases[] = {
    {"  a b  ", "a b  ", "  a b", "a b"},
    {"   ", "", "", ""},
    {"", "", "", ""},
    {nullptr, nullptr, nullptr, nullptr},
    {"abc", "abc", "abc", "abc"},
    {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
    {" \tx\n ", "\tx\n ", " \tx\n", "\tx\n"},
    {" x", "x", " x", "x"},
    {"x ", "x ", "x", "x"},
};

TEST(GuiStringParts, TrimmingRemovesBlanksOnly) {
  for (const TrimCase& c : kTrimCases) {
    const GuiString s = make(c.text);
    EXPECT_EQ(state(GuiStrTrimLeft(s)), want(c.left)) << "TrimLeft " << show(c.text);
    EXPECT_EQ(state(GuiStrTrimRight(s)), want(c.right)) << "TrimRight " << show(c.text);
    EXPECT_EQ(state(GuiStrTrim(s)), want(c.both)) << "Trim " << show(c.text);
  }
}

struct CaseCase {
  const char* text;
  const char* upper;
  const char* lower;
};

// In the C locale only ASCII letters have a case; bytes above 127 pass unchanged.
constexpr CaseCase kCaseCases[] = {
    {"aBc1 z", "ABC1 Z", "abc1 z"},
    {"\xE9\xC9\xFF", "\xE9\xC9\xFF", "\xE9\xC9\xFF"},
    {"", "", ""},
    {nullptr, nullptr, nullptr},
};

TEST(GuiStringParts, CaseConversionMapsACopyByteByByte) {
  // Case mapping follows the process locale, so it is fixed first. Under another locale the bytes
  // 0xE9 and 0xC9 could map to each other and break the second row.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  for (const CaseCase& c : kCaseCases) {
    const GuiString s = make(c.text);
    EXPECT_EQ(state(GuiStrUpper(s)), want(c.upper)) << show(c.text);
    EXPECT_EQ(state(GuiStrLower(s)), want(c.lower)) << show(c.text);
    // The conversions return new strings, so the source must still hold its own text after both
    // calls.
    EXPECT_EQ(state(s), want(c.text));
  }
}

struct RepeatCase {
  const char* text;
  LONG count;
  const char* result;
};

// Only the first character is repeated, so "xyz" times 3 is "xxx". An empty text has none to
// repeat and stays empty, and a negative count gives no buffer.
constexpr RepeatCase kRepeatCases[] = {
    {"xyz", 3, "xxx"},     {"xyz", 1, "x"},    {"xyz", 0, ""},          {"", 3, ""},
    {nullptr, 3, nullptr}, {"x", -1, nullptr}, {"\xFF", 2, "\xFF\xFF"},
};

TEST(GuiStringParts, RepeatCopiesTheFirstCharacter) {
  for (const RepeatCase& c : kRepeatCases) {
    EXPECT_EQ(state(GuiStrRepeat(make(c.text), c.count)), want(c.result)) << show(c.text) << " x " << c.count;
  }
}

}  // namespace
