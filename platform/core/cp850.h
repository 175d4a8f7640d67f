// Code page 850, the code page of all text inside the platform: conversion to and from Unicode.
//
// The lower half is ASCII. Keyboard input and automation text arrive as Unicode and are turned
// into CP850 bytes here; characters CP850 has no byte for are dropped by the callers.
#ifndef PM_CORE_CP850_H
#define PM_CORE_CP850_H

#include <cstdint>
#include <string>
#include <string_view>

namespace pm::core {

// The Unicode code point of a CP850 byte.
char32_t unicodeFromCp850(std::uint8_t byte);
// The CP850 byte of a code point, or -1 when CP850 has none.
int cp850FromUnicode(char32_t code);
// Decodes UTF-8 into CP850 bytes, dropping characters without a CP850 byte and malformed
// sequences (each bad byte is skipped on its own).
std::string cp850FromUtf8(std::string_view utf8);

}  // namespace pm::core

#endif
