// GuiDecimal comparison, addition, subtraction and the sign and integer-part functions, digit
// by digit on the digit characters.
#include <algorithm>
#include <bit>
#include <cstddef>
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
        m_area(2 * kWordBytes * static_cast<std::size_t>(m_words), '0') {
    if (m_area.ok()) {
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
      const std::uint64_t both = loadWord(x + 8 * std::ptrdiff_t{w}) + loadWord(y + 8 * std::ptrdiff_t{w});
      std::uint64_t sum = 0;
      const bool overflow = __builtin_add_overflow(both, 0x96 * kEveryByte, &sum);
      const bool overflowCarry = __builtin_add_overflow(sum, std::uint64_t{carry}, &sum);
      carry = overflow || overflowCarry;
      sum -= ((sum & kHighBits) >> 7) * 0xF6;
      storeWord(out + 8 * std::ptrdiff_t{w}, sum + kZeros);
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
      const bool under = __builtin_sub_overflow(loadWord(big + 8 * std::ptrdiff_t{w}),
                                                loadWord(small + 8 * std::ptrdiff_t{w}), &difference);
      const bool underBorrow = __builtin_sub_overflow(difference, std::uint64_t{borrow}, &difference);
      borrow = under || underBorrow;
      difference -= ((difference & kHighBits) >> 7) * 0xF6;
      storeWord(out + 8 * std::ptrdiff_t{w}, difference + kZeros);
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
