// GuiDecimal comparison, addition, subtraction, multiplication and the sign and integer-part
// functions, digit by digit on the digit characters.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "values/decimal_scratch.h"
#include "values/decimal_storage.h"

namespace {
using View = GuiDecDigitsView;

LONG compareViews(const View& l, const View& r) {
  if (l.sign > 0 && r.sign < 0) {
    return 1;
  }
  if (l.sign < 0 && r.sign > 0) {
    return -1;
  }
  const LONG intL = l.integers();
  const LONG intR = r.integers();
  if (intL != intR) {
    return intL > intR ? l.sign : -l.sign;
  }
  for (LONG i = 0; i < intL; ++i) {
    const int diff = l.at(l.total - 1 - i) - r.at(r.total - 1 - i);
    if (diff != 0) {
      return diff * l.sign;
    }
  }
  const LONG common = std::min(l.dec, r.dec);
  for (LONG i = 0; i < common; ++i) {
    const int diff = l.at(l.dec - 1 - i) - r.at(r.dec - 1 - i);
    if (diff != 0) {
      return diff * l.sign;
    }
  }
  if (l.dec == r.dec) {
    return 0;
  }
  // Normal form ends every fraction in a digit other than 0, so more decimals is more.
  return l.dec > r.dec ? l.sign : -l.sign;
}

View magnitude(View v) {
  v.sign = 1;
  return v;
}

// Two operands aligned on their points, as digit characters in '0'-filled working areas of
// the same length, a whole number of 8-byte words with at least one digit position above
// both operands for the carry.
class Aligned {
 public:
  Aligned(const View& a, const View& b)
      : m_dec(std::max(a.dec, b.dec)),
        m_total(m_dec + std::max(a.integers(), b.integers())),
        m_words(m_total / 8 + 1),
        m_area(2 * kWordBytes * static_cast<std::size_t>(m_words)) {
    if (m_area.ok()) {
      std::memset(m_area.data(), '0', 2 * kWordBytes * static_cast<std::size_t>(m_words));
      place(a, x());
      place(b, y());
    }
  }
  bool ok() const { return m_area.ok(); }
  LONG dec() const { return m_dec; }
  LONG total() const { return m_total; }
  LONG words() const { return m_words; }
  char* x() { return m_area.data(); }
  char* y() { return m_area.data() + kWordBytes * static_cast<std::size_t>(m_words); }

  // Sign of |x| - |y|: the first difference from the top decides.
  int order() {
    for (LONG i = m_total - 1; i >= 0; --i) {
      if (x()[i] != y()[i]) {
        return x()[i] > y()[i] ? 1 : -1;
      }
    }
    return 0;
  }

  static constexpr std::size_t kWordBytes = 8;

 private:
  void place(const View& v, char* to) const {
    if (v.total > 0) {
      std::memcpy(to + (m_dec - v.dec), v.digits, static_cast<std::size_t>(v.total));
    }
  }

  LONG m_dec;
  LONG m_total;
  LONG m_words;
  GuiDecScratch<char, 128> m_area;
};

// The digit loops below run the schoolbook carry and borrow over eight digit characters at a
// time in a 64-bit word (least significant digit in the lowest byte, so only on
// little-endian machines; others take the same loop digit by digit). Adding 0xF6 to a digit
// sum makes its byte overflow exactly when the sum reaches 10, which carries into the next
// digit as the schoolbook does; the bytes that did not overflow get the 0xF6 taken off again.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kZeros = 0x30 * kEveryByte;

std::uint64_t loadWord(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

void storeWord(char* p, std::uint64_t w) {
  std::memcpy(p, &w, sizeof w);
}

// x + y into out (words * 8 characters); the carry ends up in the digit above the operands.
void magnitudeAdd(const char* x, const char* y, LONG words, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    bool carry = false;
    for (LONG w = 0; w < words; ++w) {
      // Two characters sum to their digits plus 0x60; 0x96 more makes that digits + 0xF6.
      const std::uint64_t both = loadWord(x + 8 * w) + loadWord(y + 8 * w);
      std::uint64_t sum = 0;
      const bool overflow = __builtin_add_overflow(both, 0x96 * kEveryByte, &sum);
      const bool overflowCarry = __builtin_add_overflow(sum, std::uint64_t{carry}, &sum);
      carry = overflow || overflowCarry;
      sum -= ((sum & kHighBits) >> 7) * 0xF6;
      storeWord(out + 8 * w, sum + kZeros);
    }
  } else {
    int carry = 0;
    for (LONG i = 0; i < 8 * words; ++i) {
      const int s = (x[i] - '0') + (y[i] - '0') + carry;
      carry = s > 9 ? 1 : 0;
      out[i] = static_cast<char>('0' + s - 10 * carry);
    }
  }
}

// big - small into out (words * 8 characters), with big >= small.
void magnitudeSub(const char* big, const char* small, LONG words, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    bool borrow = false;
    for (LONG w = 0; w < words; ++w) {
      // Character minus character is the digit difference; a negative one wraps to
      // 256 - 10..1, borrows from the next byte, and gets 10 added by taking 0xF6 off.
      std::uint64_t difference = 0;
      const bool under = __builtin_sub_overflow(loadWord(big + 8 * w), loadWord(small + 8 * w), &difference);
      const bool underBorrow = __builtin_sub_overflow(difference, std::uint64_t{borrow}, &difference);
      borrow = under || underBorrow;
      difference -= ((difference & kHighBits) >> 7) * 0xF6;
      storeWord(out + 8 * w, difference + kZeros);
    }
  } else {
    int borrow = 0;
    for (LONG i = 0; i < 8 * words; ++i) {
      int t = (big[i] - '0') - borrow - (small[i] - '0');
      borrow = t < 0 ? 1 : 0;
      out[i] = static_cast<char>('0' + t + 10 * borrow);
    }
  }
}

// x + y for any signs; subtraction adds the negated subtrahend.
GuiDecimal addSigned(const View& x, const View& y) {
  Aligned p(x, y);
  if (!p.ok()) {
    return GuiDecimal();
  }
  const int order = x.sign == y.sign ? 1 : p.order();
  if (order == 0) {
    return GuiDecimal();
  }
  // The result area is as long as the working areas, so whole words can be written.
  GuiDecimal r =
      guiDecBlank(static_cast<LONG>(Aligned::kWordBytes) * p.words(), p.dec(), order > 0 ? x.sign : y.sign);
  if (r.lTotal == 0) {
    return r;
  }
  if (x.sign == y.sign) {
    magnitudeAdd(p.x(), p.y(), p.words(), r.pDigits);
    r.lTotal = p.total() + 1;
  } else {
    magnitudeSub(order > 0 ? p.x() : p.y(), order > 0 ? p.y() : p.x(), p.words(), r.pDigits);
    r.lTotal = p.total();
  }
  GuiDecNormalize(r);
  return r;
}

// Digits up to the highest one that is not '0'.
LONG significantDigits(const View& v) {
  LONG n = v.total;
  while (n > 0 && v.digits[n - 1] == '0') {
    --n;
  }
  return n;
}

View withoutFraction(View v) {
  v.digits += v.dec;
  v.total -= v.dec;
  v.dec = 0;
  if (v.total == 0) {
    v.sign = 1;
  }
  return v;
}

GuiDecimal one() {
  return GuiDecFromLong(LONG{1});
}

// The schoolbook product of two digit strings into out (outer.total + inner.total digits):
// every digit of one times every digit of the other, summed per column, then the carries
// from the bottom up, which keeps the division by ten out of the inner loop.
void carryOut(const std::uint32_t* columns, LONG total, char* out) {
  std::uint64_t carry = 0;
  for (LONG p = 0; p < total; ++p) {
    carry += columns[p];
    out[p] = static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
}

bool productWide(const View& outer, const View& inner, char* out) {
  const LONG total = outer.total + inner.total;
  GuiDecScratch<std::uint32_t, 128> columns(static_cast<std::size_t>(total));
  if (!columns.ok()) {
    return false;
  }
  for (LONG i = 0; i < outer.total; ++i) {
    const auto dx = static_cast<std::uint32_t>(outer.digits[i] - '0');
    for (LONG j = 0; j < inner.total; ++j) {
      columns[static_cast<std::size_t>(i + j)] += dx * static_cast<std::uint32_t>(inner.digits[j] - '0');
    }
  }
  carryOut(columns.data(), total, out);
  return true;
}

// The same sums with four 16-bit columns to a 64-bit word, so that one multiplication adds a
// digit's products to four columns. A row that starts at column i uses the inner digits
// packed with i mod 4 lanes of offset; a lane never overflows while the shorter operand has
// at most kPackedLimit digits (81 per digit).
constexpr LONG kPackedLimit = 809;

// The two digit characters of 0 to 99, least significant first as a value stores them.
struct DigitPair {
  char low;
  char high;
};
constexpr auto kDigitPairs = [] {
  std::array<DigitPair, 100> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[static_cast<std::size_t>(n)] = {static_cast<char>('0' + n % 10), static_cast<char>('0' + n / 10)};
  }
  return pairs;
}();

// Four digit characters as four 16-bit lanes of their values, the first in the lowest lane.
std::uint64_t spreadDigits(const char* digits) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t four;
    std::memcpy(&four, digits, sizeof four);
    std::uint64_t x = four - 0x30303030U;  // no byte borrows: each is a digit character
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFULL;
  } else {
    std::uint64_t word = 0;
    for (int lane = 3; lane >= 0; --lane) {
      word = (word << 16) | static_cast<std::uint64_t>(digits[lane] - '0');
    }
    return word;
  }
}

bool productPacked(const View& outer, const View& inner, char* out) {
  constexpr LONG kLanes = 4;
  const LONG words = inner.total / kLanes + 2;
  const LONG total = outer.total + inner.total;
  const LONG columnWords = outer.total / kLanes + words + 1;
  GuiDecScratch<std::uint64_t, 96> area(static_cast<std::size_t>(kLanes * words + columnWords));
  if (!area.ok()) {
    return false;
  }
  std::uint64_t* packed = area.data();
  std::uint64_t* sums = packed + kLanes * words;
  // Each word is put together in a register (or-ing into memory lane by lane would chain
  // every digit behind the one before); the offset copies shift the lanes across words.
  const LONG whole = inner.total / kLanes;
  for (LONG w = 0; w < whole; ++w) {
    packed[w] = spreadDigits(inner.digits + w * kLanes);
  }
  if (whole * kLanes < inner.total) {
    std::uint64_t word = 0;
    for (LONG j = inner.total - 1; j >= whole * kLanes; --j) {
      word = (word << 16) | static_cast<std::uint64_t>(inner.digits[j] - '0');
    }
    packed[whole] = word;
  }
  for (LONG shift = 1; shift < kLanes; ++shift) {
    std::uint64_t* copy = packed + shift * words;
    const int bits = 16 * static_cast<int>(shift);
    copy[0] = packed[0] << bits;
    for (LONG w = 1; w < words; ++w) {
      copy[w] = (packed[w] << bits) | (packed[w - 1] >> (64 - bits));
    }
  }
  // Four rows at a time: the rows of one group add into the same words, so adding them
  // together writes each word once instead of four times in a row.
  const auto digitOf = [&outer](LONG i) {
    return i < outer.total ? static_cast<std::uint64_t>(outer.digits[i] - '0') : std::uint64_t{0};
  };
  for (LONG g = 0; g * kLanes < outer.total; ++g) {
    const std::uint64_t d0 = digitOf(g * kLanes);
    const std::uint64_t d1 = digitOf(g * kLanes + 1);
    const std::uint64_t d2 = digitOf(g * kLanes + 2);
    const std::uint64_t d3 = digitOf(g * kLanes + 3);
    std::uint64_t* sum = sums + g;
    for (LONG w = 0; w < words; ++w) {
      sum[w] +=
          d0 * packed[w] + d1 * packed[words + w] + d2 * packed[2 * words + w] + d3 * packed[3 * words + w];
    }
  }
  // Carries four columns at a time: a word's lanes weighted 1, 10, 100 and 1000 give four
  // digits and the carry into the next word, so the chain of divisions is a quarter as long.
  // 32 bits suffice: four lanes of at most 65535 weighted up to 1000, plus a carry below 8000.
  std::uint32_t carry = 0;
  for (LONG w = 0; w * kLanes < total; ++w) {
    const std::uint64_t word = sums[w];
    carry += static_cast<std::uint32_t>((word & 0xFFFFU) + 10 * ((word >> 16) & 0xFFFFU) +
                                        100 * ((word >> 32) & 0xFFFFU) + 1000 * (word >> 48));
    const std::uint32_t group = carry % 10000;
    carry /= 10000;
    const std::uint32_t high = group / 100;
    char digits[kLanes] = {kDigitPairs[group - 100 * high].low, kDigitPairs[group - 100 * high].high,
                           kDigitPairs[high].low, kDigitPairs[high].high};
    std::memcpy(out + w * kLanes, digits, sizeof digits);  // out has room up to a whole group
  }
  return true;
}
}  // namespace

LONG GuiDecCompare(const GuiDecimal& a, const GuiDecimal& b) {
  return compareViews(guiDecView(a), guiDecView(b));
}

BOOL GuiDecEqual(const GuiDecimal& a, const GuiDecimal& b) {
  return GuiDecCompare(a, b) == 0 ? 1 : 0;
}
BOOL GuiDecNotEqual(const GuiDecimal& a, const GuiDecimal& b) {
  return GuiDecCompare(a, b) != 0 ? 1 : 0;
}
BOOL GuiDecLess(const GuiDecimal& a, const GuiDecimal& b) {
  return GuiDecCompare(a, b) < 0 ? 1 : 0;
}
BOOL GuiDecGreater(const GuiDecimal& a, const GuiDecimal& b) {
  return GuiDecCompare(a, b) > 0 ? 1 : 0;
}
BOOL GuiDecLessEqual(const GuiDecimal& a, const GuiDecimal& b) {
  return GuiDecCompare(a, b) <= 0 ? 1 : 0;
}
BOOL GuiDecGreaterEqual(const GuiDecimal& a, const GuiDecimal& b) {
  return GuiDecCompare(a, b) >= 0 ? 1 : 0;
}

GuiDecimal GuiDecAdd(const GuiDecimal& a, const GuiDecimal& b) {
  return addSigned(guiDecView(a), guiDecView(b));
}

GuiDecimal GuiDecSub(const GuiDecimal& a, const GuiDecimal& b) {
  View y = guiDecView(b);
  y.sign = y.isZero() ? 1 : -y.sign;
  return addSigned(guiDecView(a), y);
}

GuiDecimal GuiDecMul(const GuiDecimal& a, const GuiDecimal& b) {
  const View x = guiDecView(a);
  const View y = guiDecView(b);
  if (x.isZero() || y.isZero()) {
    return GuiDecimal();
  }
  // The zeros between the point and the first significant digit of a number below 1 add
  // nothing to the product's columns: only the significant digits are multiplied, and the
  // result's zeros above them are the blank's. 1e-40000 * 1e-40000 costs one step, not 1.6e9.
  View xs = x;
  View ys = y;
  xs.total = significantDigits(x);
  ys.total = significantDigits(y);
  const LONG digits = xs.total + ys.total;
  const LONG total = std::max(digits, x.dec + y.dec);
  // The buffer reaches to a whole group of four digits, which the product writes at once.
  GuiDecimal r = guiDecBlank(std::max((digits + 3) / 4 * 4, total), x.dec + y.dec, x.sign * y.sign);
  if (r.lTotal == 0) {
    return r;
  }
  r.lTotal = total;
  // The shorter operand runs in the outer loop: it bounds what a column can sum.
  const View& outer = xs.total <= ys.total ? xs : ys;
  const View& inner = xs.total <= ys.total ? ys : xs;
  const bool done = outer.total <= kPackedLimit ? productPacked(outer, inner, r.pDigits)
                                                : productWide(outer, inner, r.pDigits);
  if (!done) {
    return GuiDecimal();
  }
  GuiDecNormalize(r);
  return r;
}

GuiDecimal GuiDecNeg(const GuiDecimal& a) {
  View v = guiDecView(a);
  v.sign = v.isZero() ? 1 : -v.sign;
  return guiDecFromView(v);
}

GuiDecimal GuiDecAbs(const GuiDecimal& a) {
  return guiDecFromView(magnitude(guiDecView(a)));
}

GuiDecimal GuiDecFix(const GuiDecimal& a) {
  return guiDecFromView(withoutFraction(guiDecView(a)));
}

GuiDecimal GuiDecFrac(const GuiDecimal& a) {
  View v = guiDecView(a);
  v.total = v.dec;
  if (v.total == 0) {
    v.sign = 1;
  }
  return guiDecFromView(v);
}

GuiDecimal GuiDecFloor(const GuiDecimal& a) {
  const View v = guiDecView(a);
  const View whole = withoutFraction(v);
  if (v.dec == 0 || v.sign > 0) {
    return guiDecFromView(whole);
  }
  return GuiDecSub(guiDecFromView(whole), one());
}

GuiDecimal GuiDecCeil(const GuiDecimal& a) {
  const View v = guiDecView(a);
  const View whole = withoutFraction(v);
  if (v.dec == 0 || v.sign < 0) {
    return guiDecFromView(whole);
  }
  return GuiDecAdd(guiDecFromView(whole), one());
}
