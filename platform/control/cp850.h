// Code page 850, the platform's text encoding, to and from Unicode and UTF-8, as the automation
// channel needs it: it speaks UTF-8 and the windows hold CP850 bytes. The table is core/cp850.h;
// here the decoding is strict, so a client's malformed text is refused rather than cleaned up.
#ifndef PM_CONTROL_CP850_H
#define PM_CONTROL_CP850_H

#include <optional>
#include <string>
#include <string_view>

namespace pm::control {

// The Unicode character of a CP850 byte (bytes below 0x80 are ASCII).
char32_t cp850ToUnicode(unsigned char byte);
// The CP850 byte of a Unicode character; empty when CP850 has none.
std::optional<unsigned char> unicodeToCp850(char32_t c);

// Decodes UTF-8 into code points; empty when the text is not well-formed UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> decodeUtf8(std::string_view text);
// Decodes the one character that starts at text[at] into out; returns its length in bytes, or 0
// when no well-formed character starts there.
std::size_t decodeUtf8At(std::string_view text, std::size_t at, char32_t& out);
// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);
// CP850 text as UTF-8.
std::string cp850ToUtf8(std::string_view cp850);

}  // namespace pm::control

#endif
