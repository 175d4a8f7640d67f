// The children of a window as the calls see them: z-order through many restacks, hit tests
// and WinWindowFromID as children move, change ids and go, whatever their size and place.
#include <algorithm>
#include <iterator>
#include <list>
#include <vector>

#include "geom_fixture.h"

namespace pm::testing {
namespace {

using ChildListTest = GeomTest;

// The children front to back as WinQueryWindow walks them, checked against the enumeration
// and walked back from the bottom.
std::vector<HWND> zOrder(HWND parent) {
  std::vector<HWND> forward;
  for (HWND h = WinQueryWindow(parent, QW_TOP); h != 0; h = WinQueryWindow(h, QW_NEXT)) {
    forward.push_back(h);
  }
  std::vector<HWND> backward;
  for (HWND h = WinQueryWindow(parent, QW_BOTTOM); h != 0; h = WinQueryWindow(h, QW_PREV)) {
    backward.push_back(h);
  }
  std::reverse(backward.begin(), backward.end());
  std::vector<HWND> enumerated;
  const HENUM henum = WinBeginEnumWindows(parent);
  for (HWND h = WinGetNextWindow(henum); h != 0; h = WinGetNextWindow(henum)) {
    enumerated.push_back(h);
  }
  WinEndEnumWindows(henum);
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward, enumerated);
  return forward;
}

// Putting window after window right behind the same sibling halves the gap between their
// places each time; the order stays exact however often that happens.
TEST_F(ChildListTest, RestackingBehindOneSiblingAgainAndAgainKeepsTheOrder) {
  const HWND parent = make("parent", HWND_DESKTOP, 0, 0, 200, 200);
  const HWND first = make("first", parent, 0, 0, 10, 10);
  const HWND last = WinCreateWindow(parent, kGeomClass, "last", WS_VISIBLE, 0, 0, 10, 10, 0, HWND_BOTTOM, 0,
                                    nullptr, nullptr);
  std::list<HWND> expected{first, last};
  const auto order = [&expected] {
    std::vector<HWND> out;
    for (HWND h : expected) {
      out.push_back(h);
    }
    return out;
  };
  for (int i = 0; i < 80; ++i) {
    const HWND w =
        WinCreateWindow(parent, kGeomClass, "mid", WS_VISIBLE, 0, 0, 10, 10, 0, first, 0, nullptr, nullptr);
    expected.insert(std::next(expected.begin()), w);
  }
  EXPECT_EQ(zOrder(parent), order());
  // Moving the bottom window behind the first, again and again, walks it up the list.
  for (int i = 0; i < 40; ++i) {
    const HWND bottom = expected.back();
    ASSERT_TRUE(WinSetWindowPos(bottom, first, 0, 0, 0, 0, SWP_ZORDER));
    expected.pop_back();
    expected.insert(std::next(expected.begin()), bottom);
  }
  EXPECT_EQ(zOrder(parent), order());
  ASSERT_TRUE(WinSetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
  expected.pop_front();
  expected.push_back(first);
  EXPECT_EQ(zOrder(parent), order());
  const auto third = std::next(expected.begin(), 3);
  WinDestroyWindow(*third);
  expected.erase(third);
  EXPECT_EQ(zOrder(parent), order());
}

// Small and large children, some at negative places, some moved: the point finds the
// front-most visible child that holds it.
TEST_F(ChildListTest, WindowFromPointFindsTheFrontChildWhereverChildrenLieAndMove) {
  const HWND parent = make("parent", HWND_DESKTOP, 100, 100, 600, 600);
  const HWND large = make("large", parent, -50, -50, 700, 700);  // more cells than a small child
  const HWND small = make("small", parent, 40, 40, 8, 8);
  const HWND negative = make("negative", parent, -20, -20, 30, 30);
  const HWND hidden = make("hidden", parent, 300, 300, 50, 50, 0);
  struct Case {
    POINTL at;  // parent coordinates
    HWND expected;
  };
  const auto check = [&](const std::vector<Case>& cases, const char* context) {
    for (const Case& c : cases) {
      EXPECT_EQ(WinWindowFromPoint(parent, &c.at, FALSE), c.expected)
          << context << " at " << c.at.x << "," << c.at.y;
    }
  };
  check({{{41, 41}, small},
         {{47, 47}, small},
         {{48, 48}, large},
         {{5, 5}, negative},
         {{9, 9}, negative},
         {{10, 10}, large},
         {{310, 310}, large},
         {{599, 599}, large}},
        "as made");
  ASSERT_TRUE(WinSetWindowPos(small, 0, 500, 10, 0, 0, SWP_MOVE));
  ASSERT_TRUE(WinShowWindow(hidden, TRUE));
  ASSERT_TRUE(WinSetWindowPos(negative, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
  check({{{41, 41}, large}, {{503, 13}, small}, {{310, 310}, hidden}, {{5, 5}, large}},
        "moved, shown, restacked");
  ASSERT_TRUE(WinSetWindowPos(large, 0, 0, 0, 4, 4, SWP_SIZE));
  // Sized to 4 by 4 at (-50, -50), it now lies outside the parent's pels.
  check({{{5, 5}, negative}, {{1, 1}, negative}, {{100, 100}, parent}}, "the large one made small");
  WinDestroyWindow(large);
  check({{{1, 1}, negative}, {{503, 13}, small}}, "the large one gone");
}

TEST_F(ChildListTest, WindowFromIdFindsTheFrontChildWithTheIdAsIdsChange) {
  const HWND parent = make("parent", HWND_DESKTOP, 0, 0, 100, 100);
  const auto child = [&](ULONG id, HWND behind) {
    return WinCreateWindow(parent, kGeomClass, "c", WS_VISIBLE, 0, 0, 5, 5, 0, behind, id, nullptr, nullptr);
  };
  const HWND back = child(7, HWND_TOP);
  const HWND front = child(7, HWND_TOP);
  const HWND other = child(8, HWND_BOTTOM);
  EXPECT_EQ(WinWindowFromID(parent, 7), front);
  EXPECT_EQ(WinWindowFromID(parent, 8), other);
  ASSERT_TRUE(WinSetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
  EXPECT_EQ(WinWindowFromID(parent, 7), back) << "the front one of the same id";
  ASSERT_TRUE(WinSetWindowUShort(back, QWS_ID, 9));
  EXPECT_EQ(WinWindowFromID(parent, 9), back);
  EXPECT_EQ(WinWindowFromID(parent, 7), front) << "found by its new id only";
  ASSERT_TRUE(WinSetParent(front, HWND_DESKTOP, FALSE));
  EXPECT_EQ(WinWindowFromID(parent, 7), 0U) << "gone to another parent";
  EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 7), front);
  WinDestroyWindow(other);
  EXPECT_EQ(WinWindowFromID(parent, 8), 0U);
  WinDestroyWindow(front);
}

}  // namespace
}  // namespace pm::testing
