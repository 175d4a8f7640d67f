// The drawing operations, as pels on a small window: colours in RGB mode, lines, boxes with and
// without rounding, circles and ellipses about their centre, text, and the background fill.
#include "window/gui_draw.h"

#include <gtest/gtest.h>

#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "testing/image.h"
#include "testing/msgbox_answerer.h"
#include "testing/session.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

MRESULT blankProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL update{};
    const HPS hps = WinBeginPaint(hwnd, 0, &update);
    WinFillRect(hps, &update, CLR_WHITE);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class GuiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WinRegisterClass(m_session.hab(), "Canvas", &blankProc, 0, 0);
    m_window.hwndFrame = WinCreateWindow(HWND_DESKTOP, "Canvas", "", WS_VISIBLE, 0, 0, 48, 32, 0, HWND_TOP, 1,
                                         nullptr, nullptr);
    m_window.hwndClient = m_window.hwndFrame;
    ASSERT_TRUE(m_session.waitIdle());
  }

  // Draws with fn on the window's RGB space, then answers what the window shows.
  template <typename Fn>
  pm::core::Surface drawn(Fn fn) {
    const HPS hps = GuiGetPS(m_window);
    EXPECT_NE(hps, 0U);
    GuiSetColor(hps, static_cast<LONG>(kRed));
    fn(hps);
    GuiReleasePS(hps);
    EXPECT_TRUE(m_session.waitIdle());
    return m_session.snapshotOf(m_window.hwndFrame);
  }

  void clear() {
    WinInvalidateRect(m_window.hwndFrame, nullptr, FALSE);
    ASSERT_TRUE(m_session.waitIdle());
  }

  pm::testing::Session m_session;
  GuiWindow m_window{};
};

TEST_F(GuiDrawTest, EllipseIsCentredInItsRectangleWhicheverCornerComesFirst) {
  POINTL at{};
  const pm::core::Surface forward = drawn([&](HPS hps) {
    GuiMoveTo(hps, 10, 10);
    GuiDrawEllipse(hps, 31, 20, 0);
    GpiQueryCurrentPosition(hps, &at);
  });
  EXPECT_EQ(at.x, 20);
  EXPECT_EQ(at.y, 15);
  // P = 10 and Q = 5 about (20, 15).
  EXPECT_EQ(forward.at(30, 15), kRed);
  EXPECT_EQ(forward.at(10, 15), kRed);
  EXPECT_EQ(forward.at(20, 20), kRed);
  EXPECT_EQ(forward.at(20, 10), kRed);
  EXPECT_EQ(forward.at(20, 15), kWhite);  // outline only
  clear();
  const pm::core::Surface backward = drawn([](HPS hps) {
    GuiMoveTo(hps, 31, 20);
    GuiDrawEllipse(hps, 10, 10, 1);
  });
  EXPECT_EQ(backward.at(20, 15), kRed);  // filled
  EXPECT_EQ(backward.at(30, 15), kRed);
  EXPECT_EQ(backward.at(31, 15), kWhite);
}

TEST_F(GuiDrawTest, CircleStaysAboutTheCurrentPositionAndKeepsItsArcParameters) {
  ARCPARAMS arcs{};
  const pm::core::Surface shot = drawn([&](HPS hps) {
    GuiMoveTo(hps, 24, 16);
    GuiDrawCircle(hps, 6, 0);
    GpiQueryArcParams(hps, &arcs);
  });
  EXPECT_EQ(arcs.lP, 6);
  EXPECT_EQ(arcs.lQ, 6);
  EXPECT_EQ(shot.at(30, 16), kRed);
  EXPECT_EQ(shot.at(24, 22), kRed);
  EXPECT_EQ(shot.at(24, 16), kWhite);
}

TEST_F(GuiDrawTest, BoxCornersAreSharpWithoutRoundingAndCutWithIt) {
  const pm::core::Surface sharp = drawn([](HPS hps) {
    GuiMoveTo(hps, 2, 2);
    GuiDrawBox(hps, 20, 20, 0, 0);
  });
  EXPECT_EQ(sharp.at(2, 2), kRed);
  EXPECT_EQ(sharp.at(20, 20), kRed);
  EXPECT_EQ(sharp.at(11, 11), kWhite);
  clear();
  const pm::core::Surface round = drawn([](HPS hps) {
    GuiMoveTo(hps, 2, 2);
    GuiDrawBox(hps, 20, 20, 4, 1);
  });
  EXPECT_EQ(round.at(2, 2), kWhite);  // rounded with axes 8 and 8
  EXPECT_EQ(round.at(11, 2), kRed);
  EXPECT_EQ(round.at(11, 11), kRed);  // filled
}

TEST_F(GuiDrawTest, LinesRunFromTheCurrentPositionAndLeaveItAtTheirEnd) {
  POINTL at{};
  const pm::core::Surface shot = drawn([&](HPS hps) {
    GuiDrawLine(hps, 1, 1, 10, 1);
    GuiLineTo(hps, 10, 9);
    GpiQueryCurrentPosition(hps, &at);
  });
  EXPECT_EQ(at.x, 10);
  EXPECT_EQ(at.y, 9);
  EXPECT_EQ(shot.at(1, 1), kRed);
  EXPECT_EQ(shot.at(10, 5), kRed);
  EXPECT_EQ(shot.at(5, 5), kWhite);
}

TEST_F(GuiDrawTest, ColoursAreRgbOnTheRuntimesSpaceAndIndicesElsewhere) {
  const HPS rgb = GuiGetPS(m_window);
  GuiSetColor(rgb, CLR_RED);
  EXPECT_EQ(GuiQueryColor(rgb), CLR_RED);
  GuiSetBackColor(rgb, 0x00FF00);
  EXPECT_EQ(GuiQueryBackColor(rgb), 0x00FF00);
  GuiSetPattern(rgb, PATSYM_HALFTONE);
  EXPECT_EQ(GuiQueryPattern(rgb), PATSYM_HALFTONE);
  GuiSetLineType(rgb, LINETYPE_DOT);
  EXPECT_EQ(GuiQueryLineType(rgb), LINETYPE_DOT);
  GuiDrawLine(rgb, 0, 0, 5, 0);
  GuiReleasePS(rgb);
  ASSERT_TRUE(m_session.waitIdle());
  // CLR_RED (2) as an RGB value is all but black.
  EXPECT_EQ(m_session.snapshotOf(m_window.hwndFrame).at(0, 0), 0x000002U);
  const HPS index = WinGetPS(m_window.hwndClient);
  GpiSetColor(index, CLR_RED);
  POINTL from{0, 2};
  POINTL to{5, 2};
  GpiMove(index, &from);
  GpiLine(index, &to);
  WinReleasePS(index);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshotOf(m_window.hwndFrame).at(0, 2), kRed);
}

TEST_F(GuiDrawTest, TextOverpaintsItsBoxesAndEmptyTextChangesNothing) {
  LONG mixAfter = 0;
  const pm::core::Surface empty = drawn([&](HPS hps) {
    GpiSetBackMix(hps, BM_LEAVEALONE);
    GuiMoveTo(hps, 2, 2);
    GuiDrawText(hps, GuiStrFromText(""));
    mixAfter = GpiQueryBackMix(hps);
  });
  EXPECT_EQ(mixAfter, BM_LEAVEALONE);
  for (int x = 0; x < empty.width; ++x) {
    ASSERT_EQ(empty.at(x, 4), kWhite);
  }
  POINTL at{};
  const pm::core::Surface text = drawn([&](HPS hps) {
    GpiSetBackMix(hps, BM_LEAVEALONE);
    GuiSetBackColor(hps, 0x0000FF);
    GuiMoveTo(hps, 2, 8);
    GuiDrawText(hps, GuiStrFromText("Wi"));
    GpiQueryCurrentPosition(hps, &at);
    mixAfter = GpiQueryBackMix(hps);
  });
  EXPECT_EQ(mixAfter, BM_LEAVEALONE);
  EXPECT_GT(at.x, 2);
  // The character boxes were filled with the background colour.
  int blue = 0;
  for (int x = 2; x < at.x; ++x) {
    for (int y = 8; y < 16; ++y) {
      blue += text.at(x, y) == 0x0000FFU ? 1 : 0;
    }
  }
  EXPECT_GT(blue, 0);
}

TEST_F(GuiDrawTest, FillBackgroundCoversThePage) {
  const pm::core::Surface shot = drawn([](HPS hps) {
    GuiSetBackColor(hps, 0x123456);
    GuiFillBackground(hps);
  });
  EXPECT_EQ(shot.at(0, 0), 0x123456U);
  EXPECT_EQ(shot.at(47, 31), 0x123456U);
}

TEST_F(GuiDrawTest, AWindowThatDoesNotExistGivesErrorFourAndNoSpace) {
  pm::testing::MessageBoxAnswerer boxes;
  GuiWindow none{};
  EXPECT_EQ(GuiGetPS(none), 0U);
  ASSERT_EQ(boxes.boxes().size(), 1U);
  EXPECT_EQ(boxes.boxes()[0].text, "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created.");
}

TEST_F(GuiDrawTest, SystemColoursAreReadAndChangedForTheWholeSystem) {
  const LONG saved = GuiQuerySysColor(SYSCLR_WINDOW);
  EXPECT_TRUE(GuiSetSysColor(SYSCLR_WINDOW, 0x102030));
  EXPECT_EQ(GuiQuerySysColor(SYSCLR_WINDOW), 0x102030);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0x102030);
  GuiSetSysColor(SYSCLR_WINDOW, saved);
}

}  // namespace
