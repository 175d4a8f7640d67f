// GuiDecimal comparison, addition, subtraction, multiplication and the sign and integer-part
// functions, digit by digit on the digit characters.
#include <algorithm>
#include <cstdint>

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

// Two views aligned on their points: digit(i) of each, with i counted from the lowest
// decimal position of the two. The alignment is a shift of indices, not of digits.
struct Aligned {
  const View& x;
  const View& y;
  LONG dec;
  LONG total;

  Aligned(const View& a, const View& b)
      : x(a), y(b), dec(std::max(a.dec, b.dec)), total(dec + std::max(a.integers(), b.integers())) {}
  int digitX(LONG i) const { return x.at(i - (dec - x.dec)); }
  int digitY(LONG i) const { return y.at(i - (dec - y.dec)); }
};

// |x| + |y| into r, which has total + 1 digits.
void magnitudeAdd(const Aligned& p, GuiDecimal& r) {
  int carry = 0;
  for (LONG i = 0; i < p.total; ++i) {
    const int s = p.digitX(i) + p.digitY(i) + carry;
    r.pDigits[i] = static_cast<char>('0' + s % 10);
    carry = s / 10;
  }
  r.pDigits[p.total] = static_cast<char>('0' + carry);
}

// |x| - |y| into r, with |x| >= |y|; when swapped, |y| - |x|.
void magnitudeSub(const Aligned& p, bool swapped, GuiDecimal& r) {
  int borrow = 0;
  for (LONG i = 0; i < p.total; ++i) {
    const int big = swapped ? p.digitY(i) : p.digitX(i);
    const int small = swapped ? p.digitX(i) : p.digitY(i);
    int t = big - borrow - small;
    borrow = t < 0 ? 1 : 0;
    t += borrow * 10;
    r.pDigits[i] = static_cast<char>('0' + t);
  }
}

// x + y for any signs; subtraction adds the negated subtrahend.
GuiDecimal addSigned(const View& x, const View& y) {
  const Aligned p(x, y);
  if (x.sign == y.sign) {
    GuiDecimal r = guiDecBlank(p.total + 1, p.dec, x.sign);
    if (r.lTotal == 0) {
      return r;
    }
    magnitudeAdd(p, r);
    GuiDecNormalize(r);
    return r;
  }
  const LONG order = compareViews(magnitude(x), magnitude(y));
  if (order == 0) {
    return GuiDecimal();
  }
  const bool swapped = order < 0;
  GuiDecimal r = guiDecBlank(p.total, p.dec, swapped ? y.sign : x.sign);
  if (r.lTotal == 0) {
    return r;
  }
  magnitudeSub(p, swapped, r);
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

GuiDecimal GuiDecMul(const GuiDecimal& a, const GuiDecimal& b) {
  const View x = guiDecView(a);
  const View y = guiDecView(b);
  if (x.isZero() || y.isZero()) {
    return GuiDecimal();
  }
  // Column sums first, carries after: the same schoolbook product, without a division by ten
  // in the inner loop. A column holds at most 81 per digit of the shorter operand.
  const LONG total = x.total + y.total;
  GuiDecScratch<std::uint32_t, 96> columns(static_cast<std::size_t>(total));
  if (!columns.ok()) {
    return GuiDecimal();
  }
  for (LONG i = 0; i < x.total; ++i) {
    const auto dx = static_cast<std::uint32_t>(x.digits[i] - '0');
    if (dx == 0) {
      continue;
    }
    std::uint32_t* column = columns.data() + i;
    for (LONG j = 0; j < y.total; ++j) {
      column[j] += dx * static_cast<std::uint32_t>(y.digits[j] - '0');
    }
  }
  GuiDecimal r = guiDecBlank(total, x.dec + y.dec, x.sign * y.sign);
  if (r.lTotal == 0) {
    return r;
  }
  std::uint64_t carry = 0;
  for (LONG p = 0; p < total; ++p) {
    carry += columns[static_cast<std::size_t>(p)];
    r.pDigits[p] = static_cast<char>('0' + carry % 10);
    carry /= 10;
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
