// Test input: key names and text are checked before anything is sent, and pointer input moves
// the pointer that snapshots draw.
#include "testing/input.h"

#include <gtest/gtest.h>

#include "display/display.h"
#include "pm/os2.h"
#include "testing/session.h"

namespace pm::testing {
namespace {

TEST(TestInput, RefusesWhatIsNoKeyOrNoText) {
  Session session;
  EXPECT_TRUE(pressKey("Alt+F4"));
  EXPECT_TRUE(pressKey("Shift+Tab"));
  EXPECT_FALSE(pressKey("Alt+Nothing"));
  EXPECT_TRUE(typeText("hello \xC3\xA9"));
  EXPECT_FALSE(typeText("\xC3("));
}

TEST(TestInput, PointerInputMovesTheDrawnPointer) {
  Session session;
  click(POINTL{12, 7});
  EXPECT_EQ(display::pointerPosition().x, 12);
  EXPECT_EQ(display::pointerPosition().y, 7);
  buttonDown(POINTL{3, 4});
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000, 0x8000);
  buttonUp(POINTL{30, 40});
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000, 0);
  EXPECT_EQ(display::pointerPosition().x, 30);
  EXPECT_EQ(display::pointerPosition().y, 40);
  EXPECT_EQ(display::snapshot(true).at(30, 40), 0x000000U);
}

}  // namespace
}  // namespace pm::testing
