// Fuzz target for GuiDecimal: parsing of arbitrary text, formatting, the round trip, the
// numeric and zoned conversions, rounding, and the arithmetic on the parsed values.
//
// Every parse result must be valid and in normal form, and formatting and parsing it again
// must give the same value. The conversions are checked against the standard library reading
// the formatted text, and the arithmetic against identities that exact decimal arithmetic
// keeps: (a + b) - b = a, a = b * fix(a / b) + (a mod b) with |a mod b| < |b|, floor <= a <
// floor + 1, and so on. A final pass repeats operations while the heap fails and checks that
// the results stay valid.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/msgbox_record.h"
#include "pm/win.h"
#include "values/gui_decimal.h"
#include "values/gui_heap.h"

namespace {

[[noreturn]] void fail(const char* what, const GuiDecimal& a, const GuiDecimal& b) {
  char* ta = GuiDecToText(a);
  char* tb = GuiDecToText(b);
  std::fprintf(stderr, "decimal check failed: %s\n  a = %s\n  b = %s\n", what, ta ? ta : "?", tb ? tb : "?");
  std::free(ta);
  std::free(tb);
  std::abort();
}

void expect(bool ok, const char* what, const GuiDecimal& a, const GuiDecimal& b) {
  if (!ok) {
    fail(what, a, b);
  }
}

bool valid(const GuiDecimal& d) {
  if ((d.lSign != 1 && d.lSign != -1) || d.lDec < 0 || d.lDec > d.lTotal || d.lTotal > d.lAlloc) {
    return false;
  }
  if ((d.lAlloc == 0) != (d.pDigits == nullptr)) {
    return false;
  }
  for (LONG i = 0; i < d.lAlloc; ++i) {
    if (d.pDigits[i] < '0' || d.pDigits[i] > '9') {
      return false;
    }
  }
  return true;
}

bool normal(const GuiDecimal& d) {
  return valid(d) && !(d.lDec > 0 && d.pDigits[0] == '0') &&
         !(d.lTotal > d.lDec && d.pDigits[d.lTotal - 1] == '0') && !(d.lTotal == 0 && d.lSign != 1);
}

std::string textOf(const GuiDecimal& d) {
  char* t = GuiDecToText(d);
  std::string s = t != nullptr ? t : "";
  std::free(t);
  return s;
}

bool same(const GuiDecimal& a, const GuiDecimal& b) {
  return GuiDecCompare(a, b) == 0;
}

void checkParsed(const GuiDecimal& d) {
  expect(normal(d), "parse result not in normal form", d, d);
  const std::string text = textOf(d);
  const GuiDecimal again = GuiDecFromText(text.c_str());
  expect(again.lTotal == d.lTotal && again.lDec == d.lDec && again.lSign == d.lSign && textOf(again) == text,
         "format and parse again changed the value", d, again);
  const GuiString s = GuiDecToString(d);
  expect(GuiStrText(s) != nullptr && text == GuiStrText(s), "ToString differs from ToText", d, d);

  // The integer conversion is strtol of the text, saturated to 32 bits.
  errno = 0;
  const long long wide = std::strtoll(text.c_str(), nullptr, 10);
  const long long clamped = wide > INT32_MAX ? INT32_MAX : (wide < INT32_MIN ? INT32_MIN : wide);
  expect(GuiDecToLong(d) == clamped, "ToLong", d, d);
  expect(GuiDecToShort(d) == static_cast<SHORT>(static_cast<std::uint16_t>(clamped & 0xFFFF)), "ToShort", d,
         d);
  // Floating conversion reads the exact value, as strtod of the text does.
  const double real = GuiDecToDouble(d);
  const double model = std::strtod(text.c_str(), nullptr);
  expect(real == model || (real != real && model != model), "ToDouble", d, d);
}

void checkRounding(const GuiDecimal& d, LONG n) {
  GuiDecimal r(d);
  GuiDecRound(r, n);
  expect(valid(r), "Round left an invalid value", d, r);
  if (n < 0 || d.lDec <= n) {
    expect(textOf(r) == textOf(d), "Round changed a value it should leave", d, r);
    return;
  }
  expect(r.lDec == n, "Round kept the wrong number of decimals", d, r);
  // |r - d| <= half a unit of the last kept decimal, and the rounding is away from zero on a tie.
  const GuiDecimal error = GuiDecAbs(GuiDecSub(r, d));
  std::string half = "0.";
  half.append(static_cast<std::size_t>(n), '0');
  half += '5';
  expect(GuiDecLessEqual(error, GuiDecFromText(half.c_str())) != 0U, "Round moved too far", d, r);
}

void checkZoned(const GuiDecimal& d, LONG n, LONG s) {
  std::array<unsigned char, 40> field{};
  field.fill(0xEE);
  GuiDecToZoned(field.data() + 2, n, s, d);
  for (LONG i = 0; i < n; ++i) {
    const unsigned char byte = field[static_cast<std::size_t>(i) + 2];
    const bool zoneOk = (byte & 0xF0U) == 0xF0U || (i == n - 1 && (byte & 0xF0U) == 0xD0U);
    expect(zoneOk && (byte & 0x0FU) <= 9U, "ToZoned wrote a bad byte", d, d);
  }
  expect(field[0] == 0xEE && field[1] == 0xEE && field[static_cast<std::size_t>(n) + 2] == 0xEE,
         "ToZoned wrote outside its field", d, d);
  const GuiDecimal back = GuiDecFromZoned(field.data() + 2, n, s);
  expect(normal(back), "FromZoned not in normal form", d, back);
  GuiDecimal rounded(d);
  GuiDecRound(rounded, s);
  // When the rounded value fits into the field it comes back whole (a rounded zero may keep
  // its minus sign in the zone, which still reads as zero).
  if (rounded.lTotal - rounded.lDec <= n - s) {
    expect(same(back, rounded), "zoned round trip", rounded, back);
  }
}

void checkArithmetic(const GuiDecimal& a, const GuiDecimal& b) {
  const GuiDecimal sum = GuiDecAdd(a, b);
  const GuiDecimal difference = GuiDecSub(a, b);
  expect(normal(sum) && normal(difference), "sum or difference not normal", a, b);
  expect(same(GuiDecSub(sum, b), a), "(a + b) - b != a", a, b);
  expect(same(GuiDecAdd(difference, b), a), "(a - b) + b != a", a, b);
  expect(same(sum, GuiDecAdd(b, a)), "addition not commutative", a, b);
  const LONG order = GuiDecCompare(a, b);
  const LONG reverse = GuiDecCompare(b, a);
  expect((order < 0) == (reverse > 0) && (order == 0) == (reverse == 0), "comparison not antisymmetric", a,
         b);
  expect((order < 0) == (difference.lTotal > 0 && difference.lSign < 0) &&
             (order == 0) == (difference.lTotal == 0),
         "comparison disagrees with the difference", a, b);

  // Quadratic operations only on operands that keep a run short.
  if (static_cast<std::int64_t>(a.lTotal + 1) * (b.lTotal + 1) > 400000) {
    return;
  }
  const GuiDecimal product = GuiDecMul(a, b);
  expect(normal(product), "product not normal", a, b);
  expect(same(product, GuiDecMul(b, a)), "multiplication not commutative", a, b);
  if (b.lTotal == 0) {
    return;
  }
  const GuiDecimal quotient = GuiDecDiv(a, b);
  expect(normal(quotient), "quotient not normal", a, b);
  expect(GuiDecLessEqual(GuiDecAbs(GuiDecMul(quotient, b)), GuiDecAbs(a)) != 0U, "quotient not truncated", a,
         b);
  expect(quotient.lTotal == 0 || quotient.lSign == a.lSign * b.lSign, "quotient has the wrong sign", a, b);
  const GuiDecimal remainder = GuiDecMod(a, b);
  expect(normal(remainder), "remainder not normal", a, b);
  expect(GuiDecLess(GuiDecAbs(remainder), GuiDecAbs(b)) != 0U, "remainder not below the divisor", a, b);
  expect(remainder.lTotal == 0 || remainder.lSign == a.lSign, "remainder has the wrong sign", a, b);
  expect(same(GuiDecAdd(GuiDecMul(b, GuiDecFix(quotient)), remainder), a), "b * fix(a / b) + a mod b != a", a,
         b);
}

void checkIntegerParts(const GuiDecimal& a) {
  const GuiDecimal one = GuiDecFromLong(LONG{1});
  const GuiDecimal floor = GuiDecFloor(a);
  const GuiDecimal ceil = GuiDecCeil(a);
  const GuiDecimal fix = GuiDecFix(a);
  const GuiDecimal frac = GuiDecFrac(a);
  expect(normal(floor) && normal(ceil) && normal(fix) && normal(frac), "integer part not normal", a, a);
  expect(floor.lDec == 0 && ceil.lDec == 0 && fix.lDec == 0, "integer part has decimals", a, a);
  expect(GuiDecLessEqual(floor, a) != 0U && GuiDecLess(a, GuiDecAdd(floor, one)) != 0U, "floor", a, floor);
  expect(GuiDecGreaterEqual(ceil, a) != 0U && GuiDecGreater(GuiDecAdd(a, one), ceil) != 0U, "ceil", a, ceil);
  expect(same(GuiDecAdd(fix, frac), a), "fix + frac != a", a, a);
  expect(same(GuiDecNeg(GuiDecNeg(a)), a) && normal(GuiDecNeg(a)), "neg", a, a);
  expect(GuiDecAbs(a).lSign == 1, "abs", a, a);
}

// Under a failing heap only validity is promised.
void checkUnderHeapFailure(const GuiDecimal& a, const GuiDecimal& b, long after, bool sticky,
                           const std::string& text) {
  GuiHeapFailure failure(after, sticky);
  const GuiDecimal parsed = GuiDecFromText(text.c_str());
  const GuiDecimal sum = GuiDecAdd(a, b);
  const GuiDecimal difference = GuiDecSub(a, b);
  expect(valid(parsed) && valid(sum) && valid(difference), "invalid value while the heap fails", a, b);
  if (static_cast<std::int64_t>(a.lTotal + 1) * (b.lTotal + 1) <= 400000) {
    const GuiDecimal product = GuiDecMul(a, b);
    const GuiDecimal quotient = GuiDecDiv(a, b);
    const GuiDecimal remainder = GuiDecMod(a, b);
    expect(valid(product) && valid(quotient) && valid(remainder), "invalid value while the heap fails", a, b);
  }
  GuiDecimal rounded(a);
  GuiDecRound(rounded, 1);
  expect(valid(rounded) && valid(GuiDecFloor(a)) && valid(GuiDecCeil(b)),
         "invalid value while the heap fails", a, b);
  std::free(GuiDecToText(a));
  static_cast<void>(GuiDecToDouble(b));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every box is answered at once and not written out; the record is emptied per input.
  pm::frame::setMessageBoxAnswerer([](const pm::frame::MessageBoxRecord&) { return ULONG{MBID_OK}; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto flags = in.ConsumeIntegral<std::uint8_t>();
  const auto round = in.ConsumeIntegralInRange<LONG>(-2, 40);
  const auto zonedLength = in.ConsumeIntegralInRange<LONG>(1, 30);
  const auto zonedDecimals = in.ConsumeIntegralInRange<LONG>(0, zonedLength);
  const auto failAfter = in.ConsumeIntegralInRange<long>(0, 12);
  const std::string first = in.ConsumeRandomLengthString(4096);
  const std::string second = in.ConsumeRandomLengthString(4096);

  const GuiDecimal a = GuiDecFromText(first.c_str());
  const GuiDecimal b = GuiDecFromText(second.c_str());
  checkParsed(a);
  checkParsed(b);
  checkRounding(a, round);
  checkZoned(a, zonedLength, zonedDecimals);
  checkArithmetic(a, b);
  checkIntegerParts(a);
  if ((flags & 1U) != 0) {
    checkUnderHeapFailure(a, b, failAfter, (flags & 2U) != 0, first);
  }
  pm::frame::clearRecordedMessageBoxes();
  return 0;
}
