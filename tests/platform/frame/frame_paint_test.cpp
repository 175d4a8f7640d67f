// Pixels of frames: the raised dialog border in its active and inactive colours, and the
// dialog background inside it.
#include <map>

#include "dialog_templates.h"
#include "testing/image.h"

namespace pm::testing {
namespace {

std::uint32_t sysRgb(LONG clr) {
  return static_cast<std::uint32_t>(WinQuerySysColor(HWND_DESKTOP, clr, 0)) & 0xFFFFFF;
}

using FramePaintTest = FrameTest;

// A 10 by 8 frame with FS_DLGBORDER and nothing in it: a light outer edge at the left and top,
// dark at the right and bottom, the border colour between, the edges reversed inside, and the
// dialog background in the middle. Inactive, the border colour is the inactive one.
TEST_F(FramePaintTest, DialogBorderIsRaisedAndTakesTheActiveColour) {
  ULONG fl = FCF_DLGBORDER | FCF_NOBYTEALIGN;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, nullptr, "", 0, 0, 1, nullptr);
  ASSERT_NE(frame, 0U);
  WinSetWindowPos(frame, HWND_TOP, 40, 40, 10, 8, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  idle();
  const Palette palette{{'L', sysRgb(SYSCLR_BUTTONLIGHT)},
                        {'D', sysRgb(SYSCLR_BUTTONDARK)},
                        {'A', sysRgb(SYSCLR_ACTIVEBORDER)},
                        {'I', sysRgb(SYSCLR_INACTIVEBORDER)},
                        {'.', sysRgb(SYSCLR_DIALOGBACKGROUND)}};
  const std::vector<std::string> active = {
      "LLLLLLLLLL",  //
      "LAAAAAAAAD",  //
      "LADDDDDDAD",  //
      "LAD....LAD",  //
      "LAD....LAD",  //
      "LADLLLLLAD",  //
      "LAAAAAAAAD",  //
      "LDDDDDDDDD",
  };
  PM_EXPECT_IMAGE(session.snapshotOf(frame), imageFromText(active, palette), "active");

  const HWND other = WinCreateWindow(HWND_DESKTOP, kClientClass, "other", WS_VISIBLE, 200, 200, 20, 20, 0,
                                     HWND_TOP, 2, nullptr, nullptr);
  WinSetActiveWindow(HWND_DESKTOP, other);
  idle();
  std::vector<std::string> inactive = active;
  for (std::string& row : inactive) {
    for (char& c : row) {
      c = c == 'A' ? 'I' : c;
    }
  }
  PM_EXPECT_IMAGE(session.snapshotOf(frame), imageFromText(inactive, palette), "inactive");
  WinDestroyWindow(other);
  WinDestroyWindow(frame);
}

// A frame with system menu, title bar, menu bar and min button, as a main window has them: the
// dialog border round it, the active title bar's navy between the system menu and the min
// button, the menu bar below in the menu colour with its item's text, and the client below that.
TEST_F(FramePaintTest, FrameWithTitleBarMenuBarAndMinButton) {
  const HWND frame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, kTestModule, kMainId, nullptr);
  ASSERT_NE(frame, 0U);
  WinSetWindowPos(frame, HWND_TOP, 10, 10, 160, 90,
                  SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  idle();
  const core::Surface shot = session.snapshotOf(frame);
  const auto rectOf = [frame](ULONG id) {
    SWP swp{};
    WinQueryWindowPos(WinWindowFromID(frame, id), &swp);
    return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
  };
  // The pels of a rectangle of the frame, as colours, and how many of each.
  const auto colours = [&shot](const RECTL& r) {
    std::map<std::uint32_t, int> seen;
    for (LONG y = r.yBottom; y < r.yTop; ++y) {
      for (LONG x = r.xLeft; x < r.xRight; ++x) {
        ++seen[shot.at(x, y) & 0xFFFFFF];
      }
    }
    return seen;
  };
  const LONG b = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
  // The border's corner, exactly.
  const Palette palette{{'L', sysRgb(SYSCLR_BUTTONLIGHT)},
                        {'D', sysRgb(SYSCLR_BUTTONDARK)},
                        {'A', sysRgb(SYSCLR_ACTIVEBORDER)}};
  PM_EXPECT_IMAGE(crop(shot, RECTL{0, 90 - b, b, 90}), imageFromText({"LLL", "LAA", "LAD"}, palette),
                  "corner");
  // The title bar is mostly the active title colour, with its text in the active text colour.
  const RECTL title = rectOf(FID_TITLEBAR);
  const auto titlePels = colours(title);
  EXPECT_GT(titlePels.count(sysRgb(SYSCLR_ACTIVETITLE)) ? titlePels.at(sysRgb(SYSCLR_ACTIVETITLE)) : 0,
            (title.xRight - title.xLeft) * (title.yTop - title.yBottom) / 2);
  EXPECT_TRUE(titlePels.count(sysRgb(SYSCLR_ACTIVETITLETEXT)));
  // The menu bar is the menu colour with its text; the min button and system menu show their
  // bitmaps (more than one colour each) and sit at the ends of the title row.
  const RECTL menu = rectOf(FID_MENU);
  EXPECT_TRUE(colours(menu).count(sysRgb(SYSCLR_MENU)));
  EXPECT_TRUE(colours(menu).count(sysRgb(SYSCLR_MENUTEXT)));
  const RECTL minmax = rectOf(FID_MINMAX);
  const RECTL sys = rectOf(FID_SYSMENU);
  EXPECT_GT(colours(minmax).size(), 1U);
  EXPECT_GT(colours(sys).size(), 1U);
  EXPECT_EQ(sys.xLeft, b);
  EXPECT_EQ(minmax.xRight, 160 - b);
  EXPECT_EQ(menu.yTop, title.yBottom);
  EXPECT_EQ(rectOf(FID_CLIENT).yTop, menu.yBottom);
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace pm::testing
