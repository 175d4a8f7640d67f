// waitIdle counts input that is still on its way to another thread's window as work: typed text
// has arrived once the session says the system is idle.
#include <gtest/gtest.h>

#include <atomic>

#include "pm/os2.h"
#include "testing/input.h"
#include "testing/session.h"
#include "testing/window_thread.h"

namespace pm::testing {
namespace {

constexpr char kTypedClass[] = "HarnessTyped";

// Characters the worker's window received; written on the worker, read by the test.
std::atomic<int> charsSeen{0};

MRESULT TypedProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_KEYUP) == 0 && (SHORT1FROMMP(mp1) & KC_CHAR) != 0) {
    charsSeen.fetch_add(1);
    return MRFROMLONG(TRUE);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST(IdleInputTest, TextTypedIntoAnotherThreadsWindowHasArrivedWhenIdle) {
  Session session;
  charsSeen = 0;
  WindowThread worker([](HAB hab) {
    WinRegisterClass(hab, kTypedClass, TypedProc, 0, 0);
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, kTypedClass, "typed", WS_VISIBLE, 10, 10, 40, 40, 0,
                                      HWND_TOP, 1, nullptr, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
    WinSetFocus(HWND_DESKTOP, hwnd);
    return hwnd;
  });
  const HWND hwnd = worker.hwnd();
  ASSERT_TRUE(session.waitIdle());
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);

  // Each character waits for the one before it to be handled on the worker; idle means all
  // of them were.
  ASSERT_TRUE(typeText("abcdefgh"));
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(charsSeen.load(), 8);
}

}  // namespace
}  // namespace pm::testing
