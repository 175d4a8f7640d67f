// GuiDecimal multiplication: the schoolbook product of the digit strings, exact.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "values/decimal_scratch.h"
#include "values/decimal_storage.h"

namespace {
using View = GuiDecDigitsView;

// Digits up to the highest one that is not '0'.
LONG significantDigits(const View& v) {
  LONG n = v.total;
  while (n > 0 && v.digits[n - 1] == '0') {
    --n;
  }
  return n;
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
      columns[static_cast<std::size_t>(i) + static_cast<std::size_t>(j)] +=
          dx * static_cast<std::uint32_t>(inner.digits[j] - '0');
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
  GuiDecScratch<std::uint64_t, 96> area(static_cast<std::size_t>(kLanes) * static_cast<std::size_t>(words) +
                                        static_cast<std::size_t>(columnWords));
  if (!area.ok()) {
    return false;
  }
  std::uint64_t* packed = area.data();
  std::uint64_t* sums = packed + std::ptrdiff_t{kLanes} * words;
  // Each word is put together in a register (or-ing into memory lane by lane would chain
  // every digit behind the one before); the offset copies shift the lanes across words.
  const LONG whole = inner.total / kLanes;
  for (LONG w = 0; w < whole; ++w) {
    packed[w] = spreadDigits(inner.digits + std::ptrdiff_t{w} * kLanes);
  }
  if (whole * kLanes < inner.total) {
    std::uint64_t word = 0;
    for (LONG j = inner.total - 1; j >= whole * kLanes; --j) {
      word = (word << 16) | static_cast<std::uint64_t>(inner.digits[j] - '0');
    }
    packed[whole] = word;
  }
  for (LONG shift = 1; shift < kLanes; ++shift) {
    std::uint64_t* copy = packed + std::ptrdiff_t{shift} * words;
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
    std::memcpy(out + std::ptrdiff_t{w} * kLanes, digits, sizeof digits);  // out has room up to a whole group
  }
  return true;
}
}  // namespace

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
