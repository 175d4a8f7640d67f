// Pixels of frames: the raised dialog border in its active and inactive colours, and the
// dialog background inside it.
#include "frame_fixture.h"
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

}  // namespace
}  // namespace pm::testing
