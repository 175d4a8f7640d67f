// Code page 850, the code page of all text inside the platform, and UTF-8, the encoding of the
// text that arrives from outside (keyboard input, the automation channel): the one table and the
// one decoder.
//
// The lower half is ASCII. Characters CP850 has no byte for have no place inside the platform:
// cp850FromUtf8 drops them, and so do the callers of cp850FromUnicode. UTF-8 is decoded strictly
// (overlong forms, surrogates and values above U+10FFFF are malformed, since they could hide a
// character); decodeUtf8 refuses malformed text as a whole, cp850FromUtf8 skips each bad byte.
#ifndef PM_CORE_CP850_H
#define PM_CORE_CP850_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm::core {

// The Unicode code point of a CP850 byte.
char32_t unicodeFromCp850(std::uint8_t byte);
// The character a font shows for a CP850 byte: as unicodeFromCp850, except that bytes 1 to 31
// and 127 are the graphic characters PM shows for them (smileys, arrows, the house), so every
// byte but 0 has a glyph.
char32_t glyphFromCp850(std::uint8_t byte);
// The CP850 byte of a code point, or -1 when CP850 has none.
int cp850FromUnicode(char32_t code);

// Decodes the one character that starts at text[at] into out; returns its length in bytes, or 0
// when no well-formed character starts there.
std::size_t decodeUtf8At(std::string_view text, std::size_t at, char32_t& out);
// Decodes UTF-8 into code points; empty when the text is not well-formed UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);
// Decodes UTF-8 into CP850 bytes, dropping characters without a CP850 byte and malformed
// sequences (each bad byte is skipped on its own).
std::string cp850FromUtf8(std::string_view utf8);

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t code);
// CP850 text as UTF-8.
std::string cp850ToUtf8(std::string_view cp850);

}  // namespace pm::core

#endif
