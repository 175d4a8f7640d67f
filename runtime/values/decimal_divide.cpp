// GuiDecimal division (long division in base ten with a normalising factor) and remainder.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "services/runtime_error.h"
#include "values/decimal_scratch.h"
#include "values/decimal_storage.h"

namespace {
using View = GuiDecDigitsView;
using Digit = std::int8_t;

// Quotient positions beyond the larger of the operands' digit differences, so that short
// operands get 11 decimals.
constexpr std::int64_t kExtraDigits = 11;

// The shape of a quotient: n + 1 digit steps and the decimals of the result.
struct Plan {
  LONG zeros = 0;  // '0' digits at the top of the divisor (one below 1 has them)
  LONG m = 0;      // the divisor's significant digits
  std::int64_t n = 0;
  std::int64_t dec = 0;
};

Plan planFor(const View& a, const View& b) {
  Plan p;
  while (p.zeros < b.total && b.digits[b.total - 1 - p.zeros] == '0') {
    ++p.zeros;
  }
  p.m = b.total - p.zeros;
  p.n = std::max<std::int64_t>(std::max<std::int64_t>(std::int64_t{a.total} - b.total, 0) + kExtraDigits,
                               a.total);
  p.dec = p.n + b.integers() - a.integers() - p.zeros;
  if (p.dec < 0) {
    // The quotient's last step would stand for a multiple of a power of ten. Taking as many
    // more steps makes its last digit the units digit, so the integer part is exact, which
    // the remainder relies on.
    p.n -= p.dec;
    p.dec = 0;
  }
  return p;
}

// u[0..count) *= factor; returns the carry out of the top.
Digit multiplyInPlace(Digit* u, std::int64_t count, int factor) {
  int carry = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const int t = u[i] * factor + carry;
    u[i] = static_cast<Digit>(t % 10);
    carry = t / 10;
  }
  return static_cast<Digit>(carry);
}

// u[j..j+m+1] -= qhat * v[0..m]; true when it borrowed out of the top.
bool multiplySubtract(Digit* u, const Digit* v, LONG m, int qhat) {
  int carry = 0;
  int borrow = 0;
  for (LONG i = 0; i <= m; ++i) {
    const int product = qhat * v[i] + carry;
    carry = product / 10;
    int t = u[i] - product % 10 - borrow;
    borrow = t < 0 ? 1 : 0;
    u[i] = static_cast<Digit>(t + borrow * 10);
  }
  int t = u[m + 1] - carry - borrow;
  borrow = t < 0 ? 1 : 0;
  u[m + 1] = static_cast<Digit>(t + borrow * 10);
  return borrow != 0;
}

// u[j..j+m+1] += v[0..m] with a 0 digit above it; the carry out of the top is dropped.
void addBack(Digit* u, const Digit* v, LONG m) {
  int carry = 0;
  for (LONG i = 0; i <= m; ++i) {
    const int s = u[i] + v[i] + carry;
    u[i] = static_cast<Digit>(s % 10);
    carry = s / 10;
  }
  u[m + 1] = static_cast<Digit>((u[m + 1] + carry) % 10);
}

// The quotient digits q[0..n] of a divided by b.
void longDivide(const View& a, const View& b, const Plan& p, Digit* u, Digit* v, Digit* q) {
  const std::int64_t n = p.n;
  const LONG m = p.m;
  for (LONG i = 0; i < a.total; ++i) {
    u[n + m + 1 - a.total + i] = static_cast<Digit>(a.digits[i] - '0');
  }
  for (LONG i = 0; i < m; ++i) {
    v[i + 1] = static_cast<Digit>(b.digits[i] - '0');
  }
  // Scaling both so that the divisor's top digit is 5 or more keeps every estimate below
  // within two of the true digit.
  const int d = 10 / (v[m] + 1);
  if (d > 1) {
    u[n + m + 1] = multiplyInPlace(u, n + m + 1, d);
    multiplyInPlace(v, m + 1, d);  // its top digit stays below 10: no carry
  }
  const int w1 = static_cast<unsigned char>(v[m]);
  const int w2 = static_cast<unsigned char>(v[m - 1]);
  for (std::int64_t j = n; j >= 0; --j) {
    const std::int64_t k = j + m + 1;
    const int u0 = static_cast<unsigned char>(u[k]);
    const int u1 = static_cast<unsigned char>(u[k - 1]);
    const int u2 = static_cast<unsigned char>(u[k - 2]);
    int qhat = u0 == w1 ? 9 : (10 * u0 + u1) / w1;
    while (w2 * qhat > 10 * (10 * u0 + u1 - qhat * w1) + u2) {
      --qhat;
    }
    if (multiplySubtract(u + j, v, m, qhat)) {
      --qhat;
      addBack(u + j, v, m);
    }
    q[j] = static_cast<Digit>(qhat);
  }
}

GuiDecimal divide(const View& a, const View& b) {
  if (b.isZero()) {
    GuiRuntimeError(GUIERR_DIVIDE_BY_ZERO, 0, nullptr);
    return GuiDecimal();
  }
  if (a.isZero()) {
    return GuiDecimal();
  }
  const Plan p = planFor(a, b);
  const std::int64_t quotientDigits = p.n + 1;
  const std::int64_t total = std::max(quotientDigits, p.dec);
  if (p.n + p.m + 2 > INT32_MAX / 2 || total > INT32_MAX / 2) {
    guiDecOutOfMemory();
    return GuiDecimal();
  }
  // One working area: U (n + m + 2 digits), V (m + 1) and the quotient (n + 1).
  const auto uSize = static_cast<std::size_t>(p.n) + static_cast<std::size_t>(p.m) + 2;
  const auto vSize = static_cast<std::size_t>(p.m) + 1;
  GuiDecScratch<Digit, 192> work(uSize + vSize + static_cast<std::size_t>(quotientDigits));
  if (!work.ok()) {
    return GuiDecimal();
  }
  Digit* u = work.data();
  Digit* v = u + uSize;
  Digit* q = v + vSize;
  longDivide(a, b, p, u, v, q);

  // Positions between the quotient's top and the point (a quotient below 1 with more
  // decimals than digits) are the zeros that the blank result already holds.
  GuiDecimal r = guiDecBlank(static_cast<LONG>(total), static_cast<LONG>(p.dec), a.sign * b.sign);
  if (r.lTotal == 0) {
    return r;
  }
  for (std::int64_t i = 0; i < quotientDigits; ++i) {
    r.pDigits[i] = static_cast<char>('0' + q[i]);
  }
  GuiDecNormalize(r);
  return r;
}
}  // namespace

GuiDecimal GuiDecDiv(const GuiDecimal& a, const GuiDecimal& b) {
  return divide(guiDecView(a), guiDecView(b));
}

GuiDecimal GuiDecMod(const GuiDecimal& a, const GuiDecimal& b) {
  const View x = guiDecView(a);
  const View y = guiDecView(b);
  const GuiDecimal whole = GuiDecFix(divide(x, y));
  GuiDecimal r = whole.lTotal == 0 || y.isZero() ? guiDecFromView(x) : GuiDecSub(a, GuiDecMul(whole, b));
  // Truncated division leaves a remainder with the dividend's sign (or zero).
  r.lSign = x.sign;
  GuiDecNormalize(r);
  return r;
}
