// The string's buffer rule, construction, assignment, the shared empty value and the queries.
#include "values/gui_string.h"

#include <cstring>

#include "values/gui_heap.h"
#include "values/gui_string_buffer.h"

namespace {
// The value behind GuiStrEmpty. It has no buffer, so it is constant-initialised before any
// code runs and destroyed at program end without freeing anything: no first-use flag is
// needed, and copies from several threads at once only read a null pointer.
constinit const GuiString g_empty;

GuiString fromText(const char* text) {
  if (text == nullptr) {
    return GuiString();
  }
  return GuiStringBuffer::copyOf(text, std::strlen(text));
}

GuiString& assignText(GuiString& target, const char* text) {
  // The copy is made before the old buffer goes, so text may point into the target itself.
  target = fromText(text);
  return target;
}
}  // namespace

char* GuiStringBuffer::allocate(std::size_t length) {
  auto* buffer = static_cast<char*>(guiAlloc(length + 1));
  if (buffer != nullptr) {
    buffer[length] = '\0';
  }
  return buffer;
}

GuiString GuiStringBuffer::copyOf(const char* bytes, std::size_t length) {
  char* buffer = allocate(length);
  if (buffer != nullptr && length > 0) {
    std::memcpy(buffer, bytes, length);
  }
  return adopt(buffer);
}

GuiString GuiStringBuffer::adopt(char* buffer) {
  GuiString s;
  s.m_text = buffer;
  return s;
}

void GuiStringBuffer::install(GuiString& target, char* buffer) {
  guiFree(target.m_text);
  target.m_text = buffer;
}

std::size_t GuiStringBuffer::length(const GuiString& s) {
  return s.m_text == nullptr ? 0 : std::strlen(s.m_text);
}

GuiString::GuiString(const GuiString& other) : GuiString(fromText(other.m_text)) {}

GuiString::GuiString(GuiString&& other) noexcept : m_text(other.m_text) {
  other.m_text = nullptr;
}

GuiString& GuiString::operator=(const GuiString& other) {
  if (this == &other) {
    return *this;
  }
  return GuiStrAssign(*this, other);
}

GuiString& GuiString::operator=(GuiString&& other) noexcept {
  if (this != &other) {
    guiFree(m_text);
    m_text = other.m_text;
    other.m_text = nullptr;
  }
  return *this;
}

GuiString::~GuiString() {
  guiFree(m_text);
}

void GuiStrClear(GuiString& s) {
  GuiStringBuffer::install(s, nullptr);
}

GuiString GuiStrFromText(const char* text) {
  return fromText(text);
}
GuiString GuiStrFromText(const signed char* text) {
  return fromText(reinterpret_cast<const char*>(text));
}
GuiString GuiStrFromText(const unsigned char* text) {
  return fromText(reinterpret_cast<const char*>(text));
}

GuiString& GuiStrAssignText(GuiString& target, const char* text) {
  return assignText(target, text);
}
GuiString& GuiStrAssignText(GuiString& target, const signed char* text) {
  return assignText(target, reinterpret_cast<const char*>(text));
}
GuiString& GuiStrAssignText(GuiString& target, const unsigned char* text) {
  return assignText(target, reinterpret_cast<const char*>(text));
}

GuiString& GuiStrAssign(GuiString& target, const GuiString& source) {
  if (&target != &source) {
    target = fromText(GuiStringBuffer::text(source));
  }
  return target;
}

GuiString GuiStrFromChar(char c) {
  // A zero byte ends the text at once, so it gives empty text in a one-byte buffer: every
  // buffer keeps exactly length + 1 bytes.
  return GuiStringBuffer::copyOf(&c, c == '\0' ? 0 : 1);
}

GuiString GuiStrFromChar(unsigned char c) {
  return GuiStrFromChar(static_cast<char>(c));
}

GuiString& GuiStrAssignChar(GuiString& target, char c) {
  target = GuiStrFromChar(c);
  return target;
}

GuiString& GuiStrAssignChar(GuiString& target, unsigned char c) {
  return GuiStrAssignChar(target, static_cast<char>(c));
}

GuiString GuiStrFromCode(LONG code) {
  return GuiStrFromChar(static_cast<char>(static_cast<unsigned char>(static_cast<ULONG>(code) & 0xFFU)));
}

GuiString GuiStrAdopt(char* buffer) {
  return GuiStringBuffer::adopt(buffer);
}

GuiString GuiStrEmpty() {
  return g_empty;
}

LONG GuiStrLength(const GuiString& s) {
  return static_cast<LONG>(GuiStringBuffer::length(s));
}

LONG GuiStrCode(const GuiString& s) {
  const char* text = GuiStringBuffer::text(s);
  return text == nullptr ? 0 : static_cast<LONG>(static_cast<unsigned char>(text[0]));
}

SHORT GuiStrCodeShort(const GuiString& s) {
  return static_cast<SHORT>(GuiStrCode(s));
}

const char* GuiStrText(const GuiString& s) {
  return GuiStringBuffer::text(s);
}

const signed char* GuiStrTextSigned(const GuiString& s) {
  return reinterpret_cast<const signed char*>(GuiStringBuffer::text(s));
}

const unsigned char* GuiStrTextUnsigned(const GuiString& s) {
  return reinterpret_cast<const unsigned char*>(GuiStringBuffer::text(s));
}
