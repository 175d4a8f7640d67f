// Number texts of GuiString: "%ld" integers and "%.2f" floating values, whatever their size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gui_string_state.h"
#include "values/gui_string.h"

namespace {
using guistrtest::state;
using guistrtest::want;

// Formats integers and floating values as strings and compares each with its expected text. Tables
// cover the ordinary values and the edges, and single checks cover the narrower and wider argument
// types. The last test takes magnitudes far beyond any usual buffer and checks the length and
// ending of the text.
struct LongCase {
  LONG value;
  const char* text;
};

constexpr LongCase kLongCases[] = {
    {0, "0"},
    {-1, "-1"},
    {30, "30"},
    {10000, "10000"},
    {2147483647, "2147483647"},
    {std::numeric_limits<LONG>::min(), "-2147483648"},
};

TEST(GuiStringConvert, LongsAreDecimal) {
  for (const LongCase& c : kLongCases) {
    EXPECT_EQ(state(GuiStrFromLong(c.value)), want(c.text));
  }
}

TEST(GuiStringConvert, ShortsAreSignExtended) {
  // The sign must survive widening: the same 16 bits read as unsigned would print 32768.
  EXPECT_EQ(state(GuiStrFromLong(static_cast<SHORT>(-32768))), want("-32768"));
  EXPECT_EQ(state(GuiStrFromLong(static_cast<SHORT>(32767))), want("32767"));
  EXPECT_EQ(state(GuiStrFromLong(static_cast<SHORT>(-1))), want("-1"));
}

struct DoubleCase {
  double value;
  const char* text;
};

// A negative value that rounds to zero keeps its minus sign, and infinities and NaN become words
// without decimals.
const DoubleCase kDoubleCases[] = {
    {3.0, "3.00"},
    {-12.5, "-12.50"},
    {0.125, "0.12"},  // an exact tie rounds to even, as the standard formatter does
    {0.375, "0.38"},
    {2.675, "2.67"},  // 2.675 is stored just below itself
    {-0.001, "-0.00"},
    {1e15, "1000000000000000.00"},
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
    {std::nan(""), "nan"},
};

TEST(GuiStringConvert, DoublesHaveTwoDecimals) {
  for (const DoubleCase& c : kDoubleCases) {
    EXPECT_EQ(state(GuiStrFromDouble(c.value)), want(c.text)) << c.value;
  }
  EXPECT_EQ(state(GuiStrFromDouble(0.1F)), want("0.10"));
  EXPECT_EQ(state(GuiStrFromDouble(-2.5F)), want("-2.50"));
  EXPECT_EQ(state(GuiStrFromLongDouble(2.5L)), want("2.50"));
  // The third decimal is an exact tie, since .125 has an exact binary form, so it goes to the even
  // .12.
  EXPECT_EQ(state(GuiStrFromLongDouble(-1234567.125L)), want("-1234567.12"));
}

// Magnitudes whose text passes a hundred characters give their whole text.
TEST(GuiStringConvert, HugeValuesAreNeverCutShort) {
  const std::string big = state(GuiStrFromDouble(1e100)).value_or("");
  // 1e100 has 101 integer digits, and the point with two decimals adds 3.
  EXPECT_EQ(big.size(), 104U);
  EXPECT_EQ(big.substr(0, 2), "10");
  EXPECT_EQ(big.substr(big.size() - 3), ".00");
  const std::string max = state(GuiStrFromDouble(-std::numeric_limits<double>::max())).value_or("");
  // The minus sign, 309 integer digits, and the point with two decimals.
  EXPECT_EQ(max.size(), 1U + 309U + 3U);
  const std::string ldMax = state(GuiStrFromLongDouble(std::numeric_limits<long double>::max())).value_or("");
  EXPECT_EQ(ldMax.substr(ldMax.size() - 3), ".00");
  // This needs a long double with a wider exponent range than double. The 80-bit format has a
  // maximum of 4933 integer digits; where long double equals double the text would have only 312
  // characters.
  EXPECT_GT(ldMax.size(), 4000U);
}

}  // namespace
