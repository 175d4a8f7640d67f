// The drawing operations, as pels on a small window: colours in RGB mode, lines, boxes with and
// without rounding, circles and ellipses about their centre, text, and the background fill.
#include "window/gui_draw.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "testing/image.h"
#include "testing/msgbox_answerer.h"
#include "testing/session.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Paints whatever part of the window was invalidated in plain white, which is the ground that the
// unpainted pels of the cases are compared with. All other messages get the default handling.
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
    // The window is 48 by 32 pels, so (47, 31) is its last pel. The same handle serves as frame
    // and client, so coordinates drawn through one match those in a snapshot of the other.
    m_window.hwndFrame = WinCreateWindow(HWND_DESKTOP, "Canvas", "", WS_VISIBLE, 0, 0, 48, 32, 0, HWND_TOP, 1,
                                         nullptr, nullptr);
    m_window.hwndClient = m_window.hwndFrame;
    ASSERT_TRUE(m_session.waitIdle());
  }

  // Draws with fn on the window's RGB space, then answers what the window shows.
  template <typename Fn>
  pm::core::Surface drawn(Fn fn) {
    // Red is set before fn runs, so a case names a colour only when it wants another. The space is
    // released and the session left to go idle before the snapshot. The checks are EXPECT, since
    // ASSERT needs a function that returns void.
    const HPS hps = GuiGetPS(m_window);
    EXPECT_NE(hps, 0U);
    GuiSetColor(hps, static_cast<LONG>(kRed));
    fn(hps);
    GuiReleasePS(hps);
    EXPECT_TRUE(m_session.waitIdle());
    return m_session.snapshotOf(m_window.hwndFrame);
  }

  void clear() {
    // A null rectangle invalidates the whole window, and waiting lets blankProc repaint it before
    // the next case draws. Without this the shapes of one case would still show in the next.
    WinInvalidateRect(m_window.hwndFrame, nullptr, FALSE);
    ASSERT_TRUE(m_session.waitIdle());
  }

  pm::testing::Session m_session;
  GuiWindow m_window{};
};

// A shape drawn in red on the white window: where the current position and the arc axes stand
// afterwards (when the case says), and pels that must and must not have been painted.
struct Pel {
  LONG x;
  LONG y;
  std::uint32_t colour;
};
// The draw member is a plain function pointer, so the lambdas in the table cannot capture
// anything. An empty optional skips its check.
struct ShapeCase {
  const char* name;
  void (*draw)(HPS hps);
  std::optional<POINTL> positionAfter;
  std::optional<std::pair<LONG, LONG>> arcAxes;
  std::vector<Pel> pels;
};

const ShapeCase kShapes[] = {
    {"an ellipse is centred in its rectangle, outlined, and leaves the position at its centre",
     [](HPS hps) {
       GuiMoveTo(hps, 10, 10);
       // The odd width shows the rounding: the centre is (10 + 31) / 2 = 20 and the axis (31 - 10)
       // / 2 = 10, both cut to whole pels. The right edge therefore lies at 30, one short of the
       // corner given.
       GuiDrawEllipse(hps, 31, 20, 0);
     },
     POINTL{20, 15},
     std::pair{10L, 5L},
     {{30, 15, kRed}, {10, 15, kRed}, {20, 20, kRed}, {20, 10, kRed}, {20, 15, kWhite}}},
    {"an ellipse drawn from its upper right corner is the same one, here filled",
     [](HPS hps) {
       GuiMoveTo(hps, 31, 20);
       // From this corner the differences are -21 and -10, yet the axes must still come out as 10
       // and 5. The pel at (31, 15) stays white because the halved width ends at 30.
       GuiDrawEllipse(hps, 10, 10, 1);
     },
     POINTL{20, 15},
     std::pair{10L, 5L},
     {{20, 15, kRed}, {30, 15, kRed}, {31, 15, kWhite}}},
    {"a circle stays about the current position and keeps its arc parameters",
     [](HPS hps) {
       GuiMoveTo(hps, 24, 16);
       // A radius of 6 about (24, 16) puts the right edge at 24 + 6 = 30 and the top at 16 + 6 =
       // 22. The white centre shows that 0 draws the outline alone.
       GuiDrawCircle(hps, 6, 0);
     },
     POINTL{24, 16},
     std::pair{6L, 6L},
     {{30, 16, kRed}, {24, 22, kRed}, {24, 16, kWhite}}},
    {"a box without rounding has sharp corners",
     [](HPS hps) {
       GuiMoveTo(hps, 2, 2);
       GuiDrawBox(hps, 20, 20, 0, 0);
     },
     std::nullopt,
     std::nullopt,
     {{2, 2, kRed}, {20, 20, kRed}, {11, 11, kWhite}}},
    {"a box with rounding has its corners cut (axes 8 and 8), here filled",
     [](HPS hps) {
       GuiMoveTo(hps, 2, 2);
       // The corner pel lies outside the rounded outline and must stay white, while the middle of
       // the bottom edge and the inside are red.
       GuiDrawBox(hps, 20, 20, 4, 1);
     },
     std::nullopt,
     std::nullopt,
     {{2, 2, kWhite}, {11, 2, kRed}, {11, 11, kRed}}},
    {"lines run from the current position and leave it at their end",
     [](HPS hps) {
       // The first line ends at (10, 1) and the second starts there, so (10, 5) is red only if
       // GuiDrawLine left the position at its end.
       GuiDrawLine(hps, 1, 1, 10, 1);
       GuiLineTo(hps, 10, 9);
     },
     POINTL{10, 9},
     std::nullopt,
     {{1, 1, kRed}, {10, 5, kRed}, {5, 5, kWhite}}},
    {"the background fill covers the page",
     [](HPS hps) {
       // The fill must take the background colour and not the red foreground that drawn has set.
       // Two opposite corners stand for the whole page.
       GuiSetBackColor(hps, 0x123456);
       GuiFillBackground(hps);
     },
     std::nullopt,
     std::nullopt,
     {{0, 0, 0x123456U}, {47, 31, 0x123456U}}},
};

TEST_F(GuiDrawTest, ShapesPaintWhereTheyShouldAndLeaveTheirPositionAndArcs) {
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    clear();
    POINTL at{};
    ARCPARAMS arcs{};
    const pm::core::Surface shot = drawn([&](HPS hps) {
      shape.draw(hps);
      // Position and arc parameters belong to the presentation space, so they are read inside the
      // callback, before drawn releases it.
      GpiQueryCurrentPosition(hps, &at);
      GpiQueryArcParams(hps, &arcs);
    });
    if (shape.positionAfter) {
      EXPECT_EQ(at.x, shape.positionAfter->x);
      EXPECT_EQ(at.y, shape.positionAfter->y);
    }
    if (shape.arcAxes) {
      EXPECT_EQ(arcs.lP, shape.arcAxes->first);
      EXPECT_EQ(arcs.lQ, shape.arcAxes->second);
    }
    for (const Pel& pel : shape.pels) {
      EXPECT_EQ(shot.at(pel.x, pel.y), pel.colour) << "at (" << pel.x << ", " << pel.y << ")";
    }
  }
}

TEST_F(GuiDrawTest, ColoursAreRgbOnTheRuntimesSpaceAndIndicesElsewhere) {
  const HPS rgb = GuiGetPS(m_window);
  // The value 2 goes in and must come back unchanged; on this space it is a colour value and not
  // an index into a colour table.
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
  // A space straight from WinGetPS is in index mode, where the same CLR_RED paints real red. The
  // line goes on row 2 so that it cannot cover the pel checked on row 0.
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
    // The mix is set to leave the background alone, so filled boxes can only be the work of
    // GuiDrawText, and reading it afterwards shows that the caller's mode was put back.
    GpiSetBackMix(hps, BM_LEAVEALONE);
    GuiMoveTo(hps, 2, 2);
    GuiDrawText(hps, GuiStrFromText(""));
    mixAfter = GpiQueryBackMix(hps);
  });
  EXPECT_EQ(mixAfter, BM_LEAVEALONE);
  // A whole row just above the start of the text is scanned, so a box filled for empty text would
  // be noticed at any x.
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
  // The scan runs from the starting x to where the text left the position. It counts blue pels and
  // names no single one, since the red strokes fall differently with each font.
  for (int x = 2; x < at.x; ++x) {
    for (int y = 8; y < 16; ++y) {
      blue += text.at(x, y) == 0x0000FFU ? 1 : 0;
    }
  }
  EXPECT_GT(blue, 0);
}

TEST_F(GuiDrawTest, AWindowThatDoesNotExistGivesErrorFourAndNoSpace) {
  // The answerer is set up before GuiGetPS is called, because the error box appears during that
  // call.
  pm::testing::MessageBoxAnswerer boxes;
  GuiWindow none{};
  EXPECT_EQ(GuiGetPS(none), 0U);
  // This has to be an ASSERT: with no box recorded, the index 0 below would reach past the end.
  ASSERT_EQ(boxes.boxes().size(), 1U);
  EXPECT_EQ(boxes.boxes()[0].text, "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created.");
}

TEST_F(GuiDrawTest, SystemColoursAreReadAndChangedForTheWholeSystem) {
  // The colour belongs to the whole system and not to this window, so the old value is kept and
  // put back at the end. The checks between are EXPECT, so a failure still reaches that last line.
  const LONG saved = GuiQuerySysColor(SYSCLR_WINDOW);
  EXPECT_TRUE(GuiSetSysColor(SYSCLR_WINDOW, 0x102030));
  EXPECT_EQ(GuiQuerySysColor(SYSCLR_WINDOW), 0x102030);
  EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0), 0x102030);
  GuiSetSysColor(SYSCLR_WINDOW, saved);
}

}  // namespace
