// Window calls and sends between threads as message sequences: a worker's call on a
// main-thread window has every notification delivered on the main thread before the call
// returns to the worker, and chains of sends that turn back to a waiting thread complete.
#include <latch>
#include <thread>

#include "geom_fixture.h"

namespace pm::testing {
namespace {

constexpr ULONG kReturned = WM_USER + 99;  // the worker's mark: its call has returned

class ConformanceThreadsTest : public GeomTest {
 protected:
  void SetUp() override {
    GeomTest::SetUp();
    ignoreMessage(WM_PAINT);
    ignoreMessage(WM_ERASEBACKGROUND);
  }
  // Every recorded message but the worker's marks ran on the test thread.
  void expectAllOnThisThread(const std::vector<RecordedMsg>& seen, const char* context) {
    for (const RecordedMsg& m : seen) {
      if (m.msg != kReturned) {
        EXPECT_EQ(m.tid, core::currentTid()) << context << ": " << messageName(m.msg) << " to " << m.window;
      }
    }
  }
};

void markReturned(HWND hwnd, int call) {
  recordMessage(hwnd, kReturned, MPFROMLONG(call), nullptr, kSent);
}

TEST_F(ConformanceThreadsTest, AWorkersCallsNotifyOnTheOwnerThreadBeforeTheyReturn) {
  const HWND back = make("back", HWND_DESKTOP, 200, 200, 50, 50);
  const HWND w = make("w", HWND_DESKTOP, 10, 10, 100, 50);
  (void)back;
  clearRecorded();
  onWorker([w] {
    WinSetWindowPos(w, 0, 20, 30, 0, 0, SWP_MOVE);
    markReturned(w, 1);
    WinSetFocus(HWND_DESKTOP, w);
    markReturned(w, 2);
    const LONG colour = 0x336699;
    WinSetPresParam(w, PP_BACKGROUNDCOLOR, sizeof colour, &colour);
    markReturned(w, 3);
    WinSetWindowPos(w, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    markReturned(w, 4);
  });
  const std::vector<RecordedMsg> seen = takeRecorded();
  expectAllOnThisThread(seen, "worker's calls");
  // Re-run the comparison on what was taken: each call's notifications, then its mark.
  for (const RecordedMsg& m : seen) {
    recordMessage(m.hwnd, m.msg, MPFROMLONG(static_cast<LONG>(m.mp1)), MPFROMLONG(static_cast<LONG>(m.mp2)),
                  m.flags);
  }
  static constexpr MsgEntry kCalls[] = {
      // WinSetWindowPos(SWP_MOVE); no WM_MOVE, as the class has no CS_MOVENOTIFY.
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "w"},
      {kReturned, kSent | kMp1, 1, 0, "w"},
      // WinSetFocus: w, already in front, is activated and gets the focus.
      {WM_FOCUSCHANGE, kSent, 0, 0, "w"},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "w"},
      {WM_SETSELECTION, kSent, 0, 0, "w"},
      {WM_SETFOCUS, kSent | kMp2, 0, TRUE, "w"},
      {kReturned, kSent | kMp1, 2, 0, "w"},
      // WinSetPresParam
      {WM_PRESPARAMCHANGED, kSent | kMp1, PP_BACKGROUNDCOLOR, 0, "w"},
      {kReturned, kSent | kMp1, 3, 0, "w"},
      // WinSetWindowPos(SWP_MINIMIZE) of the active window: it is minimised, loses the focus
      // and the activation, and back takes both.
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "w"},
      {WM_WINDOWPOSCHANGED, kSent | kMp2, 0, AWP_MINIMIZED, "w"},
      {WM_SIZE, kSent, 0, 0, "w"},
      {WM_FOCUSCHANGE, kSent, 0, 0, "w"},
      {WM_SETSELECTION, kSent, 0, 0, "w"},
      {WM_ACTIVATE, kSent | kMp1, FALSE, 0, "w"},
      {WM_SETFOCUS, kSent | kMp2, 0, FALSE, "w"},
      {WM_ADJUSTWINDOWPOS, kSent, 0, 0, "back"},
      {WM_WINDOWPOSCHANGED, kSent, 0, 0, "back"},
      {WM_FOCUSCHANGE, kSent, 0, 0, "back"},
      {WM_ACTIVATE, kSent | kMp1, TRUE, 0, "back"},
      {WM_SETSELECTION, kSent, 0, 0, "back"},
      {WM_SETFOCUS, kSent, 0, 0, "back"},
      {kReturned, kSent | kMp1, 4, 0, "w"},
  };
  EXPECT_SEQUENCE(kCalls, "a worker's calls on a main-thread window");
  EXPECT_NE(WinQueryWindowULong(w, QWL_STYLE) & WS_MINIMIZED, 0U);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), back);
}

// The main window answers WM_USER by sending WM_USER + 1 to the worker's window, whose
// procedure sends WM_USER + 2 back to the main window: three sends, two threads, each waiting.
HWND g_mainWindow = 0;
HWND g_workerWindow = 0;

MRESULT mainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    recordingProc(hwnd, msg, mp1, mp2);
    return MRFROMLONG(LONGFROMMR(WinSendMsg(g_workerWindow, WM_USER + 1, nullptr, nullptr)) + 100);
  }
  if (msg == WM_USER + 2) {
    recordingProc(hwnd, msg, mp1, mp2);
    return MRFROMLONG(3);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

MRESULT workerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 1) {
    recordingProc(hwnd, msg, mp1, mp2);
    return MRFROMLONG(LONGFROMMR(WinSendMsg(g_mainWindow, WM_USER + 2, nullptr, nullptr)) + 10);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(ConformanceThreadsTest, AWorkersSendThatTurnsBackTwiceCompletes) {
  ASSERT_TRUE(WinRegisterClass(hab, "MainSide", mainProc, 0, 0));
  g_mainWindow = make("main", HWND_OBJECT, 0, 0, 0, 0, 0, "MainSide");
  std::latch ready{1};
  TID workerThread = 0;
  ULONG answer = 0;
  HMQ workerQueue = 0;
  const HMQ mainQueue = hmq;
  std::thread worker([&] {
    const HAB workerHab = WinInitialize(0);
    workerQueue = WinCreateMsgQueue(workerHab, 0);
    WinRegisterClass(workerHab, "WorkerSide", workerProc, 0, 0);
    g_workerWindow =
        WinCreateWindow(HWND_OBJECT, "WorkerSide", "worker", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    labelWindow(g_workerWindow, "worker");
    workerThread = core::currentTid();
    ready.count_down();
    // Worker to main (A to B), main back to the worker (B to A) while it waits, and the
    // worker to main again (A to B) while main waits.
    answer = LONGFROMMR(WinSendMsg(g_mainWindow, WM_USER, nullptr, nullptr));
    WinPostQueueMsg(mainQueue, WM_USER + 50, nullptr, nullptr);
    WinPostQueueMsg(workerQueue, WM_QUIT, nullptr, nullptr);
    QMSG qmsg{};
    while (WinGetMsg(workerHab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(workerHab, &qmsg);
    }
    WinDestroyMsgQueue(workerQueue);
    WinTerminate(workerHab);
  });
  ready.wait();
  ignoreMessage(WM_DESTROY);  // the worker's window ends with its queue
  clearRecorded();
  // The main thread serves the worker's send from its message loop, until the worker's note
  // that its send has returned.
  QMSG qmsg{};
  while (WinGetMsg(hab, &qmsg, 0, 0, 0) && qmsg.msg != WM_USER + 50) {
    WinDispatchMsg(hab, &qmsg);
  }
  worker.join();
  EXPECT_EQ(answer, 113U);
  const std::vector<RecordedMsg> seen = takeRecorded();
  ASSERT_EQ(seen.size(), 3U);
  EXPECT_EQ(seen[0].msg, WM_USER);
  EXPECT_EQ(seen[0].tid, core::currentTid());
  EXPECT_EQ(seen[1].msg, WM_USER + 1);
  EXPECT_EQ(seen[1].tid, workerThread);
  EXPECT_EQ(seen[2].msg, WM_USER + 2);
  EXPECT_EQ(seen[2].tid, core::currentTid());
}

}  // namespace
}  // namespace pm::testing
