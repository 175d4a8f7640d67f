// The way a program uses the window core with a worker thread: the worker has its own anchor
// block and queue, is exempt from shutdown, sends to a main-thread window while the main thread
// sits in a modal loop, and posts an end notice that the main thread handles after the worker
// has gone.
#include <atomic>
#include <thread>

#include "core/thread_state.h"
#include "win/modal.h"
#include "win/queue.h"
#include "win_fixture.h"

namespace pm::testing {
namespace {

using WorkerFlowTest = WinTest;

constexpr ULONG kGetProperty = WM_USER + 3;
constexpr ULONG kThreadEnded = WM_USER + 7;

std::atomic<TID> g_propertyOn{0};
std::atomic<bool> g_endedSeen{false};

MRESULT mainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case kGetProperty: g_propertyOn = core::currentTid(); return MRFROMLONG(LONGFROMMP(mp1) * 2);
    case kThreadEnded:
      g_endedSeen = true;
      WinPostMsg(hwnd, WM_QUIT, MPFROMLONG(1), nullptr);  // ends the modal loop and the program's
      return nullptr;
    default: return recordingProc(hwnd, msg, mp1, mp2);
  }
}

BOOL passEverything(HAB, PQMSG, ULONG) {
  return FALSE;
}

TEST_F(WorkerFlowTest, WorkerSendsIntoAModalLoopAndItsEndNoticeArrivesAfterIt) {
  g_propertyOn = 0;
  g_endedSeen = false;
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&passEverything), 0));
  ASSERT_TRUE(WinRegisterClass(hab, "MainClient", mainProc, CS_SIZEREDRAW, 0));
  const HWND main =
      WinCreateWindow(HWND_DESKTOP, "MainClient", "main", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
  ASSERT_NE(main, 0U);

  ULONG answer = 0;
  std::thread worker([&] {
    const HAB h = WinInitialize(0);
    const HMQ q = WinCreateMsgQueue(h, 0);
    WinCancelShutdown(q, TRUE);
    answer = LONGFROMMR(WinSendMsg(main, kGetProperty, MPFROMLONG(21), nullptr));
    if (WinIsWindow(h, main)) {
      WinPostMsg(main, kThreadEnded, nullptr, nullptr);
    }
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });

  // The main thread runs a dialog-style modal loop; the worker's send is served inside it.
  QMSG qmsg{};
  while (win::modalGetMsg(hab, qmsg, MSGF_DIALOGBOX)) {
    WinDispatchMsg(hab, &qmsg);
  }
  worker.join();
  EXPECT_EQ(answer, 42U);
  EXPECT_EQ(g_propertyOn.load(), core::currentTid());
  EXPECT_TRUE(g_endedSeen.load());
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0))
      << "the quit that ended the modal loop ends the program's loop";

  // The main queue did not cancel shutdown, so the system's shutdown still reaches it.
  win::startShutdown();
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.mp1, nullptr);
}

}  // namespace
}  // namespace pm::testing
