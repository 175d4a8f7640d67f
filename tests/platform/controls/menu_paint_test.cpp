// How menus look: a pull-down with checked, disabled, separator and selected items, an action
// bar with a pressed bitmap button, and the texts of the application's "Options" menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "pm/gpibitmap.h"
#include "testing/image.h"

namespace pm::testing {
namespace {

// Each letter stands for one exact RGB value, so the pictures below compare pel by pel with no
// tolerance. 'N' is the selection background and 'K' the ink of an unselected bitmap.
const Palette kPalette = {
    {'.', 0xCCCCCC}, {'W', 0xFFFFFF}, {'d', 0x808080}, {'K', 0x000000}, {'N', 0x000080}, {'#', 0x00FF00},
};

class MenuPaintTest : public ::testing::Test {
 protected:
  // One nine by nine box with a plus serves as the face of every bitmap item, so differences
  // between the items in a picture come from their states alone.
  void SetUp() override { box = WinGetSysBitmap(HWND_DESKTOP, SBMP_TREEPLUS); }
  // The session is a member and outlives TearDown, so the bitmap is freed while the session it
  // came from still exists.
  void TearDown() override { GpiDeleteBitmap(box); }

  // Creates the menu hidden and without an owner. The tests insert their items first and show it
  // afterwards; cx and cy must fit those items exactly, because the expected pictures cover the
  // whole window.
  HWND menuWindow(ULONG style, LONG cx, LONG cy) {
    return WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, style, 10, 10, cx, cy, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  }
  // Appends one item and takes the bitmap only for MIS_BITMAP, so a separator carries none. The
  // answer is cast to SHORT because an error is negative and would pass as a large unsigned
  // position. A failed assertion leaves only this helper; the test itself runs on.
  void insert(HWND menu, USHORT style, USHORT attribute, USHORT id, PCSZ text = nullptr) {
    MENUITEM mi{MIT_END, style, attribute, id, 0, (style & MIS_BITMAP) != 0 ? box : 0};
    ASSERT_GE(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text)))),
              0);
  }
  // Waits for pending painting before copying the window, or the picture could show a half-drawn
  // menu. The check is EXPECT because ASSERT cannot be used in a function that returns a value.
  core::Surface shot(HWND hwnd) {
    EXPECT_TRUE(m_session.waitIdle());
    return m_session.snapshotOf(hwnd);
  }

  Session m_session;
  HBITMAP box = 0;
};

// A pull-down: raised edge, a checked item with its check mark, a disabled one halftoned, a
// separator, and the selected item on the selection colour.
TEST_F(MenuPaintTest, PulldownItemStates) {
  // The height adds up as 2 pels of edge, 13 for each bitmap item (the box's 9 and 2 above and
  // below), 6 for the separator and 2 of edge: 2 + 13 + 13 + 6 + 13 + 2 = 49. The width is 2 + 15
  // for the check mark column + 9 + 6 + 2 = 34.
  const HWND menu = menuWindow(0, 34, 49);
  insert(menu, MIS_BITMAP, MIA_CHECKED, 1);
  insert(menu, MIS_BITMAP, MIA_DISABLED, 2);
  insert(menu, MIS_SEPARATOR, 0, 0);
  insert(menu, MIS_BITMAP, MIA_HILITED, 3);
  WinShowWindow(menu, TRUE);
  // The disabled box keeps ink only in every other column of every other row, so its solid top
  // edge becomes K.K.K.K.K and the row under it is blank. The selected box turns from black to
  // white.
  PM_EXPECT_IMAGE(shot(menu),
                  imageFromText(
                      {
                          "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWK", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWdK",
                          "WW..............................dK", "WW..............................dK",
                          "WW...............KKKKKKKKK......dK", "WW.........KKK...K.......K......dK",
                          "WW.........KK....K...K...K......dK", "WW........KK.....K...K...K......dK",
                          "WW....K..KKK.....K.KKKKK.K......dK", "WW....KKKKK......K...K...K......dK",
                          "WW....KKKK.......K...K...K......dK", "WW.....KK........K.......K......dK",
                          "WW...............KKKKKKKKK......dK", "WW..............................dK",
                          "WW..............................dK", "WW..............................dK",
                          "WW..............................dK", "WW...............K.K.K.K.K......dK",
                          "WW..............................dK", "WW...............K...K...K......dK",
                          "WW..............................dK", "WW...............K.K.K.K.K......dK",
                          "WW..............................dK", "WW...............K...K...K......dK",
                          "WW..............................dK", "WW...............K.K.K.K.K......dK",
                          "WW..............................dK", "WW..............................dK",
                          "WW..............................dK", "WW..............................dK",
                          "WW..dddddddddddddddddddddddddd..dK", "WW..WWWWWWWWWWWWWWWWWWWWWWWWWW..dK",
                          "WW..............................dK", "WW..............................dK",
                          "WWNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNdK", "WWNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNdK",
                          "WWNNNNNNNNNNNNNNNWWWWWWWWWNNNNNNdK", "WWNNNNNNNNNNNNNNNWNNNNNNNWNNNNNNdK",
                          "WWNNNNNNNNNNNNNNNWNNNWNNNWNNNNNNdK", "WWNNNNNNNNNNNNNNNWNNNWNNNWNNNNNNdK",
                          "WWNNNNNNNNNNNNNNNWNWWWWWNWNNNNNNdK", "WWNNNNNNNNNNNNNNNWNNNWNNNWNNNNNNdK",
                          "WWNNNNNNNNNNNNNNNWNNNWNNNWNNNNNNdK", "WWNNNNNNNNNNNNNNNWNNNNNNNWNNNNNNdK",
                          "WWNNNNNNNNNNNNNNNWWWWWWWWWNNNNNNdK", "WWNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNdK",
                          "WWNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNdK", "WddddddddddddddddddddddddddddddddK",
                          "KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK",
                      },
                      kPalette),
                  "pulldown");
}

// An action bar of bitmap buttons: a separator between them, the selected one pressed (its
// face a pel down and right under a dark edge).
TEST_F(MenuPaintTest, ActionBarBitmapButtons) {
  // Two 9 pel buttons and an 8 pel separator make 26, with no edge around the bar. The pressed
  // face moves within its own 9 by 9 cell, so the box loses its right column and bottom row.
  const HWND menu = menuWindow(MS_ACTIONBAR, 26, 9);
  insert(menu, MIS_BITMAP, 0, 1);
  insert(menu, MIS_SEPARATOR, 0, 0);
  insert(menu, MIS_BITMAP, MIA_HILITED, 2);
  WinShowWindow(menu, TRUE);
  PM_EXPECT_IMAGE(shot(menu),
                  imageFromText(
                      {
                          "KKKKKKKKK........ddddddddd",
                          "K.......K........dKKKKKKKK",
                          "K...K...K...dW...dK.......",
                          "K...K...K...dW...dK...K...",
                          "K.KKKKK.K...dW...dK...K...",
                          "K...K...K...dW...dK.KKKKK.",
                          "K...K...K...dW...dK...K...",
                          "K.......K........dK...K...",
                          "KKKKKKKKK........dK.......",
                      },
                      kPalette),
                  "bar");
}

// The application's "Options" pull-down as text: the accelerator text right-aligned, the check
// mark before "Thresholds", the disabled "About" halftoned, the selected item's text on the
// selection colour.
TEST_F(MenuPaintTest, OptionsTexts) {
  // The cast only satisfies the parameter type; the template is a constant and must not be written
  // through it.
  const HWND menu = WinCreateMenu(HWND_DESKTOP, const_cast<res::MenuTemplate*>(&kOptionsMenu));
  ASSERT_NE(menu, 0U);
  WinSetWindowPos(menu, HWND_TOP, 10, 10, 140, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
  // The selection has to come before the snapshot, since all the checks below read that one image.
  WinSendMsg(menu, MM_SELECTITEM, MPFROM2SHORT(2001, FALSE), MPFROM2SHORT(0, FALSE));
  const core::Surface image = shot(menu);
  // Item rectangles are relative to the menu window and index the image directly, without mapping
  // to the screen.
  auto rectOf = [&](USHORT id) {
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    return r;
  };
  // Pels of a row that are not the row's background, as x positions.
  auto inkIn = [&](const RECTL& r, std::uint32_t back, LONG x0, LONG x1) {
    // x comes first in the pair, so the ordinary pair ordering ranks ink by column.
    std::vector<std::pair<LONG, LONG>> ink;
    for (LONG y = r.yBottom; y < r.yTop; ++y) {
      for (LONG x = x0; x < x1; ++x) {
        if (image.at(x, y) != back) {
          ink.emplace_back(x, y);
        }
      }
    }
    return ink;
  };
  const RECTL settings = rectOf(2001);
  const auto selectedInk = inkIn(settings, 0x000080, settings.xLeft, settings.xRight);
  // Stops here when there is no ink, because max_element would return end() and must not be
  // dereferenced.
  ASSERT_FALSE(selectedInk.empty());
  const LONG rightmost = std::max_element(selectedInk.begin(), selectedInk.end())->first;
  // The two bounds leave a band of six columns: with xRight at 138, the last ink must lie from 127
  // to 132.
  EXPECT_GT(rightmost, settings.xRight - 12) << "Ctrl+S ends at the right margin";
  EXPECT_LT(rightmost, settings.xRight - 5);
  EXPECT_TRUE(inkIn(settings, 0x000080, settings.xLeft, settings.xLeft + 15).empty()) << "no check mark";
  // Ink is whatever differs from the background, so text in a wrong colour would pass the checks
  // above. One white pel is enough here.
  bool white = false;
  for (const auto& [x, y] : selectedInk) {
    white = white || image.at(x, y) == 0xFFFFFFU;
  }
  EXPECT_TRUE(white) << "selected text in the selection text colour";

  // This row is not selected, so its background is the menu's grey; measured against the selection
  // colour, the whole row would count as ink.
  const RECTL thresholds = rectOf(2002);
  EXPECT_FALSE(inkIn(thresholds, 0xCCCCCC, thresholds.xLeft, thresholds.xLeft + 15).empty()) << "check mark";

  const RECTL about = rectOf(2003);
  const auto disabledInk = inkIn(about, 0xCCCCCC, about.xLeft, about.xRight);
  ASSERT_FALSE(disabledInk.empty());
  // Ink at x = 20 demands plain background at 21 on the same row, so solid text fails. Only the
  // neighbour to the right is tested, not the rows above and below.
  for (const auto& [x, y] : disabledInk) {
    EXPECT_EQ(image.at(x + 1, y), 0xCCCCCCU) << "halftoned: every other pel at " << x << "," << y;
  }
  // The separator has id 0 in the template, which is how it is found. y grows upwards, so the
  // lower edge of the separator meets the top of About.
  EXPECT_EQ(about.yTop, rectOf(0).yBottom) << "the separator sits between Thresholds and About";
}

}  // namespace
}  // namespace pm::testing
