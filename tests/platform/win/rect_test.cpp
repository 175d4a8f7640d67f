// Rectangle helpers: inclusive lower-left, exclusive upper-right edges, empty-rectangle rules,
// and clean failure on missing records.
#include <gtest/gtest.h>

#include "core/thread_state.h"
#include "pm/os2.h"

namespace {

// These tests pin down the rectangle calls by exact coordinates and return values, with RECTL
// initialisers ordered left, bottom, right, top. Table-driven cases cover the point test and the
// combining calls, and the remaining tests check aliasing, empty rectangles and null arguments.
// This helper compares all four fields, because WinEqualRect treats any two empty rectangles as
// equal and would hide wrong coordinates.
bool sameRect(const RECTL& a, const RECTL& b) {
  return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

TEST(RectTest, PointInRectIncludesLowerLeftEdgesOnly) {
  const RECTL r{10, 20, 30, 40};
  struct Case {
    POINTL pt;
    BOOL inside;
  };
  // With right 30 and top 40, (29, 39) is the last point inside, while x = 30 or y = 40 is already
  // outside.
  const Case cases[] = {
      {{10, 20}, TRUE}, {{29, 39}, TRUE},  {{30, 25}, FALSE}, {{15, 40}, FALSE},
      {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{20, 30}, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinPtInRect(0, &r, &c.pt), c.inside) << c.pt.x << "," << c.pt.y;
  }
}

TEST(RectTest, IntersectUnionSubtractTable) {
  struct Case {
    const char* name;
    RECTL a;
    RECTL b;
    RECTL intersect;
    BOOL intersectResult;
    RECTL unite;
    // Subtraction trims a only when what remains is a single rectangle. In "cut bottom", b spans
    // the full width up to y = 4, leaving {0, 4, 10, 10}; a corner overlap or a hole leaves a
    // whole.
    RECTL subtract;
    BOOL subtractResult;
  };
  const Case cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}, {0, 0, 10, 10}, TRUE},
      {"disjoint",
       {0, 0, 10, 10},
       {20, 20, 30, 30},
       {0, 0, 0, 0},
       FALSE,
       {0, 0, 30, 30},
       {0, 0, 10, 10},
       TRUE},
      {"touching",
       {0, 0, 10, 10},
       {10, 0, 20, 10},
       {0, 0, 0, 0},
       FALSE,
       {0, 0, 20, 10},
       {0, 0, 10, 10},
       TRUE},
      {"cut bottom",
       {0, 0, 10, 10},
       {-5, -5, 15, 4},
       {0, 0, 10, 4},
       TRUE,
       {-5, -5, 15, 10},
       {0, 4, 10, 10},
       TRUE},
      {"cut right",
       {0, 0, 10, 10},
       {6, -1, 12, 11},
       {6, 0, 10, 10},
       TRUE,
       {0, -1, 12, 11},
       {0, 0, 6, 10},
       TRUE},
      {"covered", {2, 2, 8, 8}, {0, 0, 10, 10}, {2, 2, 8, 8}, TRUE, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
      {"hole stays", {0, 0, 10, 10}, {2, 2, 8, 8}, {2, 2, 8, 8}, TRUE, {0, 0, 10, 10}, {0, 0, 10, 10}, TRUE},
      {"empty operand",
       {0, 0, 10, 10},
       {5, 5, 5, 9},
       {0, 0, 0, 0},
       FALSE,
       {0, 0, 10, 10},
       {0, 0, 10, 10},
       TRUE},
  };
  for (const Case& c : cases) {
    RECTL out{};
    EXPECT_EQ(WinIntersectRect(0, &out, &c.a, &c.b), c.intersectResult) << c.name;
    EXPECT_TRUE(sameRect(out, c.intersect)) << c.name << " intersect";
    EXPECT_EQ(WinUnionRect(0, &out, &c.a, &c.b), TRUE) << c.name;
    EXPECT_TRUE(sameRect(out, c.unite)) << c.name << " union";
    // Here out still holds the union, so the "covered" case passes only if the call itself writes
    // zeros as it returns FALSE.
    EXPECT_EQ(WinSubtractRect(0, &out, &c.a, &c.b), c.subtractResult) << c.name;
    EXPECT_TRUE(sameRect(out, c.subtract)) << c.name << " subtract";
  }
}

TEST(RectTest, DestinationMayBeAnOperand) {
  RECTL a{0, 0, 10, 10};
  const RECTL b{5, 5, 15, 15};
  EXPECT_EQ(WinUnionRect(0, &a, &a, &b), TRUE);
  EXPECT_TRUE(sameRect(a, RECTL{0, 0, 15, 15}));
  // a is now {0, 0, 15, 15} from the union, so intersecting it with b gives exactly b.
  EXPECT_EQ(WinIntersectRect(0, &a, &a, &b), TRUE);
  EXPECT_TRUE(sameRect(a, b));
}

TEST(RectTest, EmptyRectanglesAreEqualAndSetOffsetInflate) {
  const RECTL e1{5, 5, 5, 10};
  // Bottom 9 lies above top 2, so this inverted rectangle counts as empty, just like the
  // zero-width e1.
  const RECTL e2{0, 9, 3, 2};
  const RECTL r{1, 2, 3, 4};
  EXPECT_EQ(WinEqualRect(0, &e1, &e2), TRUE);
  EXPECT_EQ(WinEqualRect(0, &e1, &r), FALSE);
  EXPECT_EQ(WinIsRectEmpty(0, &e1), TRUE);
  EXPECT_EQ(WinIsRectEmpty(0, &r), FALSE);

  RECTL t{};
  EXPECT_EQ(WinSetRect(0, &t, 1, 2, 3, 4), TRUE);
  EXPECT_EQ(WinEqualRect(0, &t, &r), TRUE);
  EXPECT_EQ(WinOffsetRect(0, &t, 10, -2), TRUE);
  EXPECT_TRUE(sameRect(t, RECTL{11, 0, 13, 2}));
  // Inflating moves each edge outwards: x from 11..13 to 10..14, y from 0..2 to -2..4.
  EXPECT_EQ(WinInflateRect(0, &t, 1, 2), TRUE);
  EXPECT_TRUE(sameRect(t, RECTL{10, -2, 14, 4}));
  EXPECT_EQ(WinCopyRect(0, &t, &r), TRUE);
  EXPECT_TRUE(sameRect(t, r));
  EXPECT_EQ(WinSetRectEmpty(0, &t), TRUE);
  EXPECT_TRUE(sameRect(t, RECTL{0, 0, 0, 0}));
}

TEST(RectTest, MissingRecordsFailWithLastError) {
  const RECTL r{0, 0, 1, 1};
  const POINTL p{0, 0};
  // Clears any error left on this thread, so the next check sees only what WinPtInRect sets.
  pm::core::takeError();
  EXPECT_EQ(WinPtInRect(0, nullptr, &p), FALSE);
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_INVALID_PARAMETERS);
  EXPECT_EQ(WinIntersectRect(0, nullptr, &r, &r), FALSE);
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_INVALID_PARAMETERS);
  EXPECT_EQ(WinCopyRect(0, nullptr, &r), FALSE);
  EXPECT_EQ(WinOffsetRect(0, nullptr, 1, 1), FALSE);
  EXPECT_EQ(WinEqualRect(0, &r, nullptr), FALSE);
  // Unlike the calls above, a null rectangle yields TRUE here: it counts as empty.
  EXPECT_EQ(WinIsRectEmpty(0, nullptr), TRUE);
}

}  // namespace
