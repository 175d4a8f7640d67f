// Code page 850, the code page of all text that crosses the platform interface, and its mapping
// to and from Unicode for rendering and keyboard input.
#ifndef PM_FONTS_CP850_H
#define PM_FONTS_CP850_H

#include <cstdint>

namespace pm::fonts {

// The Unicode code point of a code-page 850 byte. Bytes 0 to 31 and 127 are the graphic
// characters PM shows for them (smileys, arrows, the house), so every byte has a glyph.
char32_t cp850ToUnicode(std::uint8_t byte);
// The code-page 850 byte of a code point, or 0 when it has none.
std::uint8_t unicodeToCp850(char32_t codePoint);

}  // namespace pm::fonts

#endif
