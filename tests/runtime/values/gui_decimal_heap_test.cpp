// GuiDecimal when the heap fails: "Out of memory" is shown, and every result is still a valid
// decimal (its counts in order, its buffer made of digits).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui_decimal_state.h"
#include "values/decimal_storage.h"
#include "values/gui_decimal.h"
#include "values/gui_heap.h"

namespace {
using guidectest::broken;
using guidectest::dec;
using guidectest::DecimalTest;
using guidectest::shape;
using guidectest::Shape;
using guidectest::text;

// Runs decimal operations while the heap refuses allocations and checks what comes back. A table
// pairs labels with callables; two tests walk the whole table, and the others hold single
// operations to exact outcomes. The operands are built with the fixture, while the heap still
// works, so a refusal hits only the operation under test. Where later checks need the heap
// themselves, the GuiHeapFailure object sits in its own block and is gone before they run. Reading
// causes() also empties the record, so each check sees only the boxes since the last one.
struct Producer {
  const char* name;
  std::function<GuiDecimal()> produce;
};

class DecimalHeapTest : public DecimalTest {
 protected:
  const GuiDecimal m_long = dec("-123456789012345678901234567890.125");
  const GuiDecimal m_short = dec("7.5");
  // Long enough that division needs its working area from the heap.
  const GuiDecimal m_huge = dec(("9" + std::string(400, '7') + ".3").c_str());

  // The callables that use the operands capture this, so the list must not outlive the fixture
  // that made it.
  std::vector<Producer> producers() const {
    return {
        {"FromText", [] { return GuiDecFromText("12.5"); }},
        {"FromText exponent", [] { return GuiDecFromText("1.5e40"); }},
        {"FromText negative exponent", [] { return GuiDecFromText("1.5e-40"); }},
        {"FromLong", [] { return GuiDecFromLong(LONG{42}); }},
        {"FromDouble", [] { return GuiDecFromDouble(0.1); }},
        {"FromZoned",
         [] {
           const std::array<unsigned char, 3> field{0xF1, 0xF2, 0xD3};
           return GuiDecFromZoned(field.data(), 3, 5);
         }},
        {"copy", [this] { return GuiDecimal(m_long); }},
        {"assign",
         [this] {
           // Zero has no buffer, so the assignment has to allocate one and cannot reuse storage.
           GuiDecimal d = GuiDecZero();
           d = m_long;
           return d;
         }},
        {"Add", [this] { return GuiDecAdd(m_long, m_short); }},
        {"Add opposite signs", [this] { return GuiDecAdd(m_short, m_long); }},
        {"Sub", [this] { return GuiDecSub(m_long, m_short); }},
        {"Mul", [this] { return GuiDecMul(m_long, m_short); }},
        {"Mul long", [this] { return GuiDecMul(m_huge, m_huge); }},
        {"Div", [this] { return GuiDecDiv(m_long, m_short); }},
        {"Div long", [this] { return GuiDecDiv(m_huge, m_short); }},
        {"Mod", [this] { return GuiDecMod(m_long, m_short); }},
        {"Neg", [this] { return GuiDecNeg(m_long); }},
        {"Abs", [this] { return GuiDecAbs(m_long); }},
        {"Fix", [this] { return GuiDecFix(m_long); }},
        {"Frac", [this] { return GuiDecFrac(m_long); }},
        {"Floor", [this] { return GuiDecFloor(m_long); }},
        {"Ceil", [this] { return GuiDecCeil(m_short); }},
        {"Round",
         [] {
           GuiDecimal d = GuiDecFromText("999999999.5");  // ten digits in ten bytes: the carry grows it
           GuiDecRound(d, 0);
           return d;
         }},
    };
  }
};

// Each producer is run with the first, second, ... allocation failing, once alone and once
// with every later allocation failing too.
TEST_F(DecimalHeapTest, EveryResultStaysValidAndOnlyOutOfMemoryIsShown) {
  for (const Producer& p : producers()) {
    for (long after = 0; after < 6; ++after) {
      for (bool sticky : {false, true}) {
        // Declared outside the inner block so that the value survives the simulated failure and is
        // inspected with the heap working again.
        GuiDecimal result;
        {
          // With after at 2, two allocations succeed and the third fails. An operation that needs
          // fewer never meets the failure and simply gives its normal result.
          GuiHeapFailure failure(after, sticky);
          result = p.produce();
        }
        // Only validity is asked for here: a result cut short by a failure need not be in normal
        // form.
        EXPECT_EQ(broken(result), "") << p.name << " failing after " << after << (sticky ? " on" : "");
        for (const std::string& cause : causes()) {
          EXPECT_EQ(cause, "Out of memory") << p.name;
        }
      }
    }
  }
}

// The test above accepts an empty list of causes, so it would also pass if a failure went
// unreported. This one closes that gap, and it requires that every producer allocates at least
// once.
TEST_F(DecimalHeapTest, TheFirstFailedAllocationIsReported) {
  for (const Producer& p : producers()) {
    {
      GuiHeapFailure failure(0);
      static_cast<void>(p.produce());
    }
    EXPECT_FALSE(causes().empty()) << p.name;
  }
}

// The source is negative and 33 digits long, yet the failed copy takes over neither its counts nor
// its sign.
TEST_F(DecimalHeapTest, FailedCopyIsZero) {
  GuiHeapFailure failure(0);
  const GuiDecimal copy(m_long);
  EXPECT_EQ(shape(copy), (Shape{0, 0, 1}));
  EXPECT_EQ(copy.pDigits, nullptr);
  EXPECT_EQ(causes(), std::vector<std::string>{"Out of memory"});
}

TEST_F(DecimalHeapTest, FailedGrowthChangesNothing) {
  GuiDecimal d = dec("5.25");
  const char* before = d.pDigits;
  {
    GuiHeapFailure failure(0);
    // The buffer holds 10 bytes, so a reserve of 50 and a digit at index 10 both need growth,
    // while index 9 is the last byte that fits.
    EXPECT_FALSE(GuiDecReserve(d, 50));
    EXPECT_FALSE(GuiDecSetDigit(d, 10, '1'));
    EXPECT_TRUE(GuiDecSetDigit(d, 9, '0'));  // inside the buffer: no allocation
  }
  // One box for each of the two refused growths.
  EXPECT_EQ(causes().size(), 2U);
  EXPECT_EQ(d.pDigits, before);
  EXPECT_EQ(d.lAlloc, 10);
  EXPECT_EQ(text(d), "5.25");
}

TEST_F(DecimalHeapTest, FailedFormattingGivesNoTextAndZeroFromFloatingConversion) {
  const GuiDecimal d = dec("-12.5");
  GuiHeapFailure failure(0);
  EXPECT_EQ(GuiDecToText(d), nullptr);
  EXPECT_EQ(GuiStrText(GuiDecToString(d)), nullptr);
  EXPECT_EQ(GuiDecToDouble(d), 0.0);
  EXPECT_EQ(GuiDecToFloat(d), 0.0F);
  EXPECT_EQ(GuiDecToLongDouble(d), 0.0L);
  // Each of the five calls must report for itself. Taking the causes here also empties the list,
  // so the check at the end speaks for the integer conversions alone.
  EXPECT_EQ(causes().size(), 5U);
  // The integer conversion reads the digits in place and needs no heap.
  EXPECT_EQ(GuiDecToLong(d), -12);
  EXPECT_EQ(GuiDecToShort(d), -12);
  EXPECT_TRUE(causes().empty());
}

TEST_F(DecimalHeapTest, FailedZonedCopyStillWritesDigitsAndZones) {
  // The field starts as zero bytes, whose high half is neither F nor D, so a byte that the
  // conversion left unwritten would fail the loop below.
  std::array<unsigned char, 4> field{};
  {
    GuiHeapFailure failure(0);
    GuiDecToZoned(field.data(), 4, 2, m_short);
  }
  EXPECT_FALSE(causes().empty());
  for (unsigned char byte : field) {
    EXPECT_TRUE((byte & 0xF0U) == 0xF0U || (byte & 0xF0U) == 0xD0U) << static_cast<int>(byte);
    EXPECT_LE(byte & 0x0FU, 9U);
  }
}

}  // namespace
