// waitIdle counts input that is still on its way to another thread's window as work: typed text
// has arrived once the session says the system is idle.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "pm/os2.h"
#include "testing/input.h"
#include "testing/session.h"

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
  std::promise<HWND> made;
  std::thread worker([&made] {
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kTypedClass, TypedProc, 0, 0);
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, kTypedClass, "typed", WS_VISIBLE, 10, 10, 40, 40, 0,
                                      HWND_TOP, 1, nullptr, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
    WinSetFocus(HWND_DESKTOP, hwnd);
    made.set_value(hwnd);
    QMSG qmsg{};
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  const HWND hwnd = made.get_future().get();
  ASSERT_TRUE(session.waitIdle());
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);

  // Each character waits for the one before it to be handled on the worker; idle means all
  // of them were.
  ASSERT_TRUE(typeText("abcdefgh"));
  ASSERT_TRUE(session.waitIdle());
  EXPECT_EQ(charsSeen.load(), 8);

  WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
  worker.join();
}

}  // namespace
}  // namespace pm::testing
