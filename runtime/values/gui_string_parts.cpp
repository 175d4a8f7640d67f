// Concatenation, the parts of a string, trimming, case conversion and repetition.
#include <cctype>
#include <cstring>

#include "values/gui_string.h"
#include "values/gui_string_buffer.h"

namespace {
// The count characters of s from start; both are already within the text.
GuiString part(const GuiString& s, std::size_t start, std::size_t count) {
  return GuiStringBuffer::copyOf(GuiStringBuffer::text(s) + start, count);
}

std::size_t clampedCount(LONG count, std::size_t available) {
  const auto wanted = static_cast<std::size_t>(count);
  return wanted < available ? wanted : available;
}

// A copy of s with every byte passed through map; without buffer it stays without.
GuiString mapped(const GuiString& s, int (*map)(int)) {
  const char* text = GuiStringBuffer::text(s);
  if (text == nullptr) {
    return GuiString();
  }
  const std::size_t length = std::strlen(text);
  char* buffer = GuiStringBuffer::allocate(length);
  // Each byte reaches the mapping as unsigned: bytes above 127 are values it is defined for,
  // where a negative char would be outside its domain.
  for (std::size_t i = 0; buffer != nullptr && i < length; ++i) {
    buffer[i] = static_cast<char>(map(static_cast<unsigned char>(text[i])));
  }
  return GuiStringBuffer::adopt(buffer);
}

int toUpper(int c) {
  return std::toupper(c);
}
int toLower(int c) {
  return std::tolower(c);
}
}  // namespace

GuiString GuiStrConcat(const GuiString& a, const GuiString& b) {
  const std::size_t aLength = GuiStringBuffer::length(a);
  const std::size_t bLength = GuiStringBuffer::length(b);
  char* buffer = GuiStringBuffer::allocate(aLength + bLength);
  if (buffer != nullptr) {
    if (aLength > 0) {
      std::memcpy(buffer, GuiStringBuffer::text(a), aLength);
    }
    if (bLength > 0) {
      std::memcpy(buffer + aLength, GuiStringBuffer::text(b), bLength);
    }
  }
  return GuiStringBuffer::adopt(buffer);
}

GuiString GuiStrLeft(const GuiString& s, LONG count) {
  if (GuiStringBuffer::text(s) == nullptr || count < 0) {
    return GuiString();
  }
  return part(s, 0, clampedCount(count, GuiStringBuffer::length(s)));
}

GuiString GuiStrRight(const GuiString& s, LONG count) {
  if (GuiStringBuffer::text(s) == nullptr || count < 0) {
    return GuiString();
  }
  const std::size_t length = GuiStringBuffer::length(s);
  const std::size_t taken = clampedCount(count, length);
  return part(s, length - taken, taken);
}

GuiString GuiStrMid(const GuiString& s, LONG start, LONG count) {
  if (GuiStringBuffer::text(s) == nullptr || count < 0) {
    return GuiString();
  }
  // Compared as unsigned, a negative start is past the end; start at the end is empty text.
  const std::size_t length = GuiStringBuffer::length(s);
  const auto from = static_cast<std::size_t>(static_cast<ULONG>(start));
  if (from > length) {
    return GuiString();
  }
  return part(s, from, clampedCount(count, length - from));
}

namespace {

// The part of s left when leading and/or trailing blanks (spaces only) are cut off.
GuiString trimmed(const GuiString& s, bool left, bool right) {
  const char* text = GuiStringBuffer::text(s);
  if (text == nullptr) {
    return GuiString();
  }
  std::size_t end = std::strlen(text);
  while (right && end > 0 && text[end - 1] == ' ') {
    --end;
  }
  std::size_t first = 0;
  while (left && first < end && text[first] == ' ') {
    ++first;
  }
  return part(s, first, end - first);
}

}  // namespace

GuiString GuiStrTrimLeft(const GuiString& s) {
  return trimmed(s, true, false);
}
GuiString GuiStrTrimRight(const GuiString& s) {
  return trimmed(s, false, true);
}
GuiString GuiStrTrim(const GuiString& s) {
  return trimmed(s, true, true);
}

GuiString GuiStrUpper(const GuiString& s) {
  return mapped(s, toUpper);
}
GuiString GuiStrLower(const GuiString& s) {
  return mapped(s, toLower);
}

GuiString GuiStrRepeat(const GuiString& s, LONG count) {
  const char* text = GuiStringBuffer::text(s);
  // A negative count is treated as the parts functions treat one: no buffer.
  if (text == nullptr || count < 0) {
    return GuiString();
  }
  if (text[0] == '\0') {
    return GuiStringBuffer::copyOf(text, 0);
  }
  const auto length = static_cast<std::size_t>(count);
  char* buffer = GuiStringBuffer::allocate(length);
  if (buffer != nullptr) {
    std::memset(buffer, text[0], length);
  }
  return GuiStringBuffer::adopt(buffer);
}
