// The pointer a program sets with WinSetPointer is the one snapshots show.
#include <gtest/gtest.h>

#include "gpi/pointer_store.h"
#include "pm/os2.h"
#include "testing/session.h"

namespace pm::testing {
namespace {

// A 4 by 4 pointer: opaque red except its top-right pel, which inverts the screen.
HPOINTER redSquare() {
  gpi::PointerImage image;
  image.width = 4;
  image.height = 4;
  image.andMask.assign(16, 0);
  image.xorMask.assign(16, 0);
  image.colour.assign(16, 0xFF0000U);
  image.hasColour = true;
  image.andMask[15] = 1;
  image.xorMask[15] = 1;
  return gpi::createPointerFromImage(image);
}

TEST(PointerShapeTest, SnapshotsShowThePointerTheProgramSet) {
  Session session;
  const HPOINTER square = redSquare();
  ASSERT_NE(square, 0U);
  ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 100, 100));
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, square));
  ASSERT_TRUE(session.waitIdle());
  const core::Surface withPointer = session.snapshot(true);
  const core::Surface without = session.snapshot(false);
  EXPECT_EQ(withPointer.pixels[0], without.pixels[0]) << "away from the pointer nothing changes";
  core::Surface shot = withPointer;
  EXPECT_EQ(shot.at(100, 100), 0xFF0000U);
  EXPECT_EQ(shot.at(102, 101), 0xFF0000U);
  core::Surface plain = without;
  EXPECT_EQ(shot.at(103, 103), plain.at(103, 103) ^ 0xFFFFFFU) << "the inverting pel";

  // A null pointer hides it.
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, 0));
  core::Surface hidden = session.snapshot(true);
  EXPECT_EQ(hidden.at(100, 100), plain.at(100, 100));
  ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE)));
  WinDestroyPointer(square);
}

}  // namespace
}  // namespace pm::testing
