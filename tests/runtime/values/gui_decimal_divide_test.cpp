// GuiDecimal division (truncated, with the decimals that its digit rule gives) and remainder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_decimal_state.h"
#include "values/gui_decimal.h"

namespace {
using guidectest::dec;
using guidectest::DecimalTest;
using guidectest::notNormal;
using guidectest::shape;
using guidectest::Shape;
using guidectest::text;

struct DivideCase {
  const char* a;
  const char* b;
  const char* quotient;
};

// Expected quotients are the true ones truncated toward zero to n + (b's integer digits) -
// (a's integer digits) - (zeros at the top of b) decimals, n being the larger of a's digit
// count and 11 plus by how many digits a is longer than b; worked out independently.
constexpr DivideCase kQuotients[] = {
    {"1", "3", "0.33333333333"},
    {"2", "3", "0.66666666666"},
    {"10", "3", "3.33333333333"},
    {"1", "8", "0.125"},
    {"-7", "2", "-3.5"},
    {"1", "0.05", "20"},
    {"1", "7", "0.14285714285"},
    {"100", "7", "14.28571428571"},
    {"1", "700", "0.0014285714285"},
    {"1.5", "0.3", "5"},
    {"22.5", "0.07", "321.428571428"},
    {"12345678901234567890", "98765432109", "124999998.862046875"},
    {"98765432109876543210", "12345678901234567890", "8.00000007290000066339"},
    {"-0.0001", "3", "-0.000033333333333"},
    {"123.456", "-0.0007", "-176365.7142857"},
    {"1e10", "1e-7", "100000000000000000"},
    {"5", "-0.0000003", "-16666666.6666"},
    {"99999999999", "1", "99999999999"},
    {"0.000001", "999999", "0.000000000001"},
    {"314159265358979323846", "271828182845904523536", "1.155727349790921717909"},
    {"1", "0.001", "1000"},
    {"-8", "-0.25", "32"},
    {"7", "7", "1"},
    {"1", "9999999999999999999999", "0.0000000000000000000001"},
};

TEST_F(DecimalTest, DivisionTruncatesToTheDecimalsOfItsDigitRule) {
  for (const DivideCase& c : kQuotients) {
    const GuiDecimal a = dec(c.a);
    const GuiDecimal b = dec(c.b);
    const GuiDecimal q = GuiDecDiv(a, b);
    EXPECT_EQ(text(q), c.quotient) << c.a << " / " << c.b;
    EXPECT_EQ(notNormal(q), "") << c.a << " / " << c.b;
    EXPECT_EQ(text(a), text(dec(c.a)));
    EXPECT_EQ(text(b), text(dec(c.b)));
  }
  EXPECT_TRUE(causes().empty());
}

TEST_F(DecimalTest, DivisionByZeroReportsOnceAndGivesZero) {
  for (const char* dividend : {"1", "0", "-12.5"}) {
    const GuiDecimal q = GuiDecDiv(dec(dividend), dec("0"));
    EXPECT_EQ(shape(q), (Shape{0, 0, 1})) << dividend;
    EXPECT_EQ(causes(), std::vector<std::string>{"Divide by zero"}) << dividend;
  }
  EXPECT_EQ(shape(GuiDecDiv(dec("0"), dec("5"))), (Shape{0, 0, 1}));
  EXPECT_TRUE(causes().empty());
}

constexpr DivideCase kRemainders[] = {
    {"7", "3", "1"},       {"-7", "3", "-1"},
    {"7", "-3", "1"},      {"-7", "-3", "-1"},
    {"7.5", "2", "1.5"},   {"2", "5", "2"},
    {"6", "3", "0"},       {"-6", "3", "0"},
    {"0", "5", "0"},       {"-0.5", "2", "-0.5"},
    {"10", "0.3", "0.1"},  {"12345678901234567890", "97", "3"},
    {"1e10", "1e-7", "0"}, {"12345678901", "0.0000003", "0.0000001"},
};

TEST_F(DecimalTest, RemainderHasTheSignOfTheDividend) {
  for (const DivideCase& c : kRemainders) {
    const GuiDecimal r = GuiDecMod(dec(c.a), dec(c.b));
    EXPECT_EQ(text(r), c.quotient) << c.a << " mod " << c.b;
    EXPECT_EQ(notNormal(r), "") << c.a << " mod " << c.b;
  }
  EXPECT_TRUE(causes().empty());
}

TEST_F(DecimalTest, RemainderByZeroReportsOnceAndGivesTheDividend) {
  EXPECT_EQ(text(GuiDecMod(dec("5"), dec("0"))), "5");
  EXPECT_EQ(causes(), std::vector<std::string>{"Divide by zero"});
  EXPECT_EQ(text(GuiDecMod(dec("-2.5"), GuiDecimal())), "-2.5");
  EXPECT_EQ(causes(), std::vector<std::string>{"Divide by zero"});
}

// For every pair: a = b * q + r with q an integer, |r| < |b|, and r zero or of a's sign.
TEST_F(DecimalTest, RemainderAndIntegerQuotientRebuildTheDividend) {
  const char* values[] = {"7",    "-7", "0.3",  "-0.003",        "123456789.123", "-98765432109876543210",
                          "1e-9", "45", "-1.5", "1000000000000", "0.0000070001",  "3.14159"};
  for (const char* x : values) {
    for (const char* y : values) {
      const GuiDecimal a = dec(x);
      const GuiDecimal b = dec(y);
      const GuiDecimal q = GuiDecFix(GuiDecDiv(a, b));
      const GuiDecimal r = GuiDecMod(a, b);
      EXPECT_EQ(text(GuiDecAdd(GuiDecMul(b, q), r)), text(a)) << x << " mod " << y;
      EXPECT_EQ(GuiDecLess(GuiDecAbs(r), GuiDecAbs(b)), 1U) << x << " mod " << y;
      EXPECT_TRUE(r.lTotal == 0 || r.lSign == a.lSign) << x << " mod " << y;
    }
  }
}

// Dividing the product by one factor gives the other back exactly when it has few decimals.
TEST_F(DecimalTest, DivisionUndoesMultiplication) {
  const char* values[] = {"3", "-12.5", "0.04", "98765432109876543210", "-7.125", "1e-5"};
  for (const char* x : values) {
    for (const char* y : values) {
      const GuiDecimal product = GuiDecMul(dec(x), dec(y));
      EXPECT_EQ(text(GuiDecDiv(product, dec(y))), text(dec(x))) << x << " * " << y;
    }
  }
}

}  // namespace
