// The runtime's dynamic string: one owned, exactly sized heap buffer of zero-terminated text.
//
// GuiString is a value: every copy owns its own buffer, taken from guiAlloc (values/gui_heap.h)
// with exactly length + 1 bytes, and every change allocates a fresh buffer and frees the old
// one. A string has one of three states: no buffer (default, cleared, or after a failed
// allocation), empty text (a one-byte buffer), or text. Length, concatenation, trimming, the
// parts functions and the conversions treat the first two alike; comparison and the text view
// tell them apart (no buffer compares less than empty text, and its view is null).
//
// Characters are bytes, compared and reported as unsigned; a string cannot hold a zero byte.
// No operation reports an error: when the heap fails the result is a string without buffer.
// Operations that produce a string return a new value owned by the caller; operands are never
// changed except by the assigning operations and by GuiStrPadTo.
//
// Threads: a string has no lock. One thread may change a string only while no other thread
// reads or changes it; distinct strings are independent. The shared empty value behind
// GuiStrEmpty is immutable and may be copied from any thread.
#ifndef GUI_STRING_H
#define GUI_STRING_H

#include <iosfwd>

#include "pm/types.h"

class GuiString {
 public:
  constexpr GuiString() noexcept = default;
  GuiString(const GuiString& other);
  // A move hands the buffer over; the source is left without buffer.
  GuiString(GuiString&& other) noexcept;
  GuiString& operator=(const GuiString& other);
  GuiString& operator=(GuiString&& other) noexcept;
  ~GuiString();

 private:
  friend struct GuiStringBuffer;
  char* m_text = nullptr;
};

// Construction and assignment. Null text gives no buffer, any other text (also "") a copy.
// Every assigning operation copies before it frees, so a source that points into the target's
// own buffer is safe; when the copy cannot be allocated the target is left without buffer.
void GuiStrClear(GuiString& s);
GuiString GuiStrFromText(const char* text);
GuiString GuiStrFromText(const signed char* text);
GuiString GuiStrFromText(const unsigned char* text);
GuiString& GuiStrAssignText(GuiString& target, const char* text);
GuiString& GuiStrAssignText(GuiString& target, const signed char* text);
GuiString& GuiStrAssignText(GuiString& target, const unsigned char* text);
GuiString& GuiStrAssign(GuiString& target, const GuiString& source);
// One character; a zero byte gives empty text.
GuiString GuiStrFromChar(char c);
GuiString GuiStrFromChar(unsigned char c);
GuiString& GuiStrAssignChar(GuiString& target, char c);
GuiString& GuiStrAssignChar(GuiString& target, unsigned char c);
// The character whose code is the low byte of code.
GuiString GuiStrFromCode(LONG code);
// Takes over a zero-terminated buffer that came from guiAlloc (null gives no buffer); for
// callers that fill a buffer themselves, such as a list box's item text.
GuiString GuiStrAdopt(char* buffer);
// A copy of the process-wide empty value, which has no buffer.
GuiString GuiStrEmpty();

// Numbers: "%ld" for integers (16-bit values sign-extended), "%.2f" / "%.2Lf" for floating
// values, as the standard formatter writes them; the text is never cut short.
GuiString GuiStrFromLong(LONG value);
GuiString GuiStrFromLong(SHORT value);
GuiString GuiStrFromDouble(double value);
GuiString GuiStrFromDouble(float value);
GuiString GuiStrFromLongDouble(long double value);

// Queries.
LONG GuiStrLength(const GuiString& s);
// Code of the first character, 0 to 255; 0 for no buffer and for empty text.
LONG GuiStrCode(const GuiString& s);
SHORT GuiStrCodeShort(const GuiString& s);
// The buffer itself, valid until the string next changes; null without buffer.
const char* GuiStrText(const GuiString& s);
const signed char* GuiStrTextSigned(const GuiString& s);
const unsigned char* GuiStrTextUnsigned(const GuiString& s);

// Byte-wise unsigned comparison; no buffer is less than every string with a buffer.
LONG GuiStrCompare(const GuiString& a, const GuiString& b);
BOOL GuiStrEqual(const GuiString& a, const GuiString& b);
BOOL GuiStrNotEqual(const GuiString& a, const GuiString& b);
BOOL GuiStrLess(const GuiString& a, const GuiString& b);
BOOL GuiStrGreater(const GuiString& a, const GuiString& b);
BOOL GuiStrLessEqual(const GuiString& a, const GuiString& b);
BOOL GuiStrGreaterEqual(const GuiString& a, const GuiString& b);

// String functions; positions are 0-based.
GuiString GuiStrConcat(const GuiString& a, const GuiString& b);
GuiString GuiStrLeft(const GuiString& s, LONG count);
GuiString GuiStrRight(const GuiString& s, LONG count);
GuiString GuiStrMid(const GuiString& s, LONG start, LONG count);
// Position of the first needle at or after start, or -1 (also for a negative start).
LONG GuiStrFind(const GuiString& haystack, const GuiString& needle, LONG start);
// Trimming removes blanks (code 32) only.
GuiString GuiStrTrimLeft(const GuiString& s);
GuiString GuiStrTrimRight(const GuiString& s);
GuiString GuiStrTrim(const GuiString& s);
// Case mapping of the current C locale, byte by byte.
GuiString GuiStrUpper(const GuiString& s);
GuiString GuiStrLower(const GuiString& s);
// count copies of the first character of s.
GuiString GuiStrRepeat(const GuiString& s, LONG count);

// Fixed-length fields and streams.
// Extends s with blanks to n characters when it is shorter (unchanged when that cannot be
// allocated) and returns its text view.
const char* GuiStrPadTo(GuiString& s, LONG n);
// Exactly n characters: the n bytes with every zero byte turned into a blank.
GuiString GuiStrFromBytes(const void* area, LONG n);
// The bytes up to the first zero byte or n bytes; always a buffer unless the heap fails.
GuiString GuiStrFromField(const void* area, LONG n);
// Writes exactly n bytes (the characters, then blanks; no terminator) and returns the position
// behind them; null when destination is null, destination itself when n is 0 or less.
char* GuiStrToField(void* destination, LONG n, const GuiString& s);
// One whitespace-delimited word of at most 255 characters; the rest of a longer word stays in
// the stream for the next read. Nothing read gives empty text.
std::istream& GuiStrRead(std::istream& in, GuiString& s);
std::ostream& GuiStrWrite(std::ostream& out, const GuiString& s);

#endif
