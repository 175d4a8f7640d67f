// GuiDecimal's buffer: construction, copying, growth, digit access, normal form, the shared
// zero, rounding and the diagnostic dump.
#include "values/decimal_storage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <utility>

#include "services/runtime_error.h"
#include "values/gui_heap.h"

namespace {
// The value behind GuiDecZero. Zero needs no buffer, so the shared value is constant from
// the start and has nothing to free at program end; copying it never touches the heap, and
// any thread may copy it without a first-use race.
constinit const GuiDecimal g_zero;

constexpr LONG kMinimumAlloc = 10;

// A buffer of exactly bytes characters, all '0'; null after the report when the heap fails.
char* newBuffer(std::int64_t bytes) {
  if (bytes <= 0 || bytes > INT32_MAX) {
    guiDecOutOfMemory();
    return nullptr;
  }
  auto* buffer = static_cast<char*>(guiAlloc(static_cast<std::size_t>(bytes)));
  if (buffer == nullptr) {
    guiDecOutOfMemory();
    return nullptr;
  }
  std::memset(buffer, '0', static_cast<std::size_t>(bytes));
  return buffer;
}

// Grows the buffer so that it holds `needed` digits, in steps of 10 bytes as storing one
// digit after another beyond the end would grow it.
bool reserveFor(GuiDecimal& d, std::int64_t needed) {
  if (needed <= d.lAlloc) {
    return true;
  }
  const std::int64_t missing = needed - d.lAlloc;
  const std::int64_t grown = d.lAlloc + (missing + kMinimumAlloc - 1) / kMinimumAlloc * kMinimumAlloc;
  if (grown > INT32_MAX) {
    guiDecOutOfMemory();
    return false;
  }
  return GuiDecReserve(d, static_cast<LONG>(grown));
}
}  // namespace

void guiDecOutOfMemory() {
  GuiRuntimeError(GUIERR_OUT_OF_MEMORY, 0, nullptr);
}

GuiDecimal::GuiDecimal(const GuiDecimal& other) {
  if (other.lAlloc == 0) {
    lSign = other.lSign;
    return;
  }
  pDigits = newBuffer(other.lAlloc);
  if (pDigits == nullptr) {
    return;  // reported; the copy is zero
  }
  std::memcpy(pDigits, other.pDigits, static_cast<std::size_t>(other.lAlloc));
  lSign = other.lSign;
  lTotal = other.lTotal;
  lDec = other.lDec;
  lAlloc = other.lAlloc;
}

GuiDecimal::GuiDecimal(GuiDecimal&& other) noexcept
    : lSign(other.lSign),
      lTotal(other.lTotal),
      lDec(other.lDec),
      lAlloc(other.lAlloc),
      pDigits(other.pDigits) {
  other.pDigits = nullptr;
  other.lAlloc = 0;
  other.lTotal = 0;
  other.lDec = 0;
  other.lSign = 1;
}

GuiDecimal& GuiDecimal::operator=(const GuiDecimal& other) {
  if (this != &other) {
    GuiDecimal copy(other);
    *this = std::move(copy);
  }
  return *this;
}

GuiDecimal& GuiDecimal::operator=(GuiDecimal&& other) noexcept {
  if (this != &other) {
    guiFree(pDigits);
    lSign = std::exchange(other.lSign, 1);
    lTotal = std::exchange(other.lTotal, 0);
    lDec = std::exchange(other.lDec, 0);
    lAlloc = std::exchange(other.lAlloc, 0);
    pDigits = std::exchange(other.pDigits, nullptr);
  }
  return *this;
}

GuiDecimal::~GuiDecimal() {
  guiFree(pDigits);
}

GuiDecimal GuiDecZero() {
  return g_zero;
}

bool GuiDecReserve(GuiDecimal& d, LONG n) {
  n = n < kMinimumAlloc ? kMinimumAlloc : n;
  if (d.lAlloc >= n) {
    return true;
  }
  char* buffer = newBuffer(n);
  if (buffer == nullptr) {
    return false;
  }
  if (d.lAlloc > 0) {
    std::memcpy(buffer, d.pDigits, static_cast<std::size_t>(d.lAlloc));
  }
  guiFree(d.pDigits);
  d.pDigits = buffer;
  d.lAlloc = n;
  return true;
}

bool GuiDecSetDigit(GuiDecimal& d, LONG pos, char c) {
  if (pos < 0) {
    return false;
  }
  if (pos >= d.lAlloc) {
    const std::int64_t step = std::max<std::int64_t>(std::int64_t{pos} - d.lAlloc + 1, kMinimumAlloc);
    if (d.lAlloc + step > INT32_MAX) {
      guiDecOutOfMemory();
      return false;
    }
    if (!GuiDecReserve(d, static_cast<LONG>(d.lAlloc + step))) {
      return false;
    }
  }
  d.pDigits[pos] = c;
  return true;
}

char GuiDecDigitAt(const GuiDecimal& d, LONG pos) {
  return pos >= 0 && pos < d.lAlloc ? d.pDigits[pos] : '0';
}

void GuiDecNormalize(GuiDecimal& d) {
  // The view finds the significant digits; normal form moves them to the bottom of the buffer.
  const GuiDecDigitsView v = guiDecView(d);
  guiDecShiftDown(d, static_cast<LONG>(v.digits - d.pDigits));
  d.lTotal = v.total;
  d.lDec = v.dec;
  if (v.total == 0) {
    d.lSign = 1;
  }
}

bool guiDecShiftUp(GuiDecimal& d, LONG count) {
  if (count <= 0) {
    return true;
  }
  if (!reserveFor(d, std::int64_t{d.lTotal} + count)) {
    return false;
  }
  std::memmove(d.pDigits + count, d.pDigits, static_cast<std::size_t>(d.lTotal));
  std::memset(d.pDigits, '0', static_cast<std::size_t>(count));
  d.lTotal += count;
  return true;
}

void guiDecShiftDown(GuiDecimal& d, LONG count) {
  if (count <= 0) {
    return;
  }
  if (count >= d.lTotal) {
    d.lTotal = 0;
    return;
  }
  std::memmove(d.pDigits, d.pDigits + count, static_cast<std::size_t>(d.lTotal - count));
  d.lTotal -= count;
}

bool guiDecPadTo(GuiDecimal& d, LONG total) {
  if (total <= d.lTotal) {
    return true;
  }
  if (!reserveFor(d, total)) {
    return false;
  }
  std::memset(d.pDigits + d.lTotal, '0', static_cast<std::size_t>(total - d.lTotal));
  d.lTotal = total;
  return true;
}

GuiDecimal guiDecBlank(LONG total, LONG dec, LONG sign) {
  GuiDecimal r;
  if (total > 0 && GuiDecReserve(r, total)) {
    r.lTotal = total;
    r.lDec = dec;
    r.lSign = sign;
  }
  return r;
}

GuiDecimal guiDecFromView(const GuiDecDigitsView& v) {
  GuiDecimal r = guiDecBlank(v.total, v.dec, v.sign);
  if (r.lTotal > 0) {
    std::memcpy(r.pDigits, v.digits, static_cast<std::size_t>(v.total));
  }
  return r;
}

LONG GuiDecDigits(const GuiDecimal& value, LONG* total, LONG* decimals) {
  if (total != nullptr) {
    *total = value.lTotal;
  }
  if (decimals != nullptr) {
    *decimals = value.lDec;
  }
  return value.lDec;
}

void GuiDecRound(GuiDecimal& value, LONG n) {
  if (n < 0 || value.lDec <= n) {
    return;
  }
  const LONG drop = value.lDec - n;
  if (GuiDecDigitAt(value, drop - 1) >= '5') {
    // Half up: one is added at the lowest kept position, the carry running up through nines;
    // past the top digit (or when no digit is kept at all) a '1' becomes the new top digit.
    for (LONG pos = drop;; ++pos) {
      if (pos >= value.lTotal) {
        if (GuiDecSetDigit(value, pos, '1')) {
          value.lTotal = pos + 1;
        }
        break;
      }
      if (value.pDigits[pos] != '9') {
        ++value.pDigits[pos];
        break;
      }
      value.pDigits[pos] = '0';
    }
  }
  guiDecShiftDown(value, drop);
  value.lDec = n;
}

std::ostream& GuiDecDump(std::ostream& out, const GuiDecimal& value) {
  out << "(pDigits=";
  if (value.lTotal > 0) {
    out.write(value.pDigits, value.lTotal);
  }
  return out << ", lTotal=" << value.lTotal << ", lDec=" << value.lDec << ", lAlloc=" << value.lAlloc
             << ", lSign=" << value.lSign << ')';
}
