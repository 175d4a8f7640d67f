// Fonts: the catalogue of faces (fontconfig), glyph rendering (FreeType) and metrics, as the
// presentation spaces use them.
//
// A Font is an immutable face at one size and resolution, shared by every presentation space
// that selects it and safe to use from any thread (its glyph cache is locked inside). Fonts are
// cached for the life of the process; openFont returns the same object for the same request.
#ifndef PM_FONTS_FONT_H
#define PM_FONTS_FONT_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pm/types.h"

namespace pm::fonts {

// What a presentation space asks for: a PM face name and a size, with the attribute words of a
// font text (".Outline", ".Underscore", ".Strikeout", ".Bold", ".Italic").
struct FontRequest {
  std::string face;             // "System Proportional", "Helv", "Courier"...
  int pointSize = 10;           // points, for PP_FONTNAMESIZE
  int pixelHeight = 0;          // pels of em height when not 0 (FATTRS lMaxBaselineExt)
  bool bold = false;
  bool italic = false;
  bool underscore = false;
  bool strikeout = false;
  bool outline = false;
};

// One rendered glyph: 8-bit coverage, top row first.
struct Glyph {
  int width = 0;
  int height = 0;
  int bearingX = 0;  // from the pen position to the bitmap's left edge
  int bearingY = 0;  // from the baseline up to the bitmap's top row
  int advance = 0;   // pels to the next pen position
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  virtual ~Font() = default;
  virtual int ascender() const = 0;   // pels above the baseline
  virtual int descender() const = 0;  // pels below the baseline (positive)
  virtual int emHeight() const = 0;
  virtual int averageCharWidth() const = 0;
  virtual int maxCharWidth() const = 0;
  virtual int externalLeading() const = 0;
  virtual bool fixedPitch() const = 0;
  virtual const FontRequest& request() const = 0;
  virtual std::string familyName() const = 0;
  // The glyph of a code-page 850 byte.
  virtual const Glyph& glyph(std::uint8_t cp850) const = 0;
  // Width in pels of a run of code-page 850 text.
  virtual int textWidth(std::string_view text) const = 0;
};

// The font for a request at a resolution, or the system default font when nothing matches.
std::shared_ptr<const Font> openFont(const FontRequest& request, int dpiX, int dpiY);

// Parses a font text ("10.System Monospaced", "12.Helv.Bold"); false when it does not parse.
bool parseFontText(std::string_view text, FontRequest& out);

// The screen's font resolution: 96 unless PM_FONT_DPI says otherwise.
int screenFontDpi();

// The Unicode code point of a code-page 850 byte.
char32_t cp850ToUnicode(std::uint8_t byte);
// The code-page 850 byte of a code point, or 0 when it has none.
std::uint8_t unicodeToCp850(char32_t codePoint);

}  // namespace pm::fonts

#endif
