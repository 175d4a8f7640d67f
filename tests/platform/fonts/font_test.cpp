// Tests of fonts: face-name mapping, font texts, metrics against the face itself, resolution,
// text measuring and rendering, and the glyph cache under threads.
#include "fonts/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fonts/metrics.h"

namespace pm::fonts {
namespace {

// Sets PM_FONT_DPI for the life of the object.
class ScopedDpi {
 public:
  // The environment belongs to the whole process, so the value holds for every reader until the
  // object goes. The end of the scope removes the variable instead of putting an earlier value
  // back, so scopes must follow one another, not nest.
  explicit ScopedDpi(const char* value) { setenv("PM_FONT_DPI", value, 1); }
  ~ScopedDpi() { unsetenv("PM_FONT_DPI"); }
  // A copy would unset the variable in its own destructor while the first object still counts on
  // it.
  ScopedDpi(const ScopedDpi&) = delete;
  ScopedDpi& operator=(const ScopedDpi&) = delete;
};

// What FreeType itself says about fontconfig's face for a family at a pixel size.
struct FaceTruth {
  std::string family;
  int ascender = 0;
  int descender = 0;
  int maxAdvance = 0;
};

FaceTruth faceAt(const char* family, int pixels) {
  FaceTruth truth;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  // Both substitutions must come before the match: they fill in the configuration's aliases and
  // the defaults that FcFontMatch works from.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    ADD_FAILURE() << "fontconfig has no " << family;
    return truth;
  }
  FcPatternGetString(match, FC_FAMILY, 0, &name);
  // The family is copied here because the string belongs to the match, which is destroyed below.
  truth.family = reinterpret_cast<const char*>(name);
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  // FreeType gives these in 64ths of a pel. Adding 63 before the shift rounds up, so 770 (12.03
  // pels) becomes 833 >> 6 = 13 and no part of a letter falls outside the line.
  truth.ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  // FreeType's descender is negative below the baseline, so it is negated before rounding up: -200
  // gives 263 >> 6 = 4.
  truth.descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  // Adding 32 rounds to the nearest pel instead: 470 (7.34 pels) gives 7, and 500 (7.81 pels)
  // gives 8.
  truth.maxAdvance = static_cast<int>((face->size->metrics.max_advance + 32) >> 6);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return truth;
}

FONTMETRICS metricsOf(const char* fontText, int dpi) {
  FontRequest request;
  // A text that does not parse is reported but does not stop the helper, since gtest's ASSERT
  // macros need a function that returns void.
  EXPECT_TRUE(parseFontText(fontText, request)) << fontText;
  FONTMETRICS m;
  fillFontMetrics(*openFont(request, dpi, dpi), dpi, dpi, m);
  return m;
}

TEST(FontTest, PmFaceNamesMapToFamilies) {
  // HELVETICA shows that case does not matter, and the last pair that a name without a mapping
  // passes through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"System Monospaced", "monospace"},
      {"Courier", "monospace"},
      {"System Proportional", "sans-serif"},
      {"Helv", "sans-serif"},
      {"HELVETICA", "sans-serif"},
      {"WarpSans", "sans-serif"},
      {"Tms Rmn", "serif"},
      {"Times New Roman", "serif"},
      {"DejaVu Serif", "DejaVu Serif"},
  };
  for (const auto& [face, family] : cases) {
    EXPECT_EQ(familyForFace(face), family) << face;
  }
}

TEST(FontTest, ParsesFontTexts) {
  struct Case {
    const char* text;
    bool ok;
    int points;
    const char* face;
    bool bold, italic, underscore, strikeout, outline;
  };
  // Style words may come in any order, and an unknown one such as Shiny is skipped without failing
  // the text. A missing size or face, a size of zero or a size that is not a number fails it.
  const Case cases[] = {
      {"10.System Monospaced", true, 10, "System Monospaced", false, false, false, false, false},
      {"8.Helv.Bold.Underscore", true, 8, "Helv", true, false, true, false, false},
      {"12.Tms Rmn.Outline.Strikeout.Italic", true, 12, "Tms Rmn", false, true, false, true, true},
      {"9.WarpSans.Shiny", true, 9, "WarpSans", false, false, false, false, false},
      {"", false, 0, "", false, false, false, false, false},
      {"Helv", false, 0, "", false, false, false, false, false},
      {"10.", false, 0, "", false, false, false, false, false},
      {".Helv", false, 0, "", false, false, false, false, false},
      {"0.Helv", false, 0, "", false, false, false, false, false},
      {"x10.Helv", false, 0, "", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    FontRequest r;
    ASSERT_EQ(parseFontText(c.text, r), c.ok) << c.text;
    if (!c.ok) {
      continue;
    }
    EXPECT_EQ(r.pointSize, c.points) << c.text;
    EXPECT_EQ(r.face, c.face) << c.text;
    EXPECT_EQ(r.bold, c.bold) << c.text;
    EXPECT_EQ(r.italic, c.italic) << c.text;
    EXPECT_EQ(r.underscore, c.underscore) << c.text;
    EXPECT_EQ(r.strikeout, c.strikeout) << c.text;
    EXPECT_EQ(r.outline, c.outline) << c.text;
  }
}

TEST(FontTest, TenPointMonospacedAt96DpiIsTheMonospaceFaceAt13Pels) {
  // 10 points at 96 dpi are 10 * 96 / 72 = 13.33 pels, which rounds to 13.
  const FaceTruth truth = faceAt("monospace", 13);
  const FONTMETRICS m = metricsOf("10.System Monospaced", 96);
  EXPECT_EQ(m.lEmHeight, 13);
  EXPECT_EQ(m.lMaxAscender, truth.ascender);
  EXPECT_EQ(m.lMaxDescender, truth.descender);
  EXPECT_EQ(m.lMaxBaselineExt, truth.ascender + truth.descender);
  EXPECT_EQ(m.lMaxCharInc, truth.maxAdvance);
  EXPECT_EQ(m.lAveCharWidth, truth.maxAdvance);  // a monospace face: every advance the same
  // The nominal size is in tenths of a point and does not depend on the resolution; the 120 dpi
  // test expects the same 100.
  EXPECT_EQ(m.sNominalPointSize, 100);
  EXPECT_EQ(m.sXDeviceRes, 96);
  EXPECT_EQ(m.sYDeviceRes, 96);
  // The face name stays the one PM programs ask for, while the family name tells which face
  // fontconfig really found.
  EXPECT_STREQ(m.szFacename, "System Monospaced");
  EXPECT_EQ(std::string(m.szFamilyname), truth.family);
  EXPECT_EQ(m.fsDefn & FM_DEFN_OUTLINE, FM_DEFN_OUTLINE);
  EXPECT_EQ(m.fsType & FM_TYPE_FIXED, FM_TYPE_FIXED);
  EXPECT_EQ(m.usCodePage, 850);
  EXPECT_GT(m.lXHeight, 0);
  EXPECT_GT(m.lUnderscoreSize, 0);
  EXPECT_GT(m.lStrikeoutPosition, 0);
  EXPECT_EQ(m.lInternalLeading, m.lMaxBaselineExt - 13);
}

TEST(FontTest, FontDpiSettingScalesTheMetrics) {
  EXPECT_EQ(screenFontDpi(), 96);
  {
    const ScopedDpi dpi("120");
    EXPECT_EQ(screenFontDpi(), 120);
    const FaceTruth truth = faceAt("monospace", 17);  // 10 points at 120 dpi: 16.7 pels
    const FONTMETRICS m = metricsOf("10.System Monospaced", screenFontDpi());
    EXPECT_EQ(m.lEmHeight, 17);
    EXPECT_EQ(m.lMaxAscender, truth.ascender);
    EXPECT_EQ(m.sXDeviceRes, 120);
    EXPECT_EQ(m.sNominalPointSize, 100);
  }
  // A wrong value is named once, with the range, however often the resolution is read; an
  // empty one is no setting.
  for (const char* bad : {"abc", "0", "10000", "96x96", "-120", ""}) {
    const ScopedDpi dpi(bad);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(screenFontDpi(), 96) << bad;
    // The second read must add nothing to the captured text, yet the next wrong value in the list
    // must be named again.
    EXPECT_EQ(screenFontDpi(), 96) << bad;
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, *bad == '\0' ? std::string()
                                 : "PM_FONT_DPI=" + std::string(bad) +
                                       ": expected a whole number from 36 to 600; using 96\n");
  }
}

// PM_SMOOTH_TEXT takes 1 or 0; anything else is named once and the bitmap faces stay crisp.
TEST(FontTest, WrongSmoothTextSettingIsNamedOnce) {
  ::setenv("PM_SMOOTH_TEXT", "yes", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(drawnCrisp("Helv"));
  // The second call asks about another face, so the single message expected below covers the
  // setting and not each face.
  EXPECT_TRUE(drawnCrisp("Courier"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "PM_SMOOTH_TEXT=yes: expected 1 (smooth) or 0 (crisp); drawing crisp\n");
  ::setenv("PM_SMOOTH_TEXT", "0", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(drawnCrisp("Helv"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ::unsetenv("PM_SMOOTH_TEXT");
}

TEST(FontTest, DialogFontGivesTheDialogUnits) {
  const FONTMETRICS m = metricsOf("10.System Proportional", 96);
  // No resolution is passed: the size follows PM_FONT_DPI, which is unset here and so means 96.
  const DialogFontSize size = dialogFontSize();
  EXPECT_EQ(size.averageCharWidth, m.lAveCharWidth);
  EXPECT_EQ(size.height, m.lMaxBaselineExt);
  EXPECT_GT(size.averageCharWidth, 3);
  EXPECT_GT(size.height, 10);
  const ScopedDpi dpi("192");
  // Twice the resolution should give about twice the height, but each size is rounded to whole
  // pels, so the test asks only for more than one and a half times.
  EXPECT_GT(dialogFontSize().height, size.height * 3 / 2);
}

TEST(FontTest, AttributesReachTheMetricsAndTheFace) {
  const FONTMETRICS plain = metricsOf("10.Helv", 96);
  const FONTMETRICS bold = metricsOf("10.Helv.Bold.Underscore.Strikeout.Outline", 96);
  EXPECT_EQ(plain.fsSelection, 0);
  // The metrics carry the mapping's own spelling of the face, not the capitals of the request.
  EXPECT_STREQ(metricsOf("10.HELV", 96).szFacename, "Helv");
  EXPECT_EQ(bold.fsSelection, FM_SEL_BOLD | FM_SEL_UNDERSCORE | FM_SEL_STRIKEOUT | FM_SEL_OUTLINE);
  EXPECT_EQ(plain.usWeightClass, 5);  // PM's normal
  EXPECT_EQ(bold.usWeightClass, 7);   // fontconfig found the bold face
}

TEST(FontTest, MeasuresAndRendersText) {
  FontRequest request;
  parseFontText("10.System Monospaced", request);
  const auto font = openFont(request, 96, 96);
  const int advance = font->glyph('i').advance;
  EXPECT_EQ(font->textWidth("iiii"), 4 * advance);
  EXPECT_EQ(textAdvances(*font, "iMi"), (std::vector<int>{advance, advance, advance}));
  const TextMask mask = renderText(*font, "Hi");
  EXPECT_EQ(mask.advance, 2 * advance);
  EXPECT_GE(mask.width, mask.advance);
  EXPECT_EQ(mask.baseline, font->ascender());
  // The mask is as tall as the font's line, whatever letters it holds, so masks of different texts
  // line up by their baseline.
  EXPECT_EQ(mask.height, font->ascender() + font->descender());
  int inked = 0;
  for (std::uint8_t c : mask.coverage) {
    inked += c > 128 ? 1 : 0;
  }
  EXPECT_GT(inked, 10);
  // Nothing of "Hi" lies below the baseline, so an underscore there is a full line of its own.
  request.underscore = true;
  const auto underlined = openFont(request, 96, 96);
  const TextMask line = renderText(*underlined, "Hi");
  // The position marks the middle of the underscore, so half its thickness is taken off to reach
  // its top row. With baseline 12, position 2 and size 1 the row is 12 + 2 - 0 = 14.
  const int row =
      line.baseline + underlined->details().underscorePosition - underlined->details().underscoreSize / 2;
  // The line has to run unbroken for the whole advance, through the gaps between letters too,
  // starting at the text's origin and not at the mask's left edge.
  for (int x = line.originX; x < line.originX + line.advance; ++x) {
    EXPECT_EQ(line.coverage[static_cast<std::size_t>(row * line.width + x)], 255) << "x " << x;
  }
  EXPECT_EQ(renderText(*font, "").width, 0);
}

// Outlined letters are hollow: a heavy stroke of the plain letter is inked where the outlined
// one has its hole.
TEST(FontTest, OutlineWordDrawsHollowLetters) {
  FontRequest request;
  parseFontText("40.Helv.Bold", request);
  const auto plain = openFont(request, 96, 96);
  request.outline = true;
  const auto outlined = openFont(request, 96, 96);
  auto centreOfStroke = [](const Glyph& g) {
    // The middle of the 'I''s bar: the centre pel of the glyph.
    return g.coverage[static_cast<std::size_t>(g.height / 2) * static_cast<std::size_t>(g.width) +
                      static_cast<std::size_t>(g.width / 2)];
  };
  EXPECT_GT(centreOfStroke(plain->glyph('I')), 200);
  EXPECT_LT(centreOfStroke(outlined->glyph('I')), 60);
  EXPECT_GT(outlined->glyph('I').width, 0);
}

TEST(FontTest, OpeningTheSameRequestSharesTheFont) {
  FontRequest request;
  parseFontText("11.Courier", request);
  // Both temporary pointers live until the comparison is done, so equal addresses mean one shared
  // font and not memory used again.
  EXPECT_EQ(openFont(request, 96, 96).get(), openFont(request, 96, 96).get());
  EXPECT_NE(openFont(request, 96, 96).get(), openFont(request, 120, 120).get());
  parseFontText("9999.Helv", request);  // 13,000 pels asked for: held to a size a screen shows
  EXPECT_LE(openFont(request, 96, 96)->emHeight(), 1024);
  request.face = "No Such Face Anywhere";
  EXPECT_GT(openFont(request, 96, 96)->emHeight(), 0);  // fontconfig's best match stands in
}

TEST(FontTest, GlyphCacheIsSafeAcrossThreads) {
  FontRequest request;
  parseFontText("23.Tms Rmn", request);
  const auto font = openFont(request, 96, 96);
  // The outer vector gets its full size before a thread starts and never grows, so each thread can
  // fill its own element without a lock.
  std::vector<std::vector<int>> widths(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < widths.size(); ++t) {
    // The index is captured by value because the loop goes on changing it; the font and the widths
    // are captured by reference and outlive the threads, which are joined below.
    threads.emplace_back([&, t] {
      // All threads ask for the same bytes in the same order, so they tend to meet at glyphs that
      // are not drawn yet.
      for (int b = 255; b >= 1; --b) {
        const Glyph& g = font->glyph(static_cast<std::uint8_t>(b));
        // Width and advance are packed into one number, so 12 and 14 give 12014; the two stay
        // apart while the advance is below 1000.
        widths[t].push_back(g.width * 1000 + g.advance);
      }
    });
  }
  // Joining first makes every thread's results complete and visible before they are compared.
  for (std::thread& th : threads) {
    th.join();
  }
  for (const auto& w : widths) {
    EXPECT_EQ(w, widths[0]);
  }
}

}  // namespace
}  // namespace pm::fonts
