// Test helpers that show a GuiString's state: no buffer, or its text.
#ifndef TESTS_GUI_STRING_STATE_H
#define TESTS_GUI_STRING_STATE_H

#include <cstring>
#include <optional>
#include <string>

#include "values/gui_string.h"

namespace guistrtest {

// nullopt for a string without buffer, else its text. Also checks that the stored length
// agrees with the text, which every operation must keep.
inline std::optional<std::string> state(const GuiString& s) {
  const char* text = GuiStrText(s);
  if (text == nullptr) {
    return std::nullopt;
  }
  if (static_cast<std::size_t>(GuiStrLength(s)) != std::strlen(text)) {
    return std::string("<length disagrees with text>");
  }
  return std::string(text);
}

// The expected state written as a literal: nullptr means no buffer.
inline std::optional<std::string> want(const char* text) {
  return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

// A string made from a literal: nullptr gives no buffer.
inline GuiString make(const char* text) {
  return GuiStrFromText(text);
}

}  // namespace guistrtest

#endif
