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
  std::string face;     // "System Proportional", "Helv", "Courier"...
  int pointSize = 10;   // points, for PP_FONTNAMESIZE
  int pixelHeight = 0;  // pels of em height when not 0 (FATTRS lMaxBaselineExt)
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

// What FONTMETRICS reports beyond the basic metrics, in pels at the font's size (positions
// are above the baseline, negative below).
struct FaceDetails {
  std::string faceName;  // the face's full name ("DejaVu Sans Mono Bold")
  std::string file;      // the font file, empty for the stand-in font
  bool scalable = true;  // an outline font; false for a bitmap strike
  int designDpiX = 0;    // bitmap strikes: their design resolution
  int designDpiY = 0;
  int xHeight = 0;
  int lowerCaseAscent = 0;   // top of 'd'
  int lowerCaseDescent = 0;  // bottom of 'p', positive
  int underscoreSize = 1;
  int underscorePosition = 1;  // pels below the baseline, positive
  int strikeoutSize = 1;
  int strikeoutPosition = 0;  // pels above the baseline
  int subscriptXSize = 0, subscriptYSize = 0, subscriptXOffset = 0, subscriptYOffset = 0;
  int superscriptXSize = 0, superscriptYSize = 0, superscriptXOffset = 0, superscriptYOffset = 0;
  int weightClass = 5;  // 1 to 9, 5 normal (the font's weight class / 100)
  int widthClass = 5;   // 1 to 9, 5 normal
  int familyClass = 0;
  bool bold = false;  // of the face itself or made bold
  bool italic = false;
  bool kerning = false;
  int kerningPairs = 0;
  std::uint8_t panose[10] = {};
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
  virtual const FaceDetails& details() const = 0;
  // Kerning in pels between two code-page 850 bytes (0 for most pairs and faces).
  virtual int kerning(std::uint8_t left, std::uint8_t right) const = 0;
  // The glyph of a code-page 850 byte.
  virtual const Glyph& glyph(std::uint8_t cp850) const = 0;
  // Width in pels of a run of code-page 850 text.
  virtual int textWidth(std::string_view text) const = 0;
};

// ---- fonts/font_cache.cpp: opening fonts ------------------------------------------------------

// The font for a request at a resolution, or the system default font when nothing matches.
// Never null: when no font file can be opened at all, a font without glyphs stands in (every
// glyph empty, advances of half the em height) so text still measures.
std::shared_ptr<const Font> openFont(const FontRequest& request, int dpiX, int dpiY);

// The font a presentation space starts with: "10.System Proportional" at the screen resolution.
std::shared_ptr<const Font> defaultFont();

// A count that moves on whenever a request may come to open another font than before (a private
// face was added): a font kept from openFont or defaultFont holds while the count stands.
unsigned fontsGeneration();

// ---- fonts/face_names.cpp: face names, font texts and the font resolution --------------------

// The fontconfig family that a PM face name stands for: "monospace" for "System Monospaced"
// and "Courier", "sans-serif" for "System Proportional", "Helv", "Helvetica" and "WarpSans",
// "serif" for "Tms Rmn" and "Times New Roman" (compared without regard to case); any other
// name is passed on as it stands for fontconfig's best match.
std::string familyForFace(std::string_view face);

// Whether a face name is one of PM's bitmap faces ("System Proportional", "System Monospaced",
// "Helv", "Courier", "Tms Rmn", "WarpSans"; compared without regard to case).
bool isBitmapFace(std::string_view face);
// Whether text in a face is drawn crisp, one colour per pel, as PM drew its bitmap faces: true
// for the bitmap faces unless the setting PM_SMOOTH_TEXT=1 asks for smooth text in them too.
// Other faces are always anti-aliased. Read on every call, as screenFontDpi is.
bool drawnCrisp(std::string_view face);

// Em height in pels of a point size at a resolution, rounded to the nearest pel (10 points at
// 96 dpi are 13 pels).
int pointsToPels(int points, int dpi);

// Parses a font text ("10.System Monospaced", "12.Helv.Bold"); false when it does not parse.
bool parseFontText(std::string_view text, FontRequest& out);

constexpr int kDefaultFontDpi = 96;
constexpr int kMinFontDpi = 36;
constexpr int kMaxFontDpi = 600;

// The screen's font resolution: PM_FONT_DPI when it is a whole number from 36 to 600 (anything
// else is told on standard error once and not taken), else the display's (display::fontDpi:
// 96, or 120, 144 or 192 on a denser host display). Read on every call, so a test may change it
// between fonts.
int screenFontDpi();

// ---- fonts/text_mask.cpp: runs of text --------------------------------------------------------

// A run of text rendered for compositing: 8-bit coverage, top row first. The pen starts at
// (originX, baseline) of the mask, counted from its left edge and its top row; advance is the
// distance to the pen position after the run. Underscore and strikeout lines of the request
// are part of the coverage.
struct TextMask {
  int width = 0;
  int height = 0;
  int originX = 0;
  int baseline = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};
TextMask renderText(const Font& font, std::string_view cp850Text);

// The pen advance of every byte of a run (kerning with the next byte included), summing to
// textWidth.
std::vector<int> textAdvances(const Font& font, std::string_view cp850Text);

}  // namespace pm::fonts

#endif
