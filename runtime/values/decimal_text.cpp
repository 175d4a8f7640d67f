// GuiDecimal from and to text: parsing with exponents, formatting, reading words from streams.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <istream>
#include <utility>

#include "values/decimal_storage.h"
#include "values/gui_heap.h"

namespace {
// An exponent beyond this does not fit: each unit of it costs one digit of storage, so text
// such as "1e999999999" must not be able to take the memory or the time of the process.
constexpr LONG kExponentLimit = 100000;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The exponent behind an 'e' at text; false when it is too large to take, which ends the
// number before its 'e'. end is set behind the exponent's last character.
bool readExponent(const char* text, LONG& exponent, const char*& end) {
  const char* p = text;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  LONG e = 0;
  for (; isDigit(*p); ++p) {
    if (e <= kExponentLimit) {
      e = e * 10 + (*p - '0');
    }
  }
  end = p;
  if (e > kExponentLimit) {
    return false;
  }
  exponent = negative ? -e : e;
  return true;
}

// Moves the point by exponent places: a negative exponent moves it left by raising lDec
// (zeros come in at the top once it passes the first digit), a positive one moves it right
// by lowering lDec (zeros come in at the bottom once the fraction is used up).
void applyExponent(GuiDecimal& d, LONG exponent) {
  if (exponent < 0) {
    if (guiDecPadTo(d, d.lDec - exponent)) {
      d.lDec -= exponent;
    } else {
      d = GuiDecimal();  // reported; an unscaled value would be badly wrong, zero is plain
    }
    return;
  }
  const LONG fromFraction = std::min(exponent, d.lDec);
  d.lDec -= fromFraction;
  if (!guiDecShiftUp(d, exponent - fromFraction)) {
    d = GuiDecimal();
  }
}

// A zero scaled by an exponent stays zero, but keeps the buffer that moving its point one
// digit at a time grows: as many digits as the point's move reaches, in 10-byte steps. The
// zeros themselves are not written, since normalising drops them again.
void reserveAsScaled(GuiDecimal& d, LONG exponent) {
  std::int64_t reached = d.lTotal;
  if (exponent < 0) {
    reached = std::max<std::int64_t>(reached, std::int64_t{d.lDec} - exponent);
  } else {
    reached += exponent - std::min(exponent, d.lDec);
  }
  const std::int64_t alloc = (reached + 9) / 10 * 10;
  if (alloc > d.lAlloc) {
    GuiDecReserve(d, static_cast<LONG>(alloc));
  }
}

// Where the digits of a number lie in its text and what follows them.
struct Scan {
  const char* first = nullptr;  // first digit taken (leading integer zeros are skipped)
  const char* end = nullptr;    // behind the last digit or point of the mantissa
  const char* point = nullptr;  // the point, when there is one
  LONG taken = 0;               // digits taken
  bool significant = false;     // a digit other than '0' was taken
};

Scan scanMantissa(const char* p) {
  Scan s;
  for (;; ++p) {
    if (*p == '.') {
      if (s.point != nullptr) {
        break;
      }
      s.point = p;
    } else if (isDigit(*p)) {
      if (*p == '0' && s.taken == 0 && s.point == nullptr) {
        continue;  // a leading zero of the integer part
      }
      if (s.taken == 0) {
        s.first = p;
      }
      ++s.taken;
      s.significant = s.significant || *p != '0';
    } else {
      break;
    }
  }
  s.end = p;
  return s;
}

// Stores the taken digits, last one at position 0, in a buffer grown in 10-byte steps.
bool storeDigits(GuiDecimal& d, const Scan& s) {
  if (s.taken == 0) {
    return true;
  }
  const LONG alloc = (s.taken + 9) / 10 * 10;
  if (!GuiDecReserve(d, alloc)) {
    return false;
  }
  LONG pos = s.taken;
  for (const char* p = s.first; p < s.end; ++p) {
    if (*p != '.') {
      d.pDigits[--pos] = *p;
    }
  }
  d.lTotal = s.taken;
  if (s.point != nullptr) {
    d.lDec = static_cast<LONG>(s.end - s.point - 1);
  }
  return true;
}

GuiDecimal parse(const char* text) {
  GuiDecimal d;
  if (text == nullptr) {
    return d;
  }
  const char* p = text;
  while (*p == ' ') {
    ++p;
  }
  LONG sign = 1;
  if (*p == '+' || *p == '-') {
    sign = *p == '-' ? -1 : 1;
    ++p;
  }
  const Scan s = scanMantissa(p);
  if (!storeDigits(d, s)) {
    return GuiDecimal();
  }
  d.lSign = sign;
  LONG exponent = 0;
  const char* after = s.end;
  if ((*s.end == 'e' || *s.end == 'E') && readExponent(s.end + 1, exponent, after)) {
    if (s.significant) {
      applyExponent(d, exponent);
    } else {
      reserveAsScaled(d, exponent);
    }
  }
  GuiDecNormalize(d);
  return d;
}

}  // namespace

void guiDecWriteText(const GuiDecimal& v, char* out) {
  if (v.lSign < 0 && v.lTotal > 0) {
    *out++ = '-';
  }
  if (v.lDec == v.lTotal) {
    *out++ = '0';
  }
  for (LONG i = v.lTotal - 1; i >= v.lDec; --i) {
    *out++ = v.pDigits[i];
  }
  if (v.lDec > 0) {
    *out++ = '.';
    for (LONG i = v.lDec - 1; i >= 0; --i) {
      *out++ = v.pDigits[i];
    }
  }
  *out = '\0';
}

std::size_t guiDecTextLength(const GuiDecimal& v) {
  std::size_t length = static_cast<std::size_t>(v.lTotal - v.lDec);
  length += v.lDec == v.lTotal ? 1 : 0;
  length += v.lDec > 0 ? static_cast<std::size_t>(v.lDec) + 1 : 0;
  length += v.lSign < 0 && v.lTotal > 0 ? 1 : 0;
  return length;
}

GuiDecimal GuiDecFromText(const char* text) {
  return parse(text);
}

GuiDecimal& GuiDecAssignText(GuiDecimal& target, const char* text) {
  // Parsed first, so text may lie anywhere, and the old buffer goes only after that.
  target = parse(text);
  return target;
}

char* GuiDecToText(const GuiDecimal& value) {
  // lTotal + 4 bytes hold the sign, a "0" before the point, the point and the terminator.
  auto* text = static_cast<char*>(guiAlloc(static_cast<std::size_t>(value.lTotal) + 4));
  if (text == nullptr) {
    guiDecOutOfMemory();
    return nullptr;
  }
  guiDecWriteText(value, text);
  return text;
}

GuiString GuiDecToString(const GuiDecimal& value) {
  // Written straight into a buffer of the string's exact size.
  const std::size_t length = guiDecTextLength(value);
  auto* text = static_cast<char*>(guiAlloc(length + 1));
  if (text == nullptr) {
    guiDecOutOfMemory();
    return GuiString();
  }
  guiDecWriteText(value, text);
  return GuiStrAdopt(text);
}

std::istream& GuiDecRead(std::istream& in, GuiDecimal& value) {
  char word[256];
  word[0] = '\0';
  in >> std::setw(sizeof word) >> word;
  GuiDecAssignText(value, word);
  return in;
}
