// Strings from numbers: "%ld" for integers, "%.2f" and "%.2Lf" for floating values.
#include <array>
#include <cstdio>
#include <cstring>

#include "values/gui_string.h"
#include "values/gui_string_buffer.h"

namespace {
// Runs format (a call of snprintf with a literal format) into a local area first, and when
// the text does not fit there (floating values from about 1e96 up) once more into a buffer
// of the measured size, so the text is never cut short and nothing is written past an area.
template <typename Format>
GuiString formatted(Format format) {
  std::array<char, 128> area{};
  const int measured = format(area.data(), area.size());
  if (measured < 0) {
    return GuiString();
  }
  const auto length = static_cast<std::size_t>(measured);
  if (length < area.size()) {
    return GuiStringBuffer::copyOf(area.data(), length);
  }
  char* buffer = GuiStringBuffer::allocate(length);
  if (buffer != nullptr && format(buffer, length + 1) != measured) {
    buffer[0] = '\0';
  }
  return GuiStringBuffer::adopt(buffer);
}
}  // namespace

GuiString GuiStrFromLong(LONG value) {
  return formatted([value](char* out, std::size_t size) {
    return std::snprintf(out, size, "%ld", static_cast<long>(value));
  });
}

GuiString GuiStrFromLong(SHORT value) {
  return GuiStrFromLong(static_cast<LONG>(value));
}

GuiString GuiStrFromDouble(double value) {
  return formatted([value](char* out, std::size_t size) { return std::snprintf(out, size, "%.2f", value); });
}

GuiString GuiStrFromDouble(float value) {
  return GuiStrFromDouble(static_cast<double>(value));
}

GuiString GuiStrFromLongDouble(long double value) {
  return formatted([value](char* out, std::size_t size) { return std::snprintf(out, size, "%.2Lf", value); });
}
