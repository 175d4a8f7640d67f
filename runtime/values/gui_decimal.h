// The runtime's exact decimal number: a sign, any number of decimal digits and a point.
//
// GuiDecimal is a value. Its digits are held one per byte as the characters '0' to '9', least
// significant first, in a heap buffer of lAlloc bytes taken from guiAlloc (values/gui_heap.h);
// lAlloc 0 means no buffer and pDigits null. The value is
//   lSign * (sum of digit(i) * 10^i for i below lTotal) * 10^-lDec
// with 0 <= lDec <= lTotal <= lAlloc; bytes from lTotal up are digit characters outside the
// value. In normal form no fraction digit ends in '0', no integer digit starts with '0' and
// zero has lTotal 0 and lSign +1; every parse result and every arithmetic result is normal.
//
// Ownership: every decimal owns its buffer; a copy allocates a buffer of the same lAlloc and
// copies all of it, a move hands the buffer over and leaves the source zero. Operations that
// produce a value return a new one owned by the caller; operands never change except through
// the assigning operations and GuiDecRound, and may alias each other.
//
// Failures are reported, never thrown: a buffer that cannot be allocated shows "Out of memory"
// through GuiRuntimeError and the operation goes on with a valid (if not the wanted) value;
// a zero divisor shows "Divide by zero". Parsing never fails.
//
// Threads: a decimal has no lock; one thread uses a value at a time. The shared zero behind
// GuiDecZero has no buffer and is never changed, so any thread may copy it.
#ifndef GUI_DECIMAL_H
#define GUI_DECIMAL_H

#include <iosfwd>

#include "pm/types.h"
#include "values/gui_string.h"

struct GuiDecimal {
  LONG lSign = 1;
  LONG lTotal = 0;
  LONG lDec = 0;
  LONG lAlloc = 0;
  char* pDigits = nullptr;

  constexpr GuiDecimal() noexcept = default;
  GuiDecimal(const GuiDecimal& other);
  GuiDecimal(GuiDecimal&& other) noexcept;
  GuiDecimal& operator=(const GuiDecimal& other);
  GuiDecimal& operator=(GuiDecimal&& other) noexcept;
  ~GuiDecimal();
};

// A copy of the process-wide zero.
GuiDecimal GuiDecZero();

// Text to number. Leading blanks, one sign, digits with one point and an exponent ('e' or 'E',
// optional sign, digits) are read; the first character that does not fit ends the number, and
// what was read so far is its value. An exponent above 100000 in magnitude does not fit
// either: the number then ends before its 'e'. Null text gives zero.
GuiDecimal GuiDecFromText(const char* text);
GuiDecimal& GuiDecAssignText(GuiDecimal& target, const char* text);

GuiDecimal GuiDecFromLong(LONG value);
GuiDecimal GuiDecFromLong(SHORT value);
// The value written with 95 significant digits by the standard formatter, then parsed;
// infinities and not-a-number give zero.
GuiDecimal GuiDecFromDouble(double value);
GuiDecimal GuiDecFromDouble(float value);
GuiDecimal GuiDecFromDouble(long double value);

// Zoned-decimal fields: n bytes, one digit each in the low four bits, most significant first,
// zone 0xF, the last byte's zone 0xD for a negative value; s of the digits are decimals.
GuiDecimal GuiDecFromZoned(const void* field, LONG n, LONG s);
void GuiDecToZoned(void* field, LONG n, LONG s, const GuiDecimal& value);

// Rounds half up (on the magnitude) to n decimals, keeping exactly n; the result is not
// normalised. Nothing happens when n < 0 or the value has no more than n decimals.
void GuiDecRound(GuiDecimal& value, LONG n);

// "-", the integer digits (or "0"), and when there are decimals "." and all of them; no
// exponent, plus sign or separators. The text is from the standard allocator (free it with
// free); null, after an "Out of memory" report, when it cannot be allocated.
char* GuiDecToText(const GuiDecimal& value);
GuiString GuiDecToString(const GuiDecimal& value);

// Integer part (truncated toward zero), saturated to the 32-bit range; the 16-bit form keeps
// the low 16 bits of the 32-bit result.
LONG GuiDecToLong(const GuiDecimal& value);
SHORT GuiDecToShort(const GuiDecimal& value);
double GuiDecToDouble(const GuiDecimal& value);
float GuiDecToFloat(const GuiDecimal& value);
long double GuiDecToLongDouble(const GuiDecimal& value);

// Stores lTotal and lDec (either pointer may be null) and returns lDec.
LONG GuiDecDigits(const GuiDecimal& value, LONG* total, LONG* decimals);

// Reads one whitespace-delimited word of at most 255 characters (the rest of a longer word
// stays for the next read) and assigns its parsed value; nothing read assigns zero.
std::istream& GuiDecRead(std::istream& in, GuiDecimal& value);
// "(pDigits=<digits, least significant first>, lTotal=.., lDec=.., lAlloc=.., lSign=..)".
std::ostream& GuiDecDump(std::ostream& out, const GuiDecimal& value);

// Comparison: only the sign of GuiDecCompare is meaningful; the others return 1 or 0.
LONG GuiDecCompare(const GuiDecimal& a, const GuiDecimal& b);
BOOL GuiDecEqual(const GuiDecimal& a, const GuiDecimal& b);
BOOL GuiDecNotEqual(const GuiDecimal& a, const GuiDecimal& b);
BOOL GuiDecLess(const GuiDecimal& a, const GuiDecimal& b);
BOOL GuiDecGreater(const GuiDecimal& a, const GuiDecimal& b);
BOOL GuiDecLessEqual(const GuiDecimal& a, const GuiDecimal& b);
BOOL GuiDecGreaterEqual(const GuiDecimal& a, const GuiDecimal& b);

// Exact sum, difference and product.
GuiDecimal GuiDecAdd(const GuiDecimal& a, const GuiDecimal& b);
GuiDecimal GuiDecSub(const GuiDecimal& a, const GuiDecimal& b);
GuiDecimal GuiDecMul(const GuiDecimal& a, const GuiDecimal& b);
// Quotient truncated toward zero to n + (integer digits of b) - (integer digits of a) -
// (zeros that lead b below 1) decimals, n being the larger of a's digit count and 11 plus by
// how many digits a is longer than b: 11 for short integers (1 / 3 = 0.33333333333). A count
// below 0 takes more digit steps instead, so the quotient is at least exact to the units.
// A zero divisor reports "Divide by zero" and gives zero.
GuiDecimal GuiDecDiv(const GuiDecimal& a, const GuiDecimal& b);
// a - b * (integer part of a / b), with the sign of a; a itself for a zero divisor (after the
// "Divide by zero" report).
GuiDecimal GuiDecMod(const GuiDecimal& a, const GuiDecimal& b);

GuiDecimal GuiDecNeg(const GuiDecimal& a);
GuiDecimal GuiDecAbs(const GuiDecimal& a);
// Integer part (toward zero), fractional part (with the sign of a), floor and ceiling.
GuiDecimal GuiDecFix(const GuiDecimal& a);
GuiDecimal GuiDecFrac(const GuiDecimal& a);
GuiDecimal GuiDecFloor(const GuiDecimal& a);
GuiDecimal GuiDecCeil(const GuiDecimal& a);

#endif
