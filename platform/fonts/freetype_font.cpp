// Faces opened through FreeType: sizes, metrics and glyphs, rendered once each into a per-font
// cache, anti-aliased or crisp.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "core/cp850.h"
#include "fonts/font_files.h"

namespace pm::fonts {
namespace {

// FT_MulFix scales font units to 26.6 fixed point, 64 to a pel; adding 32 before the shift rounds
// to the nearest pel. At 16 pels for a 2048-unit em the scale is 0.5, so 1000 units give 500, and
// (500 + 32) >> 6 is 8.
int pelsOf(FT_Long fontUnits, FT_Fixed scale) {
  return static_cast<int>((FT_MulFix(fontUnits, scale) + 32) >> 6);
}

// Turns a 26.6 value into whole pels, with halves going up: 96 (1.5 pels) gives 2 and -96 gives
// -1.
int roundPels(FT_Pos v) {
  return static_cast<int>((v + 32) >> 6);
}

// PM's weight classes run from 1 (ultra-light) through 5 (normal) and 7 (bold) to 9; the face's
// own scale runs from 100 to 900 with 400 normal and 500 medium, which PM counts as normal too.
int pmWeightClass(int weight) {
  // Rounds to the nearest hundred before clamping: 700 gives 7, 0 is raised to 1 and 950 is held
  // at 9. Step 4 is then folded into 5, so 400 and 500 both come out as normal.
  const int step = std::clamp((weight + 50) / 100, 1, 9);
  return step == 4 ? 5 : step;
}

// The design resolution a BDF or PCF strike states; a strike that does not is taken to be
// drawn for the usual screen resolution.
int bdfResolution(FT_Face face, const char* property) {
  BDF_PropertyRec prop;
  // The call fails for a face that carries no such property, whatever its format, so the usual
  // resolution is also the answer there.
  if (FT_Get_BDF_Property(face, property, &prop) != 0) {
    return 96;
  }
  // The type says which member of the union holds the value, so it is checked before either is
  // read. Zero and negative values fall through to 96, which keeps the result positive for callers
  // that divide by it.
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
  // Takes over the face and the stroker, which the destructor frees; the stroker may be null.
  // Holding the file's bytes matters because FreeType reads a memory face from the caller's buffer
  // for as long as the face is open.
  FreeTypeFont(FT_Face face, FT_Stroker stroker, const FontRequest& request, const FaceFile& file, int pxX,
               int pxY, bool crisp)
      : m_face(face), m_stroker(stroker), m_bytes(file.bytes), m_request(request), m_crisp(crisp) {
    m_details.faceName = file.face;
    m_details.file = file.file;
    m_details.scalable = FT_IS_SCALABLE(face);
    if (!m_details.scalable) {
      m_details.designDpiX = bdfResolution(face, "RESOLUTION_X");
      m_details.designDpiY = bdfResolution(face, "RESOLUTION_Y");
    }
    m_family = face->family_name ? face->family_name : file.family;
    // The size must be set first: measure() reads the scaled metrics of the selected size and
    // renders glyphs at it.
    setSize(pxX, pxY);
    measure();
  }
  // Takes the module lock because closing a face changes the shared FreeType library. The mutex is
  // not recursive, so the last reference to a font must not be dropped by a thread that already
  // holds it. The members go after this body, so a memory face still has its bytes while it is
  // closed.
  ~FreeTypeFont() override {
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

  // The reference outlives the lock: a glyph sits in its own allocation, and its slot is not
  // refilled until the font itself is destroyed.
  const Glyph& glyph(std::uint8_t cp850) const override {
    std::lock_guard lock(m_mutex);
    return glyphLocked(cp850);
  }

  // The adjustment in whole pels to add between two characters, negative when they move closer.
  // Faces without kerning answer before taking the lock, and a failed lookup counts as no
  // adjustment.
  int kerning(std::uint8_t left, std::uint8_t right) const override {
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
    for (int advance : textAdvances(*this, text)) {
      width += advance;
    }
    return width;
  }

 private:
  // Selects the size to render at and records the em height really obtained, which for a bitmap
  // face can differ from the one asked for. The width plays no part in choosing a strike.
  void setSize(int pxX, int pxY) {
    if (FT_IS_SCALABLE(m_face)) {
      FT_Set_Pixel_Sizes(m_face, static_cast<FT_UInt>(pxX), static_cast<FT_UInt>(pxY));
      m_em = pxY;
      return;
    }
    // A bitmap face comes in fixed strikes: take the one nearest the height asked for.
    int best = 0;
    // The strict comparison keeps the earlier strike on a tie: with strikes of 12 and 16 listed in
    // that order, a request for 14 takes 12.
    for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
      if (std::abs(roundPels(m_face->available_sizes[i].y_ppem) - pxY) <
          std::abs(roundPels(m_face->available_sizes[best].y_ppem) - pxY)) {
        best = i;
      }
    }
    if (m_face->num_fixed_sizes > 0) {
      FT_Select_Size(m_face, best);
      m_em = roundPels(m_face->available_sizes[best].y_ppem);
    }
  }

  // Fills in the font's metrics once, from the selected size, then the OS/2 table, then rendered
  // glyphs for what is still zero. The later steps depend on that order.
  void measure() {
    const FT_Size_Metrics& m = m_face->size->metrics;
    // Ascender and descender are rounded up, so that a part of a pel still gets a whole row.
    // FreeType gives the descender as negative below the baseline and it is kept here as positive:
    // -224 (3.5 pels) becomes (224 + 63) >> 6, which is 4.
    m_ascender = static_cast<int>((m.ascender + 63) >> 6);
    m_descender = static_cast<int>((-m.descender + 63) >> 6);
    const int height = roundPels(m.height);
    // What the face's line height has beyond ascender and descender. Rounding those two up can
    // exceed the height, hence the floor of zero.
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
    // The table pointer is null for formats without sfnt tables, and FreeType marks an absent
    // table with version 0xFFFF. Widths are scaled by the horizontal factor and heights by the
    // vertical one, as the two can differ.
    if (os2 && os2->version != 0xFFFF) {
      // Zero stands for "not stated" here and for the x-height below; both are worked out from
      // rendered glyphs further down.
      m_average = os2->xAvgCharWidth > 0 ? pelsOf(os2->xAvgCharWidth, sx) : 0;
      // The x-height field exists from version 2 of the table on, so older tables leave it to the
      // fallback.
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
    // The underline position is negative below the baseline in font units; it is negated to a
    // distance downwards and kept at one pel or more, so the line does not touch the baseline row.
    if (FT_IS_SCALABLE(m_face) && m_face->underline_thickness > 0) {
      d.underscoreSize = std::max(1, pelsOf(m_face->underline_thickness, sy));
      d.underscorePosition = std::max(1, -pelsOf(m_face->underline_position, sy));
    } else {
      // Bitmap faces and faces that state no thickness get a line in proportion to the font: an em
      // of 28 pels gives 2, and small sizes still get 1.
      d.underscoreSize = std::max(1, m_em / 14);
      d.underscorePosition = std::max(1, m_descender / 2);
    }
    // A heavy weight class counts as bold even when the face's style flags do not say so.
    if (d.weightClass >= 7) {
      d.bold = true;
    }
    // glyphLocked expects this lock to be held. It is not recursive, so the public glyph() must
    // not be called from here on.
    std::lock_guard lock(m_mutex);
    const Glyph& x = glyphLocked('x');
    // The top of the rendered 'x' above the baseline replaces a missing x-height. This comes
    // before the strikeout fallback, which halves the result.
    if (d.xHeight == 0) {
      d.xHeight = x.bearingY;
    }
    if (d.strikeoutPosition == 0) {
      d.strikeoutPosition = d.xHeight / 2;
    }
    d.lowerCaseAscent = glyphLocked('d').bearingY;
    const Glyph& p = glyphLocked('p');
    // The part of 'p' below the baseline: 11 rows with the top 8 above it leave 3. An empty glyph
    // gives zero.
    d.lowerCaseDescent = std::max(0, p.height - p.bearingY);
    if (m_average == 0) {
      // No OS/2 table: the mean advance of the lower-case letters and the space.
      int sum = glyphLocked(' ').advance;
      for (std::uint8_t c = 'a'; c <= 'z'; ++c) {
        sum += glyphLocked(c).advance;
      }
      // There are 27 advances, 26 letters and the space; adding 13 rounds to the nearest pel, so a
      // sum of 203 gives 8 and 200 gives 7.
      m_average = (sum + 13) / 27;
    }
  }

  // Renders a glyph on first request and keeps it; the caller holds m_mutex. A glyph that failed
  // to render is kept too, as an empty one, and is not tried again.
  const Glyph& glyphLocked(std::uint8_t cp850) const {
    std::unique_ptr<Glyph>& slot = m_glyphs[cp850];
    if (!slot) {
      slot = std::make_unique<Glyph>(render(cp850));
    }
    return *slot;
  }

  // Makes one glyph from the face's single glyph slot, which the next load overwrites; hence the
  // lock and the copy of the bitmap. A failed load gives an empty glyph without advance, while a
  // failed rendering keeps the advance so that the text after it stays in place.
  Glyph render(std::uint8_t cp850) const {
    Glyph g;
    if (cp850 == 0) {
      return g;  // the terminator shows as nothing
    }
    // Crisp glyphs are hinted for one colour per pel, as a bitmap face draws, so their stems
    // fall on whole pels instead of being blurred over two.
    const FT_Int32 load = m_crisp ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT;
    if (FT_Load_Char(m_face, core::glyphFromCp850(cp850), load) != 0) {
      return g;
    }
    FT_GlyphSlot slot = m_face->glyph;
    g.advance = roundPels(slot->advance.x);
    // Only outlines can be stroked. A bitmap glyph, or a font whose stroker could not be made,
    // goes on to the ordinary solid rendering.
    if (m_request.outline && m_stroker && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      renderOutlined(slot, g);
      return g;
    }
    if (FT_Render_Glyph(slot, renderMode()) != 0) {
      return g;
    }
    copyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top, g);
    return g;
  }

  // Has to agree with the load flags in render(): glyphs hinted for one colour are also rendered
  // in one colour.
  FT_Render_Mode renderMode() const { return m_crisp ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL; }

  // Hollow letters for ".Outline": the stroke of the glyph's outline only.
  void renderOutlined(FT_GlyphSlot slot, Glyph& g) const {
    // The stroker works on a glyph object of its own rather than on the face's slot, so the
    // outline is copied out first.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) {
      return;
    }
    // The radius is in 26.6 units: 40 is 0.625 pel to either side of the outline, a line about
    // 1.25 pels thick.
    FT_Stroker_Set(m_stroker, 40, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The last argument of both calls makes FreeType free the glyph it replaces, so `glyph` names
    // the one live object throughout and a single FT_Done_Glyph below is enough, whichever step
    // failed.
    if (FT_Glyph_Stroke(&glyph, m_stroker, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, renderMode(), nullptr, 1) == 0) {
      auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
      copyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, g);
    }
    FT_Done_Glyph(glyph);
  }

  // Copies a FreeType bitmap into tightly packed rows of one byte per pel. Source rows lie `pitch`
  // bytes apart, which can be more than the width needs.
  static void copyBitmap(const FT_Bitmap& bitmap, int left, int top, Glyph& g) {
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.bearingX = left;
    g.bearingY = top;
    g.coverage.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < g.width; ++x) {
        const auto ux = static_cast<std::size_t>(x);
        std::uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // One-colour rows pack eight pels to a byte with the leftmost in the highest bit: pel 10
          // is bit 5 of byte 1. Set bits become 255, so both kinds of bitmap share one coverage
          // scale. Bitmap strikes can arrive this way even when the font is not crisp.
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
  std::shared_ptr<const std::string> m_bytes;  // a memory face's file, kept while the face lives
  const FontRequest m_request;
  const bool m_crisp;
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
  // Indexed by the code page 850 byte, so any byte is in range; null until the glyph is first
  // asked for.
  mutable std::array<std::unique_ptr<Glyph>, 256> m_glyphs;
};

}  // namespace

// Reads the strike sizes from the face's list without selecting any. The resolution is a property
// of the face, so the strikes of one file share it.
std::vector<Strike> strikesOf(const FaceFile& file) {
  std::vector<Strike> out;
  FontSystem& sys = fontSystem();
  std::lock_guard lock(sys.mutex);
  FT_Face face = nullptr;
  if (!sys.library || openFace(sys, file, file.index, &face) != 0) {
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

std::shared_ptr<const Font> openFaceFile(const FaceFile& file, const FontRequest& request, int dpiX, int dpiY,
                                         bool crisp) {
  FontSystem& sys = fontSystem();
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  {
    // The module lock covers the opening only. It is released before the font is built, so that
    // measuring and rendering its first glyphs does not hold up other users of the font system.
    std::lock_guard lock(sys.mutex);
    if (!sys.library || openFace(sys, file, file.index, &face) != 0) {
      return nullptr;
    }
    if (request.outline && FT_Stroker_New(sys.library, &stroker) != 0) {
      stroker = nullptr;
    }
  }
  // A pixel height takes precedence over the point size. The width follows the ratio of the
  // resolutions: 16 pels at 120 by 96 dpi give a width of 16 * 120 / 96, which is 20. dpiY must
  // not be zero here.
  const int pxY = request.pixelHeight > 0 ? request.pixelHeight : pointsToPels(request.pointSize, dpiY);
  const int pxX =
      request.pixelHeight > 0 ? request.pixelHeight * dpiX / dpiY : pointsToPels(request.pointSize, dpiX);
  // The clamp keeps a zero or negative size from reaching FreeType and holds the memory for glyphs
  // within the limit of kMaxPels.
  return std::make_shared<FreeTypeFont>(face, stroker, request, file, std::clamp(pxX, 1, kMaxPels),
                                        std::clamp(pxY, 1, kMaxPels), crisp);
}

}  // namespace pm::fonts
