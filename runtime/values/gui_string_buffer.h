// Private access to a GuiString's buffer for the string module's own files.
//
// Every buffer is made here, with exactly length + 1 bytes from guiAlloc, so the allocation
// rule and the heap-failure behaviour live in one place.
#ifndef GUI_STRING_BUFFER_H
#define GUI_STRING_BUFFER_H

#include <cstddef>

#include "values/gui_string.h"

struct GuiStringBuffer {
  // A buffer for length characters with its terminator already in place, or null.
  static char* allocate(std::size_t length);
  // A new string holding a copy of length bytes; no buffer when the heap fails.
  static GuiString copyOf(const char* bytes, std::size_t length);
  // A string that owns buffer (which may be null).
  static GuiString adopt(char* buffer);
  // Frees the target's buffer and installs buffer in its place.
  static void install(GuiString& target, char* buffer);
  static const char* text(const GuiString& s) { return s.m_text; }
  // Length in bytes; 0 without buffer.
  static std::size_t length(const GuiString& s);
};

#endif
