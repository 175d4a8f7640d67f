// Text through presentation spaces: character strings, text boxes, font metrics and fonts by
// presentation parameter or logical font, and WinDrawText's formatting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gpi/window_ps.h"
#include "pixel_image.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"

namespace {

using pm::test::PixelCanvas;

// A window space with a font presentation parameter on its own surface.
class FontCanvas {
 public:
  FontCanvas(int width, int height, const char* fontNameSize)
      : m_surface(std::make_shared<pm::core::SharedSurface>()) {
    m_surface->surface = pm::core::Surface(width, height, 0xFFFFFF);
    pm::gpi::DrawTarget target;
    target.surface = m_surface;
    target.clip = pm::core::Region(RECTL{0, 0, width, height});
    target.fontNameSize = fontNameSize;
    m_hps = pm::gpi::createWindowPS(target);
  }
  ~FontCanvas() { pm::gpi::releaseWindowPS(m_hps); }
  HPS hps() const { return m_hps; }
  std::uint32_t pel(int x, int y) const { return pm::core::SurfaceLock(*m_surface).surface().at(x, y); }
  int count(std::uint32_t colour) const {
    const auto& pixels = pm::core::SurfaceLock(*m_surface).surface().pixels;
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
  pm::core::Surface pels() const { return pm::core::SurfaceLock(*m_surface).surface(); }

 private:
  std::shared_ptr<pm::core::SharedSurface> m_surface;
  HPS m_hps = 0;
};

FONTMETRICS metricsOf(HPS hps) {
  FONTMETRICS fm{};
  EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
  return fm;
}

TEST(FontTest, MonospacedTenPointAtTheScreenResolution) {
  FontCanvas canvas(4, 4, "10.System Monospaced");
  const FONTMETRICS fm = metricsOf(canvas.hps());
  EXPECT_EQ(fm.lEmHeight, 13);
  EXPECT_EQ(fm.sNominalPointSize, 100);
  EXPECT_NE(fm.fsType & FM_TYPE_FIXED, 0);
  EXPECT_EQ(fm.sXDeviceRes, 96);
  EXPECT_GT(fm.lAveCharWidth, 0);
  // Every character of a monospaced font advances by the average width.
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(canvas.hps(), 4, "Wi%1", TXTBOX_COUNT, box));
  EXPECT_EQ(box[TXTBOX_CONCAT].x, 4 * fm.lAveCharWidth);
}

TEST(FontTest, FontResolutionScalesThePointSize) {
  ::setenv("PM_FONT_DPI", "120", 1);
  FontCanvas canvas(4, 4, "10.System Monospaced");
  const FONTMETRICS fm = metricsOf(canvas.hps());
  ::unsetenv("PM_FONT_DPI");
  EXPECT_EQ(fm.lEmHeight, 17);
  EXPECT_EQ(fm.sYDeviceRes, 120);
}

TEST(FontTest, WithoutPresentationParameterTheDefaultFont) {
  PixelCanvas canvas(4, 4);
  FontCanvas proportional(4, 4, "10.System Proportional");
  const FONTMETRICS fm = metricsOf(canvas.hps());
  const FONTMETRICS want = metricsOf(proportional.hps());
  EXPECT_EQ(fm.lEmHeight, want.lEmHeight);
  EXPECT_STREQ(fm.szFacename, want.szFacename);
  static_assert(sizeof(FONTMETRICS) == 228);
  // A short length copies only the start of the record.
  FONTMETRICS part{};
  std::memset(&part, 0x55, sizeof part);
  EXPECT_TRUE(GpiQueryFontMetrics(canvas.hps(), 32, &part));
  EXPECT_EQ(part.szFacename[0], 0x55);
}

TEST(FontTest, LogicalFontsByAttributes) {
  PixelCanvas canvas(4, 4);
  const HPS hps = canvas.hps();
  const FONTMETRICS before = metricsOf(hps);
  FATTRS fat{};
  static_assert(sizeof(FATTRS) == 56);
  fat.usRecordLength = sizeof fat;
  std::strcpy(fat.szFacename, "Courier");
  fat.lMaxBaselineExt = 26;
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &fat), FONT_MATCH);
  EXPECT_FALSE(GpiSetCharSet(hps, 2));
  ASSERT_TRUE(GpiSetCharSet(hps, 1));
  EXPECT_EQ(GpiQueryCharSet(hps), 1);
  const FONTMETRICS courier = metricsOf(hps);
  EXPECT_GT(courier.lEmHeight, before.lEmHeight);
  EXPECT_NE(courier.fsType & FM_TYPE_FIXED, 0);
  // Deleting the selected font falls back to the default one.
  EXPECT_TRUE(GpiDeleteSetId(hps, 1));
  EXPECT_EQ(GpiQueryCharSet(hps), LCID_DEFAULT);
  EXPECT_EQ(metricsOf(hps).lEmHeight, before.lEmHeight);
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 0, &fat), GPI_ERROR);
}

TEST(TextTest, TextBoxFromTheFontMetrics) {
  FontCanvas canvas(4, 4, "10.System Monospaced");
  const FONTMETRICS fm = metricsOf(canvas.hps());
  POINTL box[TXTBOX_COUNT];
  ASSERT_TRUE(GpiQueryTextBox(canvas.hps(), 3, "Abg", TXTBOX_COUNT, box));
  const LONG width = 3 * fm.lAveCharWidth;
  struct Corner {
    LONG index;
    LONG x;
    LONG y;
  };
  for (const Corner& c :
       {Corner{TXTBOX_TOPLEFT, 0, fm.lMaxAscender}, Corner{TXTBOX_BOTTOMLEFT, 0, -fm.lMaxDescender},
        Corner{TXTBOX_TOPRIGHT, width, fm.lMaxAscender}, Corner{TXTBOX_BOTTOMRIGHT, width, -fm.lMaxDescender},
        Corner{TXTBOX_CONCAT, width, 0}}) {
    EXPECT_EQ(box[c.index].x, c.x) << c.index;
    EXPECT_EQ(box[c.index].y, c.y) << c.index;
  }
  EXPECT_FALSE(GpiQueryTextBox(canvas.hps(), 3, "Abg", 6, box));
}

// With BM_OVERPAINT the character boxes are filled with the background colour; the text is
// drawn at the current position (its baseline), which moves to the concatenation point.
TEST(TextTest, CharStringPaintsItsBoxAndMovesThePosition) {
  FontCanvas canvas(60, 30, "10.System Monospaced");
  const HPS hps = canvas.hps();
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(hps, 0x000080);
  GpiSetBackColor(hps, 0xCCCCCC);
  GpiSetBackMix(hps, BM_OVERPAINT);
  POINTL start{5, 10};
  ASSERT_EQ(GpiCharStringAt(hps, &start, 3, "42%"), GPI_OK);
  const FONTMETRICS fm = metricsOf(hps);
  POINTL at{};
  GpiQueryCurrentPosition(hps, &at);
  EXPECT_EQ(at.x, 5 + 3 * fm.lAveCharWidth);
  EXPECT_EQ(at.y, 10);
  int ink = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool inBox = x >= 5 && x < at.x && y >= 10 - fm.lMaxDescender && y < 10 + fm.lMaxAscender;
      const std::uint32_t p = canvas.pel(x, y);
      if (!inBox) {
        EXPECT_EQ(p, 0xFFFFFFU) << x << "," << y;
      } else {
        EXPECT_NE(p, 0xFFFFFFU) << x << "," << y;
        ink += p == 0x000080U ? 1 : 0;
      }
    }
  }
  EXPECT_GT(ink, 10);
  // With the default background mix only the characters are drawn.
  FontCanvas plain(60, 30, "10.System Monospaced");
  GpiCharStringAt(plain.hps(), &start, 3, "42%");
  EXPECT_EQ(plain.count(0xCCCCCC), 0);
  EXPECT_GT(plain.count(0x000000), 10);
}

// "Hi" in a font text, black on white, on a small canvas of its own.
pm::core::Surface drawnHi(const char* fontNameSize) {
  FontCanvas canvas(16, 14, fontNameSize);
  GpiSetColor(canvas.hps(), CLR_BLACK);
  POINTL at{1, 3};
  GpiCharStringAt(canvas.hps(), &at, 2, "Hi");
  return canvas.pels();
}

// The pels of a surface that are neither white nor black.
int greyPels(const pm::core::Surface& surface) {
  return static_cast<int>(std::count_if(surface.pixels.begin(), surface.pixels.end(),
                                        [](std::uint32_t c) { return c != 0xFFFFFF && c != 0x000000; }));
}

// PM's bitmap faces draw crisp, one colour per pel, as PM drew them: the stems of "Hi" in
// "10.System Monospaced" are whole black pels on white, with nothing grey at their edges.
TEST(TextTest, BitmapFacesDrawCrispText) {
  const pm::testing::Palette palette{{'.', 0xFFFFFF}, {'#', 0x000000}};
  PM_EXPECT_IMAGE(
      drawnHi("10.System Monospaced"),
      pm::testing::imageFromText(
          {"............#...", "................", "..#.....#.......", "..#.....#.......", "..#.....#.###...",
           "..#.....#...#...", "..#######...#...", "..#.....#...#...", "..#.....#...#...", "..#.....#...#...",
           "..#.....#.#####.", "................", "................", "................"},
          palette),
      "hi");
}

// Every bitmap face is crisp; a face PM did not have stays anti-aliased, and PM_SMOOTH_TEXT=1
// smooths the bitmap faces too.
TEST(TextTest, SmoothTextIsASettingForTheBitmapFaces) {
  for (const char* face : {"10.System Proportional", "10.System Monospaced", "10.Helv", "10.Courier",
                           "10.Tms Rmn", "10.WarpSans"}) {
    EXPECT_EQ(greyPels(drawnHi(face)), 0) << face;
  }
  EXPECT_GT(greyPels(drawnHi("10.DejaVu Sans")), 0);
  ASSERT_EQ(setenv("PM_SMOOTH_TEXT", "1", 1), 0);
  const int smooth = greyPels(drawnHi("10.System Monospaced"));
  unsetenv("PM_SMOOTH_TEXT");
  EXPECT_GT(smooth, 0);
  EXPECT_EQ(greyPels(drawnHi("10.System Monospaced")), 0) << "the setting is read as fonts are opened";
}

TEST(TextTest, EmptyTextDrawsNothing) {
  PixelCanvas canvas(8, 8);
  GpiSetBackMix(canvas.hps(), BM_OVERPAINT);
  EXPECT_EQ(GpiCharString(canvas.hps(), 0, ""), GPI_OK);
  EXPECT_EQ(GpiCharString(canvas.hps(), -1, "x"), GPI_ERROR);
  EXPECT_PELS(canvas, R"(
    ........
    ........
    ........
    ........
    ........
    ........
    ........
    ........
  )");
}

TEST(TextTest, UnderscoreWordOfThePresentationParameter) {
  FontCanvas plain(40, 20, "10.System Monospaced");
  FontCanvas underscored(40, 20, "10.System Monospaced.Underscore");
  POINTL start{2, 8};
  GpiCharStringAt(plain.hps(), &start, 3, "abc");
  GpiCharStringAt(underscored.hps(), &start, 3, "abc");
  EXPECT_GT(underscored.count(0x000000), plain.count(0x000000));
}

// WinDrawText places one line in its rectangle by the DT_ flags; DT_QUERYEXTENT reports where.
TEST(DrawTextTest, AlignmentInTheRectangle) {
  FontCanvas canvas(4, 4, "10.System Monospaced");
  const FONTMETRICS fm = metricsOf(canvas.hps());
  const LONG w = 2 * fm.lAveCharWidth;
  const LONG h = fm.lMaxAscender + fm.lMaxDescender;
  struct Case {
    ULONG flags;
    LONG left;
    LONG bottom;
  };
  const RECTL area{10, 20, 110, 80};
  for (const Case& c : {Case{DT_LEFT | DT_TOP, 10, 80 - h}, Case{DT_RIGHT | DT_BOTTOM, 110 - w, 20},
                        Case{DT_CENTER | DT_VCENTER, 10 + (100 - w) / 2, 20 + (60 - h) / 2}}) {
    RECTL r = area;
    EXPECT_EQ(WinDrawText(canvas.hps(), -1, "Ab", &r, CLR_BLACK, CLR_WHITE, c.flags | DT_QUERYEXTENT), 2);
    EXPECT_EQ(r.xLeft, c.left) << c.flags;
    EXPECT_EQ(r.xRight, c.left + w) << c.flags;
    EXPECT_EQ(r.yBottom, c.bottom) << c.flags;
    EXPECT_EQ(r.yTop, c.bottom + h) << c.flags;
  }
  EXPECT_EQ(canvas.count(0x000000), 0);  // queries draw nothing
}

// DT_WORDBREAK draws the words that fit and answers how much of the text it used, so a caller
// draws the rest on the next lines; a line end ends the line.
TEST(DrawTextTest, WordBreakAndLineEnds) {
  FontCanvas canvas(200, 40, "10.System Monospaced");
  const FONTMETRICS fm = metricsOf(canvas.hps());
  RECTL r{0, 0, 9 * fm.lAveCharWidth, 40};
  EXPECT_EQ(WinDrawText(canvas.hps(), -1, "one two three", &r, CLR_BLACK, CLR_WHITE, DT_WORDBREAK), 8);
  EXPECT_EQ(WinDrawText(canvas.hps(), -1, "three", &r, CLR_BLACK, CLR_WHITE, DT_WORDBREAK), 5);
  EXPECT_EQ(WinDrawText(canvas.hps(), -1, "averyveryverylongword x", &r, CLR_BLACK, CLR_WHITE, DT_WORDBREAK),
            22);
  RECTL wide{0, 0, 200, 40};
  EXPECT_EQ(WinDrawText(canvas.hps(), -1, "ab\r\ncd", &wide, CLR_BLACK, CLR_WHITE, DT_LEFT), 4);
}

// A tilde marks the mnemonic: it is not shown and the character after it is underlined.
TEST(DrawTextTest, MnemonicUnderline) {
  FontCanvas marked(60, 20, "10.System Monospaced");
  FontCanvas plain(60, 20, "10.System Monospaced");
  RECTL r{0, 0, 60, 20};
  EXPECT_EQ(WinDrawText(marked.hps(), -1, "~File", &r, CLR_BLACK, CLR_WHITE, DT_MNEMONIC | DT_VCENTER), 5);
  WinDrawText(plain.hps(), -1, "File", &r, CLR_BLACK, CLR_WHITE, DT_VCENTER);
  const FONTMETRICS fm = metricsOf(plain.hps());
  const auto a = marked.pels();
  const auto b = plain.pels();
  int differing = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (a.at(x, y) != b.at(x, y)) {
        ++differing;
        EXPECT_LT(x, fm.lAveCharWidth) << "only the first character is underlined";
        EXPECT_EQ(a.at(x, y), 0x000000U);
      }
    }
  }
  EXPECT_GT(differing, 0);
}

// DT_TEXTATTRS takes the space's colours; DT_UNDERSCORE and DT_STRIKEOUT add lines as wide
// as the text.
TEST(DrawTextTest, TextAttributesUnderscoreAndStrikeout) {
  FontCanvas attrs(40, 20, "10.System Monospaced");
  GpiSetColor(attrs.hps(), CLR_RED);
  RECTL r{0, 0, 40, 20};
  WinDrawText(attrs.hps(), -1, "Ab", &r, CLR_BLACK, CLR_WHITE, DT_TEXTATTRS | DT_VCENTER);
  EXPECT_GT(attrs.count(0xFF0000), 0);
  EXPECT_EQ(attrs.count(0x000000), 0);
  const FONTMETRICS fm = metricsOf(attrs.hps());
  for (ULONG flag : {DT_UNDERSCORE, DT_STRIKEOUT}) {
    FontCanvas plain(40, 20, "10.System Monospaced");
    FontCanvas lined(40, 20, "10.System Monospaced");
    WinDrawText(plain.hps(), -1, "ab", &r, CLR_BLACK, CLR_WHITE, DT_VCENTER);
    WinDrawText(lined.hps(), -1, "ab", &r, CLR_BLACK, CLR_WHITE, DT_VCENTER | flag);
    // One more full row of black, exactly the text's width.
    const auto a = plain.pels();
    const auto b = lined.pels();
    int added = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (a.at(x, y) != b.at(x, y)) {
          ++added;
          EXPECT_LT(x, 2 * fm.lAveCharWidth);
        }
      }
    }
    EXPECT_GT(added, 0) << flag;
  }
}

TEST(DrawTextTest, EraseRectHalftoneAndClipping) {
  FontCanvas erased(40, 20, "10.System Monospaced");
  RECTL r{5, 5, 15, 15};
  WinDrawText(erased.hps(), -1, "WWWWWW", &r, CLR_BLACK, CLR_RED, DT_ERASERECT | DT_VCENTER);
  const auto pels = erased.pels();
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
      if (!inside) {
        EXPECT_EQ(pels.at(x, y), 0xFFFFFFU) << "text stays in its rectangle at " << x << "," << y;
      } else {
        EXPECT_NE(pels.at(x, y), 0xFFFFFFU) << x << "," << y;
      }
    }
  }
  FontCanvas full(40, 20, "10.System Monospaced");
  FontCanvas half(40, 20, "10.System Monospaced");
  RECTL wide{0, 0, 40, 20};
  WinDrawText(full.hps(), -1, "MMM", &wide, CLR_BLACK, CLR_WHITE, DT_VCENTER);
  WinDrawText(half.hps(), -1, "MMM", &wide, CLR_BLACK, CLR_WHITE, DT_VCENTER | DT_HALFTONE);
  const auto h = half.pels();
  int drawn = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (h.at(x, y) != 0xFFFFFFU) {
        ++drawn;
        EXPECT_EQ((x + y) & 1, 0) << "halftoned text keeps to a checkerboard";
      }
    }
  }
  EXPECT_GT(drawn, 0);
  EXPECT_LT(half.count(0x000000), full.count(0x000000));
}

}  // namespace
