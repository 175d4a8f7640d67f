// Exchange of strings with fixed-length character fields and with streams.
#include <cstring>
#include <istream>
#include <ostream>

#include "values/gui_string.h"
#include "values/gui_string_buffer.h"

const char* GuiStrPadTo(GuiString& s, LONG n) {
  const std::size_t length = GuiStringBuffer::length(s);
  if (n < 0 || length >= static_cast<std::size_t>(n)) {
    return GuiStringBuffer::text(s);
  }
  const auto wanted = static_cast<std::size_t>(n);
  char* buffer = GuiStringBuffer::allocate(wanted);
  // Without a new buffer the string stays as it was.
  if (buffer != nullptr) {
    if (length > 0) {
      std::memcpy(buffer, GuiStringBuffer::text(s), length);
    }
    std::memset(buffer + length, ' ', wanted - length);
    GuiStringBuffer::install(s, buffer);
  }
  return GuiStringBuffer::text(s);
}

GuiString GuiStrFromBytes(const void* area, LONG n) {
  // A negative size or a missing area gives no text to take: no buffer, as for the parts
  // functions given a negative count.
  if (n < 0 || (area == nullptr && n > 0)) {
    return GuiString();
  }
  const auto length = static_cast<std::size_t>(n);
  char* buffer = GuiStringBuffer::allocate(length);
  if (buffer != nullptr && length > 0) {
    // A zero byte would end the text early; the field keeps its width with a blank instead.
    const auto* bytes = static_cast<const char*>(area);
    for (std::size_t i = 0; i < length; ++i) {
      buffer[i] = bytes[i] == '\0' ? ' ' : bytes[i];
    }
  }
  return GuiStringBuffer::adopt(buffer);
}

GuiString GuiStrFromField(const void* area, LONG n) {
  if (area == nullptr || n <= 0) {
    return GuiStringBuffer::copyOf("", 0);
  }
  const auto size = static_cast<std::size_t>(n);
  const void* zero = std::memchr(area, 0, size);
  const std::size_t length =
      zero == nullptr
          ? size
          : static_cast<std::size_t>(static_cast<const char*>(zero) - static_cast<const char*>(area));
  return GuiStringBuffer::copyOf(static_cast<const char*>(area), length);
}

char* GuiStrToField(void* destination, LONG n, const GuiString& s) {
  auto* field = static_cast<char*>(destination);
  if (field == nullptr || n <= 0) {
    return field;
  }
  const auto size = static_cast<std::size_t>(n);
  const std::size_t length = GuiStringBuffer::length(s);
  const std::size_t copied = length < size ? length : size;
  if (copied > 0) {
    std::memcpy(field, GuiStringBuffer::text(s), copied);
  }
  std::memset(field + copied, ' ', size - copied);
  return field + size;
}

std::istream& GuiStrRead(std::istream& in, GuiString& s) {
  // The standard word extraction into a 256-byte area stores at most 255 characters and its
  // terminator; a longer word is left in the stream for the next extraction.
  char area[256] = {};
  in >> area;
  GuiStrAssignText(s, area);
  return in;
}

std::ostream& GuiStrWrite(std::ostream& out, const GuiString& s) {
  const char* text = GuiStringBuffer::text(s);
  if (text != nullptr) {
    out << text;
  }
  return out;
}
