// The scroll bar: its SBM_ messages, what it tells its owner for arrows, track, thumb and keys
// (WM_VSCROLL and WM_HSCROLL with the SB_ codes), auto-repeat on the scroll timer while held,
// and its look.
#include <gtest/gtest.h>

#include <vector>

#include "control_fixture.h"
#include "pm/win.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "testing/fake_clock.h"
#include "testing/image.h"
#include "testing/input.h"
#include "testing/msg_sequence.h"
#include "testing/session.h"

namespace pm::testing {
namespace {

constexpr PCSZ kOwner = "BarOwner";
constexpr USHORT kBarId = 7;

MsgEntry scroll(ULONG msg, SHORT pos, USHORT code) {
  return {msg, kSent | kMp1 | kMp2, kBarId,
          static_cast<std::uint32_t>(static_cast<USHORT>(pos) | (code << 16)), "owner"};
}
MsgEntry vscroll(SHORT pos, USHORT code) {
  return scroll(WM_VSCROLL, pos, code);
}
class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(m_session.hab(), kOwner, recordingProc, 0, 16);
    owner = WinCreateWindow(HWND_DESKTOP, kOwner, "owner", WS_VISIBLE, 0, 0, 200, 200, 0, HWND_TOP, 1,
                            nullptr, nullptr);
    labelWindow(owner, "owner");
    vbar = make(SBS_VERT, 10, 10, 16, 120);
    hbar = make(SBS_HORZ, 40, 10, 120, 16);
    WinSendMsg(vbar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 20));
    WinSendMsg(hbar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 20));
    ASSERT_TRUE(m_session.waitIdle());
    for (ULONG msg = 0; msg < WM_USER; ++msg) {
      if (msg != WM_VSCROLL && msg != WM_HSCROLL) {
        ignoreMessage(msg);
      }
    }
    clearRecorded();
  }
  void TearDown() override {
    resetIgnored();
    clearRecorded();
  }
  HWND make(ULONG style, LONG x, LONG y, LONG cx, LONG cy, PVOID data = nullptr) {
    return WinCreateWindow(owner, WC_SCROLLBAR, "", WS_VISIBLE | style, x, y, cx, cy, owner, HWND_TOP, kBarId,
                           data, nullptr);
  }
  // A point of a bar, pels from its lower-left corner, on the screen.
  POINTL at(HWND bar, LONG x, LONG y) {
    const RECTL r = *m_session.screenRect(bar);
    return POINTL{r.xLeft + x, r.yBottom + y};
  }
  SHORT pos(HWND bar) {
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)));
  }
  void clickOn(POINTL p) {
    click(p);
    ASSERT_TRUE(m_session.waitIdle());
  }

  Session m_session;
  HWND owner = 0;
  HWND vbar = 0;
  HWND hbar = 0;
};

// The range and position: set, queried, the position kept inside the range (which may be given
// either way round), and the record a bar is made with.
TEST_F(ScrollBarTest, RangeAndPosition) {
  WinSendMsg(vbar, SBM_SETSCROLLBAR, MPFROMSHORT(5), MPFROM2SHORT(2, 30));
  EXPECT_EQ(pos(vbar), 5);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYRANGE, nullptr, nullptr)), 2U | (30U << 16));
  struct Case {
    SHORT set;
    SHORT got;
  };
  for (const Case c : {Case{17, 17}, Case{40, 30}, Case{0, 2}, Case{-3, 2}}) {
    EXPECT_TRUE(WinSendMsg(vbar, SBM_SETPOS, MPFROMSHORT(c.set), nullptr));
    EXPECT_EQ(pos(vbar), c.got) << c.set;
  }
  WinSendMsg(vbar, SBM_SETSCROLLBAR, MPFROMSHORT(50), MPFROM2SHORT(40, 10));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(vbar, SBM_QUERYRANGE, nullptr, nullptr)), 10U | (40U << 16));
  EXPECT_EQ(pos(vbar), 40);
  SBCDATA data{sizeof(SBCDATA), 0, 1, 9, 4, 3, 12};
  const HWND made = make(SBS_VERT, 170, 10, 16, 80, &data);
  EXPECT_EQ(pos(made), 4);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(made, SBM_QUERYRANGE, nullptr, nullptr)), 1U | (9U << 16));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(made, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_SCROLLBAR);
}

// Arrows and the track beside the thumb tell the owner, then SB_ENDSCROLL at the release; the
// bar leaves its position to the owner.
TEST_F(ScrollBarTest, ArrowsAndTrackTellTheOwner) {
  WinSendMsg(vbar, SBM_SETPOS, MPFROMSHORT(10), nullptr);
  WinSendMsg(hbar, SBM_SETPOS, MPFROMSHORT(10), nullptr);
  ASSERT_TRUE(m_session.waitIdle());
  clickOn(at(vbar, 8, 3));
  clickOn(at(vbar, 8, 116));
  clickOn(at(vbar, 8, 25));
  clickOn(at(vbar, 8, 95));
  const MsgEntry vertical[] = {
      vscroll(10, SB_LINEDOWN), vscroll(10, SB_ENDSCROLL), vscroll(10, SB_LINEUP), vscroll(10, SB_ENDSCROLL),
      vscroll(10, SB_PAGEDOWN), vscroll(10, SB_ENDSCROLL), vscroll(10, SB_PAGEUP), vscroll(10, SB_ENDSCROLL),
  };
  EXPECT_SEQUENCE(vertical, "down arrow, up arrow, track below and above the thumb");
  EXPECT_EQ(pos(vbar), 10);
  clickOn(at(hbar, 3, 8));
  clickOn(at(hbar, 116, 8));
  clickOn(at(hbar, 95, 8));
  const MsgEntry horizontal[] = {
      scroll(WM_HSCROLL, 10, SB_LINELEFT),  scroll(WM_HSCROLL, 10, SB_ENDSCROLL),
      scroll(WM_HSCROLL, 10, SB_LINERIGHT), scroll(WM_HSCROLL, 10, SB_ENDSCROLL),
      scroll(WM_HSCROLL, 10, SB_PAGERIGHT), scroll(WM_HSCROLL, 10, SB_ENDSCROLL),
  };
  EXPECT_SEQUENCE(horizontal, "left arrow, right arrow, track right of the thumb");
  // Without a range there is nothing to scroll, and a disabled bar says nothing.
  WinSendMsg(vbar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
  clickOn(at(vbar, 8, 3));
  WinSendMsg(hbar, SBM_SETPOS, MPFROMSHORT(10), nullptr);
  WinEnableWindow(hbar, FALSE);
  clickOn(at(hbar, 3, 8));
  EXPECT_SEQUENCE(nullptr, "nothing to scroll, or disabled");
}

// Dragging the thumb tracks the pointer with SB_SLIDERTRACK and ends with SB_SLIDERPOSITION
// where it was let go; the thumb goes back unless the owner sets the position.
TEST_F(ScrollBarTest, ThumbDragTracks) {
  // The thumb of position 0 starts just below the up arrow.
  const LONG arrow = WinQuerySysValue(HWND_DESKTOP, SV_CYVSCROLLARROW);
  const POINTL start = at(vbar, 8, 120 - arrow - 4);
  buttonDown(start);
  movePointer(POINTL{start.x, start.y - 30});
  movePointer(POINTL{start.x, start.y - 200});
  buttonUp(POINTL{start.x, start.y - 200});
  ASSERT_TRUE(m_session.waitIdle());
  std::vector<RecordedMsg> got = takeRecorded();
  ASSERT_EQ(got.size(), 4U);
  EXPECT_EQ(got[0].mp2 >> 16, SB_SLIDERTRACK);
  const auto posOf = [](const RecordedMsg& m) { return static_cast<SHORT>(m.mp2 & 0xFFFF); };
  EXPECT_GT(posOf(got[0]), 0);
  EXPECT_LT(posOf(got[0]), 20);
  EXPECT_EQ(got[1].mp2, (SB_SLIDERTRACK << 16) | 20U) << "past the end, the last position";
  EXPECT_EQ(got[2].mp2, (SB_SLIDERPOSITION << 16) | 20U);
  EXPECT_EQ(got[3].mp2, (SB_ENDSCROLL << 16) | 0U);
  EXPECT_EQ(pos(vbar), 0) << "the owner did not move it";
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0U);
  // A press that misses the thumb does not drag it.
  WinSendMsg(vbar, SBM_SETPOS, MPFROMSHORT(20), nullptr);
  ASSERT_TRUE(m_session.waitIdle());
  buttonDown(start);
  movePointer(POINTL{start.x, start.y - 30});
  buttonUp(POINTL{start.x, start.y - 30});
  ASSERT_TRUE(m_session.waitIdle());
  const MsgEntry paged[] = {vscroll(20, SB_PAGEUP), vscroll(20, SB_ENDSCROLL)};
  EXPECT_SEQUENCE(paged, "a page up, no drag");
}

// Held down, an arrow repeats on the scroll timer: the first repeat after SV_FIRSTSCROLLRATE,
// the next ones every SV_SCROLLRATE, none while the pointer is off the arrow.
TEST_F(ScrollBarTest, HeldArrowRepeatsOnTheTimer) {
  FakeClock clock;
  const auto first = static_cast<std::uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE));
  const auto rate = static_cast<std::uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE));
  const POINTL arrow = at(vbar, 8, 3);
  buttonDown(arrow);
  ASSERT_TRUE(m_session.waitIdle());
  const MsgEntry once[] = {vscroll(0, SB_LINEDOWN)};
  EXPECT_SEQUENCE(once, "the press");
  clock.advance(first - 1);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_SEQUENCE(nullptr, "not yet");
  clock.advance(1);
  ASSERT_TRUE(m_session.waitIdle());
  clock.advance(rate);
  ASSERT_TRUE(m_session.waitIdle());
  clock.advance(rate);
  ASSERT_TRUE(m_session.waitIdle());
  const MsgEntry repeated[] = {vscroll(0, SB_LINEDOWN), vscroll(0, SB_LINEDOWN), vscroll(0, SB_LINEDOWN)};
  EXPECT_SEQUENCE(repeated, "three repeats");
  movePointer(at(vbar, 8, 60));
  clock.advance(rate);
  ASSERT_TRUE(m_session.waitIdle());
  clock.advance(rate);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_SEQUENCE(nullptr, "the pointer is off the arrow");
  movePointer(arrow);
  clock.advance(rate);
  ASSERT_TRUE(m_session.waitIdle());
  buttonUp(arrow);
  ASSERT_TRUE(m_session.waitIdle());
  clock.advance(rate * 3);
  ASSERT_TRUE(m_session.waitIdle());
  const MsgEntry back[] = {vscroll(0, SB_LINEDOWN), vscroll(0, SB_ENDSCROLL)};
  EXPECT_SEQUENCE(back, "back on the arrow, then released: no more");
}

// With the focus, the arrow keys of the bar's direction and Page Up/Down scroll; the key's
// release ends the scroll; other keys go on to the owner.
TEST_F(ScrollBarTest, KeysWhenFocused) {
  WinSetFocus(HWND_DESKTOP, vbar);
  ASSERT_TRUE(m_session.waitIdle());
  clearRecorded();
  for (const char* key : {"Down", "Up", "PageDown", "PageUp", "Left"}) {
    ASSERT_TRUE(pressKey(key));
  }
  ASSERT_TRUE(m_session.waitIdle());
  const MsgEntry keys[] = {
      vscroll(0, SB_LINEDOWN), vscroll(0, SB_ENDSCROLL), vscroll(0, SB_LINEUP), vscroll(0, SB_ENDSCROLL),
      vscroll(0, SB_PAGEDOWN), vscroll(0, SB_ENDSCROLL), vscroll(0, SB_PAGEUP), vscroll(0, SB_ENDSCROLL),
  };
  EXPECT_SEQUENCE(keys, "keys of a vertical bar; Left is not one");
  WinSetFocus(HWND_DESKTOP, hbar);
  ASSERT_TRUE(m_session.waitIdle());
  clearRecorded();
  ASSERT_TRUE(pressKey("Right"));
  ASSERT_TRUE(m_session.waitIdle());
  const MsgEntry right[] = {scroll(WM_HSCROLL, 0, SB_LINERIGHT), scroll(WM_HSCROLL, 0, SB_ENDSCROLL)};
  EXPECT_SEQUENCE(right, "Right on a horizontal bar");
}

// The look: raised arrow buttons with arrows pointing out of the bar, the track in the scroll
// bar colour, and a raised thumb whose place and length follow the position and SBM_SETTHUMBSIZE.
TEST_F(ScrollBarTest, Pixels) {
  const std::uint32_t track = sysRgb(SYSCLR_SCROLLBAR);
  const std::uint32_t face = sysRgb(SYSCLR_BUTTONMIDDLE);
  const std::uint32_t arrowInk = sysRgb(SYSCLR_WINDOWTEXT);
  const LONG arrow = WinQuerySysValue(HWND_DESKTOP, SV_CYVSCROLLARROW);
  const std::uint32_t light = sysRgb(SYSCLR_BUTTONLIGHT);
  const std::uint32_t dark = sysRgb(SYSCLR_BUTTONDARK);
  // The thumb's top and bottom rows in the vertical bar's track: its lit top edge and its
  // shaded bottom edge down the middle column (the face has the track's grey).
  const auto thumb = [&](const core::Surface& image) {
    std::pair<LONG, LONG> span{-1, -1};
    for (LONG y = 120 - arrow - 1; y >= arrow; --y) {
      const std::uint32_t c = image.at(8, static_cast<int>(y));
      if (c == light && span.first < 0) {
        span.first = y;
      }
      if (c == dark) {
        span.second = y;
      }
    }
    return span;
  };
  core::Surface image = m_session.snapshotOf(vbar);
  EXPECT_EQ(image.at(8, 60), track);
  EXPECT_EQ(track, face) << "the track and the thumb's face share the grey";
  const auto top = thumb(image);
  EXPECT_EQ(top.first, 120 - arrow - 1) << "the thumb meets the up arrow";
  // The up arrow is narrow at the top: the rows of arrow ink widen downwards.
  std::vector<int> widths;
  for (LONG y = 120 - 1; y >= 120 - arrow; --y) {
    int n = 0;
    for (int x = 0; x < 16; ++x) {
      n += image.at(x, static_cast<int>(y)) == arrowInk ? 1 : 0;
    }
    if (n > 0) {
      widths.push_back(n);
    }
  }
  EXPECT_EQ(widths, (std::vector<int>{1, 3, 5, 7}));
  WinSendMsg(vbar, SBM_SETPOS, MPFROMSHORT(20), nullptr);
  ASSERT_TRUE(m_session.waitIdle());
  image = m_session.snapshotOf(vbar);
  const auto bottom = thumb(image);
  EXPECT_EQ(bottom.second, arrow) << "at the end of the range the thumb meets the down arrow";
  EXPECT_EQ(top.first - top.second, bottom.first - bottom.second) << "the same length";
  WinSendMsg(vbar, SBM_SETTHUMBSIZE, MPFROM2SHORT(10, 20), nullptr);
  ASSERT_TRUE(m_session.waitIdle());
  const auto half = thumb(m_session.snapshotOf(vbar));
  EXPECT_NEAR(half.first - half.second + 1, (120 - 2 * arrow) / 2.0, 1.0)
      << "half the track for half in view";
  EXPECT_EQ(half.second, arrow);
  // A horizontal bar's left arrow is narrow at the left.
  image = m_session.snapshotOf(hbar);
  std::vector<int> columns;
  for (int x = 0; x < 16; ++x) {
    int n = 0;
    for (int y = 0; y < 16; ++y) {
      n += image.at(x, y) == arrowInk ? 1 : 0;
    }
    if (n > 0) {
      columns.push_back(n);
    }
  }
  EXPECT_EQ(columns, (std::vector<int>{1, 3, 5, 7}));
}

}  // namespace
}  // namespace pm::testing
