// System values and system colours: screen size from the display, settable and fixed values,
// colour table updates that are all-or-nothing.
#include "win/sysvalues.h"

#include <gtest/gtest.h>

#include "core/thread_state.h"
#include "display/display.h"
#include "geom_fixture.h"
#include "pm/os2.h"

namespace {

class SysValuesTest : public ::testing::Test {
 protected:
  // The system tables outlive a single test, and tests here change the double-click time and
  // several colours. Putting the defaults back after each test keeps the checks of default values
  // independent of the order in which the tests run.
  void TearDown() override { pm::win::resetSystemTables(); }
};

TEST_F(SysValuesTest, ScreenSizeIsTheDisplays) {
  const SIZEL screen = pm::display::screenSize();
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), screen.cx);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), screen.cy);
  EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 0);
  EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME), 0);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CMOUSEBUTTONS), 3);
}

TEST_F(SysValuesTest, SettableValuesChangeFixedOnesRefuse) {
  EXPECT_EQ(WinSetSysValue(HWND_DESKTOP, SV_DBLCLKTIME, 300), TRUE);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME), 300);
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  // Discards any error left by earlier calls, so that the code read after the refused
  // WinSetSysValue can only come from that call.
  pm::core::takeError();
  EXPECT_EQ(WinSetSysValue(HWND_DESKTOP, SV_CXSCREEN, 10), FALSE);
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cx);
}

TEST_F(SysValuesTest, BadIndexOrDesktopFailsWithLastError) {
  pm::core::takeError();
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, -1), 0);
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, 5000), 0);
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_PARAMETER_OUT_OF_RANGE);
  // The index is valid here and the handle is not, so the error has to name the window handle
  // instead of the range.
  EXPECT_EQ(WinQuerySysValue(0x12345678, SV_CXSCREEN), 0);
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_INVALID_HWND);
  // A failed colour query answers -1 where a failed value query answers 0, because 0 is a real
  // colour: black, the default of SYSCLR_WINDOWTEXT.
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, -9, 0), -1);
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, -51, 0), -1);
}

TEST_F(SysValuesTest, DialogBackgroundDefaultsToPaleGray) {
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0), 0xCCCCCC);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0xFFFFFF);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0), 0x000000);
}

TEST_F(SysValuesTest, ColourTableFormatsAndAtomicRejection) {
  const LONG pairs[] = {SYSCLR_WINDOW, 0x123456, SYSCLR_HELPHILITE, 0x654321};
  // In the indexed format the array alternates index and colour, and the count is of LONGs, not
  // pairs: two pairs are passed as 4.
  EXPECT_TRUE(pm::win::storeSysColors(0, pm::win::kSysColorFormatIndexed, 0, 4, pairs));
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0x123456);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HELPHILITE, 0), 0x654321);

  const LONG run[] = {0x111111, 0x222222};
  // In the consecutive format the array holds colours alone and the third argument gives the first
  // index. 0x111111 goes to SYSCLR_HELPTEXT and 0x222222 to the index after it, SYSCLR_HELPHILITE,
  // replacing the 0x654321 stored above.
  EXPECT_TRUE(pm::win::storeSysColors(0, pm::win::kSysColorFormatConsecutive, SYSCLR_HELPTEXT, 2, run));
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HELPTEXT, 0), 0x111111);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HELPHILITE, 0), 0x222222);

  // A run past the end of the table, a bad index in the middle of the pairs, and an odd pair
  // count change nothing at all.
  EXPECT_FALSE(pm::win::storeSysColors(0, pm::win::kSysColorFormatConsecutive, SYSCLR_HELPHILITE, 2, run));
  // The first pair is valid and the second is not, since 7 is no colour index. Storing pairs while
  // still checking them would leave 0x999999 in SYSCLR_WINDOW, so the whole request must be
  // checked before the first store.
  const LONG badPairs[] = {SYSCLR_WINDOW, 0x999999, 7, 0x999999};
  EXPECT_FALSE(pm::win::storeSysColors(0, pm::win::kSysColorFormatIndexed, 0, 4, badPairs));
  EXPECT_FALSE(pm::win::storeSysColors(0, pm::win::kSysColorFormatIndexed, 0, 3, badPairs));
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0x123456);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HELPHILITE, 0), 0x222222);

  // Reset restores the defaults before the new entries apply.
  const LONG one[] = {SYSCLR_MENU, 0x0000FF};
  EXPECT_TRUE(
      pm::win::storeSysColors(pm::win::kSysColorResetOption, pm::win::kSysColorFormatIndexed, 0, 2, one));
  // The request names only SYSCLR_MENU, so the return of SYSCLR_WINDOW from 0x123456 to white is
  // the work of the reset option. Resetting after the store would have wiped out 0x0000FF.
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0xFFFFFF);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0), 0x0000FF);
}

}  // namespace

namespace pm::testing {
namespace {

class SysColorChangeTest : public GeomTest {
 protected:
  void TearDown() override {
    pm::win::resetSystemTables();
    GeomTest::TearDown();
  }
};

TEST_F(SysColorChangeTest, EveryTopLevelWindowHearsAndRepaints) {
  for (ULONG msg : {WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOW, WM_PAINT}) {
    ignoreMessage(msg);
  }
  const HWND a = make("a", HWND_DESKTOP, 0, 0, 10, 10);
  const HWND child = make("child", a, 0, 0, 5, 5);
  // Made last, b stands in front of a and hears the change first. It passes 0 where a and child
  // take the default last argument, and it is the one window left without an update region.
  const HWND b = make("b", HWND_DESKTOP, 20, 0, 10, 10, 0);
  // Paints pending from creation are worked off first, so an update region found later comes from
  // the colour change.
  pumpUntilIdle();
  clearRecorded();
  // WinSetSysColors: WM_SYSCOLORCHANGE to the top-level windows, front first; not to children.
  static constexpr MsgEntry kChange[] = {
      {WM_SYSCOLORCHANGE, kSent, 0, 0, "b"},
      {WM_SYSCOLORCHANGE, kSent, 0, 0, "a"},
  };
  const LONG pair[] = {SYSCLR_WINDOW, 0x00FF00};
  ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, pm::win::kSysColorFormatIndexed, 0, 2, pair));
  EXPECT_SEQUENCE(kChange, "WinSetSysColors");
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0x00FF00);
  // Everything visible is drawn again in the new colours.
  EXPECT_TRUE(WinQueryUpdateRect(a, nullptr));
  EXPECT_TRUE(WinQueryUpdateRect(child, nullptr));
  EXPECT_FALSE(WinQueryUpdateRect(b, nullptr));
  // A malformed request changes nothing and tells no one.
  const LONG bad[] = {3, 0};
  EXPECT_FALSE(WinSetSysColors(HWND_DESKTOP, 0, pm::win::kSysColorFormatIndexed, 0, 2, bad));
  EXPECT_EQ(lastErrorNumber(), PMERR_INVALID_PARAMETERS);
  EXPECT_SEQUENCE(nullptr, "malformed WinSetSysColors");
}

}  // namespace
}  // namespace pm::testing
