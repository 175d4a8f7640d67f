// GuiDecimal to and from integers, floating values and zoned-decimal fields, and rounding.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "gui_decimal_state.h"
#include "values/gui_decimal.h"

namespace {
using guidectest::dec;
using guidectest::DecimalTest;
using guidectest::notNormal;
using guidectest::shape;
using guidectest::Shape;
using guidectest::text;

// The short is the low 16 bits of the converted long, not a value clamped to the range of a short.
struct IntegerCase {
  const char* input;
  LONG value;
  SHORT low;
};

// 70000 - 65536 = 4464 is the short for 70000. A long clamped at the top has all low bits set,
// which reads as -1; one clamped at the bottom has none, so 0. The lowest long is written as a
// subtraction because 2147483648 does not fit a 32-bit literal.
constexpr IntegerCase kIntegers[] = {
    {"12.9", 12, 12},
    {"-12.9", -12, -12},
    {"1e10", 2147483647, -1},
    {"-1e10", -2147483647 - 1, 0},
    {"70000", 70000, 4464},
    {"2147483647", 2147483647, -1},
    {"2147483648", 2147483647, -1},
    {"-2147483648", -2147483647 - 1, 0},
    {"-2147483649", -2147483647 - 1, 0},
    {"99999999999999999999999999999", 2147483647, -1},
    {"-0.5", 0, 0},
    {"0", 0, 0},
    {"30", 30, 30},
    {"  -12.50", -12, -12},
};

TEST_F(DecimalTest, IntegerConversionTruncatesAndSaturates) {
  for (const IntegerCase& c : kIntegers) {
    EXPECT_EQ(GuiDecToLong(dec(c.input)), c.value) << c.input;
    EXPECT_EQ(GuiDecToShort(dec(c.input)), c.low) << c.input;
  }
}

struct RealCase {
  const char* input;
  double value;
};

// 1e400 is beyond the range of a double and must become infinity, not a wrong finite number.
constexpr RealCase kReals[] = {
    {"1200", 1200.0}, {"0.005", 0.005}, {"-0.005", -0.005}, {"12.5", 12.5},      {"0", 0.0},
    {"-7", -7.0},     {"1e300", 1e300}, {"1e-300", 1e-300}, {"1e400", HUGE_VAL}, {"0.1", 0.1},
};

TEST_F(DecimalTest, FloatingConversionReadsTheValueExactly) {
  for (const RealCase& c : kReals) {
    EXPECT_EQ(GuiDecToDouble(dec(c.input)), c.value) << c.input;
    // The C library parses the same text for the expected value, and the comparison allows no
    // tolerance. In the float check below, 1e300 overflows on both sides.
    EXPECT_EQ(GuiDecToLongDouble(dec(c.input)), std::strtold(c.input, nullptr)) << c.input;
    EXPECT_EQ(GuiDecToFloat(dec(c.input)), std::strtof(c.input, nullptr)) << c.input;
  }
}

TEST_F(DecimalTest, FloatingConversionKeepsTrailingFractionZerosAsDecimals) {
  // Rounding leaves "1.20" and "10.00": their zeros are decimals, not a power of ten.
  GuiDecimal a = dec("1.204");
  GuiDecRound(a, 2);
  EXPECT_EQ(GuiDecToDouble(a), 1.2);
  GuiDecimal b = dec("9.996");
  GuiDecRound(b, 2);
  EXPECT_EQ(text(b), "10.00");
  EXPECT_EQ(GuiDecToDouble(b), 10.0);
}

TEST_F(DecimalTest, FromDoubleParsesNinetyFiveSignificantDigits) {
  EXPECT_EQ(text(GuiDecFromDouble(12.5)), "12.5");
  EXPECT_EQ(text(GuiDecFromDouble(-0.25f)), "-0.25");
  EXPECT_EQ(text(GuiDecFromDouble(1e20)), "100000000000000000000");
  // This is the exact value of the double nearest to 0.1. Its 55 decimals fit within the 95
  // digits, so nothing is cut.
  EXPECT_EQ(text(GuiDecFromDouble(0.1)), "0.1000000000000000055511151231257827021181583404541015625");
  // 1e-300 has hundreds of exact digits; 95 significant ones are kept (after 299 zeros).
  const GuiDecimal small = GuiDecFromDouble(1e-300);
  EXPECT_LE(small.lTotal, 299 + 95);
  // The lower bound leaves some room because zeros at the end of the kept digits are dropped.
  EXPECT_GT(small.lTotal, 299 + 80);
  EXPECT_EQ(GuiDecToDouble(small), 1e-300);
  // Infinities and NaN have no decimal value and become zero, and the sign of -0.0 is lost.
  for (double special :
       {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    const GuiDecimal d = GuiDecFromDouble(special);
    EXPECT_EQ(shape(d), (Shape{0, 0, 1})) << special;
  }
  // The smallest positive double; with the largest finite one below, it checks the round trip at
  // both ends of the range.
  const GuiDecimal tiny = GuiDecFromDouble(5e-324);
  EXPECT_EQ(notNormal(tiny), "");
  EXPECT_EQ(GuiDecToDouble(tiny), 5e-324);
  EXPECT_EQ(GuiDecToDouble(GuiDecFromDouble(1.7976931348623157e308)), 1.7976931348623157e308);
}

struct RoundCase {
  const char* input;
  LONG decimals;
  const char* rounded;
};

// Halves go away from zero, so -2.5 becomes -3. A carry may add a digit while the asked decimals
// stay: 9.96 to one decimal is 10.0. Asking for more decimals than there are, or for a negative
// number, changes nothing; 1.5 is not padded to 1.500.
constexpr RoundCase kRounds[] = {
    {"-2.5", 0, "-3"},    {"2.4", 0, "2"},        {"0.5", 0, "1"},        {"0.05", 1, "0.1"},
    {"9.96", 1, "10.0"},  {"9.99", 0, "10"},      {"12.345", 2, "12.35"}, {"12.344", 2, "12.34"},
    {"0.004", 2, "0.00"}, {"1.5", 1, "1.5"},      {"1.5", 3, "1.5"},      {"1.5", -1, "1.5"},
    {"99.5", 0, "100"},   {"0.0096", 3, "0.010"}, {"0", 2, "0"},
};

TEST_F(DecimalTest, RoundIsHalfUpOnTheMagnitudeAndKeepsTheDecimals) {
  for (const RoundCase& c : kRounds) {
    GuiDecimal d = dec(c.input);
    GuiDecRound(d, c.decimals);
    EXPECT_EQ(text(d), c.rounded) << c.input << " to " << c.decimals;
    // Results such as 10.0 keep zeros that normal form would drop, so notNormal would be the wrong
    // check here.
    EXPECT_EQ(guidectest::broken(d), "") << c.input;
  }
}

using Field = std::array<unsigned char, 4>;

struct ToZonedCase {
  const char* input;
  LONG length;
  LONG decimals;
  Field bytes;  // the first `length` matter
};

// 12.345 is first rounded to 12.35 and then stored as the digits 1235. A negative value has zone D
// in its last byte. Digits that do not fit are lost at the left: 12345 in three bytes leaves 345.
// Short values are filled with zeros on both sides.
constexpr ToZonedCase kToZoned[] = {
    {"12.345", 4, 2, {0xF1, 0xF2, 0xF3, 0xF5}},
    {"-12.345", 4, 2, {0xF1, 0xF2, 0xF3, 0xD5}},
    {"12345", 3, 0, {0xF3, 0xF4, 0xF5}},
    {"0.7", 2, 0, {0xF0, 0xF1}},
    {"0", 3, 1, {0xF0, 0xF0, 0xF0}},
    {"-5", 1, 0, {0xD5}},
    {"1.5", 4, 3, {0xF1, 0xF5, 0xF0, 0xF0}},
};

TEST_F(DecimalTest, ToZonedWritesExactlyTheField) {
  for (const ToZonedCase& c : kToZoned) {
    // The field starts at the second byte, so with at most four bytes used there is a guard of
    // 0xAA on either side, a value that no expected field contains.
    std::array<unsigned char, 6> area{};
    area.fill(0xAA);
    const GuiDecimal value = dec(c.input);
    GuiDecToZoned(area.data() + 1, c.length, c.decimals, value);
    EXPECT_EQ(area[0], 0xAA) << c.input;
    EXPECT_EQ(area[static_cast<std::size_t>(c.length) + 1], 0xAA) << c.input;
    for (LONG i = 0; i < c.length; ++i) {
      EXPECT_EQ(area[static_cast<std::size_t>(i) + 1], c.bytes[static_cast<std::size_t>(i)])
          << c.input << " byte " << i;
    }
    EXPECT_EQ(text(value), text(dec(c.input)));  // the operand is left alone
  }
  // A null field or a length of zero must make the call do nothing.
  GuiDecToZoned(nullptr, 4, 0, dec("1"));
  std::array<unsigned char, 1> untouched{0xAA};
  GuiDecToZoned(untouched.data(), 0, 0, dec("1"));
  EXPECT_EQ(untouched[0], 0xAA);
}

struct FromZonedCase {
  Field bytes;
  LONG length;
  LONG decimals;
  const char* value;
};

// The number of decimals moves the point even outside the digits: the digit 5 with three decimals
// is 0.005, and with -2 it is 5 * 100 = 500. A zero with zone D loses its sign.
constexpr FromZonedCase kFromZoned[] = {
    {{0xF1, 0xF2, 0xF3, 0xD5}, 4, 2, "-12.35"},
    {{0xF0, 0xF0, 0xF0}, 3, 0, "0"},
    {{0xF0, 0xF0, 0xD0}, 3, 0, "0"},
    {{0xF1, 0xF2, 0xC3}, 3, 1, "12.3"},  // any zone but D is positive
    {{0x31, 0x32}, 2, 0, "12"},
    {{0xF5}, 1, 3, "0.005"},  // more decimals than digits
    {{0xF5}, 1, -2, "500"},
    {{0xFA, 0xF1}, 2, 0, "1"},  // a half above 9 is no digit
};

TEST_F(DecimalTest, FromZonedReadsDigitsZoneAndDecimals) {
  for (const FromZonedCase& c : kFromZoned) {
    const GuiDecimal d = GuiDecFromZoned(c.bytes.data(), c.length, c.decimals);
    EXPECT_EQ(text(d), c.value) << c.value;
    EXPECT_EQ(notNormal(d), "") << c.value;
  }
  EXPECT_EQ(shape(GuiDecFromZoned(kFromZoned[1].bytes.data(), 3, 0)), (Shape{0, 0, 1}));
  EXPECT_EQ(shape(GuiDecFromZoned(nullptr, 3, 0)), (Shape{0, 0, 1}));
  // A length of zero reads no digits and gives plain zero, although the bytes behind the pointer
  // hold a negative number.
  EXPECT_EQ(shape(GuiDecFromZoned(kFromZoned[0].bytes.data(), 0, 0)), (Shape{0, 0, 1}));
}

TEST_F(DecimalTest, ZonedRoundTripKeepsTheRoundedValue) {
  // The values must fit eight digits with three decimals: 98765.4321 rounds to 98765.432 and fills
  // the field completely.
  for (const char* input : {"-12.345", "0.001", "98765.4321", "-0.5"}) {
    std::array<unsigned char, 8> field{};
    GuiDecToZoned(field.data(), 8, 3, dec(input));
    GuiDecimal expected = dec(input);
    GuiDecRound(expected, 3);
    // Compared by value, since the rounded number may keep trailing zeros that the one read back
    // does not have.
    EXPECT_EQ(GuiDecCompare(GuiDecFromZoned(field.data(), 8, 3), expected), 0) << input;
  }
}

}  // namespace
