// The row-by-row fill against the general fill: which figures each row crosses at most twice,
// and that those paint the same pels both ways (pie slices, boxes, random figures, under a clip
// of several rectangles).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/region.h"
#include "core/surface.h"
#include "gpi/geometry.h"
#include "gpi/raster.h"

namespace {

using pm::gpi::AreaPaint;
using pm::gpi::Canvas;
using pm::gpi::monotoneFigure;

// A slice as a path traces it: the centre, the arc, back to the centre.
std::vector<POINTL> slice(POINTL centre, LONG r, double start, double sweep) {
  std::vector<POINTL> fig{centre};
  std::vector<POINTL> arc;
  pm::gpi::appendArc(arc, centre, ARCPARAMS{1, 1, 0, 0}, static_cast<double>(r), start, sweep);
  for (const POINTL& p : arc) {
    if (fig.back().x != p.x || fig.back().y != p.y) {
      fig.push_back(p);
    }
  }
  fig.push_back(centre);
  return fig;
}

// The convex hull of points, counter-clockwise (Andrew's monotone chain).
std::vector<POINTL> hull(std::vector<POINTL> pts) {
  std::sort(pts.begin(), pts.end(), [](POINTL a, POINTL b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  const auto cross = [](POINTL o, POINTL a, POINTL b) {
    return static_cast<long long>(a.x - o.x) * (b.y - o.y) - static_cast<long long>(a.y - o.y) * (b.x - o.x);
  };
  std::vector<POINTL> h(2 * pts.size());
  std::size_t k = 0;
  for (const POINTL& p : pts) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0) {
      --k;
    }
    h[k++] = p;
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) {
      --k;
    }
    h[k++] = pts[i];
  }
  h.resize(k > 0 ? k - 1 : 0);
  return h;
}

// Paints a figure both ways on a 96 by 80 surface, through a clip of two rectangles with a gap,
// the page's origin moved off the surface's corner.
void expectSamePels(const std::vector<POINTL>& figure, const char* what) {
  const pm::core::Region clip = [] {
    pm::core::Region r(RECTL{0, 0, 96, 80});
    r.subtract(RECTL{40, 0, 43, 80});
    r.subtract(RECTL{0, 50, 20, 53});
    return r;
  }();
  AreaPaint paint;
  paint.fore = 0x112233;
  pm::core::Surface general(96, 80, 0xFFFFFF);
  pm::core::Surface convex(96, 80, 0xFFFFFF);
  {
    Canvas canvas(general, POINTL{3, 2}, clip);
    pm::gpi::fillFigures(canvas, {figure}, false, paint, true, false);
  }
  {
    Canvas canvas(convex, POINTL{3, 2}, clip);
    pm::gpi::fillConvex(canvas, figure, paint);
  }
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 96; ++x) {
      if (general.at(x, y) != convex.at(x, y)) {
        ADD_FAILURE() << what << ": pel " << x << "," << y << " differs";
        return;
      }
    }
  }
}

TEST(RowFillTest, TellsFiguresEachRowCrossesAtMostTwice) {
  struct Case {
    const char* what;
    std::vector<POINTL> figure;
    bool monotone;
  };
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {10, 0}, {5, 8}}, true},
      {"clockwise square", {{0, 0}, {0, 5}, {5, 5}, {5, 0}}, true},
      {"square with points along its sides and its first point repeated at the end",
       {{0, 0}, {3, 0}, {5, 0}, {5, 2}, {5, 5}, {0, 5}, {0, 5}, {0, 0}},
       true},
      {"arrow pointing right (its notch is on the left)", {{0, 0}, {10, 5}, {0, 10}, {4, 5}}, true},
      {"lopsided bow tie standing on its points", {{0, 0}, {10, 10}, {0, 10}, {6, 0}}, true},
      {"even bow tie (its halves cancel)", {{0, 0}, {10, 10}, {0, 10}, {10, 0}}, false},
      {"arrow pointing up (its notch is below)", {{0, 0}, {5, 10}, {10, 0}, {5, 4}}, false},
      {"five-pointed star drawn in one stroke", {{0, 10}, {6, -8}, {-9, 3}, {9, 3}, {-6, -8}}, false},
      {"square gone round twice", {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}, {5, 0}, {5, 5}, {0, 5}}, false},
      {"comb of two teeth", {{0, 0}, {9, 0}, {9, 8}, {6, 8}, {6, 3}, {3, 3}, {3, 8}, {0, 8}}, false},
      {"points on a line", {{0, 0}, {4, 2}, {8, 4}}, false},
      {"a line there and back", {{0, 0}, {8, 4}, {0, 0}}, false},
      {"two points", {{0, 0}, {8, 4}}, false},
      {"one point", {{3, 3}}, false},
      {"nothing", {}, false},
      {"beyond the coordinates kept", {{0, 0}, {1 << 29, 0}, {0, 5}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(monotoneFigure(c.figure), c.monotone) << c.what;
    if (c.monotone) {
      expectSamePels(c.figure, c.what);
    }
  }
}

// A slice is such a figure unless it ends in the upper right quarter, going round from the
// top; every one that is fills alike.
TEST(RowFillTest, PieSlicesFillAlikeBothWays) {
  int rowByRow = 0;
  for (const LONG r : {1, 2, 3, 5, 8, 13, 24, 37}) {
    for (const double start : {0.0, 90.0, 37.5, 200.0, 315.0}) {
      for (int percent = 0; percent <= 100; ++percent) {
        const std::vector<POINTL> fig = slice(POINTL{45, 38}, r, start, percent * 3.6);
        if (monotoneFigure(fig)) {
          ++rowByRow;
          expectSamePels(fig, "slice");
        }
      }
    }
  }
  for (int percent = 1; percent < 100; ++percent) {
    EXPECT_EQ(monotoneFigure(slice(POINTL{45, 38}, 24, 90, percent * 3.6)), percent <= 75) << percent << " %";
  }
  EXPECT_GT(rowByRow, 0);
}

TEST(RowFillTest, BoxesHullsAndRandomFiguresFillAlikeBothWays) {
  for (const LONG round : {0, 1, 2, 5, 12}) {
    const std::vector<POINTL> box = pm::gpi::boxOutline(POINTL{5, 4}, POINTL{70, 60}, round, round);
    ASSERT_TRUE(monotoneFigure(box)) << "rounding " << round;
    expectSamePels(box, "box");
  }
  std::mt19937 random(17);
  std::uniform_int_distribution<LONG> x(-10, 100);
  std::uniform_int_distribution<LONG> y(-10, 85);
  std::uniform_int_distribution<int> count(3, 12);
  for (int i = 0; i < 400; ++i) {
    std::vector<POINTL> pts(static_cast<std::size_t>(count(random)));
    for (POINTL& p : pts) {
      p = POINTL{x(random), y(random)};
    }
    const std::vector<POINTL> fig = hull(pts);
    if (fig.size() >= 3) {
      ASSERT_TRUE(monotoneFigure(fig));
      expectSamePels(fig, "hull");
      const std::vector<POINTL> reversed(fig.rbegin(), fig.rend());
      expectSamePels(reversed, "clockwise hull");
    }
    // The points as they come, crossing themselves or not: where the test says one span a
    // row, both fills agree.
    if (monotoneFigure(pts)) {
      expectSamePels(pts, "random figure");
    }
  }
}

}  // namespace
