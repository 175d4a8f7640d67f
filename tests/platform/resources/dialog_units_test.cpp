// WinMapDlgPoints: dialog units by the font a window draws with, at the test screen's 96 dpi.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/os2.h"
#include "testing/session.h"

namespace pm::res {
namespace {

// The session is declared before hab because members are initialised in that order and hab is
// taken from it.
class DialogUnitsTest : public ::testing::Test {
 protected:
  // A null font leaves the window without a font of its own, so the mapping has to look elsewhere.
  // The length given for the font text includes its terminating zero.
  HWND make(HWND parent, HWND owner, const char* font = nullptr) {
    const HWND hwnd =
        WinCreateWindow(parent, WC_STATIC, "", 0, 0, 0, 10, 10, owner, HWND_TOP, 0, nullptr, nullptr);
    if (font) {
      WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1),
                      const_cast<char*>(font));
    }
    return hwnd;
  }
  // Maps a copy of the point, so callers can pass literals and keep their own values.
  static POINTL map(HWND hwnd, POINTL pt, BOOL toWindow = TRUE) {
    EXPECT_TRUE(WinMapDlgPoints(hwnd, &pt, 1, toWindow));
    return pt;
  }

  testing::Session session;
  HAB hab = session.hab();
};

// The default dialog font's cell as the display reports it to programs.
POINTL defaultCell() {
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  LONG caps[2] = {};
  // One call reads two neighbouring capabilities starting at the character width; the second is
  // used as the height.
  DevQueryCaps(GpiQueryDevice(hps), CAPS_GRAPHICS_CHAR_WIDTH, 2, caps);
  WinReleasePS(hps);
  return {caps[0], caps[1]};
}

TEST_F(DialogUnitsTest, FourUnitsAcrossAreACharacterAndEightUpAreALine) {
  const HWND dlg = make(HWND_DESKTOP, 0);
  const POINTL cell = defaultCell();
  // "10.System Proportional" at 96 dpi: a character of some 6 to 8 pels, a line of 13 to 18.
  EXPECT_GE(cell.x, 5);
  EXPECT_LE(cell.x, 9);
  EXPECT_GE(cell.y, 12);
  EXPECT_LE(cell.y, 19);
  struct Case {
    POINTL units;
    POINTL pels;
  };
  // The product comes before the division. With a cell 7 pels wide, 6 units give 6 * 7 / 4 = 10,
  // while dividing first would give 6.
  const Case cases[] = {
      {{4, 8}, {cell.x, cell.y}},
      {{0, 0}, {0, 0}},
      {{400, 800}, {100 * cell.x, 100 * cell.y}},
      {{1, 1}, {cell.x / 4, cell.y / 8}},  // PM's integer arithmetic rounds down
      {{-4, -8}, {-cell.x, -cell.y}},
      {{6, 12}, {6 * cell.x / 4, 12 * cell.y / 8}},
  };
  for (const Case& c : cases) {
    const POINTL pels = map(dlg, c.units);
    EXPECT_EQ(pels.x, c.pels.x) << c.units.x;
    EXPECT_EQ(pels.y, c.pels.y) << c.units.y;
  }
  // Whole characters map back to the units they came from.
  const POINTL back = map(dlg, {3 * cell.x, 5 * cell.y}, FALSE);
  // Three characters of 4 units make 12, and five lines of 8 units make 40.
  EXPECT_EQ(back.x, 12);
  EXPECT_EQ(back.y, 40);

  // The points of one array are converted in place, each on its own.
  POINTL several[3] = {{4, 8}, {8, 16}, {0, 8}};
  ASSERT_TRUE(WinMapDlgPoints(dlg, several, 3, TRUE));
  EXPECT_EQ(several[1].x, 2 * cell.x);
  EXPECT_EQ(several[2].y, cell.y);
  WinDestroyWindow(dlg);
}

// Only the owner passes its font on. The owned window gets the 20 point cell, while the child,
// created with owner 0 inside the same window, keeps the default one.
TEST_F(DialogUnitsTest, TheFontComesFromTheWindowOrItsOwners_NotItsParent) {
  const POINTL cell = defaultCell();
  const HWND owner = make(HWND_DESKTOP, 0, "20.System Proportional");
  const HWND owned = make(HWND_DESKTOP, owner);
  const HWND child = make(owner, 0);  // the font's window is its parent only
  const HWND own = make(HWND_DESKTOP, 0, "20.System Proportional");
  const POINTL big = map(own, {4, 8});
  // One and a half times is asked for, not exactly twice, since the cell of a larger font need not
  // grow in step with its points.
  EXPECT_GT(big.x, cell.x * 3 / 2) << "twice the points, about twice the width";
  EXPECT_GT(big.y, cell.y * 3 / 2);
  const POINTL inherited = map(owned, {4, 8});
  EXPECT_EQ(inherited.x, big.x);
  EXPECT_EQ(inherited.y, big.y);
  const POINTL plain = map(child, {4, 8});
  EXPECT_EQ(plain.x, cell.x);
  EXPECT_EQ(plain.y, cell.y);
  // The child and the owned window go before the window they depend on, so each handle still names
  // a window when its turn comes.
  for (HWND hwnd : {child, owned, owner, own}) {
    WinDestroyWindow(hwnd);
  }
}

TEST_F(DialogUnitsTest, BadArgumentsFail) {
  POINTL pt{4, 8};
  EXPECT_FALSE(WinMapDlgPoints(0x1234, &pt, 1, TRUE));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
  // A call that fails leaves the point as it was.
  EXPECT_EQ(pt.x, 4);
  const HWND dlg = make(HWND_DESKTOP, 0);
  EXPECT_FALSE(WinMapDlgPoints(dlg, nullptr, 1, TRUE));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_PARAMETERS);
  // With a count of 0 there is no point to read, so the null array is accepted.
  EXPECT_TRUE(WinMapDlgPoints(dlg, nullptr, 0, TRUE));
  WinDestroyWindow(dlg);
}

}  // namespace
}  // namespace pm::res
