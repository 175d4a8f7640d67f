// Fonts through fontconfig and FreeType: face-name mapping, font texts, opening and caching
// fonts, glyph rendering with a per-font glyph cache, and the private font list.
#include "fonts/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "core/cp850.h"
#include "fonts/font_files.h"
#include "fonts/metrics.h"

namespace pm::fonts {

namespace {

// The FreeType library and fontconfig, used only under `mutex`. Made once and never destroyed:
// fonts held in static objects elsewhere may outlive any destruction order at exit.
struct FontSystem {
  std::mutex mutex;
  // Null when FreeType could not start; code that opens a face checks this first, and text then
  // falls back to EmptyFont.
  FT_Library library = nullptr;
  // Null when the configuration could not be loaded; private faces can still be found then,
  // because they are searched before it is needed.
  FcConfig* config = nullptr;
  // Kept in the order added, which matters: the search takes the first entry whose face or family
  // name fits.
  std::vector<FaceFile> privateFaces;
  // What each face name, weight and slant resolved to (nullopt: nothing), so that a font asked
  // for again skips fontconfig's matching; the configuration is loaded once, so a result holds
  // until a private face is added.
  std::map<std::string, std::optional<FaceFile>> resolved;

  std::mutex cacheMutex;  // never held together with `mutex`
  // Keyed by cacheKey. Nothing removes an entry, so a font opened through openFont stays open for
  // the life of the process.
  std::map<std::string, std::shared_ptr<const Font>> cache;
};

FontSystem& fontSystem() {
  // A function-local static is initialised by one thread while others wait, so the two libraries
  // are set up once without a lock of our own.
  static FontSystem* system = [] {
    auto* s = new FontSystem;
    if (FT_Init_FreeType(&s->library) != 0) {
      s->library = nullptr;
    }
    s->config = FcInitLoadConfigAndFonts();
    return s;
  }();
  return *system;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes from 0x80 up would be where char is signed.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// FT_MulFix turns font units into 26.6 fixed point, 64ths of a pel; adding 32 before the shift
// rounds to the nearest pel. A product of 813 is 12.7 pels and gives 845 >> 6 = 13.
int pelsOf(FT_Long fontUnits, FT_Fixed scale) {
  return static_cast<int>((FT_MulFix(fontUnits, scale) + 32) >> 6);
}

int roundPels(FT_Pos v) {
  return static_cast<int>((v + 32) >> 6);
}

// PM's weight classes run from 1 (ultra-light) through 5 (normal) and 7 (bold) to 9; the face's
// own scale runs from 100 to 900 with 400 normal and 500 medium, which PM counts as normal too.
int pmWeightClass(int weight) {
  // Rounds to the nearest hundred: 400 gives 4, which becomes 5; 500 gives 5; 650 gives 7, the
  // first weight that counts as bold. The clamp keeps odd values from the font file within 1 to 9.
  const int step = std::clamp((weight + 50) / 100, 1, 9);
  return step == 4 ? 5 : step;
}

// The design resolution a BDF or PCF strike states; a strike that does not is taken to be
// drawn for the usual screen resolution.
int bdfResolution(FT_Face face, const char* property) {
  BDF_PropertyRec prop;
  if (FT_Get_BDF_Property(face, property, &prop) != 0) {
    return 96;
  }
  // The property's type says which member of the union is filled, so each is read only under its
  // own type. A value of 0 is treated like a missing one.
  if (prop.type == BDF_PROPERTY_TYPE_INTEGER && prop.u.integer > 0) {
    return static_cast<int>(prop.u.integer);
  }
  if (prop.type == BDF_PROPERTY_TYPE_CARDINAL && prop.u.cardinal > 0) {
    return static_cast<int>(prop.u.cardinal);
  }
  return 96;
}

// A face of a font file at one size. The face is used only under m_mutex; the glyph cache fills
// in as glyphs are asked for and a glyph never changes once made, so references stay valid.
class FreeTypeFont final : public Font {
 public:
  // Takes over the face and the stroker, which the destructor frees. The size must be set before
  // measure(), since measuring renders glyphs into the cache and cached glyphs are never made
  // again at another size.
  FreeTypeFont(FT_Face face, FT_Stroker stroker, const FontRequest& request, const FaceFile& file, int pxX,
               int pxY)
      : m_face(face), m_stroker(stroker), m_request(request) {
    m_details.faceName = file.face;
    m_details.file = file.file;
    m_details.scalable = FT_IS_SCALABLE(face);
    if (!m_details.scalable) {
      m_details.designDpiX = bdfResolution(face, "RESOLUTION_X");
      m_details.designDpiY = bdfResolution(face, "RESOLUTION_Y");
    }
    m_family = face->family_name ? face->family_name : file.family;
    setSize(pxX, pxY);
    measure();
  }
  ~FreeTypeFont() override {
    // Closing a face changes the library's own list of faces, so this takes the library's mutex
    // rather than m_mutex. The last reference to a font must therefore not be dropped while that
    // mutex is held.
    std::lock_guard lock(fontSystem().mutex);
    if (m_stroker) {
      FT_Stroker_Done(m_stroker);
    }
    FT_Done_Face(m_face);
  }
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  int ascender() const override { return m_ascender; }
  int descender() const override { return m_descender; }
  int emHeight() const override { return m_em; }
  int averageCharWidth() const override { return m_average; }
  int maxCharWidth() const override { return m_maxWidth; }
  int externalLeading() const override { return m_externalLeading; }
  bool fixedPitch() const override { return m_fixed; }
  const FontRequest& request() const override { return m_request; }
  std::string familyName() const override { return m_family; }
  const FaceDetails& details() const override { return m_details; }

  const Glyph& glyph(std::uint8_t cp850) const override {
    std::lock_guard lock(m_mutex);
    return glyphLocked(cp850);
  }

  int kerning(std::uint8_t left, std::uint8_t right) const override {
    // m_details is written only during construction, so it can be read without the lock; a face
    // without kerning data costs no locking here.
    if (!m_details.kerning) {
      return 0;
    }
    std::lock_guard lock(m_mutex);
    FT_Vector k{0, 0};
    const FT_UInt a = FT_Get_Char_Index(m_face, core::glyphFromCp850(left));
    const FT_UInt b = FT_Get_Char_Index(m_face, core::glyphFromCp850(right));
    if (FT_Get_Kerning(m_face, a, b, FT_KERNING_DEFAULT, &k) != 0) {
      return 0;
    }
    return roundPels(k.x);
  }

  int textWidth(std::string_view text) const override {
    int width = 0;
    // textAdvances calls glyph() and kerning(), which each take m_mutex. That mutex is not
    // recursive, so this must not be called with it held.
    for (int advance : textAdvances(*this, text)) {
      width += advance;
    }
    return width;
  }

 private:
  void setSize(int pxX, int pxY) {
    if (FT_IS_SCALABLE(m_face)) {
      // The two sizes differ when the horizontal and vertical resolutions do, which stretches the
      // letters to match the device.
      FT_Set_Pixel_Sizes(m_face, static_cast<FT_UInt>(pxX), static_cast<FT_UInt>(pxY));
      m_em = pxY;
      return;
    }
    // A bitmap face comes in fixed strikes: take the one nearest the height asked for.
    int best = 0;
    for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
      // Strict comparison keeps the earlier strike on a tie. For 15 pels and strikes of 13, 16 and
      // 20 the distances are 2, 1 and 5, so the 16 is taken.
      if (std::abs(roundPels(m_face->available_sizes[i].y_ppem) - pxY) <
          std::abs(roundPels(m_face->available_sizes[best].y_ppem) - pxY)) {
        best = i;
      }
    }
    if (m_face->num_fixed_sizes > 0) {
      FT_Select_Size(m_face, best);
      // The em height is the strike's own, not the one asked for, so later measurements agree with
      // the bitmaps drawn.
      m_em = roundPels(m_face->available_sizes[best].y_ppem);
    }
  }

  void measure() {
    const FT_Size_Metrics& m = m_face->size->metrics;
    // Both round up so that no part of a row is cut off: 813 64ths, 12.7 pels, give 13. FreeType
    // states the descender as negative below the baseline; here it is kept as a positive count of
    // rows.
    m_ascender = static_cast<int>((m.ascender + 63) >> 6);
    m_descender = static_cast<int>((-m.descender + 63) >> 6);
    const int height = roundPels(m.height);
    // Rounding the ascender and descender up can make their sum exceed the rounded line height,
    // hence the floor of 0.
    m_externalLeading = std::max(0, height - m_ascender - m_descender);
    m_maxWidth = roundPels(m.max_advance);
    m_fixed = FT_IS_FIXED_WIDTH(m_face);
    FaceDetails& d = m_details;
    d.bold = (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    d.italic = (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    d.kerning = FT_HAS_KERNING(m_face);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    const FT_Fixed sx = m.x_scale;
    const FT_Fixed sy = m.y_scale;
    // Version 0xFFFF is FreeType's mark for an OS/2 table that was not loaded. Values left at 0
    // here, the average width and the x-height, are measured from glyphs further down.
    if (os2 && os2->version != 0xFFFF) {
      m_average = os2->xAvgCharWidth > 0 ? pelsOf(os2->xAvgCharWidth, sx) : 0;
      // The x-height field exists only from version 2 of the table on.
      d.xHeight = os2->version >= 2 && os2->sxHeight > 0 ? pelsOf(os2->sxHeight, sy) : 0;
      d.strikeoutSize = std::max(1, pelsOf(os2->yStrikeoutSize, sy));
      d.strikeoutPosition = pelsOf(os2->yStrikeoutPosition, sy);
      d.subscriptXSize = pelsOf(os2->ySubscriptXSize, sx);
      d.subscriptYSize = pelsOf(os2->ySubscriptYSize, sy);
      d.subscriptXOffset = pelsOf(os2->ySubscriptXOffset, sx);
      d.subscriptYOffset = pelsOf(os2->ySubscriptYOffset, sy);
      d.superscriptXSize = pelsOf(os2->ySuperscriptXSize, sx);
      d.superscriptYSize = pelsOf(os2->ySuperscriptYSize, sy);
      d.superscriptXOffset = pelsOf(os2->ySuperscriptXOffset, sx);
      d.superscriptYOffset = pelsOf(os2->ySuperscriptYOffset, sy);
      d.weightClass = pmWeightClass(os2->usWeightClass);
      d.widthClass = std::clamp(static_cast<int>(os2->usWidthClass), 1, 9);
      d.familyClass = os2->sFamilyClass;
      std::copy(std::begin(os2->panose), std::end(os2->panose), std::begin(d.panose));
    }
    if (FT_IS_SCALABLE(m_face) && m_face->underline_thickness > 0) {
      d.underscoreSize = std::max(1, pelsOf(m_face->underline_thickness, sy));
      // FreeType gives the underline position as negative below the baseline; the sign is turned
      // so that it counts rows downwards. The floor of 1 keeps the line off the letters' feet.
      d.underscorePosition = std::max(1, -pelsOf(m_face->underline_position, sy));
    } else {
      // Bitmap faces and faces without underline data get a line scaled from the em: 28 pels give
      // a thickness of 2, and anything below 28 gives 1.
      d.underscoreSize = std::max(1, m_em / 14);
      d.underscorePosition = std::max(1, m_descender / 2);
    }
    // A face may state a heavy weight without setting its bold style flag; either one makes it
    // bold.
    if (d.weightClass >= 7) {
      d.bold = true;
    }
    // glyphLocked requires m_mutex. It is taken only from here on, and glyph() must not be used
    // below, as it would take the same mutex again.
    std::lock_guard lock(m_mutex);
    const Glyph& x = glyphLocked('x');
    if (d.xHeight == 0) {
      // bearingY is the distance from the baseline to the glyph's top row, which for a flat letter
      // such as x is the x-height itself.
      d.xHeight = x.bearingY;
    }
    if (d.strikeoutPosition == 0) {
      d.strikeoutPosition = d.xHeight / 2;
    }
    d.lowerCaseAscent = glyphLocked('d').bearingY;
    const Glyph& p = glyphLocked('p');
    // The rows of the p that lie below the baseline: a height of 9 with a bearing of 7 leaves 2.
    d.lowerCaseDescent = std::max(0, p.height - p.bearingY);
    if (m_average == 0) {
      // No OS/2 table: the mean advance of the lower-case letters and the space.
      int sum = glyphLocked(' ').advance;
      for (std::uint8_t c = 'a'; c <= 'z'; ++c) {
        sum += glyphLocked(c).advance;
      }
      // 27 is the 26 letters plus the space, and 13 is half of it for rounding: a sum of 203 gives
      // 216 / 27 = 8.
      m_average = (sum + 13) / 27;
    }
  }

  // The caller holds m_mutex. A glyph that could not be loaded is stored too, as a blank one, so a
  // failure is not tried again at every use.
  const Glyph& glyphLocked(std::uint8_t cp850) const {
    std::unique_ptr<Glyph>& slot = m_glyphs[cp850];
    if (!slot) {
      slot = std::make_unique<Glyph>(render(cp850));
    }
    return *slot;
  }

  Glyph render(std::uint8_t cp850) const {
    Glyph g;
    if (cp850 == 0) {
      return g;  // the terminator shows as nothing
    }
    // A character the face lacks does not fail here: FreeType loads the face's missing-glyph shape
    // instead. The glyph lands in the face's single slot, which the next load overwrites, so its
    // pixels are copied out before returning.
    if (FT_Load_Char(m_face, core::glyphFromCp850(cp850), FT_LOAD_DEFAULT) != 0) {
      return g;
    }
    FT_GlyphSlot slot = m_face->glyph;
    // Set before rendering, so a glyph whose image cannot be made still moves the pen by the right
    // amount.
    g.advance = roundPels(slot->advance.x);
    // Needs a real outline and a stroker. Bitmap strikes, and fonts whose stroker could not be
    // made, fall through and draw the letter filled.
    if (m_request.outline && m_stroker && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      renderOutlined(slot, g);
      return g;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      return g;
    }
    copyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top, g);
    return g;
  }

  // Hollow letters for ".Outline": the stroke of the glyph's outline only.
  void renderOutlined(FT_GlyphSlot slot, Glyph& g) const {
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) {
      return;
    }
    // The radius is in 64ths of a pel, so 40 makes a stroke of 0.625 pel to either side of the
    // outline, 1.25 pels wide in all.
    FT_Stroker_Set(m_stroker, 40, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The last argument of both calls makes a successful conversion free the glyph it replaces.
    // `glyph` thus names one live object whichever step fails, and the single FT_Done_Glyph below
    // is enough.
    if (FT_Glyph_Stroke(&glyph, m_stroker, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
      auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
      copyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, g);
    }
    FT_Done_Glyph(glyph);
  }

  static void copyBitmap(const FT_Bitmap& bitmap, int left, int top, Glyph& g) {
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.bearingX = left;
    g.bearingY = top;
    g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
      // Rows are stepped by the pitch and not by the width, since FreeType may pad them.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < g.width; ++x) {
        const auto ux = static_cast<std::size_t>(x);
        std::uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // One bit per pel, leftmost in the highest bit: x = 10 is in byte 1, bit 7 - 2 = 5. Set
          // bits become full coverage so that both formats share one scale of 0 to 255.
          value = ((row[ux / 8] >> (7 - ux % 8)) & 1U) != 0 ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
          value = row[ux];
        }
        g.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + ux] = value;
      }
    }
  }

  FT_Face m_face;
  FT_Stroker m_stroker;
  const FontRequest m_request;
  std::string m_family;
  FaceDetails m_details;
  int m_ascender = 0;
  int m_descender = 0;
  int m_em = 0;
  int m_average = 0;
  int m_maxWidth = 0;
  int m_externalLeading = 0;
  bool m_fixed = false;
  mutable std::mutex m_mutex;
  // One slot for each possible byte, so an index needs no range check. Mutable because the const
  // accessors fill it in on demand.
  mutable std::array<std::unique_ptr<Glyph>, 256> m_glyphs;
};

// The stand-in when no font file can be opened: text still measures, but draws nothing.
class EmptyFont final : public Font {
 public:
  // The floors of 1 keep the em and the advance positive even for a tiny request, so text never
  // measures as zero wide unless it is empty.
  EmptyFont(const FontRequest& request, int em) : m_request(request), m_em(std::max(1, em)) {
    m_glyph.advance = std::max(1, m_em / 2);
    m_details.faceName = request.face;
  }
  // The descender takes a fifth and the ascender the rest, so the two always add up to the em: 13
  // splits into 11 and 2.
  int ascender() const override { return m_em - m_em / 5; }
  int descender() const override { return m_em / 5; }
  int emHeight() const override { return m_em; }
  int averageCharWidth() const override { return m_glyph.advance; }
  int maxCharWidth() const override { return m_glyph.advance; }
  int externalLeading() const override { return 0; }
  bool fixedPitch() const override { return true; }
  const FontRequest& request() const override { return m_request; }
  std::string familyName() const override { return m_request.face; }
  const FaceDetails& details() const override { return m_details; }
  const Glyph& glyph(std::uint8_t) const override { return m_glyph; }
  int kerning(std::uint8_t, std::uint8_t) const override { return 0; }
  int textWidth(std::string_view text) const override {
    // With no kerning and one advance for all glyphs this equals the sum of textAdvances, without
    // building the list.
    return static_cast<int>(text.size()) * m_glyph.advance;
  }

 private:
  FontRequest m_request;
  int m_em;
  Glyph m_glyph;
  FaceDetails m_details;
};

std::string fcString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value) {
    // The string belongs to the pattern; returning a std::string copies it, so it outlives the
    // pattern's destruction.
    return reinterpret_cast<const char*>(value);
  }
  return {};
}

FaceFile faceFromPattern(FcPattern* pattern) {
  FaceFile f;
  f.file = fcString(pattern, FC_FILE);
  int index = 0;
  if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) {
    f.index = index;
  }
  f.family = fcString(pattern, FC_FAMILY);
  f.face = fcString(pattern, FC_FULLNAME);
  if (f.face.empty()) {
    const std::string style = fcString(pattern, FC_STYLE);
    // Without a full name one is built from family and style: "DejaVu Sans" with "Bold" gives
    // "DejaVu Sans Bold", while plain styles add nothing.
    f.face = style.empty() || style == "Regular" || style == "Book" ? f.family : f.family + " " + style;
  }
  FcBool scalable = FcTrue;
  if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) == FcResultMatch) {
    f.scalable = scalable != FcFalse;
  }
  return f;
}

// The file for a request: a private face of that name, a system face of that full name, else
// fontconfig's match for the mapped family with the weight and slant asked for. The caller
// holds the module lock.
bool resolveLocked(FontSystem& sys, const FontRequest& request, FaceFile& out) {
  const std::string wanted = lower(request.face);
  for (const FaceFile& f : sys.privateFaces) {
    // Private faces match by name alone; the weight and slant asked for play no part. The search
    // comes before the check of the configuration, so it works without fontconfig.
    if (lower(f.face) == wanted || lower(f.family) == wanted) {
      out = f;
      return true;
    }
  }
  if (!sys.config) {
    return false;
  }
  const std::string family = familyForFace(request.face);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // familyForFace hands back an unknown name unchanged, so equality means there was no mapping.
  // Only the name counts in this lookup, not bold or italic.
  if (family == request.face) {
    // Not a PM name: a full face name ("DejaVu Sans Bold") is matched as such first.
    FcPattern* byName = FcPatternCreate();
    FcPatternAddString(byName, FC_FULLNAME, reinterpret_cast<const FcChar8*>(request.face.c_str()));
    // The list returns just the properties named here, so it has to include each one
    // faceFromPattern reads.
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_SCALABLE, nullptr);
    FcFontSet* set = FcFontList(sys.config, byName, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(byName);
    const bool found = set && set->nfont > 0;
    if (found) {
      out = faceFromPattern(set->fonts[0]);
    }
    if (set) {
      FcFontSetDestroy(set);
    }
    if (found) {
      FcPatternDestroy(pattern);
      return true;
    }
  }
  // FcFontMatch expects the configuration's substitutions and then the defaults to have been
  // applied to the pattern. It returns the nearest font rather than an exact one, so an unknown
  // family usually still yields a file.
  FcConfigSubstitute(sys.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(sys.config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    return false;
  }
  out = faceFromPattern(match);
  FcPatternDestroy(match);
  return !out.file.empty();
}

// resolveLocked, remembered per face name, weight and slant; the caller holds the module lock.
bool resolveCachedLocked(FontSystem& sys, const FontRequest& request, FaceFile& out) {
  // Bold italic Helv gives "Helv|bi", plain Helv "Helv|--". The face keeps its case here, so
  // another spelling merely takes an entry of its own.
  std::string key = request.face;
  key += request.bold ? "|b" : "|-";
  key += request.italic ? 'i' : '-';
  auto it = sys.resolved.find(key);
  if (it == sys.resolved.end()) {
    FaceFile face;
    std::optional<FaceFile> result;
    if (resolveLocked(sys, request, face)) {
      result = std::move(face);
    }
    // A failure is stored as an empty optional, so a name that resolves to nothing does not go
    // through fontconfig again either.
    it = sys.resolved.emplace(std::move(key), std::move(result)).first;
  }
  if (!it->second) {
    return false;
  }
  out = *it->second;
  return true;
}

std::string cacheKey(const FontRequest& r, int dpiX, int dpiY, const std::string& file) {
  // Holds all that tells one opened font from another. Ten-point bold Helv from face 0 of a.ttf,
  // with no pixel height, gives "helv|a.ttf#0|10|0|96x96|b----". Underscore and strikeout do not
  // alter the glyphs but belong here, because renderText reads them from the font's stored
  // request.
  std::string key = lower(r.face) + '|' + file + '|' + std::to_string(r.pointSize) + '|' +
                    std::to_string(r.pixelHeight) + '|' + std::to_string(dpiX) + 'x' + std::to_string(dpiY) +
                    '|';
  key += r.bold ? 'b' : '-';
  key += r.italic ? 'i' : '-';
  key += r.underscore ? 'u' : '-';
  key += r.strikeout ? 's' : '-';
  key += r.outline ? 'o' : '-';
  return key;
}

constexpr int kMaxPels = 1024;  // the largest em height a font is opened at

int sanitiseDpi(int dpi) {
  // An unusable resolution, 0 included, becomes 96. For fonts opened through openFont this also
  // keeps the division by dpiY in openFaceFile from dividing by zero.
  return dpi >= 36 && dpi <= 600 ? dpi : 96;
}

std::shared_ptr<const Font> cachedOrOpen(const FaceFile& face, const FontRequest& request, int dpiX,
                                         int dpiY) {
  FontSystem& sys = fontSystem();
  const std::string key = cacheKey(request, dpiX, dpiY, face.file + '#' + std::to_string(face.index));
  {
    // Held just for the lookup: openFaceFile takes the library's mutex, and the two must not be
    // held together.
    std::lock_guard lock(sys.cacheMutex);
    if (auto it = sys.cache.find(key); it != sys.cache.end()) {
      return it->second;
    }
  }
  std::shared_ptr<const Font> font = openFaceFile(face, request, dpiX, dpiY);
  if (!font) {
    return nullptr;
  }
  std::lock_guard lock(sys.cacheMutex);
  // Another thread may have opened the same font meanwhile; the first one stays.
  return sys.cache.emplace(key, std::move(font)).first->second;
}

}  // namespace

// A name outside the table is returned unchanged, which resolveLocked relies on to recognise a
// name that is not one of PM's.
std::string familyForFace(std::string_view face) {
  const std::string name = lower(face);
  if (name == "system monospaced" || name == "courier") {
    return "monospace";
  }
  if (name == "system proportional" || name == "helv" || name == "helvetica" || name == "warpsans") {
    return "sans-serif";
  }
  if (name == "tms rmn" || name == "times new roman") {
    return "serif";
  }
  return std::string(face);
}

int pointsToPels(int points, int dpi) {
  // Rounds to the nearest pel by adding half of 72: 10 points at 96 dpi give 996 / 72 = 13.
  return (points * dpi + 36) / 72;
}

int screenFontDpi() {
  const char* setting = std::getenv("PM_FONT_DPI");
  if (!setting || !*setting) {
    return 96;
  }
  char* end = nullptr;
  const long dpi = std::strtol(setting, &end, 10);
  // Text after the number, as in "120x", leaves `end` short of the terminator and the setting is
  // ignored. A number too big for a long comes back as the largest long and fails the range test.
  if (*end != '\0' || dpi < 36 || dpi > 600) {
    return 96;
  }
  return static_cast<int>(dpi);
}

// `out` is left alone unless the whole text is accepted. "10.Helv.Bold" gives size 10, face "Helv"
// and bold; "0.Helv" and "10..Bold" are refused for the size and the empty face.
bool parseFontText(std::string_view text, FontRequest& out) {
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  // The limit of four digits keeps std::stoi from overflowing, and the size test guards the index
  // that follows it.
  if (digits == 0 || digits > 4 || digits >= text.size() || text[digits] != '.') {
    return false;
  }
  FontRequest r;
  r.pointSize = std::stoi(std::string(text.substr(0, digits)));
  std::string_view rest = text.substr(digits + 1);
  const std::size_t faceEnd = rest.find('.');
  r.face = std::string(rest.substr(0, faceEnd));
  if (r.pointSize <= 0 || r.face.empty()) {
    return false;
  }
  rest = faceEnd == std::string_view::npos ? std::string_view{} : rest.substr(faceEnd);
  // Attribute words follow, each introduced by a dot; words PM does not know are ignored.
  while (!rest.empty()) {
    // Drops the dot that starts `rest` on each pass; a trailing dot leaves an empty word, which
    // matches nothing.
    rest.remove_prefix(1);
    const std::size_t end = rest.find('.');
    const std::string_view word = rest.substr(0, end);
    if (word == "Bold") r.bold = true;
    if (word == "Italic") r.italic = true;
    if (word == "Underscore") r.underscore = true;
    if (word == "Strikeout") r.strikeout = true;
    if (word == "Outline") r.outline = true;
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  }
  out = r;
  return true;
}

std::shared_ptr<const Font> openFont(const FontRequest& request, int dpiX, int dpiY) {
  dpiX = sanitiseDpi(dpiX);
  dpiY = sanitiseDpi(dpiY);
  FontSystem& sys = fontSystem();
  FaceFile face;
  bool found = false;
  {
    std::lock_guard lock(sys.mutex);
    found = resolveCachedLocked(sys, request, face);
    if (!found) {
      FontRequest fallback = request;
      // Only the search uses the replacement name. The font is opened with the original request,
      // so request() still reports the face the caller asked for.
      fallback.face = "System Proportional";
      found = resolveCachedLocked(sys, fallback, face);
    }
  }
  if (found) {
    if (auto font = cachedOrOpen(face, request, dpiX, dpiY)) {
      return font;
    }
  }
  const int em = request.pixelHeight > 0 ? request.pixelHeight : pointsToPels(request.pointSize, dpiY);
  return std::make_shared<EmptyFont>(request, std::clamp(em, 1, kMaxPels));
}

std::shared_ptr<const Font> defaultFont() {
  FontRequest request;
  request.face = "System Proportional";
  request.pointSize = 10;
  const int dpi = screenFontDpi();
  return openFont(request, dpi, dpi);
}

// One entry per byte. The kerning towards the next character is added to the left one: advances of
// 9 and 9 with a kerning of -1 give 8 and 9. The entries thus add up to the whole pen movement.
std::vector<int> textAdvances(const Font& font, std::string_view cp850Text) {
  std::vector<int> out;
  out.reserve(cp850Text.size());
  for (std::size_t i = 0; i < cp850Text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(cp850Text[i]);
    int advance = font.glyph(c).advance;
    if (i + 1 < cp850Text.size()) {
      advance += font.kerning(c, static_cast<std::uint8_t>(cp850Text[i + 1]));
    }
    out.push_back(advance);
  }
  return out;
}

// Works in two passes: the first finds the bounds of all glyphs, the second draws them into a mask
// of that size. Both move the pen by the same advances, so the glyphs land inside the bounds just
// found.
TextMask renderText(const Font& font, std::string_view cp850Text) {
  const std::vector<int> advances = textAdvances(font, cp850Text);
  // Bounds relative to the pen's start on the baseline, y up.
  int left = 0;
  int right = 0;
  // Starting from the font's own ascender and descender makes the mask at least a full line high,
  // even for empty text; glyphs can only enlarge it.
  int top = font.ascender();
  int bottom = -font.descender();
  int pen = 0;
  for (std::size_t i = 0; i < cp850Text.size(); ++i) {
    const Glyph& g = font.glyph(static_cast<std::uint8_t>(cp850Text[i]));
    // A blank glyph such as the space has no pels, so its bearings must not widen the bounds.
    if (g.width > 0 && g.height > 0) {
      left = std::min(left, pen + g.bearingX);
      right = std::max(right, pen + g.bearingX + g.width);
      top = std::max(top, g.bearingY);
      bottom = std::min(bottom, g.bearingY - g.height);
    }
    pen += advances[i];
  }
  // Includes trailing spaces, which move the pen but leave no ink.
  right = std::max(right, pen);
  TextMask mask;
  mask.advance = pen;
  // A first glyph that reaches 1 pel left of the pen gives left = -1, so drawing starts at column
  // 1 and nothing falls off the edge.
  mask.originX = -left;
  mask.baseline = top;
  mask.width = right - left;
  mask.height = top - bottom;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  auto plot = [&](int x, int row, std::uint8_t value) {
    if (x >= 0 && x < mask.width && row >= 0 && row < mask.height) {
      std::uint8_t& c = mask.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width) +
                                      static_cast<std::size_t>(x)];
      // Keeps the stronger value where glyphs overlap, as kerned or slanted letters may; plain
      // assignment would let the blank corner of one erase its neighbour.
      c = std::max(c, value);
    }
  };
  pen = mask.originX;
  for (std::size_t i = 0; i < cp850Text.size(); ++i) {
    const Glyph& g = font.glyph(static_cast<std::uint8_t>(cp850Text[i]));
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        // Glyph rows count down from bearingY above the baseline: with a baseline of 12 and a
        // bearing of 9 the first row is 3.
        plot(pen + g.bearingX + x, mask.baseline - g.bearingY + y,
             g.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                        static_cast<std::size_t>(x)]);
      }
    }
    pen += advances[i];
  }
  const FaceDetails& d = font.details();
  // Covers the pen's path, not the ink that overhangs it. Rows outside the mask are dropped by
  // plot(), which matters for an underscore lower than the descender.
  auto line = [&](int firstRow, int rows) {
    for (int row = firstRow; row < firstRow + rows; ++row) {
      for (int x = mask.originX; x < mask.originX + mask.advance; ++x) {
        plot(x, row, 255);
      }
    }
  };
  if (font.request().underscore) {
    // The position is taken as the middle of the line: baseline 12, position 2 and size 1 give row
    // 14, where row 12 is the first one below the baseline.
    line(mask.baseline + d.underscorePosition - d.underscoreSize / 2, d.underscoreSize);
  }
  if (font.request().strikeout) {
    line(mask.baseline - d.strikeoutPosition - d.strikeoutSize / 2, d.strikeoutSize);
  }
  return mask;
}

std::vector<FaceFile> listSystemFaces() {
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  std::vector<FaceFile> out;
  if (!sys.config) {
    return out;
  }
  // A pattern without properties matches every font in the configuration.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_SCALABLE, nullptr);
  FcFontSet* set = FcFontList(sys.config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FaceFile f = faceFromPattern(set->fonts[i]);
      if (!f.file.empty()) {
        out.push_back(std::move(f));
      }
    }
    FcFontSetDestroy(set);
  }
  return out;
}

std::vector<FaceFile> privateFaces() {
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  // Returns a copy made under the lock, so the caller can walk the list while another thread adds
  // to it.
  return sys.privateFaces;
}

bool addPrivateFontFile(const std::string& path) {
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  if (!sys.library) {
    return false;
  }
  FT_Face face = nullptr;
  // Face 0 is opened first only to learn how many faces the file holds, since a collection has
  // several; each is then opened in turn for its names.
  if (FT_New_Face(sys.library, path.c_str(), 0, &face) != 0) {
    return false;
  }
  const FT_Long faces = face->num_faces;
  FT_Done_Face(face);
  for (FT_Long i = 0; i < faces; ++i) {
    if (FT_New_Face(sys.library, path.c_str(), i, &face) != 0) {
      continue;
    }
    FaceFile f;
    f.file = path;
    f.index = static_cast<int>(i);
    // A face without a family name goes by its path, so it can still be asked for by some name.
    f.family = face->family_name ? face->family_name : path;
    const std::string style = face->style_name ? face->style_name : "";
    f.face = style.empty() || style == "Regular" || style == "Medium" || style == "Book"
                 ? f.family
                 : f.family + " " + style;
    f.scalable = FT_IS_SCALABLE(face);
    FT_Done_Face(face);
    sys.privateFaces.push_back(std::move(f));
  }
  // A new private face may answer names that resolved elsewhere before.
  sys.resolved.clear();
  return faces > 0;
}

// Empty for a scalable face and for a file that cannot be opened. The resolution is a property of
// the whole face, so its strikes all carry the same pair.
std::vector<Strike> strikesOf(const FaceFile& file) {
  std::vector<Strike> out;
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  FT_Face face = nullptr;
  if (!sys.library || FT_New_Face(sys.library, file.file.c_str(), file.index, &face) != 0) {
    return out;
  }
  if (!FT_IS_SCALABLE(face)) {
    const int dpiX = bdfResolution(face, "RESOLUTION_X");
    const int dpiY = bdfResolution(face, "RESOLUTION_Y");
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      out.push_back({roundPels(face->available_sizes[i].y_ppem), dpiX, dpiY});
    }
  }
  FT_Done_Face(face);
  return out;
}

std::shared_ptr<const Font> openFaceFile(const FaceFile& file, const FontRequest& request, int dpiX,
                                         int dpiY) {
  FontSystem& sys = fontSystem();
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  {
    // Creating a face or a stroker uses the shared library and needs its mutex. The block ends
    // before the font is built, because measuring works on the new face alone and would hold up
    // other threads.
    std::lock_guard lock(sys.mutex);
    if (!sys.library || FT_New_Face(sys.library, file.file.c_str(), file.index, &face) != 0) {
      return nullptr;
    }
    if (request.outline && FT_Stroker_New(sys.library, &stroker) != 0) {
      // Without a stroker the font still opens, and render() draws its letters filled.
      stroker = nullptr;
    }
  }
  const int pxY = request.pixelHeight > 0 ? request.pixelHeight : pointsToPels(request.pointSize, dpiY);
  const int pxX =
      request.pixelHeight > 0 ? request.pixelHeight * dpiX / dpiY : pointsToPels(request.pointSize, dpiX);
  // Glyphs of thousands of pels would cost hundreds of megabytes each; no screen shows them.
  return std::make_shared<FreeTypeFont>(face, stroker, request, file, std::clamp(pxX, 1, kMaxPels),
                                        std::clamp(pxY, 1, kMaxPels));
}

}  // namespace pm::fonts

// fontconfig loses a few hundred bytes while it parses its configuration files, once per
// process, out of reach of any call we make; the leak checker of sanitizer builds is told so,
// so that it keeps watching everything else.
#if defined(__SANITIZE_ADDRESS__)
#define PM_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Compilers announce the sanitizer either by a macro or through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse its use in a combined condition.
#define PM_LEAK_CHECKED 1
#endif
#endif
#ifdef PM_LEAK_CHECKED
// The leak checker's runtime finds this function by its exact name, so it needs C linkage. The
// pattern suppresses leaks whose call stack passes through the fontconfig library.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
