// Presentation spaces and devices: attributes with save and restore, colour tables, clip
// regions, memory device contexts, device capabilities, and the window manager's fills.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/thread_state.h"
#include "gpi/window_ps.h"
#include "pixel_image.h"
#include "pm/gpi.h"
#include "pm/pmerr.h"

namespace {

using pm::test::moveTo;
using pm::test::PixelCanvas;

void fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1) {
  moveTo(hps, x0, y0);
  POINTL p{x1, y1};
  GpiBox(hps, DRO_FILL, &p, 0, 0);
}

TEST(SpaceTest, DefaultAttributes) {
  PixelCanvas canvas(2, 2);
  const HPS hps = canvas.hps();
  EXPECT_EQ(GpiQueryColor(hps), CLR_DEFAULT);
  EXPECT_EQ(GpiQueryBackColor(hps), CLR_DEFAULT);
  EXPECT_EQ(GpiQueryMix(hps), FM_OVERPAINT);
  EXPECT_EQ(GpiQueryBackMix(hps), BM_LEAVEALONE);
  EXPECT_EQ(GpiQueryPattern(hps), PATSYM_SOLID);
  EXPECT_EQ(GpiQueryLineType(hps), LINETYPE_SOLID);
  POINTL at{1, 1};
  GpiQueryCurrentPosition(hps, &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
}

TEST(SpaceTest, SaveAndRestoreTheAttributes) {
  PixelCanvas canvas(2, 2);
  const HPS hps = canvas.hps();
  GpiSetColor(hps, CLR_RED);
  EXPECT_EQ(GpiSavePS(hps), 1);
  GpiSetColor(hps, CLR_BLUE);
  GpiSetLineType(hps, LINETYPE_DOT);
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  EXPECT_EQ(GpiSavePS(hps), 2);
  GpiSetMix(hps, FM_XOR);
  EXPECT_TRUE(GpiRestorePS(hps, -1));
  EXPECT_EQ(GpiQueryMix(hps), FM_OVERPAINT);
  EXPECT_EQ(GpiQueryLineType(hps), LINETYPE_DOT);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 0x123456), 0x123456);  // still RGB mode
  EXPECT_TRUE(GpiRestorePS(hps, 1));
  EXPECT_EQ(GpiQueryColor(hps), CLR_RED);
  EXPECT_EQ(GpiQueryLineType(hps), LINETYPE_SOLID);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, CLR_BLUE), 0x0000FF);  // index mode again
  EXPECT_FALSE(GpiRestorePS(hps, -1));                      // nothing left to restore
}

TEST(ColourTest, IndexModeRgbModeAndLoadedEntries) {
  PixelCanvas canvas(2, 2);
  const HPS hps = canvas.hps();
  struct Case {
    LONG colour;
    LONG rgb;
  };
  // The default index table.
  for (const Case& c :
       {Case{CLR_BACKGROUND, 0xFFFFFF}, Case{CLR_BLUE, 0x0000FF}, Case{CLR_RED, 0xFF0000},
        Case{CLR_NEUTRAL, 0x000000}, Case{CLR_DARKBLUE, 0x000080}, Case{CLR_PALEGRAY, 0xCCCCCC},
        Case{CLR_WHITE, 0xFFFFFF}, Case{CLR_BLACK, 0x000000}, Case{CLR_DEFAULT, 0x000000}}) {
    EXPECT_EQ(GpiQueryRGBColor(hps, 0, c.colour), c.rgb) << c.colour;
  }
  // An index the table does not have is refused and changes nothing.
  EXPECT_FALSE(GpiSetColor(hps, 0x000080));
  EXPECT_EQ(GpiQueryColor(hps), CLR_DEFAULT);
  // Consecutive entries replace part of the table.
  LONG entries[] = {0x112233, 0x445566};
  ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_CONSECRGB, 1, 2, entries));
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 1), 0x112233);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 2), 0x445566);
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 3), 0xFF00FF);
  EXPECT_EQ(GpiQueryColorIndex(hps, 0, 0x445567), 2);
  // RGB mode takes colours as RGB values; the nearest colour of a true-colour display is the
  // colour itself.
  ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
  EXPECT_TRUE(GpiSetColor(hps, 0x000080));
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 0x000080), 0x000080);
  EXPECT_EQ(GpiQueryNearestColor(hps, 0, 0x123457), 0x123457);
  // LCOL_RESET with the default format gives back the default table in index mode.
  ASSERT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr));
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 1), 0x0000FF);
}

// The colour queries fail with GPI_ALTERROR, not with CLR_ERROR (which only the attribute
// queries answer): for a colour the table lacks, an RGB value out of range and a bad space.
TEST(ColourTest, ColourQueriesFailWithAltError) {
  PixelCanvas canvas(2, 2);
  const HPS hps = canvas.hps();
  EXPECT_EQ(GpiQueryRGBColor(hps, 0, 0x7777), GPI_ALTERROR);
  EXPECT_EQ(GpiQueryNearestColor(hps, 0, 0x1000000), GPI_ALTERROR);
  EXPECT_EQ(GpiQueryColorIndex(hps, 0, -5), GPI_ALTERROR);
  for (LONG answer : {GpiQueryRGBColor(0x4321, 0, CLR_RED), GpiQueryNearestColor(0x4321, 0, 0),
                      GpiQueryColorIndex(0x4321, 0, 0)}) {
    EXPECT_EQ(answer, GPI_ALTERROR);
  }
}

// The fixed colour indices keep PM's numbers, so code written for PM draws the same colours:
// CLR_TRUE (-4) is all ones and CLR_FALSE (-5) all zeros, in either mode, and -6 is no colour.
TEST(ColourTest, FixedIndicesHavePmsNumbers) {
  EXPECT_EQ(CLR_TRUE, -4);
  EXPECT_EQ(CLR_FALSE, -5);
  EXPECT_EQ(CLR_DEFAULT, -3);
  PixelCanvas canvas(3, 1);
  const HPS hps = canvas.hps();
  for (const bool rgb : {false, true}) {
    if (rgb) {
      ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
    }
    EXPECT_EQ(GpiQueryRGBColor(hps, 0, -4), 0xFFFFFF) << rgb;
    EXPECT_EQ(GpiQueryRGBColor(hps, 0, -5), 0x000000) << rgb;
    ASSERT_TRUE(GpiSetColor(hps, -4));
    fill(hps, 0, 0, 0, 0);
    EXPECT_EQ(canvas.pel(0, 0), 0xFFFFFFU) << rgb;
    ASSERT_TRUE(GpiSetColor(hps, -5));
    fill(hps, 1, 0, 1, 0);
    EXPECT_EQ(canvas.pel(1, 0), 0x000000U) << rgb;
  }
  EXPECT_FALSE(GpiSetColor(hps, -6));
}

// The chart's colours: in RGB mode pure red draws pure red; in index mode the same number is
// an index the table does not have.
TEST(ColourTest, SameNumberMeansRgbOrIndexByMode) {
  PixelCanvas canvas(3, 1);
  const HPS hps = canvas.hps();
  EXPECT_FALSE(GpiSetColor(hps, 0xFF0000));
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  EXPECT_TRUE(GpiSetColor(hps, 0xFF0000));
  fill(hps, 0, 0, 2, 0);
  EXPECT_EQ(canvas.pel(1, 0), 0xFF0000U);
}

TEST(ColourTest, MixesCombineWithThePels) {
  PixelCanvas canvas(4, 1, 0x00FF00);
  const HPS hps = canvas.hps();
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(hps, 0xFF00FF);
  struct Case {
    LONG mix;
    std::uint32_t result;
  };
  const Case cases[] = {{FM_OR, 0xFFFFFF}, {FM_XOR, 0xFFFFFF}, {FM_AND, 0x000000}, {FM_INVERT, 0xFF00FF}};
  for (LONG x = 0; x < 4; ++x) {
    GpiSetMix(hps, cases[x].mix);
    fill(hps, x, 0, x, 0);
    EXPECT_EQ(canvas.pel(x, 0), cases[x].result) << "mix " << cases[x].mix;
  }
  EXPECT_FALSE(GpiSetMix(hps, 3));
  EXPECT_FALSE(GpiSetBackMix(hps, FM_AND));
}

TEST(ClipTest, ClipRegionLimitsDrawing) {
  PixelCanvas canvas(8, 4);
  const HPS hps = canvas.hps();
  RECTL rects[] = {{1, 0, 3, 4}, {5, 1, 7, 3}};
  const HRGN hrgn = GpiCreateRegion(hps, 2, rects);
  ASSERT_NE(hrgn, 0U);
  HRGN old = 1;
  EXPECT_EQ(GpiSetClipRegion(hps, hrgn, &old), RGN_COMPLEX);
  EXPECT_EQ(old, 0U);
  // A selected region belongs to the space.
  EXPECT_FALSE(GpiDestroyRegion(hps, hrgn));
  fill(hps, 0, 0, 7, 3);
  RECTL box{};
  EXPECT_EQ(GpiQueryClipBox(hps, &box), RGN_COMPLEX);
  EXPECT_EQ(box.xLeft, 1);
  EXPECT_EQ(box.xRight, 7);
  EXPECT_PELS(canvas, R"(
    .##.....
    .##..##.
    .##..##.
    .##.....
  )");
  EXPECT_EQ(GpiSetClipRegion(hps, 0, &old), RGN_RECT);
  EXPECT_EQ(old, hrgn);
  EXPECT_TRUE(GpiDestroyRegion(hps, hrgn));
}

TEST(ClipTest, IntersectAndExcludeRectangles) {
  PixelCanvas canvas(6, 3);
  const HPS hps = canvas.hps();
  RECTL keep{1, 0, 5, 3};
  EXPECT_EQ(GpiIntersectClipRectangle(hps, &keep), RGN_RECT);
  RECTL hole{2, 1, 4, 2};
  EXPECT_EQ(GpiExcludeClipRectangle(hps, &hole), RGN_COMPLEX);
  fill(hps, 0, 0, 5, 2);
  EXPECT_PELS(canvas, R"(
    .####.
    .#..#.
    .####.
  )");
}

TEST(ClipTest, CombineRegions) {
  PixelCanvas canvas(1, 1);
  const HPS hps = canvas.hps();
  RECTL a{0, 0, 4, 4};
  RECTL b{2, 2, 6, 6};
  const HRGN ra = GpiCreateRegion(hps, 1, &a);
  const HRGN rb = GpiCreateRegion(hps, 1, &b);
  const HRGN out = GpiCreateRegion(hps, 0, nullptr);
  RECTL box{};
  EXPECT_EQ(GpiCombineRegion(hps, out, ra, rb, CRGN_AND), RGN_RECT);
  GpiQueryRegionBox(hps, out, &box);
  EXPECT_EQ(box.xLeft, 2);
  EXPECT_EQ(box.yTop, 4);
  EXPECT_EQ(GpiCombineRegion(hps, out, ra, rb, CRGN_OR), RGN_COMPLEX);
  EXPECT_EQ(GpiCombineRegion(hps, out, ra, rb, CRGN_XOR), RGN_COMPLEX);
  EXPECT_EQ(GpiCombineRegion(hps, out, ra, ra, CRGN_DIFF), RGN_NULL);
  EXPECT_EQ(GpiCombineRegion(hps, out, rb, 0, CRGN_COPY), RGN_RECT);
  for (HRGN r : {ra, rb, out}) {
    EXPECT_TRUE(GpiDestroyRegion(hps, r));
  }
}

// A window space draws only inside its clip (its visible region) and at its origin on the
// top-level surface.
TEST(WindowSpaceTest, OriginAndVisibleRegion) {
  auto shared = std::make_shared<pm::core::SharedSurface>();
  shared->surface = pm::core::Surface(6, 4, 0xFFFFFF);
  pm::gpi::DrawTarget target;
  target.surface = shared;
  target.origin = POINTL{2, 1};
  target.clip = pm::core::Region(RECTL{0, 0, 3, 2});
  target.size = SIZEL{3, 2};
  const HPS hps = pm::gpi::createWindowPS(target);
  ASSERT_NE(hps, 0U);
  SIZEL page{};
  EXPECT_EQ(GpiQueryPS(hps, &page) & PU_PELS, PU_PELS);
  EXPECT_EQ(page.cx, 3);
  EXPECT_EQ(page.cy, 2);
  RECTL all{-10, -10, 10, 10};
  EXPECT_TRUE(WinFillRect(hps, &all, CLR_BLACK));
  EXPECT_EQ(pm::core::SurfaceLock(*shared).surface().pixels,
            pm::core::Surface(6, 4).pixels.size() == 24
                ? pm::core::PelVector({0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,  //
                                       0xFFFFFF, 0xFFFFFF, 0,        0,        0,        0xFFFFFF,  //
                                       0xFFFFFF, 0xFFFFFF, 0,        0,        0,        0xFFFFFF,  //
                                       0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF})
                : pm::core::PelVector{});
  EXPECT_EQ(pm::gpi::windowOfPS(hps), 0U);
  // A window space is not destroyed by GpiDestroyPS, only released.
  EXPECT_FALSE(GpiDestroyPS(hps));
  EXPECT_TRUE(pm::gpi::releaseWindowPS(hps));
  EXPECT_FALSE(pm::gpi::releaseWindowPS(hps));
  // A stale handle fails cleanly with the error set.
  pm::core::takeError();
  EXPECT_FALSE(GpiSetColor(hps, CLR_RED));
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_INVALID_HPS);
}

TEST(WinDrawTest, FillRectExcludesTheUpperRightEdges) {
  PixelCanvas canvas(5, 3);
  RECTL r{1, 0, 4, 2};
  EXPECT_TRUE(WinFillRect(canvas.hps(), &r, CLR_RED));
  EXPECT_PELS(canvas, R"(
    .....
    .rrr.
    .rrr.
  )");
  EXPECT_FALSE(WinFillRect(canvas.hps(), &r, 0x00FF00));  // not an index of the table
}

TEST(WinDrawTest, DrawBorderAndInterior) {
  PixelCanvas canvas(14, 5);
  RECTL r{0, 0, 6, 5};
  EXPECT_TRUE(WinDrawBorder(canvas.hps(), &r, 2, 1, CLR_BLACK, CLR_RED, DB_INTERIOR));
  RECTL s{7, 0, 14, 5};
  EXPECT_TRUE(WinDrawBorder(canvas.hps(), &s, 3, 2, CLR_BLACK, CLR_RED, DB_DLGBORDER));
  EXPECT_PELS(canvas, R"(
    ######.#######
    ##rr##.#r###r#
    ##rr##.#r#.#r#
    ##rr##.#r###r#
    ######.#######
  )");
}

// The border's raster operations: copy in the colour, invert the pels under it, or XOR the
// colour; DB_AREAATTRS takes the space's colour and pattern instead.
TEST(WinDrawTest, BorderOperations) {
  PixelCanvas canvas(12, 3, 0x00FF00);
  RECTL a{0, 0, 3, 3};
  EXPECT_TRUE(WinDrawBorder(canvas.hps(), &a, 1, 1, CLR_RED, CLR_WHITE, DB_PATCOPY));
  RECTL b{3, 0, 6, 3};
  EXPECT_TRUE(WinDrawBorder(canvas.hps(), &b, 1, 1, CLR_RED, CLR_WHITE, DB_DESTINVERT));
  RECTL c{6, 0, 9, 3};
  EXPECT_TRUE(WinDrawBorder(canvas.hps(), &c, 1, 1, CLR_RED, CLR_WHITE, DB_PATINVERT));
  GpiSetColor(canvas.hps(), CLR_BLUE);
  RECTL d{9, 0, 12, 3};
  EXPECT_TRUE(WinDrawBorder(canvas.hps(), &d, 1, 1, CLR_RED, CLR_WHITE, DB_AREAATTRS | DB_INTERIOR));
  EXPECT_PELS(canvas, R"(
    rrrpppyyybbb
    rGrpGpyGyb.b
    rrrpppyyybbb
  )");
}

TEST(SpaceTest, ResetAndPatternReference) {
  PixelCanvas canvas(4, 1);
  const HPS hps = canvas.hps();
  GpiSetColor(hps, CLR_RED);
  GpiSetMix(hps, FM_XOR);
  GpiSavePS(hps);
  EXPECT_TRUE(GpiResetPS(hps, GRES_ATTRS));
  EXPECT_EQ(GpiQueryColor(hps), CLR_DEFAULT);
  EXPECT_EQ(GpiQueryMix(hps), FM_OVERPAINT);
  EXPECT_FALSE(GpiRestorePS(hps, -1));  // the reset empties the save stack
  // The pattern starts at the reference point: moved by one pel, the halftone shifts.
  GpiSetPattern(hps, PATSYM_HALFTONE);
  POINTL ref{1, 0};
  EXPECT_TRUE(GpiSetPatternRefPoint(hps, &ref));
  POINTL from{0, 0};
  GpiMove(hps, &from);
  POINTL to{3, 0};
  GpiBox(hps, DRO_FILL, &to, 0, 0);
  EXPECT_PELS(canvas, ".#.#");
}

TEST(DeviceTest, MemoryContextAndNormalSpace) {
  const HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  ASSERT_NE(hdc, 0U);
  SIZEL size{0, 0};
  const HPS hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_ASSOC);
  ASSERT_NE(hps, 0U);
  EXPECT_EQ(GpiQueryDevice(hps), hdc);
  // A second space cannot take the same context.
  EXPECT_EQ(GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC), 0U);
  // Drawing without a bitmap goes nowhere but succeeds.
  RECTL r{0, 0, 4, 4};
  EXPECT_TRUE(WinFillRect(hps, &r, CLR_RED));
  EXPECT_TRUE(GpiAssociate(hps, 0));
  EXPECT_EQ(GpiQueryDevice(hps), 0U);
  EXPECT_TRUE(GpiAssociate(hps, hdc));
  EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
  EXPECT_EQ(GpiQueryDevice(hps), 0U);
  EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);
  EXPECT_TRUE(GpiDestroyPS(hps));
  EXPECT_FALSE(GpiDestroyPS(hps));
}

TEST(DeviceTest, DisplayContextNeedsTheDisplay) {
  PSZ data[] = {const_cast<PSZ>("Display"), nullptr};
  const HDC display = DevOpenDC(0, OD_INFO, "*", 1, data, 0);
  EXPECT_NE(display, 0U);
  PSZ printer[] = {const_cast<PSZ>("LPT1"), nullptr};
  EXPECT_EQ(DevOpenDC(0, OD_INFO, "*", 1, printer, 0), 0U);
  EXPECT_EQ(DevOpenDC(0, OD_QUEUED, "*", 1, data, 0), 0U);
  DevCloseDC(display);
}

// A window space (the screen's too) answers the display's context, whose capabilities are
// the screen's; that context cannot be closed.
TEST(DeviceTest, WindowSpacesAnswerTheDisplayContext) {
  PixelCanvas canvas(2, 2);
  const HDC hdc = GpiQueryDevice(canvas.hps());
  ASSERT_NE(hdc, 0U);
  ASSERT_NE(hdc, HDC_ERROR);
  LONG res[2] = {};
  EXPECT_TRUE(DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 2, res));
  EXPECT_EQ(res[0], 96);
  EXPECT_EQ(res[1], 96);
  EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);
  EXPECT_EQ(GpiQueryDevice(canvas.hps()), hdc);
  EXPECT_EQ(GpiQueryDevice(0), HDC_ERROR);
}

TEST(DeviceTest, CapabilitiesOfTheScreen) {
  const HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  LONG caps[CAPS_VERTICAL_FONT_RES + 1] = {};
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_FAMILY, CAPS_VERTICAL_FONT_RES + 1, caps));
  EXPECT_EQ(caps[CAPS_WIDTH], 1024);
  EXPECT_EQ(caps[CAPS_HEIGHT], 768);
  EXPECT_EQ(caps[CAPS_COLORS], 16777216);
  EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 96);
  EXPECT_EQ(caps[CAPS_VERTICAL_FONT_RES], 96);
  EXPECT_GT(caps[CAPS_CHAR_WIDTH], 0);
  // The font resolution follows PM_FONT_DPI.
  ::setenv("PM_FONT_DPI", "120", 1);
  LONG dpi = 0;
  DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 1, &dpi);
  ::unsetenv("PM_FONT_DPI");
  EXPECT_EQ(dpi, 120);
  EXPECT_FALSE(DevQueryCaps(0, CAPS_WIDTH, 1, &dpi));
  DevCloseDC(hdc);
}

}  // namespace
