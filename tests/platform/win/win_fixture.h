// A fixture for window-manager tests: the test thread's anchor block and queue, a recording
// window class, and helpers to make windows, pump the queue until it is idle and wait for a send
// from another thread.
#ifndef TESTS_PLATFORM_WIN_WIN_FIXTURE_H
#define TESTS_PLATFORM_WIN_WIN_FIXTURE_H

#include <gtest/gtest.h>

#include "pm/win.h"
#include "testing/msg_sequence.h"
#include "win/queue.h"

namespace pm::testing {

inline constexpr PCSZ kRecClass = "RecTest";
inline constexpr ULONG kRecData = 16;

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hab, 0U);
    ASSERT_NE(hmq, 0U);
    ASSERT_TRUE(WinRegisterClass(hab, kRecClass, recordingProc, CS_SIZEREDRAW, kRecData));
    clearRecorded();
  }
  void TearDown() override {
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    resetIgnored();
    clearRecorded();
  }

  // A recording window, named by its text.
  HWND create(PCSZ name, HWND parent = HWND_DESKTOP, ULONG style = 0, ULONG id = 0, HWND owner = 0,
              HWND behind = HWND_TOP) {
    return WinCreateWindow(parent, kRecClass, name, style, 0, 0, 100, 50, owner, behind, id, nullptr,
                           nullptr);
  }

  // Dispatches until nothing is left to take.
  void pumpUntilIdle() {
    QMSG qmsg{};
    while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
      WinDispatchMsg(hab, &qmsg);
    }
  }

  HAB hab = 0;
  HMQ hmq = 0;
};

// Blocks the calling PM thread, handling nothing, until another thread's send waits in its queue.
inline void waitForPendingSend() {
  std::shared_ptr<win::MessageQueue> queue = win::currentQueue();
  win::QueueGuard lock(*queue);
  queue->cv.wait(lock.raw(), [&] { return !queue->sent.empty(); });
}

}  // namespace pm::testing

#endif
