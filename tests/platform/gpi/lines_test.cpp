// Lines, line types, boxes and pels drawn through a window presentation space.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pixel_image.h"
#include "pm/gpi.h"

namespace {

using pm::test::lineTo;
using pm::test::moveTo;
using pm::test::PixelCanvas;

void boxTo(HPS hps, LONG control, LONG x, LONG y, LONG hRound, LONG vRound) {
  POINTL p{x, y};
  GpiBox(hps, control, &p, hRound, vRound);
}

// Each line type over 14 pels, one row per type, LINETYPE_DEFAULT at the top.
TEST(LineTest, EveryLineTypeHasItsDashPattern) {
  PixelCanvas canvas(14, 10);
  for (LONG type = LINETYPE_DEFAULT; type <= LINETYPE_ALTERNATE; ++type) {
    ASSERT_TRUE(GpiSetLineType(canvas.hps(), type));
    EXPECT_EQ(GpiQueryLineType(canvas.hps()), type == LINETYPE_DEFAULT ? LINETYPE_SOLID : type);
    moveTo(canvas.hps(), 0, 9 - type);
    lineTo(canvas.hps(), 13, 9 - type);
  }
  EXPECT_PELS(canvas, R"(
    ##############
    #..#..#..#..#.
    ####....####..
    ######..#..###
    #..#....#..#..
    ########....##
    ######..#..#..
    ##############
    ..............
    #.#.#.#.#.#.#.
  )");
}

// A dash pattern runs on across connected lines (the shared end pel counts for both) and
// starts again after a move.
TEST(LineTest, DashPatternContinuesAlongConnectedLines) {
  PixelCanvas canvas(12, 3);
  GpiSetLineType(canvas.hps(), LINETYPE_SHORTDASH);
  moveTo(canvas.hps(), 0, 2);
  lineTo(canvas.hps(), 5, 2);
  lineTo(canvas.hps(), 11, 2);
  moveTo(canvas.hps(), 6, 0);
  lineTo(canvas.hps(), 11, 0);
  EXPECT_PELS(canvas, R"(
    ####...####.
    ............
    ......####..
  )");
}

// Both end points belong to a line; the current position moves to its end.
TEST(LineTest, LineIncludesBothEndsAndMovesThePosition) {
  PixelCanvas canvas(8, 5);
  moveTo(canvas.hps(), 0, 0);
  lineTo(canvas.hps(), 7, 4);
  POINTL at{};
  ASSERT_TRUE(GpiQueryCurrentPosition(canvas.hps(), &at));
  EXPECT_EQ(at.x, 7);
  EXPECT_EQ(at.y, 4);
  EXPECT_PELS(canvas, R"(
    .......#
    .....##.
    ...##...
    .##.....
    #.......
  )");
}

// A polyline with the XOR mix paints every pel once, so its joints do not cancel out.
TEST(LineTest, PolylineJointsArePaintedOnce) {
  PixelCanvas canvas(6, 6, 0x000000);
  GpiSetColor(canvas.hps(), CLR_WHITE);
  GpiSetMix(canvas.hps(), FM_XOR);
  moveTo(canvas.hps(), 0, 0);
  POINTL points[] = {{5, 0}, {5, 5}, {0, 5}};
  EXPECT_EQ(GpiPolyLine(canvas.hps(), 3, points), GPI_OK);
  EXPECT_PELS(canvas, R"(
    ......
    #####.
    #####.
    #####.
    #####.
    ......
  )");
}

// Boxes include both corners; rounding axes cut the corners; the position stays put.
TEST(BoxTest, OutlineFillAndRoundedCorners) {
  PixelCanvas canvas(20, 9);
  moveTo(canvas.hps(), 0, 0);
  boxTo(canvas.hps(), DRO_OUTLINE, 5, 4, 0, 0);
  POINTL at{};
  GpiQueryCurrentPosition(canvas.hps(), &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  moveTo(canvas.hps(), 7, 0);
  boxTo(canvas.hps(), DRO_FILL, 12, 4, 0, 0);
  moveTo(canvas.hps(), 14, 0);
  boxTo(canvas.hps(), DRO_OUTLINEFILL, 19, 4, 2, 2);
  GpiSetColor(canvas.hps(), CLR_RED);
  moveTo(canvas.hps(), 0, 5);
  boxTo(canvas.hps(), DRO_OUTLINE, 8, 8, 4, 4);
  moveTo(canvas.hps(), 10, 5);
  boxTo(canvas.hps(), DRO_FILL, 19, 8, 6, 6);
  EXPECT_PELS(canvas, R"(
    .rrrrrrr...rrrrrrrr.
    r.......r.rrrrrrrrrr
    r.......r.rrrrrrrrrr
    .rrrrrrr...rrrrrrrr.
    ######.######..####.
    #....#.######.######
    #....#.######.######
    #....#.######.######
    ######.######..####.
  )");
}

// A patterned fill paints the pattern's background pels only with BM_OVERPAINT.
TEST(BoxTest, PatternAndBackgroundMix) {
  PixelCanvas canvas(8, 4);
  GpiSetPattern(canvas.hps(), PATSYM_HALFTONE);
  EXPECT_EQ(GpiQueryPattern(canvas.hps()), PATSYM_HALFTONE);
  GpiSetBackColor(canvas.hps(), CLR_RED);
  moveTo(canvas.hps(), 0, 0);
  boxTo(canvas.hps(), DRO_FILL, 3, 3, 0, 0);
  EXPECT_EQ(GpiQueryBackMix(canvas.hps()), BM_LEAVEALONE);
  GpiSetBackMix(canvas.hps(), BM_OVERPAINT);
  moveTo(canvas.hps(), 4, 0);
  boxTo(canvas.hps(), DRO_FILL, 7, 3, 0, 0);
  EXPECT_PELS(canvas, R"(
    .#.#r#r#
    #.#.#r#r
    .#.#r#r#
    #.#.#r#r
  )");
}

// Every pattern symbol is an 8 by 8 mask: the dense ones thin out step by step, the line
// patterns repeat along their direction, and the blank ones paint nothing.
TEST(BoxTest, PatternSymbols) {
  auto foregroundPels = [](LONG symbol, std::vector<std::string>* rows = nullptr) {
    PixelCanvas canvas(8, 8);
    EXPECT_TRUE(GpiSetPattern(canvas.hps(), symbol));
    moveTo(canvas.hps(), 0, 0);
    boxTo(canvas.hps(), DRO_FILL, 7, 7, 0, 0);
    const pm::core::Surface pels = canvas.pels();
    int count = 0;
    for (int y = 0; y < 8; ++y) {
      std::string row;
      for (int x = 0; x < 8; ++x) {
        const bool on = pels.at(x, y) == 0x000000U;
        count += on ? 1 : 0;
        row.push_back(on ? '#' : '.');
      }
      if (rows != nullptr) {
        rows->push_back(row);
      }
    }
    return count;
  };
  EXPECT_EQ(foregroundPels(PATSYM_SOLID), 64);
  EXPECT_EQ(foregroundPels(PATSYM_DEFAULT), 64);
  int previous = 64;
  for (LONG dense = PATSYM_DENSE1; dense <= PATSYM_DENSE8; ++dense) {
    const int count = foregroundPels(dense);
    EXPECT_LT(count, previous) << "PATSYM_DENSE" << dense;
    EXPECT_GT(count, 0) << "PATSYM_DENSE" << dense;
    previous = count;
  }
  EXPECT_EQ(foregroundPels(PATSYM_HALFTONE), 32);
  EXPECT_EQ(foregroundPels(PATSYM_NOSHADE), 0);
  EXPECT_EQ(foregroundPels(PATSYM_BLANK), 0);
  std::vector<std::string> vertical;
  foregroundPels(PATSYM_VERT, &vertical);
  EXPECT_EQ(std::count(vertical.begin(), vertical.end(), vertical[0]), 8) << "every row alike";
  std::vector<std::string> horizontal;
  foregroundPels(PATSYM_HORIZ, &horizontal);
  for (const std::string& row : horizontal) {
    EXPECT_TRUE(row == "########" || row == "........") << row;
  }
  for (LONG symbol :
       {PATSYM_DIAG1, PATSYM_DIAG2, PATSYM_DIAG3, PATSYM_DIAG4, PATSYM_HATCH, PATSYM_DIAGHATCH}) {
    const int count = foregroundPels(symbol);
    EXPECT_GT(count, 0) << symbol;
    EXPECT_LT(count, 64) << symbol;
  }
  PixelCanvas canvas(1, 1);
  EXPECT_FALSE(GpiSetPattern(canvas.hps(), 20));
}

TEST(PelTest, SetAndQueryPel) {
  PixelCanvas canvas(3, 3);
  GpiCreateLogColorTable(canvas.hps(), 0, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(canvas.hps(), 0x123456);
  POINTL p{1, 2};
  EXPECT_EQ(GpiSetPel(canvas.hps(), &p), GPI_OK);
  EXPECT_EQ(canvas.pel(1, 2), 0x123456U);
  EXPECT_EQ(GpiQueryPel(canvas.hps(), &p), 0x123456);
  POINTL outside{5, 5};
  EXPECT_EQ(GpiQueryPel(canvas.hps(), &outside), CLR_ERROR);
}

}  // namespace

namespace {

// Coordinates far outside the surface cost only what is visible and draw what falls on it.
TEST(LineTest, FarCoordinatesDrawTheirVisiblePart) {
  PixelCanvas canvas(6, 4);
  const HPS hps = canvas.hps();
  moveTo(hps, -2000000000, 3);
  lineTo(hps, 2000000000, 3);
  moveTo(hps, 2, -2000000000);
  lineTo(hps, 2, 2000000000);
  GpiSetColor(hps, CLR_RED);
  moveTo(hps, -2000000000, -2000000000);
  boxTo(hps, DRO_OUTLINE, 2000000000, 2000000000, 0, 0);  // its edges are all off the surface
  moveTo(hps, 4, 0);
  boxTo(hps, DRO_FILL, 2000000000, 1, 0, 0);
  ARCPARAMS huge{2000000000, 2000000000, 0, 0};
  GpiSetArcParams(hps, &huge);
  moveTo(hps, 0, 0);
  EXPECT_EQ(GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(30000, 0)), GPI_OK);
  EXPECT_PELS(canvas, R"(
    ######
    ..#...
    ..#.rr
    ..#.rr
  )");
}

}  // namespace
