// GuiDecimal's buffer: construction, copies, moves, the shared zero, growth, digit access and
// the normal form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "gui_decimal_state.h"
#include "values/decimal_storage.h"
#include "values/gui_decimal.h"

namespace {
using guidectest::broken;
using guidectest::dec;
using guidectest::DecimalTest;
using guidectest::shape;
using guidectest::Shape;
using guidectest::text;

// A value with its raw digits (least significant first) and counts, for the storage rules.
GuiDecimal raw(const char* digits, LONG dec, LONG sign = 1) {
  GuiDecimal d;
  const auto length = static_cast<LONG>(std::strlen(digits));
  EXPECT_TRUE(GuiDecReserve(d, length));
  std::memcpy(d.pDigits, digits, static_cast<std::size_t>(length));
  // The counts are set directly, without normalizing, so a value may keep outer zeros or a zero
  // may have sign -1. With two decimals, "0521" stands for 12.50.
  d.lTotal = length;
  d.lDec = dec;
  d.lSign = sign;
  return d;
}

TEST_F(DecimalTest, DefaultIsZeroWithoutBuffer) {
  const GuiDecimal d;
  EXPECT_EQ(shape(d), (Shape{0, 0, 1}));
  EXPECT_EQ(d.lAlloc, 0);
  EXPECT_EQ(d.pDigits, nullptr);
  const GuiDecimal z = GuiDecZero();
  EXPECT_EQ(shape(z), (Shape{0, 0, 1}));
  EXPECT_EQ(z.pDigits, nullptr);
}

TEST_F(DecimalTest, CopyOwnsAWholeBufferOfTheSameSize) {
  // Twelve digits need a second step of ten, so the buffer has 20 bytes and its last byte lies
  // outside the value.
  GuiDecimal d = dec("12345678901.5");
  d.pDigits[d.lAlloc - 1] = '7';  // outside the value, but copied too
  const GuiDecimal copy(d);
  EXPECT_NE(copy.pDigits, d.pDigits);
  EXPECT_EQ(copy.lAlloc, d.lAlloc);
  EXPECT_EQ(std::string(copy.pDigits, 20), std::string(d.pDigits, 20));
  // Changing the source afterwards shows that the copy shares no storage with it: a shared buffer
  // would now read 12345678901.9.
  d.pDigits[0] = '9';
  EXPECT_EQ(text(copy), "12345678901.5");
  GuiDecimal assigned;
  assigned = copy;
  EXPECT_EQ(text(assigned), "12345678901.5");
}

// An assignment that released the target's buffer before copying would destroy its own source
// here, so the copy form must leave even the pointer as it was. For the move form only the value
// is checked.
TEST_F(DecimalTest, SelfAssignmentChangesNothing) {
  GuiDecimal d = dec("-4.25");
  const char* before = d.pDigits;
  GuiDecimal& alias = d;
  d = alias;
  EXPECT_EQ(d.pDigits, before);
  EXPECT_EQ(text(d), "-4.25");
  d = std::move(alias);
  EXPECT_EQ(text(d), "-4.25");
}

TEST_F(DecimalTest, MoveHandsTheBufferOverAndLeavesZero) {
  GuiDecimal d = dec("-4.25");
  const char* buffer = d.pDigits;
  GuiDecimal moved(std::move(d));
  EXPECT_EQ(moved.pDigits, buffer);
  // The source must let go of the buffer completely, since two owners would both free it. Its sign
  // returns to +1 as well, because zero is never negative.
  EXPECT_EQ(shape(d), (Shape{0, 0, 1}));  // NOLINT(bugprone-use-after-move): the state is the contract
  EXPECT_EQ(d.lAlloc, 0);
  EXPECT_EQ(broken(d), "");
}

TEST_F(DecimalTest, ReserveAllocatesAtLeastTenZeroFilledBytesAndKeepsDigits) {
  GuiDecimal d;
  ASSERT_TRUE(GuiDecReserve(d, 3));
  EXPECT_EQ(d.lAlloc, 10);
  EXPECT_EQ(std::string(d.pDigits, 10), "0000000000");
  d.pDigits[0] = '4';
  d.pDigits[9] = '2';
  const char* before = d.pDigits;
  ASSERT_TRUE(GuiDecReserve(d, 10));
  EXPECT_EQ(d.pDigits, before);  // big enough already
  // Above the minimum of 10 the size is exactly what was asked for, not rounded up to a multiple
  // of ten.
  ASSERT_TRUE(GuiDecReserve(d, 13));
  EXPECT_EQ(d.lAlloc, 13);
  // lTotal is still 0, yet both digits survive: growth carries over the whole old buffer, not just
  // the digits that count, and fills the three new bytes with '0'.
  EXPECT_EQ(std::string(d.pDigits, 13), "4000000002000");
}

// The new size is the larger of the old size plus 10 and the index plus 1. Index 10 turns 10 bytes
// into 20; index 45 would get only 30 that way, so it gets 46.
TEST_F(DecimalTest, SetDigitGrowsByAtLeastTenBytes) {
  GuiDecimal d;
  ASSERT_TRUE(GuiDecSetDigit(d, 0, '1'));
  EXPECT_EQ(d.lAlloc, 10);
  ASSERT_TRUE(GuiDecSetDigit(d, 10, '2'));
  EXPECT_EQ(d.lAlloc, 20);
  ASSERT_TRUE(GuiDecSetDigit(d, 45, '3'));
  EXPECT_EQ(d.lAlloc, 46);
  EXPECT_EQ(d.lTotal, 0);  // storing a digit does not make it part of the value
  EXPECT_EQ(GuiDecDigitAt(d, 45), '3');
  // Reading past the buffer, or without one, gives '0', so callers can treat a number as having
  // endless leading zeros.
  EXPECT_EQ(GuiDecDigitAt(d, 46), '0');
  EXPECT_EQ(GuiDecDigitAt(d, 1000), '0');
  EXPECT_EQ(GuiDecDigitAt(GuiDecimal(), 0), '0');
}

struct NormalizeCase {
  const char* digits;
  LONG dec;
  LONG sign;
  const char* value;
  Shape shape;
};

// Zeros go from the low end only while they are decimals: "0521" with 2 decimals loses its first
// byte and becomes 12.5 with 1 decimal, but "00100" with none keeps its two low zeros and loses
// the two high ones, giving 100. In "50" with 2 decimals the high zero is itself a decimal and
// stays, for 0.05.
TEST_F(DecimalTest, NormalizeDropsOuterZerosOnly) {
  constexpr NormalizeCase kCases[] = {
      {"0521", 2, 1, "12.5", {3, 1, 1}}, {"5200", 1, 1, "2.5", {2, 1, 1}},  {"50", 2, 1, "0.05", {2, 2, 1}},
      {"000", 2, -1, "0", {0, 0, 1}},    {"0001", 3, -1, "-1", {1, 0, -1}}, {"00100", 0, 1, "100", {3, 0, 1}},
      {"1", 0, 1, "1", {1, 0, 1}},       {"", 0, -1, "0", {0, 0, 1}},
  };
  for (const NormalizeCase& c : kCases) {
    GuiDecimal d = raw(c.digits, c.dec, c.sign);
    GuiDecNormalize(d);
    EXPECT_EQ(text(d), c.value) << c.digits;
    EXPECT_EQ(shape(d), c.shape) << c.digits;
  }
}

TEST_F(DecimalTest, IntegersBecomeDecimalsThroughTheirText) {
  EXPECT_EQ(shape(GuiDecFromLong(LONG{0})), (Shape{0, 0, 1}));
  EXPECT_EQ(GuiDecFromLong(LONG{5}).lAlloc, 10);
  // Written as a subtraction because 2147483648 does not fit a 32-bit integer before the minus is
  // applied.
  EXPECT_EQ(text(GuiDecFromLong(LONG{-2147483647 - 1})), "-2147483648");
  EXPECT_EQ(text(GuiDecFromLong(LONG{2147483647})), "2147483647");
  EXPECT_EQ(text(GuiDecFromLong(SHORT{-32768})), "-32768");
}

TEST_F(DecimalTest, DigitsReportsTotalAndDecimals) {
  // Starting at -1 makes an output that was never written show up. Either pointer may also be
  // null, as the last check does.
  LONG total = -1;
  LONG decimals = -1;
  EXPECT_EQ(GuiDecDigits(dec("-12.345"), &total, &decimals), 3);
  EXPECT_EQ(total, 5);
  EXPECT_EQ(decimals, 3);
  EXPECT_EQ(GuiDecDigits(dec("7"), nullptr, nullptr), 0);
}

}  // namespace
