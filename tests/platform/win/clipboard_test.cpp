// The process clipboard: one thread at a time has it open, text is copied in and handed out as
// the clipboard's own copy, handles are kept as given, and calls without it open fail.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "core/thread_state.h"
#include "pm/winclip.h"
#include "win_fixture.h"

namespace pm::testing {
namespace {

using ClipboardTest = WinTest;

TEST_F(ClipboardTest, TextIsCopiedInAndHandedOut) {
  ASSERT_TRUE(WinOpenClipbrd(hab));
  ASSERT_TRUE(WinEmptyClipbrd(hab));
  char text[] = "C: 10000";
  ASSERT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(text), CF_TEXT, CFI_POINTER));
  std::strcpy(text, "changed");  // the caller's buffer is its own again
  ASSERT_TRUE(WinSetClipbrdData(hab, 0xBEEF, CF_BITMAP, CFI_HANDLE));
  ASSERT_TRUE(WinCloseClipbrd(hab));

  ASSERT_TRUE(WinOpenClipbrd(hab));
  const std::uintptr_t data = WinQueryClipbrdData(hab, CF_TEXT);
  ASSERT_NE(data, 0U);
  EXPECT_STREQ(reinterpret_cast<const char*>(data), "C: 10000");
  EXPECT_EQ(WinQueryClipbrdData(hab, CF_BITMAP), 0xBEEFU);
  EXPECT_EQ(WinQueryClipbrdData(hab, CF_DSPTEXT), 0U);
  ULONG info = 0;
  EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, &info));
  EXPECT_EQ(info, CFI_POINTER);
  EXPECT_EQ(WinEnumClipbrdFmts(hab, 0), CF_TEXT);
  EXPECT_EQ(WinEnumClipbrdFmts(hab, CF_TEXT), CF_BITMAP);
  EXPECT_EQ(WinEnumClipbrdFmts(hab, CF_BITMAP), 0U);
  ASSERT_TRUE(WinEmptyClipbrd(hab));
  EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0U);
  EXPECT_TRUE(WinCloseClipbrd(hab));
}

// Without the clipboard open, and with data it cannot hold, the calls fail and say why.
TEST_F(ClipboardTest, RefusesCallsWithoutItOpenAndDataItCannotHold) {
  core::takeError();
  EXPECT_FALSE(WinCloseClipbrd(hab));
  EXPECT_FALSE(WinEmptyClipbrd(hab));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_CALL_FROM_WRONG_THREAD);
  const char text[] = "x";
  EXPECT_FALSE(WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(text), CF_TEXT, CFI_POINTER));
  ASSERT_TRUE(WinOpenClipbrd(hab));
  EXPECT_FALSE(WinSetClipbrdData(hab, 0, CF_TEXT, CFI_POINTER)) << "no rendering on request";
  EXPECT_FALSE(WinSetClipbrdData(hab, 5, CF_TEXT, CFI_HANDLE)) << "text is a pointer";
  EXPECT_FALSE(WinSetClipbrdData(hab, 5, CF_BITMAP, CFI_HANDLE | CFI_POINTER));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_PARAMETERS);
  EXPECT_TRUE(WinCloseClipbrd(hab));
}

// A second thread that opens the clipboard waits until the first closes it, then finds what
// the first put there.
TEST_F(ClipboardTest, AnotherThreadWaitsUntilItIsClosed) {
  ASSERT_TRUE(WinOpenClipbrd(hab));
  WinEmptyClipbrd(hab);
  std::atomic<bool> opened{false};
  std::string seen;
  std::thread other([&] {
    WinOpenClipbrd(0);
    opened = true;
    if (const std::uintptr_t data = WinQueryClipbrdData(0, CF_TEXT); data != 0) {
      seen = reinterpret_cast<const char*>(data);
    }
    WinCloseClipbrd(0);
  });
  const char text[] = "from the first";
  WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(text), CF_TEXT, CFI_POINTER);
  EXPECT_FALSE(opened.load());
  EXPECT_FALSE(WinQueryClipbrdData(0, CF_TEXT) == 0);
  WinCloseClipbrd(hab);
  other.join();
  EXPECT_TRUE(opened.load());
  EXPECT_EQ(seen, "from the first");
}

}  // namespace
}  // namespace pm::testing
