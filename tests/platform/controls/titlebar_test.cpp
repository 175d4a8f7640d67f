// The title bar: its colours active and inactive, its text, dragging its frame (with the
// tracking filter code, and Esc putting the frame back), and the double click.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "menu_fixture.h"
#include "pm/gpibitmap.h"
#include "pm/wininput.h"
#include "pm/winpres.h"
#include "testing/image.h"
#include "testing/input.h"

namespace pm::testing {
namespace {

std::vector<ULONG> g_filterCodes;

BOOL trackFilterHook(HAB, PQMSG, ULONG msgf) {
  g_filterCodes.push_back(msgf);
  return FALSE;
}

// A frame stand-in at (50, 50), 150 by 100, with a title bar along its top, owned by it as a
// frame's title bar is.
class TitleBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(m_session.hab(), kOwnerClass, recordingProc, 0, 16);
    frame = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "frame", WS_VISIBLE, 50, 50, 150, 100, 0, HWND_TOP, 1,
                            nullptr, nullptr);
    title = WinCreateWindow(frame, WC_TITLEBAR, "Plenora", WS_VISIBLE, 0, 80, 150, 20, frame, HWND_TOP,
                            FID_TITLEBAR, nullptr, nullptr);
    ASSERT_NE(title, 0U);
    WinSetActiveWindow(HWND_DESKTOP, frame);
    g_filterCodes.clear();
    ASSERT_TRUE(
        WinSetHook(m_session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&trackFilterHook), 0));
    ASSERT_TRUE(m_session.waitIdle());
  }
  void TearDown() override {
    WinReleaseHook(m_session.hab(), HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&trackFilterHook), 0);
    resetIgnored();
    clearRecorded();
  }

  POINTL framePos() {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return POINTL{swp.x, swp.y};
  }
  POINTL titleCentre() { return *m_session.visiblePoint(title); }

  // The pels of the title bar that are not its fill colour.
  std::vector<std::pair<LONG, LONG>> ink(const core::Surface& image, std::uint32_t fill) {
    std::vector<std::pair<LONG, LONG>> found;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (image.at(x, y) != fill) {
          found.emplace_back(x, y);
        }
      }
    }
    return found;
  }

  Session m_session;
  HWND frame = 0;
  HWND title = 0;
};

// Inactive grey, active navy (TBM_SETHILITE), and a presentation parameter over the system
// colour.
TEST_F(TitleBarTest, ActiveAndInactiveColours) {
  const HWND bare = WinCreateWindow(HWND_DESKTOP, WC_TITLEBAR, "", WS_VISIBLE, 200, 200, 8, 4, 0, HWND_TOP, 2,
                                    nullptr, nullptr);
  const Palette palette = {{'.', 0xCCCCCC}, {'N', 0x000080}, {'#', 0x00FF00}};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bare, TBM_QUERYHILITE, nullptr, nullptr)), 0U);
  ASSERT_TRUE(m_session.waitIdle());
  PM_EXPECT_IMAGE(m_session.snapshotOf(bare),
                  imageFromText({"........", "........", "........", "........"}, palette), "inactive");
  EXPECT_TRUE(WinSendMsg(bare, TBM_SETHILITE, MPFROMSHORT(TRUE), nullptr));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(bare, TBM_QUERYHILITE, nullptr, nullptr)), 1U);
  ASSERT_TRUE(m_session.waitIdle());
  PM_EXPECT_IMAGE(m_session.snapshotOf(bare),
                  imageFromText({"NNNNNNNN", "NNNNNNNN", "NNNNNNNN", "NNNNNNNN"}, palette), "active");
  const LONG green = 0x00FF00;
  WinSetPresParam(bare, PP_ACTIVECOLOR, sizeof green, &green);
  ASSERT_TRUE(m_session.waitIdle());
  PM_EXPECT_IMAGE(m_session.snapshotOf(bare),
                  imageFromText({"########", "########", "########", "########"}, palette),
                  "presentation parameter");
}

// The title is centred, white on navy when active and in the inactive text colour on grey
// otherwise, and a new text shows at once.
TEST_F(TitleBarTest, TitleTextCentredInTheTextColours) {
  struct Case {
    BOOL hilite;
    std::uint32_t fill;
    std::uint32_t text;
  };
  for (const Case& c : {Case{TRUE, 0x000080, 0xFFFFFF}, Case{FALSE, 0xCCCCCC, 0x808080}}) {
    WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(c.hilite), nullptr);
    ASSERT_TRUE(m_session.waitIdle());
    const core::Surface image = m_session.snapshotOf(title);
    const auto pels = ink(image, c.fill);
    ASSERT_FALSE(pels.empty());
    LONG left = image.width;
    LONG right = 0;
    bool textColour = false;
    for (const auto& [x, y] : pels) {
      left = std::min(left, x);
      right = std::max(right, x);
      textColour = textColour || image.at(x, y) == c.text;
    }
    EXPECT_LE(std::abs(left - (image.width - 1 - right)), 1) << "centred";
    EXPECT_TRUE(textColour);
  }
  const core::Surface longer = m_session.snapshotOf(title);
  WinSetWindowText(title, "Pl");
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_LT(ink(m_session.snapshotOf(title), 0xCCCCCC).size(), ink(longer, 0xCCCCCC).size());
}

// Dragging the title bar moves its frame with the pointer, in a tracking loop that shows the
// message-filter hook MSGF_TRACK; Esc during the drag puts the frame back.
TEST_F(TitleBarTest, DragMovesTheFrameAndEscPutsItBack) {
  const POINTL start = framePos();
  const POINTL at = titleCentre();
  buttonDown(at);
  movePointer(POINTL{at.x + 10, at.y - 5});
  movePointer(POINTL{at.x + 30, at.y - 20});
  buttonUp(POINTL{at.x + 30, at.y - 20});
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(framePos().x, start.x + 30);
  EXPECT_EQ(framePos().y, start.y - 20);
  EXPECT_NE(std::find(g_filterCodes.begin(), g_filterCodes.end(), MSGF_TRACK), g_filterCodes.end());
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U) << "the drag lets the pointer go";

  const POINTL moved = framePos();
  const POINTL again = titleCentre();
  WinSetFocus(HWND_DESKTOP, frame);
  buttonDown(again);
  movePointer(POINTL{again.x - 40, again.y + 15});
  ASSERT_TRUE(pressKey("Esc"));
  buttonUp(POINTL{again.x - 40, again.y + 15});
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(framePos().x, moved.x);
  EXPECT_EQ(framePos().y, moved.y);
}

// A double click maximises a frame with a maximise button, restores a maximised one, and does
// nothing to a frame that cannot be maximised.
TEST_F(TitleBarTest, DoubleClickMaximisesOrRestores) {
  for (ULONG msg = 0; msg < WM_USER; ++msg) {
    if (msg != WM_SYSCOMMAND) {
      ignoreMessage(msg);
    }
  }
  const POINTL at = titleCentre();
  auto doubleClick = [&] {
    clearRecorded();
    click(at);
    click(at);
    ASSERT_TRUE(m_session.waitIdle());
  };
  doubleClick();
  EXPECT_SEQUENCE(nullptr, "no maximise button");

  const HWND minmax = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 100, 80, 20, 20,
                                      frame, HWND_BOTTOM, FID_MINMAX, nullptr, nullptr);
  MENUITEM max{
      MIT_END, MIS_BITMAP | MIS_SYSCOMMAND, 0, SC_MAXIMIZE, 0, WinGetSysBitmap(HWND_DESKTOP, SBMP_MAXBUTTON)};
  WinSendMsg(minmax, MM_INSERTITEM, MPFROMP(&max), nullptr);
  doubleClick();
  static constexpr MsgEntry kMaximize[] = {
      {WM_SYSCOMMAND, kSent | kMp1 | kMp2, SC_MAXIMIZE, MAKEULONG(CMDSRC_OTHER, TRUE), "frame"}};
  EXPECT_SEQUENCE(kMaximize, "double click, maximise button");

  WinSetWindowBits(frame, QWL_STYLE, WS_MAXIMIZED, WS_MAXIMIZED);
  doubleClick();
  static constexpr MsgEntry kRestore[] = {
      {WM_SYSCOMMAND, kSent | kMp1 | kMp2, SC_RESTORE, MAKEULONG(CMDSRC_OTHER, TRUE), "frame"}};
  EXPECT_SEQUENCE(kRestore, "double click, maximised");
}

}  // namespace
}  // namespace pm::testing
