// Comparison and search of GuiString: no buffer versus empty text, unsigned bytes, start positions.
#include <gtest/gtest.h>

#include "gui_string_state.h"
#include "values/gui_string.h"

namespace {
using guistrtest::make;

// Checks ordering and searching of strings, where a string without a buffer differs from an empty
// one. Each table row is turned into strings by make, with nullptr standing for no buffer. The
// compare test holds the exact difference to the table and then uses only its sign to predict the
// six yes-or-no comparisons, so these must agree with GuiStrCompare. The find test checks
// positions, with -1 for no match.
int sign(LONG v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

struct CompareCase {
  const char* a;
  const char* b;
  LONG result;  // the exact difference of the first differing bytes, or the no-buffer answer
};

// At the end of the shorter text the terminator takes part: "ab" against "abc" gives 0 - 'c'. Byte
// 0x80 counts as 128, so it sorts 6 above 'z'; as a signed char it would sort below.
constexpr CompareCase kCompareCases[] = {
    {nullptr, nullptr, 0},
    {nullptr, "", -1},
    {"", nullptr, 1},
    {nullptr, "a", -1},
    {"", "", 0},
    {"abc", "abc", 0},
    {"abc", "abd", 'c' - 'd'},
    {"ab", "abc", -'c'},
    {"abc", "ab", 'c'},
    {"B", "a", 'B' - 'a'},
    {"\x80", "z", 0x80 - 'z'},
    {"z", "\xFF", 'z' - 0xFF},
    {"\xFF", "\x01", 0xFF - 1},
    {"", "a", -'a'},
};

TEST(GuiStringCompare, ComparesBytesUnsignedAndNoBufferFirst) {
  for (const CompareCase& c : kCompareCases) {
    const GuiString a = make(c.a);
    const GuiString b = make(c.b);
    const LONG r = GuiStrCompare(a, b);
    // A null pointer must not be used to build a std::string, so a missing buffer is shown by a
    // placeholder.
    const std::string context = std::string(c.a ? c.a : "(none)") + " vs " + (c.b ? c.b : "(none)");
    EXPECT_EQ(r, c.result) << context;
    const int s = sign(c.result);
    EXPECT_EQ(GuiStrEqual(a, b), s == 0 ? 1U : 0U) << context;
    EXPECT_EQ(GuiStrNotEqual(a, b), s != 0 ? 1U : 0U) << context;
    EXPECT_EQ(GuiStrLess(a, b), s < 0 ? 1U : 0U) << context;
    EXPECT_EQ(GuiStrGreater(a, b), s > 0 ? 1U : 0U) << context;
    EXPECT_EQ(GuiStrLessEqual(a, b), s <= 0 ? 1U : 0U) << context;
    EXPECT_EQ(GuiStrGreaterEqual(a, b), s >= 0 ? 1U : 0U) << context;
  }
}

struct FindCase {
  const char* haystack;
  const char* needle;
  LONG start;
  LONG position;
};

// Positions count from the start of the text, not from the start argument: "bc" searched from 2 is
// found at 4. An empty needle matches at the start position itself, up to and including the text's
// length, so 3 works for "abc" and 4 does not. A missing buffer on either side gives -1, even with
// an empty needle.
constexpr FindCase kFindCases[] = {
    {"abcabc", "bc", 0, 1},   {"abcabc", "bc", 2, 4},   {"abcabc", "bc", 4, 4},
    {"abcabc", "bc", 5, -1},  {"abcabc", "abc", 3, 3},  {"abcabc", "abcabc", 0, 0},
    {"abc", "abcd", 0, -1},   {"abc", "x", 0, -1},      {"aaab", "aab", 0, 1},
    {"abc", "", 0, 0},        {"abc", "", 2, 2},        {"abc", "", 3, 3},
    {"abc", "", 4, -1},       {"", "", 0, 0},           {"", "a", 0, -1},
    {nullptr, "a", 0, -1},    {"abc", nullptr, 0, -1},  {nullptr, nullptr, 0, -1},
    {nullptr, "", 0, -1},     {"abc", "a", -1, -1},     {"abc", "", -1, -1},
    {"x\xE9y", "\xE9", 0, 1}, {"abcabc", "c", 100, -1},
};

TEST(GuiStringFind, FindsTheFirstOccurrenceAtOrAfterStart) {
  for (const FindCase& c : kFindCases) {
    EXPECT_EQ(GuiStrFind(make(c.haystack), make(c.needle), c.start), c.position)
        << (c.haystack ? c.haystack : "(none)") << " / " << (c.needle ? c.needle : "(none)") << " from "
        << c.start;
  }
}

}  // namespace
