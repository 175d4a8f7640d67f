// Full and partial arcs, paths and their fills, and the chart's pie slices.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pixel_image.h"
#include "pm/gpi.h"

namespace {

using pm::test::lineTo;
using pm::test::moveTo;
using pm::test::PixelCanvas;

TEST(ArcTest, DefaultArcParametersMakeACircle) {
  PixelCanvas canvas(2, 2);
  ARCPARAMS arc{9, 9, 9, 9};
  ASSERT_TRUE(GpiQueryArcParams(canvas.hps(), &arc));
  EXPECT_EQ(arc.lP, 1);
  EXPECT_EQ(arc.lQ, 1);
  EXPECT_EQ(arc.lR, 0);
  EXPECT_EQ(arc.lS, 0);
}

// Circles of radius 3 around the current position, outlined and filled; the position stays.
TEST(ArcTest, FullArcOutlineAndFill) {
  PixelCanvas canvas(16, 7);
  moveTo(canvas.hps(), 3, 3);
  EXPECT_EQ(GpiFullArc(canvas.hps(), DRO_OUTLINE, MAKEFIXED(3, 0)), GPI_OK);
  POINTL at{};
  GpiQueryCurrentPosition(canvas.hps(), &at);
  EXPECT_EQ(at.x, 3);
  EXPECT_EQ(at.y, 3);
  GpiSetColor(canvas.hps(), CLR_RED);
  moveTo(canvas.hps(), 11, 3);
  EXPECT_EQ(GpiFullArc(canvas.hps(), DRO_OUTLINEFILL, MAKEFIXED(3, 0)), GPI_OK);
  EXPECT_PELS(canvas, R"(
    ..###.....rrr...
    .#...#...rrrrr..
    #.....#.rrrrrrr.
    #.....#.rrrrrrr.
    #.....#.rrrrrrr.
    .#...#...rrrrr..
    ..###.....rrr...
  )");
}

// Arc parameters stretch the circle: P = 5, Q = 2 gives an ellipse 11 by 5.
TEST(ArcTest, ArcParametersMakeAnEllipse) {
  PixelCanvas canvas(11, 5);
  ARCPARAMS arc{5, 2, 0, 0};
  GpiSetArcParams(canvas.hps(), &arc);
  moveTo(canvas.hps(), 5, 2);
  GpiFullArc(canvas.hps(), DRO_OUTLINE, MAKEFIXED(1, 0));
  EXPECT_PELS(canvas, R"(
    ..#######..
    .#.......#.
    #.........#
    .#.......#.
    ..#######..
  )");
}

// The ellipse the runtime inscribes between (10, 10) and (31, 20): P = 10, Q = 5 around
// (20, 15), touching x 10 and 30 and y 10 and 20.
TEST(ArcTest, InscribedEllipseTouchesItsBox) {
  PixelCanvas canvas(40, 30);
  ARCPARAMS arc{10, 5, 0, 0};
  GpiSetArcParams(canvas.hps(), &arc);
  moveTo(canvas.hps(), 20, 15);
  GpiFullArc(canvas.hps(), DRO_OUTLINE, MAKEFIXED(1, 0));
  for (const POINTL& p : {POINTL{10, 15}, POINTL{30, 15}, POINTL{20, 10}, POINTL{20, 20}}) {
    EXPECT_EQ(canvas.pel(p.x, p.y), 0x000000U) << p.x << "," << p.y;
  }
  for (const POINTL& p : {POINTL{9, 15}, POINTL{31, 15}, POINTL{20, 9}, POINTL{20, 21}, POINTL{20, 15}}) {
    EXPECT_EQ(canvas.pel(p.x, p.y), 0xFFFFFFU) << p.x << "," << p.y;
  }
}

// A point arc runs from the current position through one point to another: here the upper
// half of a circle of radius 4, counter-clockwise.
TEST(ArcTest, PointArcThroughThreePoints) {
  PixelCanvas canvas(11, 11);
  moveTo(canvas.hps(), 9, 5);
  POINTL through[] = {{5, 9}, {1, 5}};
  EXPECT_EQ(GpiPointArc(canvas.hps(), through), GPI_OK);
  POINTL at{};
  GpiQueryCurrentPosition(canvas.hps(), &at);
  EXPECT_EQ(at.x, 1);
  EXPECT_EQ(at.y, 5);
  for (const POINTL& p : {POINTL{9, 5}, POINTL{5, 9}, POINTL{1, 5}}) {
    EXPECT_EQ(canvas.pel(p.x, p.y), 0x000000U) << p.x << "," << p.y;
  }
  for (LONG y = 0; y < 5; ++y) {
    for (LONG x = 0; x < 11; ++x) {
      EXPECT_EQ(canvas.pel(x, y), 0xFFFFFFU) << "nothing below the diameter at " << x << "," << y;
    }
  }
  // Three points on a line make two lines.
  PixelCanvas straight(5, 1);
  moveTo(straight.hps(), 0, 0);
  POINTL onLine[] = {{2, 0}, {4, 0}};
  EXPECT_EQ(GpiPointArc(straight.hps(), onLine), GPI_OK);
  EXPECT_PELS(straight, "#####");
}

// A partial arc starts with a line from the current position; filled in a path it makes a
// pie slice. Here a quarter from straight up counter-clockwise to the left.
TEST(PathTest, PartialArcInAPathFillsAPieSlice) {
  PixelCanvas canvas(9, 9);
  POINTL centre{4, 4};
  GpiBeginPath(canvas.hps(), 1);
  moveTo(canvas.hps(), 4, 4);
  EXPECT_EQ(GpiPartialArc(canvas.hps(), &centre, MAKEFIXED(4, 0), MAKEFIXED(90, 0), MAKEFIXED(90, 0)),
            GPI_OK);
  POINTL at{};
  GpiQueryCurrentPosition(canvas.hps(), &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 4);
  lineTo(canvas.hps(), 4, 4);
  GpiCloseFigure(canvas.hps());
  GpiEndPath(canvas.hps());
  // Nothing is drawn while the path is defined.
  EXPECT_PELS(canvas, R"(
    .........
    .........
    .........
    .........
    .........
    .........
    .........
    .........
    .........
  )");
  EXPECT_EQ(GpiFillPath(canvas.hps(), 1, FPATH_ALTERNATE), GPI_OK);
  EXPECT_PELS(canvas, R"(
    ...##....
    .####....
    .####....
    #####....
    #####....
    .........
    .........
    .........
    .........
  )");
  // The path is used up by the fill.
  EXPECT_EQ(GpiFillPath(canvas.hps(), 1, FPATH_ALTERNATE), GPI_ERROR);
}

// Two squares drawn the same way round, one inside the other: even-odd leaves the inside of
// the inner one empty (its outline is part of the fill), winding fills it.
TEST(PathTest, AlternateAndWindingFills) {
  PixelCanvas canvas(17, 8);
  for (LONG x0 : {0, 9}) {
    GpiBeginPath(canvas.hps(), 1);
    POINTL outer[] = {{x0 + 7, 0}, {x0 + 7, 7}, {x0, 7}, {x0, 0}};
    moveTo(canvas.hps(), x0, 0);
    GpiPolyLine(canvas.hps(), 4, outer);
    GpiCloseFigure(canvas.hps());
    POINTL inner[] = {{x0 + 5, 2}, {x0 + 5, 5}, {x0 + 2, 5}, {x0 + 2, 2}};
    moveTo(canvas.hps(), x0 + 2, 2);
    GpiPolyLine(canvas.hps(), 4, inner);
    GpiCloseFigure(canvas.hps());
    GpiEndPath(canvas.hps());
    GpiFillPath(canvas.hps(), 1, x0 == 0 ? FPATH_ALTERNATE : FPATH_WINDING);
  }
  EXPECT_PELS(canvas, R"(
    ########.########
    ########.########
    ########.########
    ###..###.########
    ###..###.########
    ########.########
    ########.########
    ########.########
  )");
}

TEST(PathTest, ExcludingTheBoundary) {
  PixelCanvas canvas(5, 4);
  GpiBeginPath(canvas.hps(), 1);
  moveTo(canvas.hps(), 0, 0);
  POINTL square[] = {{4, 0}, {4, 3}, {0, 3}};
  GpiPolyLine(canvas.hps(), 3, square);
  GpiCloseFigure(canvas.hps());
  GpiEndPath(canvas.hps());
  EXPECT_EQ(GpiFillPath(canvas.hps(), 1, FPATH_ALTERNATE | FPATH_EXCL), GPI_OK);
  EXPECT_PELS(canvas, R"(
    .....
    .###.
    .###.
    .....
  )");
}

TEST(PathTest, StrokeAndOutlineDrawThePathsLines) {
  PixelCanvas canvas(10, 4);
  for (int i = 0; i < 2; ++i) {
    const LONG x0 = i * 5;
    GpiBeginPath(canvas.hps(), 1);
    moveTo(canvas.hps(), x0, 0);
    lineTo(canvas.hps(), x0 + 3, 0);
    lineTo(canvas.hps(), x0 + 3, 3);
    GpiCloseFigure(canvas.hps());
    GpiEndPath(canvas.hps());
    EXPECT_EQ(i == 0 ? GpiStrokePath(canvas.hps(), 1, 0) : GpiOutlinePath(canvas.hps(), 1, 0), GPI_OK);
  }
  EXPECT_PELS(canvas, R"(
    ...#....#.
    ..##...##.
    .#.#..#.#.
    ####.####.
  )");
}

TEST(PathTest, PathCallsOutOfOrderFail) {
  PixelCanvas canvas(2, 2);
  EXPECT_FALSE(GpiEndPath(canvas.hps()));
  EXPECT_EQ(GpiCloseFigure(canvas.hps()), GPI_ERROR);
  EXPECT_FALSE(GpiBeginPath(canvas.hps(), 2));
  EXPECT_TRUE(GpiBeginPath(canvas.hps(), 1));
  EXPECT_FALSE(GpiBeginPath(canvas.hps(), 1));
  EXPECT_EQ(GpiFillPath(canvas.hps(), 1, FPATH_ALTERNATE), GPI_ERROR);  // still being defined
}

// The chart's slice: a circle of radius r outlined, and the slice from straight up
// counter-clockwise over percent * 3.6 degrees filled in a path, as the main window draws it.
struct PieCase {
  LONG percent;
};

class PieTest : public ::testing::TestWithParam<PieCase> {};

TEST_P(PieTest, SliceCoversItsShareOfTheCircle) {
  constexpr LONG kR = 24;
  constexpr LONG kC = 26;
  PixelCanvas canvas(53, 53);
  const HPS hps = canvas.hps();
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(hps, 0x000080);
  moveTo(hps, kC, kC);
  GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(kR, 0));
  moveTo(hps, kC, kC);
  GpiBeginPath(hps, 1);
  moveTo(hps, kC, kC);
  GpiSetLineType(hps, LINETYPE_SOLID);
  POINTL centre{kC, kC};
  const LONG sweep = static_cast<LONG>(GetParam().percent * 3.6);
  GpiPartialArc(hps, &centre, MAKEFIXED(kR, 0), MAKEFIXED(90, 0), MAKEFIXED(sweep, 0));
  lineTo(hps, kC, kC);
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);

  // Points on a circle of half the radius, every 5 degrees (away from the slice's edges):
  // navy inside the sweep, white outside it.
  for (int degrees = 2; degrees < 360; degrees += 5) {
    const double angle = (90.0 + degrees) * std::numbers::pi / 180.0;
    const int x = kC + static_cast<int>(std::lround(kR / 2.0 * std::cos(angle)));
    const int y = kC + static_cast<int>(std::lround(kR / 2.0 * std::sin(angle)));
    const bool inside = degrees < sweep - 2;
    const bool outside = degrees > sweep + 2;
    if (inside) {
      EXPECT_EQ(canvas.pel(x, y), 0x000080U) << degrees << " degrees from the top";
    } else if (outside) {
      EXPECT_EQ(canvas.pel(x, y), 0xFFFFFFU) << degrees << " degrees from the top";
    }
  }
  // The circle itself is always there, straight down and to the right included.
  EXPECT_EQ(canvas.pel(kC, kC - kR), 0x000080U);
  EXPECT_EQ(canvas.pel(kC + kR, kC), 0x000080U);
  EXPECT_EQ(canvas.pel(kC, kC + kR), 0x000080U);
  // Just outside the circle nothing is drawn.
  EXPECT_EQ(canvas.pel(kC, kC + kR + 1), 0xFFFFFFU);
  EXPECT_EQ(canvas.pel(kC - kR - 1, kC), 0xFFFFFFU);
  if (GetParam().percent == 0) {
    // A slice of no sweep encloses nothing and fills nothing, not even its radius.
    EXPECT_EQ(canvas.pel(kC, kC + kR / 2), 0xFFFFFFU);
    EXPECT_EQ(canvas.pel(kC, kC), 0xFFFFFFU);
  }
  if (GetParam().percent == 50) {
    // The left half: from straight up counter-clockwise to straight down.
    EXPECT_EQ(canvas.pel(kC - kR / 2, kC), 0x000080U);
    EXPECT_EQ(canvas.pel(kC + kR / 2, kC), 0xFFFFFFU);
  }
  if (GetParam().percent == 100) {
    EXPECT_EQ(canvas.pel(kC + kR / 2, kC), 0x000080U);
    EXPECT_EQ(canvas.pel(kC + 1, kC + kR / 2), 0x000080U);
  }
}

INSTANTIATE_TEST_SUITE_P(ChartShares, PieTest,
                         ::testing::Values(PieCase{0}, PieCase{37}, PieCase{50}, PieCase{75}, PieCase{100}),
                         [](const auto& param) { return "Percent" + std::to_string(param.param.percent); });

}  // namespace
