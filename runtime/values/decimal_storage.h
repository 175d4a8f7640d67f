// Storage operations of GuiDecimal shared by its conversions and its arithmetic.
//
// Every operation here keeps the invariants 0 <= lDec <= lTotal <= lAlloc even when the heap
// fails: a digit that cannot be stored is reported as "Out of memory" and then left out, and
// the counts only grow over digits that really exist.
#ifndef GUI_DECIMAL_STORAGE_H
#define GUI_DECIMAL_STORAGE_H

#include <cstddef>

#include "values/gui_decimal.h"

// Makes the buffer at least n bytes (n raised to at least 10), new bytes '0'. False, after
// the "Out of memory" report, when the heap fails; the value is then unchanged.
bool GuiDecReserve(GuiDecimal& d, LONG n);
// Stores c at pos, growing the buffer by at least 10 bytes when pos lies beyond it. lTotal is
// not changed. False (nothing stored) when the buffer cannot grow.
bool GuiDecSetDigit(GuiDecimal& d, LONG pos, char c);
// The byte at pos, or '0' beyond the buffer.
char GuiDecDigitAt(const GuiDecimal& d, LONG pos);
// Drops fraction zeros at the bottom and integer zeros at the top; zero gets sign +1.
void GuiDecNormalize(GuiDecimal& d);

// Multiplies by 10^count: every digit moves up count positions and zeros come in at the
// bottom. False when the buffer cannot grow (the value is then unchanged).
bool guiDecShiftUp(GuiDecimal& d, LONG count);
// Every digit moves down count positions; the lowest count digits leave the value.
void guiDecShiftDown(GuiDecimal& d, LONG count);
// Appends '0' digits at the top until lTotal reaches total; false when the buffer cannot grow.
bool guiDecPadTo(GuiDecimal& d, LONG total);
// The formatted text's length without terminator, and the writing of it into out, which has
// room for that and the terminator.
std::size_t guiDecTextLength(const GuiDecimal& v);
void guiDecWriteText(const GuiDecimal& v, char* out);
// Reports "Out of memory" once.
void guiDecOutOfMemory();

// The significant digits of a value in place, read as if it were normalised: fraction zeros
// at the bottom and integer zeros at the top are skipped. Arithmetic works on these, so a
// value that rounding left with trailing zeros computes like its normal form.
struct GuiDecDigitsView {
  const char* digits = nullptr;  // digits[0] is the lowest significant digit
  LONG total = 0;
  LONG dec = 0;
  LONG sign = 1;

  LONG integers() const { return total - dec; }
  // The numeric value 0 to 9 of digit i, 0 outside the digits.
  int at(LONG i) const { return i >= 0 && i < total ? digits[i] - '0' : 0; }
  bool isZero() const { return total == 0; }
};

// Inline: every arithmetic operation starts with it.
inline GuiDecDigitsView guiDecView(const GuiDecimal& d) {
  GuiDecDigitsView v{d.pDigits, d.lTotal, d.lDec, d.lSign < 0 ? -1 : 1};
  LONG low = 0;
  while (low < v.dec && v.digits[low] == '0') {
    ++low;
  }
  v.digits += low;
  v.total -= low;
  v.dec -= low;
  while (v.total > v.dec && v.digits[v.total - 1] == '0') {
    --v.total;
  }
  if (v.total == 0) {
    v.sign = 1;
  }
  return v;
}

// A result of `total` digits with `dec` decimals, all '0', in a buffer of at least that size;
// zero (after the report) when the buffer cannot be allocated.
GuiDecimal guiDecBlank(LONG total, LONG dec, LONG sign);
// A normalised value made from a view.
GuiDecimal guiDecFromView(const GuiDecDigitsView& v);

#endif
