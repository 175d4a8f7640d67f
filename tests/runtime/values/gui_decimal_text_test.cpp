// GuiDecimal parsing, formatting, reading from streams and the diagnostic dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "gui_decimal_state.h"
#include "values/gui_decimal.h"
#include "values/gui_string.h"

namespace {
using guidectest::dec;
using guidectest::DecimalTest;
using guidectest::notNormal;
using guidectest::shape;
using guidectest::Shape;
using guidectest::text;

// Turns texts into decimals and back, and checks the stored form along with the visible one. The
// parsing tables give for each input the formatted text and the expected counts and sign, and each
// parsed value must also be in normal form. Later tests look at buffer sizes, at formatting of
// values in and out of normal form, at reading word by word from a stream, and at the field dump.
// Malformed input is no error here: the number ends where the text stops making sense, and with no
// digits it is zero.
struct ParseCase {
  const char* input;
  const char* value;  // as formatted
  Shape shape;
};

// Signs, blanks, leading and trailing zeros, and where the number ends.
constexpr ParseCase kMantissas[] = {
    {"  -12.50", "-12.5", {3, 1, -1}},
    {"007", "7", {1, 0, 1}},
    {".5", "0.5", {1, 1, 1}},
    {"0.050", "0.05", {2, 2, 1}},
    {"-0", "0", {0, 0, 1}},
    {"-0.00", "0", {0, 0, 1}},
    {"+3", "3", {1, 0, 1}},
    {"1.2.3", "1.2", {2, 1, 1}},
    {"12abc", "12", {2, 0, 1}},
    {"abc", "0", {0, 0, 1}},
    {"", "0", {0, 0, 1}},
    {"- 5", "0", {0, 0, 1}},
    {"1 000", "1", {1, 0, 1}},
    {"\t5", "0", {0, 0, 1}},  // only blanks are skipped
    {"--5", "0", {0, 0, 1}},
    {"100", "100", {3, 0, 1}},
    {"100.", "100", {3, 0, 1}},
    {"000.000", "0", {0, 0, 1}},
    {"12345678901234567890.0987654321", "12345678901234567890.0987654321", {30, 10, 1}},
};

// Exponents, and the bound beyond which an exponent ends the number before its 'e'.
constexpr ParseCase kExponents[] = {
    {"1e3", "1000", {4, 0, 1}},
    {"1E-2", "0.01", {2, 2, 1}},
    {"2.5e+2", "250", {3, 0, 1}},
    {"5e-3", "0.005", {3, 3, 1}},
    {"1e2x5", "100", {3, 0, 1}},
    {"1.25e1", "12.5", {3, 1, 1}},
    {"-1.5e-1", "-0.15", {2, 2, -1}},
    {"1e", "1", {1, 0, 1}},
    {"1e-", "1", {1, 0, 1}},
    {"1e007", "10000000", {8, 0, 1}},
    {"0e5", "0", {0, 0, 1}},
    {"0.000e-100000", "0", {0, 0, 1}},
    {"12e0", "12", {2, 0, 1}},
    {"7e100001", "7", {1, 0, 1}},
    {"7e-100001", "7", {1, 0, 1}},
    {"7e99999999999999999999", "7", {1, 0, 1}},
    {"2.5e-99999999999", "2.5", {2, 1, 1}},
};

TEST_F(DecimalTest, ParsesMantissas) {
  for (const ParseCase& c : kMantissas) {
    const GuiDecimal d = dec(c.input);
    EXPECT_EQ(text(d), c.value) << "'" << c.input << "'";
    EXPECT_EQ(shape(d), c.shape) << "'" << c.input << "'";
    EXPECT_EQ(notNormal(d), "") << "'" << c.input << "'";
  }
  EXPECT_EQ(shape(dec(nullptr)), (Shape{0, 0, 1}));
  // Neither the malformed inputs nor the null text may show an error box.
  EXPECT_TRUE(causes().empty());
}

// An exponent moves the decimal point: 1.25e1 only lowers the decimals from 2 to 1, 2.5e+2 uses up
// its one decimal and then adds a zero digit, and -1.5e-1 raises the decimals to 2, giving -0.15.
TEST_F(DecimalTest, ParsesExponents) {
  for (const ParseCase& c : kExponents) {
    const GuiDecimal d = dec(c.input);
    EXPECT_EQ(text(d), c.value) << "'" << c.input << "'";
    EXPECT_EQ(shape(d), c.shape) << "'" << c.input << "'";
    EXPECT_EQ(notNormal(d), "") << "'" << c.input << "'";
  }
}

TEST_F(DecimalTest, ExponentsUpToTheBoundAreTakenWhole) {
  const GuiDecimal big = dec("3e100000");
  // The 3 is followed by 100000 zeros, which makes 100001 digits with the 3 at the top index,
  // since storage starts with the least significant digit.
  EXPECT_EQ(shape(big), (Shape{100001, 0, 1}));
  EXPECT_EQ(big.pDigits[100000], '3');
  const GuiDecimal small = dec("-3e-100000");
  // Here all 100000 digits are decimals. The zeros between the point and the 3 are stored, and the
  // 3 sits at index 0.
  EXPECT_EQ(shape(small), (Shape{100000, 100000, -1}));
  EXPECT_EQ(small.pDigits[0], '3');
  EXPECT_EQ(notNormal(big), "");
  EXPECT_EQ(notNormal(small), "");
}

TEST_F(DecimalTest, BufferGrowsInStepsOfTen) {
  EXPECT_EQ(dec("5").lAlloc, 10);
  EXPECT_EQ(dec("1234567890").lAlloc, 10);
  EXPECT_EQ(dec("12345678901").lAlloc, 20);
  EXPECT_EQ(dec("0").lAlloc, 0);
  // 1e25 has 26 digits, so it takes three steps of ten.
  EXPECT_EQ(dec("1e25").lAlloc, 30);
}

// A zero scaled by an exponent keeps the buffer its digit steps grew, though it has no digits.
TEST_F(DecimalTest, ZeroWithAnExponentKeepsTheBufferItsStepsGrew) {
  struct ZeroCase {
    const char* input;
    LONG alloc;
  };
  // Thirteen steps need two blocks of ten bytes and 23 need three, while a single step already
  // takes one block. "e" has no exponent digits and "0" no exponent, so neither gets a buffer.
  constexpr ZeroCase kZeros[] = {
      {"+E13", 20}, {"000.e-23", 30}, {".0E18", 20}, {"0e5", 10}, {"0", 0}, {"0.0e-1", 10}, {"e", 0},
  };
  for (const ZeroCase& c : kZeros) {
    const GuiDecimal d = dec(c.input);
    EXPECT_EQ(shape(d), (Shape{0, 0, 1})) << c.input;
    EXPECT_EQ(d.lAlloc, c.alloc) << c.input;
    EXPECT_EQ(notNormal(d), "") << c.input;
  }
  std::ostringstream out;
  GuiDecDump(out, dec("+E13"));
  // The dump prints only the lTotal digits that belong to the value, so a buffer of 20 bytes still
  // shows as empty.
  EXPECT_EQ(out.str(), "(pDigits=, lTotal=0, lDec=0, lAlloc=20, lSign=1)");
}

TEST_F(DecimalTest, AssigningTextReplacesTheValue) {
  GuiDecimal d = dec("12.5");
  GuiDecAssignText(d, "-7");
  EXPECT_EQ(text(d), "-7");
  // A null text sets zero; it does not leave the earlier -7 in place.
  GuiDecAssignText(d, nullptr);
  EXPECT_EQ(shape(d), (Shape{0, 0, 1}));
}

struct FormatCase {
  const char* input;
  const char* formatted;
};

constexpr FormatCase kFormats[] = {
    {"0", "0"},         {"0.05", "0.05"},    {"-0.5", "-0.5"},   {"120", "120"},
    {"-12.5", "-12.5"}, {"1e-5", "0.00001"}, {"99.99", "99.99"},
};

TEST_F(DecimalTest, FormatsWithoutExponentOrPlusSign) {
  for (const FormatCase& c : kFormats) {
    const GuiDecimal d = dec(c.input);
    EXPECT_EQ(text(d), c.formatted) << c.input;
    const GuiString s = GuiDecToString(d);
    // Stops the test before a null text could reach the string comparison.
    ASSERT_NE(GuiStrText(s), nullptr);
    EXPECT_STREQ(GuiStrText(s), c.formatted);
  }
}

TEST_F(DecimalTest, FormatsValuesOutsideNormalFormAsTheyStand) {
  GuiDecimal d = dec("1.204");
  // Rounding keeps the requested 2 decimals even when the last is 0, so the result is not in
  // normal form. The formatter must print 1.20 and not shorten it.
  GuiDecRound(d, 2);
  EXPECT_EQ(text(d), "1.20");
  GuiDecimal sub = dec("0.004");
  GuiDecRound(sub, 2);
  EXPECT_EQ(text(sub), "0.00");
}

TEST_F(DecimalTest, FormattingAndParsingAgainGivesTheSameValue) {
  for (const char* input : {"-12.5", "0.005", "123456789012345678901234567890", "-0.000000000001", "7"}) {
    const GuiDecimal d = dec(input);
    // The thirty-digit input would lose digits if either direction went through a floating type.
    const GuiDecimal again = dec(text(d).c_str());
    EXPECT_EQ(shape(again), shape(d)) << input;
    EXPECT_EQ(text(again), text(d)) << input;
  }
}

TEST_F(DecimalTest, ReadTakesOneWordAtATime) {
  std::istringstream in("  12.5 -3\n7e2x");
  GuiDecimal d;
  EXPECT_TRUE(GuiDecRead(in, d));
  EXPECT_EQ(text(d), "12.5");
  EXPECT_TRUE(GuiDecRead(in, d));
  EXPECT_EQ(text(d), "-3");
  // The newline separates words just as blanks do. The whole word "7e2x" is consumed although the
  // number ends before the x, so the next read finds nothing left.
  EXPECT_TRUE(GuiDecRead(in, d));
  EXPECT_EQ(text(d), "700");
  // A failed read also overwrites the old value, here 700, with zero.
  EXPECT_FALSE(GuiDecRead(in, d));
  EXPECT_EQ(text(d), "0");
}

// The first read stops after 255 characters and the rest of the word becomes the next number. No
// character is lost, and the change from 1 to 2 shows where the split falls.
TEST_F(DecimalTest, ReadSplitsAWordLongerThan255Characters) {
  std::istringstream in(std::string(255, '1') + "22 5");
  GuiDecimal d;
  GuiDecRead(in, d);
  EXPECT_EQ(text(d), std::string(255, '1'));
  GuiDecRead(in, d);
  EXPECT_EQ(text(d), "22");
  GuiDecRead(in, d);
  EXPECT_EQ(text(d), "5");
}

TEST_F(DecimalTest, DumpShowsDigitsInStorageOrderAndEveryField) {
  std::ostringstream out;
  GuiDecDump(out, dec("12.5"));
  EXPECT_EQ(out.str(), "(pDigits=521, lTotal=3, lDec=1, lAlloc=10, lSign=1)");
  out.str("");
  // Digits run from the least significant up: 5 hundredths, then 0 tenths. The zero before the
  // point is not stored, so lTotal is 2.
  GuiDecDump(out, dec("-0.05"));
  EXPECT_EQ(out.str(), "(pDigits=50, lTotal=2, lDec=2, lAlloc=10, lSign=-1)");
  out.str("");
  GuiDecDump(out, GuiDecimal());
  EXPECT_EQ(out.str(), "(pDigits=, lTotal=0, lDec=0, lAlloc=0, lSign=1)");
}

}  // namespace
