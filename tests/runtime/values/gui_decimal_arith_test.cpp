// GuiDecimal comparison, addition, subtraction, multiplication and the sign and integer-part
// functions.
#include <gtest/gtest.h>

#include <functional>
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

struct CompareCase {
  const char* a;
  const char* b;
  int order;  // -1, 0, +1
};

// Some pairs differ only in where the digits stand, as 0.05 and 0.5, or in length, as 1.2345 and
// 1.234. With two negatives the order of the magnitudes is reversed: -123.45 is above -123.46.
constexpr CompareCase kCompares[] = {
    {"0.05", "0.5", -1},
    {"-1", "-0.5", -1},
    {"10", "9.99", 1},
    {"1.50", "1.5", 0},
    {"0", "-0", 0},
    {"-3", "2", -1},
    {"2", "-3", 1},
    {"0", "0.001", -1},
    {"0", "-0.001", 1},
    {"123.45", "123.46", -1},
    {"-123.45", "-123.46", 1},
    {"1.2345", "1.234", 1},
    {"-1.2345", "-1.234", -1},
    {"100", "99", 1},
    {"-100", "-99", -1},
    {"7", "7", 0},
};

// The tests hold GuiDecCompare to the sign of its result, not to exactly -1 or 1, so the result is
// reduced before it is compared with the table.
int signOf(LONG v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

TEST_F(DecimalTest, CompareOrdersByValue) {
  for (const CompareCase& c : kCompares) {
    const GuiDecimal a = dec(c.a);
    const GuiDecimal b = dec(c.b);
    EXPECT_EQ(signOf(GuiDecCompare(a, b)), c.order) << c.a << " vs " << c.b;
    // Swapping the operands must turn the sign, which also covers the case where the other operand
    // runs out of digits first.
    EXPECT_EQ(signOf(GuiDecCompare(b, a)), -c.order) << c.b << " vs " << c.a;
    EXPECT_EQ(GuiDecEqual(a, b), c.order == 0 ? 1U : 0U);
    EXPECT_EQ(GuiDecNotEqual(a, b), c.order != 0 ? 1U : 0U);
    EXPECT_EQ(GuiDecLess(a, b), c.order < 0 ? 1U : 0U);
    EXPECT_EQ(GuiDecGreater(a, b), c.order > 0 ? 1U : 0U);
    EXPECT_EQ(GuiDecLessEqual(a, b), c.order <= 0 ? 1U : 0U);
    EXPECT_EQ(GuiDecGreaterEqual(a, b), c.order >= 0 ? 1U : 0U);
  }
  // The parsed "-0" is in the table; this zero gets its sign from GuiDecNeg instead.
  EXPECT_EQ(GuiDecEqual(GuiDecZero(), GuiDecNeg(GuiDecZero())), 1U);
}

TEST_F(DecimalTest, CompareTakesRoundedValuesAtTheirValue) {
  GuiDecimal rounded = dec("1.204");
  GuiDecRound(rounded, 2);  // 1.20, not in normal form
  EXPECT_EQ(GuiDecCompare(rounded, dec("1.2")), 0);
  EXPECT_LT(GuiDecCompare(rounded, dec("1.21")), 0);
  GuiDecimal negativeZero = dec("-0.004");
  GuiDecRound(negativeZero, 2);
  // The value rounds to nothing but zeros, and a sign left over from -0.004 must not make it less
  // than zero.
  EXPECT_EQ(GuiDecCompare(negativeZero, GuiDecZero()), 0);
}

struct BinaryCase {
  const char* a;
  const char* b;
  const char* result;
};

// With unlike signs the larger magnitude decides the sign, as in -5 + 3 = -2. Carries may run
// across the point and lengthen the number: 99.99 + 0.01 gives 100.00, written in normal form as
// 100.
constexpr BinaryCase kSums[] = {
    {"0.1", "0.2", "0.3"},
    {"1.5", "-1.5", "0"},
    {"99.99", "0.01", "100"},
    {"-1.5", "1.5", "0"},
    {"-2", "-3", "-5"},
    {"-5", "3", "-2"},
    {"5", "-3", "2"},
    {"-3", "5", "2"},
    {"3", "-5", "-2"},
    {"0", "-7", "-7"},
    {"0.001", "1000", "1000.001"},
    {"99999999999999999999", "1", "100000000000000000000"},
    {"12345678901234567890", "98765432109876543210", "111111111011111111100"},
    {"-0.0005", "0.0004", "-0.0001"},
};

// Borrows run through zeros that one operand does not even store: 1 - 0.001 is 0.999, and 1 taken
// from 10^20 leaves twenty nines. Equal operands give a zero without a sign.
constexpr BinaryCase kDifferences[] = {
    {"5", "7", "-2"},
    {"-3", "-5", "2"},
    {"-5", "-3", "-2"},
    {"-3", "-3", "0"},
    {"2", "-3", "5"},
    {"-2", "3", "-5"},
    {"7", "5", "2"},
    {"1", "0.001", "0.999"},
    {"0", "0", "0"},
    {"0", "2.5", "-2.5"},
    {"100000000000000000000", "1", "99999999999999999999"},
    {"1.1", "1.1", "0"},
};

// Products can end in zeros that normal form drops: 0.05 * 300 is 15.00 and must read 15. Leading
// zeros must be right as well: 1e-30 squared is 10^-60. A zero product has no sign, even from -7.
constexpr BinaryCase kProducts[] = {
    {"1.25", "0.4", "0.5"},
    {"-2", "3", "-6"},
    {"0", "-7", "0"},
    {"-7", "0", "0"},
    {"-1.5", "-1.5", "2.25"},
    {"0.001", "0.001", "0.000001"},
    {"999", "999", "998001"},
    {"12345678901234567890", "98765432109876543210", "1219326311370217952237463801111263526900"},
    {"0.05", "0.002", "0.0001"},
    {"-0.0003", "20", "-0.006"},
    {"0.05", "300", "15"},
    {"1e-30", "1e-30", "0.000000000000000000000000000000000000000000000000000000000001"},
};

// Runs one operation over a table. Besides the value, it requires a normal result and unchanged
// operands, which it checks against fresh parses of the same strings.
void checkTable(const BinaryCase* cases, std::size_t count, const char* name,
                const std::function<GuiDecimal(const GuiDecimal&, const GuiDecimal&)>& op) {
  for (std::size_t i = 0; i < count; ++i) {
    const BinaryCase& c = cases[i];
    const GuiDecimal a = dec(c.a);
    const GuiDecimal b = dec(c.b);
    const GuiDecimal r = op(a, b);
    EXPECT_EQ(text(r), c.result) << c.a << " " << name << " " << c.b;
    EXPECT_EQ(notNormal(r), "") << c.a << " " << name << " " << c.b;
    EXPECT_EQ(text(a), text(dec(c.a))) << "operand changed";
    EXPECT_EQ(text(b), text(dec(c.b))) << "operand changed";
  }
}

TEST_F(DecimalTest, AdditionIsExactAndNormal) {
  checkTable(kSums, std::size(kSums), "+", GuiDecAdd);
  // The sum must not depend on the order, so the same table runs again with the operands
  // exchanged. The difference does depend on it and gets no second run.
  checkTable(kSums, std::size(kSums), "+ (swapped)",
             [](const GuiDecimal& a, const GuiDecimal& b) { return GuiDecAdd(b, a); });
}

TEST_F(DecimalTest, SubtractionIsExactAndNormal) {
  checkTable(kDifferences, std::size(kDifferences), "-", GuiDecSub);
}

TEST_F(DecimalTest, MultiplicationIsExactAndNormal) {
  checkTable(kProducts, std::size(kProducts), "*", GuiDecMul);
  const GuiDecimal product = GuiDecMul(dec("1.25"), dec("0.4"));
  // 125 * 4 is 500 with three decimals, that is 0.500; two zeros are dropped and a single digit
  // remains.
  EXPECT_EQ(shape(product), (Shape{1, 1, 1}));
  // The zero has the same shape as an unsigned one, so the minus of -7 leaves no mark in the
  // stored value.
  EXPECT_EQ(shape(GuiDecMul(dec("0"), dec("-7"))), (Shape{0, 0, 1}));
}

// All nines make every column as large as it gets: (10^n - 1)^2 = 10^2n - 2 * 10^n + 1. The
// lengths cover both sides of the 809 digits up to which columns are summed in 16 bits.
TEST_F(DecimalTest, MultiplicationCarriesFullColumns) {
  for (std::size_t n : {1U, 7U, 8U, 9U, 21U, 808U, 809U, 810U, 1500U}) {
    const GuiDecimal nines = dec(std::string(n, '9').c_str());
    // For n = 1 this is 81, and for n = 7 it is six nines, an 8, six zeros and a 1, the square of
    // 9999999.
    const std::string expected = std::string(n - 1, '9') + "8" + std::string(n - 1, '0') + "1";
    EXPECT_EQ(text(GuiDecMul(nines, nines)), expected) << n << " nines";
  }
  const GuiDecimal longer = dec(std::string(1000, '9').c_str());
  const GuiDecimal shorter = dec(std::string(3, '9').c_str());
  // (10^1000 - 1) * 999 = 999 * 10^1000 - 999, which is 998, then 997 nines, then 001. Both orders
  // are tried because the lengths differ so much.
  EXPECT_EQ(text(GuiDecMul(longer, shorter)), "998" + std::string(997, '9') + "001");
  EXPECT_EQ(text(GuiDecMul(shorter, longer)), "998" + std::string(997, '9') + "001");
}

TEST_F(DecimalTest, OperandsMayAliasEachOther) {
  const GuiDecimal a = dec("-2.5");
  EXPECT_EQ(text(GuiDecAdd(a, a)), "-5");
  // Both arguments are the same object here, and the difference must still be a plain zero.
  EXPECT_EQ(shape(GuiDecSub(a, a)), (Shape{0, 0, 1}));
  EXPECT_EQ(text(GuiDecMul(a, a)), "6.25");
  GuiDecimal x = dec("3");
  // The product replaces the very value that both operands named.
  x = GuiDecMul(x, x);
  EXPECT_EQ(text(x), "9");
}

// The expected results for one value. Fix cuts toward zero and Frac keeps the sign, so the two add
// up to the value: -2.7 gives -2 and -0.7, while Floor gives -3 and Ceil -2.
struct UnaryCase {
  const char* a;
  const char* neg;
  const char* abs;
  const char* fix;
  const char* frac;
  const char* floor;
  const char* ceil;
};

// Fix and Ceil of -0.5 must read 0, not -0. Steps away from zero may need one more digit: Ceil of
// 9.5 is 10 and Floor of -9.5 is -10.
constexpr UnaryCase kUnary[] = {
    {"-2.5", "2.5", "2.5", "-2", "-0.5", "-3", "-2"}, {"2.5", "-2.5", "2.5", "2", "0.5", "2", "3"},
    {"-0.5", "0.5", "0.5", "0", "-0.5", "-1", "0"},   {"2.1", "-2.1", "2.1", "2", "0.1", "2", "3"},
    {"-2.7", "2.7", "2.7", "-2", "-0.7", "-3", "-2"}, {"-2.75", "2.75", "2.75", "-2", "-0.75", "-3", "-2"},
    {"1.05", "-1.05", "1.05", "1", "0.05", "1", "2"}, {"3", "-3", "3", "3", "0", "3", "3"},
    {"-3", "3", "3", "-3", "0", "-3", "-3"},          {"0", "0", "0", "0", "0", "0", "0"},
    {"9.5", "-9.5", "9.5", "9", "0.5", "9", "10"},    {"-9.5", "9.5", "9.5", "-9", "-0.5", "-10", "-9"},
};

TEST_F(DecimalTest, SignAndIntegerPartFunctions) {
  for (const UnaryCase& c : kUnary) {
    const GuiDecimal a = dec(c.a);
    const std::pair<const char*, GuiDecimal> results[] = {
        {c.neg, GuiDecNeg(a)},   {c.abs, GuiDecAbs(a)},     {c.fix, GuiDecFix(a)},
        {c.frac, GuiDecFrac(a)}, {c.floor, GuiDecFloor(a)}, {c.ceil, GuiDecCeil(a)},
    };
    // Must stay in the order of the results above, since both arrays are read with the same index.
    const char* names[] = {"Neg", "Abs", "Fix", "Frac", "Floor", "Ceil"};
    for (std::size_t i = 0; i < std::size(results); ++i) {
      EXPECT_EQ(text(results[i].second), results[i].first) << names[i] << " of " << c.a;
      EXPECT_EQ(notNormal(results[i].second), "") << names[i] << " of " << c.a;
    }
    EXPECT_EQ(text(a), text(dec(c.a)));
  }
}

TEST_F(DecimalTest, IntegerPartFunctionsTakeRoundedValuesAtTheirValue) {
  GuiDecimal minusTwo = dec("-1.996");
  GuiDecRound(minusTwo, 2);  // -2.00
  // The value has decimals, but they are all zeros. Going by their presence instead of their value
  // would give -3 here.
  EXPECT_EQ(text(GuiDecFloor(minusTwo)), "-2");
  EXPECT_EQ(text(GuiDecCeil(minusTwo)), "-2");
  EXPECT_EQ(text(GuiDecFrac(minusTwo)), "0");
}

}  // namespace
