// The operations beside the common window procedure: the event guard, the resize broadcast,
// the pointer change under the mouse, and the background colour and erase.
#include "window/gui_common.h"

#include <gtest/gtest.h>

#include <vector>

#include "pm/gpibitmap.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"
#include "testing/input.h"
#include "testing/msgbox_answerer.h"
#include "testing/session.h"
#include "window/gui_messages.h"
#include "window/gui_runtime.h"

namespace {

// Runs the window helpers against real windows of a small listener class inside a test session.
// The listener's procedure records who receives the resize message in g_resized and paints by
// calling GuiEraseBackground, so broadcast and erase are observed from the outside. The event
// depth and g_resized outlive a single test, which is why the fixture resets them. Tests that
// depend on painting or on the pointer first wait until the session is idle.
std::vector<HWND> g_resized;

MRESULT listenerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_GUIPARENTRESIZED) {
    g_resized.push_back(hwnd);
    return nullptr;
  }
  if (msg == WM_PAINT) {
    // Painting has to run between WinBeginPaint and WinEndPaint. The first call also clears the
    // update region, without which WM_PAINT would keep coming.
    RECTL update{};
    const HPS hps = WinBeginPaint(hwnd, 0, &update);
    GuiEraseBackground(hwnd, hps);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class GuiCommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The depth is reached through a reference to state outside the fixture, so a test that
    // stopped halfway could otherwise leave handlers counted for the next one.
    GuiEventDepth() = 0;
    g_resized.clear();
    WinRegisterClass(m_session.hab(), "Listener", &listenerProc, 0, 0);
  }
  void TearDown() override { GuiEventDepth() = 0; }

  HWND make(HWND parent, LONG x, LONG y, LONG cx, LONG cy) {
    return WinCreateWindow(parent, "Listener", "", WS_VISIBLE, x, y, cx, cy, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  }

  pm::testing::Session m_session;
  pm::testing::MessageBoxAnswerer m_boxes;
};

TEST_F(GuiCommonTest, FiveNestedHandlersRunAndTheSixthIsRefusedOnce) {
  for (int i = 0; i < kGuiEventDepthLimit; ++i) {
    // A nonzero code enters a handler and is answered with 1 while there is room; a code of 0,
    // used below, leaves one.
    ASSERT_EQ(GuiEventGuard(0x00040BB8), 1U) << i;
  }
  EXPECT_EQ(GuiEventGuard(0x00040BB9), 0U);
  ASSERT_EQ(m_boxes.boxes().size(), 1U);
  // The SubCode is the code of the refused entry, 0x40BB9, not that of the handlers already
  // running.
  EXPECT_EQ(m_boxes.boxes()[0].text, "ErrCode: 00000005\nSubCode: 00040BB9 \nCause: Recursive event loop.");
  // The refused entry was not counted: once one handler has left, the next event runs.
  EXPECT_EQ(GuiEventGuard(0), 1U);
  // One handler left and this one takes its place, so the depth is back at the limit without a
  // second box. The loop below then leaves exactly as many as entered.
  EXPECT_EQ(GuiEventGuard(0x00040BB8), 1U);
  EXPECT_EQ(m_boxes.boxes().size(), 1U);
  for (int i = 0; i < kGuiEventDepthLimit; ++i) {
    GuiEventGuard(0);
  }
  EXPECT_EQ(GuiEventDepth(), 0);
}

TEST_F(GuiCommonTest, BroadcastReachesEveryDescendantButNotTheWindow) {
  const HWND top = make(HWND_DESKTOP, 0, 0, 50, 50);
  const HWND child = make(top, 0, 0, 20, 20);
  const HWND grandchild = make(child, 0, 0, 5, 5);
  EXPECT_TRUE(GuiBroadcast(top, WM_GUIPARENTRESIZED, MPVOID, MPVOID));
  // The order counts as well: a child is told before its own children, and top is missing from the
  // list.
  EXPECT_EQ(g_resized, (std::vector<HWND>{child, grandchild}));
}

TEST_F(GuiCommonTest, ThePointerChangesAtOnceOnlyOverTheWindow) {
  const HWND a = make(HWND_DESKTOP, 0, 0, 50, 50);
  const HWND b = make(HWND_DESKTOP, 100, 100, 50, 50);
  // The point lies inside a, which covers 0 to 50, and outside b, which starts at 100.
  pm::testing::movePointer(POINTL{10, 10});
  ASSERT_TRUE(m_session.waitIdle());
  const HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
  const HPOINTER before = WinQueryPointer(HWND_DESKTOP);
  GuiSetPointerIfOver(b, wait);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), before);
  GuiSetPointerIfOver(a, wait);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
}

TEST_F(GuiCommonTest, PresentationColoursWinOverTheDefault) {
  const HWND w = make(HWND_DESKTOP, 0, 0, 10, 10);
  // The default may be a system colour or, as in the next check, a CLR_ index. Either way the
  // answer is an RGB value.
  EXPECT_EQ(GuiQueryPresColor(w, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND),
            WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
  EXPECT_EQ(GuiQueryPresColor(w, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, CLR_RED), 0xFF0000);
  LONG index = CLR_BLUE;
  WinSetPresParam(w, PP_BACKGROUNDCOLORINDEX, sizeof index, &index);
  EXPECT_EQ(GuiQueryPresColor(w, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND),
            0x0000FF);
  // The index set above is still there, so this shows that an RGB parameter wins over an index, as
  // an index wins over the default.
  LONG rgb = 0x123456;
  WinSetPresParam(w, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
  EXPECT_EQ(GuiQueryPresColor(w, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND),
            0x123456);
}

TEST_F(GuiCommonTest, EraseFillsWithTheDialogBackgroundUnlessTheWindowHasItsOwn) {
  const HWND w = make(HWND_DESKTOP, 0, 0, 10, 10);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(static_cast<LONG>(m_session.snapshotOf(w).at(5, 5)),
            WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
  LONG white = 0xFFFFFF;
  WinSetPresParam(w, PP_BACKGROUNDCOLOR, sizeof white, &white);
  // Asks for a new paint explicitly, so the snapshot does not depend on whether setting the colour
  // repaints the window.
  WinInvalidateRect(w, nullptr, FALSE);
  ASSERT_TRUE(m_session.waitIdle());
  EXPECT_EQ(m_session.snapshotOf(w).at(5, 5), 0xFFFFFFU);
  // The corner is checked besides the middle, as a fill that is one pixel short would miss it.
  EXPECT_EQ(m_session.snapshotOf(w).at(0, 0), 0xFFFFFFU);
}

}  // namespace
