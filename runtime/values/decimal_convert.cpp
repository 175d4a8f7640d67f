// GuiDecimal to and from integers, floating values and zoned-decimal fields.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "values/decimal_storage.h"
#include "values/gui_heap.h"

namespace {
// Room for 95 significant digits with sign, point and a four-digit signed exponent.
constexpr std::size_t kFloatingTextSize = 128;

template <typename Real>
GuiDecimal fromReal(Real value) {
  std::array<char, kFloatingTextSize> text{};
  const auto wide = static_cast<long double>(value);  // exact for float and double
  if (std::snprintf(text.data(), text.size(), "%.95Lg", wide) < 0) {
    return GuiDecimal();
  }
  return GuiDecFromText(text.data());
}

// The text that strtod and its relatives read: the formatted value with the zeros at the
// end of an integer, or right behind the point of a number below one, moved into an
// exponent (1200 becomes 12e2, 0.005 becomes 0.5e-2). Only an integer's zeros are moved:
// trailing zeros of a fraction (a rounded value keeps them) are decimals, not a scale, and
// turning "1.20" into "1.2e1" would make it twelve. Null after the report when the heap fails.
char* floatingText(const GuiDecimal& v) {
  const std::size_t size = guiDecTextLength(v) + 16;
  auto* text = static_cast<char*>(guiAlloc(size));
  if (text == nullptr) {
    guiDecOutOfMemory();
    return nullptr;
  }
  guiDecWriteText(v, text);
  std::size_t length = std::strlen(text);
  if (std::strchr(text, '.') == nullptr) {
    std::size_t zeros = 0;
    while (length > 1 && text[length - 1] == '0' && text[length - 2] != '-') {
      --length;
      ++zeros;
    }
    if (zeros > 0) {
      std::snprintf(text + length, size - length, "e%zu", zeros);
    }
    return text;
  }
  char* digits = text[0] == '-' ? text + 1 : text;
  while (*digits == '0') {
    ++digits;
  }
  if (*digits == '.') {
    std::size_t zeros = 0;
    while (digits[1 + zeros] == '0') {
      ++zeros;
    }
    if (zeros > 0) {
      std::memmove(digits + 1, digits + 1 + zeros, std::strlen(digits + 1 + zeros) + 1);
      length = std::strlen(text);
      std::snprintf(text + length, size - length, "e-%zu", zeros);
    }
  }
  return text;
}

template <typename Real, typename Convert>
Real toReal(const GuiDecimal& v, Convert convert) {
  char* text = floatingText(v);
  if (text == nullptr) {
    return 0;
  }
  const Real result = convert(text);
  guiFree(text);
  return result;
}
}  // namespace

GuiDecimal GuiDecFromLong(LONG value) {
  std::array<char, 20> text{};
  std::snprintf(text.data(), text.size(), "%ld", static_cast<long>(value));
  return GuiDecFromText(text.data());
}

GuiDecimal GuiDecFromLong(SHORT value) {
  return GuiDecFromLong(static_cast<LONG>(value));
}

GuiDecimal GuiDecFromDouble(double value) {
  return fromReal(value);
}
GuiDecimal GuiDecFromDouble(float value) {
  return fromReal(value);
}
GuiDecimal GuiDecFromDouble(long double value) {
  return fromReal(value);
}

LONG GuiDecToLong(const GuiDecimal& value) {
  // The integer digits read as strtol reads the formatted text: the fraction ends the number,
  // and a magnitude beyond 32 bits saturates. Reading the digits directly needs no buffer,
  // so the conversion that dialogs make on every typed number cannot fail.
  constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
  std::int64_t magnitude = 0;
  for (LONG i = value.lTotal - 1; i >= value.lDec && magnitude <= kLimit; --i) {
    magnitude = magnitude * 10 + (value.pDigits[i] - '0');
  }
  if (value.lSign < 0) {
    return magnitude >= kLimit ? INT32_MIN : static_cast<LONG>(-magnitude);
  }
  return magnitude >= kLimit ? INT32_MAX : static_cast<LONG>(magnitude);
}

SHORT GuiDecToShort(const GuiDecimal& value) {
  return static_cast<SHORT>(static_cast<std::uint16_t>(static_cast<ULONG>(GuiDecToLong(value)) & 0xFFFFU));
}

double GuiDecToDouble(const GuiDecimal& value) {
  return toReal<double>(value, [](const char* text) { return std::strtod(text, nullptr); });
}

float GuiDecToFloat(const GuiDecimal& value) {
  return toReal<float>(value, [](const char* text) { return std::strtof(text, nullptr); });
}

long double GuiDecToLongDouble(const GuiDecimal& value) {
  return toReal<long double>(value, [](const char* text) { return std::strtold(text, nullptr); });
}

GuiDecimal GuiDecFromZoned(const void* field, LONG n, LONG s) {
  if (field == nullptr || n < 1) {
    return GuiDecimal();
  }
  const auto* bytes = static_cast<const unsigned char*>(field);
  GuiDecimal d;
  if (!GuiDecReserve(d, n)) {
    return d;
  }
  for (LONG i = 0; i < n; ++i) {
    // A low half above 9 is no digit; it counts as 0 so that the value stays made of digits.
    const unsigned low = bytes[i] & 0x0FU;
    d.pDigits[n - 1 - i] = static_cast<char>('0' + (low <= 9 ? low : 0));
  }
  d.lTotal = n;
  d.lSign = (bytes[n - 1] & 0xF0U) == 0xD0U ? -1 : 1;
  // More decimals than digits mean zeros between the point and the field's digits; negative
  // decimals scale the field up by ten per unit.
  if (s > 0) {
    if (!guiDecPadTo(d, s)) {
      return GuiDecimal();
    }
    d.lDec = s;
  } else if (s < 0 && !guiDecShiftUp(d, -s)) {
    return GuiDecimal();
  }
  GuiDecNormalize(d);
  return d;
}

void GuiDecToZoned(void* field, LONG n, LONG s, const GuiDecimal& value) {
  if (field == nullptr || n < 1) {
    return;
  }
  GuiDecimal v(value);
  if (v.lDec < s && guiDecShiftUp(v, s - v.lDec)) {
    v.lDec = s;
  }
  GuiDecRound(v, s);
  guiDecPadTo(v, n);
  auto* bytes = static_cast<unsigned char*>(field);
  for (LONG i = 0; i < n; ++i) {
    // Digits above the field's width are dropped; a copy that could not grow reads as zeros.
    const LONG pos = n - 1 - i;
    const char digit = pos < v.lTotal ? v.pDigits[pos] : '0';
    bytes[i] = static_cast<unsigned char>(0xF0U + static_cast<unsigned>(digit - '0'));
  }
  if (v.lSign < 0) {
    bytes[n - 1] = static_cast<unsigned char>(bytes[n - 1] & ~0x20U);
  }
}
