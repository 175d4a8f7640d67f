// Comparison and search of strings, byte by byte and independent of the locale.
#include <cstring>

#include "values/gui_string.h"
#include "values/gui_string_buffer.h"

LONG GuiStrCompare(const GuiString& a, const GuiString& b) {
  const char* x = GuiStringBuffer::text(a);
  const char* y = GuiStringBuffer::text(b);
  // A string without buffer sorts before every string that has one, empty text included.
  if (x == nullptr) {
    return y == nullptr ? 0 : -1;
  }
  if (y == nullptr) {
    return 1;
  }
  // Bytes are unsigned, so a character above 127 sorts after 'z'; a proper prefix sorts
  // first because its terminator is the smaller byte.
  const auto* ux = reinterpret_cast<const unsigned char*>(x);
  const auto* uy = reinterpret_cast<const unsigned char*>(y);
  while (*uy != 0 && *ux == *uy) {
    ++ux;
    ++uy;
  }
  return static_cast<LONG>(*ux) - static_cast<LONG>(*uy);
}

BOOL GuiStrEqual(const GuiString& a, const GuiString& b) {
  return GuiStrCompare(a, b) == 0 ? 1 : 0;
}
BOOL GuiStrNotEqual(const GuiString& a, const GuiString& b) {
  return GuiStrCompare(a, b) != 0 ? 1 : 0;
}
BOOL GuiStrLess(const GuiString& a, const GuiString& b) {
  return GuiStrCompare(a, b) < 0 ? 1 : 0;
}
BOOL GuiStrGreater(const GuiString& a, const GuiString& b) {
  return GuiStrCompare(a, b) > 0 ? 1 : 0;
}
BOOL GuiStrLessEqual(const GuiString& a, const GuiString& b) {
  return GuiStrCompare(a, b) <= 0 ? 1 : 0;
}
BOOL GuiStrGreaterEqual(const GuiString& a, const GuiString& b) {
  return GuiStrCompare(a, b) >= 0 ? 1 : 0;
}

LONG GuiStrFind(const GuiString& haystack, const GuiString& needle, LONG start) {
  const char* h = GuiStringBuffer::text(haystack);
  const char* n = GuiStringBuffer::text(needle);
  // A negative start would read in front of the buffer; it finds nothing, as a start past
  // the end does.
  if (h == nullptr || n == nullptr || start < 0) {
    return -1;
  }
  const std::size_t hLength = std::strlen(h);
  const std::size_t nLength = std::strlen(n);
  const auto from = static_cast<std::size_t>(start);
  if (nLength > hLength || hLength - nLength < from) {
    return -1;
  }
  if (nLength == 0) {
    return start;
  }
  // Position by position; memchr only skips to the next place where the first byte matches.
  const std::size_t last = hLength - nLength;
  for (std::size_t i = from; i <= last;) {
    const void* hit = std::memchr(h + i, n[0], last - i + 1);
    if (hit == nullptr) {
      break;
    }
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - h);
    if (std::memcmp(h + i + 1, n + 1, nLength - 1) == 0) {
      return static_cast<LONG>(i);
    }
    ++i;
  }
  return -1;
}
