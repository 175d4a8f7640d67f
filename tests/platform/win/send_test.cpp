// Sends and window calls across threads: the owner thread runs the procedure, chains of sends
// that come back complete, ended threads and destroyed windows answer 0, and another thread's
// calls on a window deliver their messages on the owner thread.
//
// Window calls and sends between threads as message sequences: a worker's call on a
// main-thread window has every notification delivered on the main thread before the call
// returns to the worker, and chains of sends that turn back to a waiting thread complete.
#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>

#include "core/thread_state.h"
#include "geom_fixture.h"
#include "testing/window_thread.h"
#include "win/queue.h"

namespace pm::testing {
namespace {

using SendTest = WinTest;

// Runs the message loop of the calling thread until WM_QUIT.
void runLoop(HAB hab) {
  QMSG qmsg{};
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
  }
}

// A worker thread's setup: one object window of the given procedure.
std::function<HWND(HAB)> objectWindowOf(PFNWP proc) {
  return [proc](HAB hab) {
    WinRegisterClass(hab, "Worker", proc, 0, 0);
    return WinCreateWindow(HWND_OBJECT, "Worker", "worker", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  };
}

std::atomic<TID> g_ranOn{0};
std::atomic<bool> g_inSend{false};

MRESULT answerPlusOne(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    g_ranOn = core::currentTid();
    g_inSend = WinInSendMsg(0) != 0;
    return MRFROMLONG(LONGFROMMP(mp1) + 1);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(SendTest, SendToAnotherThreadsWindowRunsThereAndReturnsTheAnswer) {
  WindowThread worker(objectWindowOf(answerPlusOne));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(worker.hwnd(), WM_USER, MPFROMLONG(41), nullptr)), 42U);
  EXPECT_EQ(g_ranOn.load(), worker.tid());
  EXPECT_NE(worker.tid(), core::currentTid());
  EXPECT_TRUE(g_inSend.load()) << "the receiver knows it is handling another thread's send";
  EXPECT_FALSE(WinInSendMsg(hab));
  TID tid = 0;
  ASSERT_TRUE(WinQueryWindowProcess(worker.hwnd(), nullptr, &tid));
  EXPECT_EQ(tid, worker.tid());
}

TEST_F(SendTest, ThreadWithoutQueueCanSendAndWaits) {
  WindowThread worker(objectWindowOf(answerPlusOne));
  ULONG answer = 0;
  std::thread plain([&] { answer = LONGFROMMR(WinSendMsg(worker.hwnd(), WM_USER, MPFROMLONG(1), nullptr)); });
  plain.join();
  EXPECT_EQ(answer, 2U);
}

HWND g_mainWindow = 0;
std::atomic<TID> g_mainRanOn{0};

MRESULT mainAnswersSeven(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER + 1) {
    g_mainRanOn = core::currentTid();
    return MRFROMLONG(7);
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

MRESULT workerAsksMain(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    return MRFROMLONG(LONGFROMMR(WinSendMsg(g_mainWindow, WM_USER + 1, nullptr, nullptr)) + 1);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(SendTest, SendThatSendsBackToTheWaitingThreadCompletes) {
  ASSERT_TRUE(WinRegisterClass(hab, "Main", mainAnswersSeven, 0, 0));
  g_mainWindow =
      WinCreateWindow(HWND_DESKTOP, "Main", "main", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
  WindowThread worker(objectWindowOf(workerAsksMain));
  // Main sends to the worker, whose procedure sends back to main while main waits.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(worker.hwnd(), WM_USER, nullptr, nullptr)), 8U);
  EXPECT_EQ(g_mainRanOn.load(), core::currentTid()) << "main's procedure ran on main";
}

TEST_F(SendTest, SendToAWindowWhoseThreadEndedAnswersZero) {
  HWND hwnd = 0;
  std::thread ending([&] {
    const HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "Ending", answerPlusOne, 0, 0);
    hwnd = WinCreateWindow(HWND_DESKTOP, "Ending", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
    // The thread ends without destroying its queue or its window.
  });
  ending.join();
  ASSERT_NE(hwnd, 0U);
  EXPECT_FALSE(WinIsWindow(hab, hwnd)) << "the window went with its thread";
  EXPECT_EQ(WinSendMsg(hwnd, WM_USER, MPFROMLONG(1), nullptr), nullptr);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
}

TEST_F(SendTest, SendWaitingWhenTheReceivingThreadEndsAnswersZero) {
  HWND hwnd = 0;
  std::latch created{1};
  std::thread ending([&] {
    const HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "Ending", answerPlusOne, 0, 0);
    hwnd = WinCreateWindow(HWND_DESKTOP, "Ending", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
    created.count_down();
    waitForPendingSend();
    // Ends with the send still waiting in its queue.
  });
  created.wait();
  EXPECT_EQ(WinSendMsg(hwnd, WM_USER, MPFROMLONG(1), nullptr), nullptr);
  ending.join();
}

TEST_F(SendTest, SendWaitingWhenTheTargetIsDestroyedAnswersZero) {
  HWND hwnd = 0;
  std::latch created{1};
  std::thread owner([&] {
    const HAB h = WinInitialize(0);
    const HMQ q = WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "Target", answerPlusOne, 0, 0);
    hwnd = WinCreateWindow(HWND_DESKTOP, "Target", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
    created.count_down();
    waitForPendingSend();
    WinDestroyWindow(hwnd);
    QMSG qmsg{};
    WinPeekMsg(h, &qmsg, 0, 0, 0, PM_REMOVE);  // delivers the waiting send to nobody
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  created.wait();
  EXPECT_EQ(WinSendMsg(hwnd, WM_USER, MPFROMLONG(1), nullptr), nullptr);
  owner.join();
}

std::atomic<TID> g_destroyRanOn{0};
std::atomic<TID> g_textRanOn{0};

MRESULT notedProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_DESTROY) {
    g_destroyRanOn = core::currentTid();
  } else if (msg == WM_SETWINDOWPARAMS) {
    g_textRanOn = core::currentTid();
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(SendTest, AnotherThreadsCallsOnAWindowDeliverTheirMessagesOnTheOwnerThread) {
  ASSERT_TRUE(WinRegisterClass(hab, "Noted", notedProc, 0, 0));
  const HWND hwnd =
      WinCreateWindow(HWND_DESKTOP, "Noted", "noted", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
  clearRecorded();
  BOOL textSet = FALSE;
  BOOL destroyed = FALSE;
  char text[16] = {};
  std::thread other([&] {
    textSet = WinSetWindowText(hwnd, "from afar");
    WinQueryWindowText(hwnd, sizeof text, text);
    destroyed = WinDestroyWindow(hwnd);
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);  // wakes main's loop to end it
  });
  runLoop(hab);
  other.join();
  EXPECT_TRUE(textSet);
  EXPECT_STREQ(text, "from afar");
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(g_textRanOn.load(), core::currentTid());
  EXPECT_EQ(g_destroyRanOn.load(), core::currentTid());
  // A worker's WinSetWindowText, WinQueryWindowText and WinDestroyWindow on a main-thread window.
  static constexpr MsgEntry kRemote[] = {
      {WM_SETWINDOWPARAMS, kSent, 0, 0, "noted"},
      {WM_QUERYWINDOWPARAMS, kSent, 0, 0, "noted"},
      {WM_DESTROY, kSent, 0, 0, "noted"},
  };
  EXPECT_SEQUENCE(kRemote, "calls from another thread");
  EXPECT_FALSE(WinIsWindow(hab, hwnd));
}

MRESULT echo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return msg == WM_USER ? mp1 : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(SendTest, ThreadsSendingRoundARingAllComplete) {
  constexpr int kThreads = 3;
  constexpr int kSends = 300;
  std::atomic<HWND> windows[kThreads] = {};
  std::atomic<HMQ> queues[kThreads] = {};
  std::latch created{kThreads};
  std::latch sent{kThreads};
  std::atomic<long> total{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      const HAB h = WinInitialize(0);
      queues[i] = WinCreateMsgQueue(h, 0);
      WinRegisterClass(h, "Echo", echo, 0, 0);
      windows[i] = WinCreateWindow(HWND_OBJECT, "Echo", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
      created.arrive_and_wait();
      // Every thread sends to the next one while that one sends to its next: each wait serves
      // the sends arriving meanwhile, so the ring never locks up.
      const HWND next = windows[(i + 1) % kThreads];
      for (int k = 1; k <= kSends; ++k) {
        total += static_cast<long>(LONGFROMMR(WinSendMsg(next, WM_USER, MPFROMLONG(k), nullptr)));
      }
      sent.count_down();
      runLoop(h);
      WinDestroyMsgQueue(queues[i]);
      WinTerminate(h);
    });
  }
  sent.wait();
  for (auto& q : queues) {
    WinPostQueueMsg(q, WM_QUIT, nullptr, nullptr);
  }
  for (auto& t : threads) {
    t.join();
  }
  EXPECT_EQ(total.load(), kThreads * kSends * (kSends + 1) / 2);
}

TEST_F(SendTest, PostFromAnotherThreadWakesTheWaitingThread) {
  const HWND hwnd = create("w");
  clearRecorded();
  std::thread poster([&] {
    WinPostMsg(hwnd, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(hwnd, WM_USER + 2, nullptr, nullptr);
    WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
  });
  runLoop(hab);
  poster.join();
  static constexpr MsgEntry kPosts[] = {{WM_USER + 1, kPosted}, {WM_USER + 2, kPosted}};
  EXPECT_SEQUENCE(kPosts, "posts from another thread");
}

std::atomic<TID> g_childDestroyedOn{0};

MRESULT childProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_DESTROY) {
    g_childDestroyedOn = core::currentTid();
  }
  return recordingProc(hwnd, msg, mp1, mp2);
}

TEST_F(SendTest, DestroyingAParentSendsWmDestroyToAChildOfAnotherThreadOnThatThread) {
  const HWND parent = create("parent");
  HWND child = 0;
  TID childTid = 0;
  std::latch created{1};
  std::thread owner([&] {
    const HAB h = WinInitialize(0);
    const HMQ q = WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "Child", childProc, 0, 0);
    child = WinCreateWindow(parent, "Child", "child", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
    childTid = core::currentTid();
    created.count_down();
    runLoop(h);
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  created.wait();
  clearRecorded();
  ASSERT_TRUE(WinDestroyWindow(parent));
  // The parent first, then its child, each on its own thread.
  static constexpr MsgEntry kDestroy[] = {{WM_DESTROY, kSent, 0, 0, "parent"},
                                          {WM_DESTROY, kSent, 0, 0, "child"}};
  EXPECT_SEQUENCE(kDestroy, "WinDestroyWindow over two threads");
  EXPECT_EQ(g_childDestroyedOn.load(), childTid);
  EXPECT_FALSE(WinIsWindow(hab, child));
  // The child's thread lives on with its queue.
  std::shared_ptr<win::MessageQueue> queue;
  for (const auto& q : win::allQueues()) {
    if (q->tid == childTid) {
      queue = q;
    }
  }
  ASSERT_NE(queue, nullptr);
  WinPostQueueMsg(queue->hmq, WM_QUIT, nullptr, nullptr);
  owner.join();
}

MRESULT throwingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    throw std::runtime_error("procedure failed");
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(SendTest, SenderIsAnsweredWhenTheProcedureLeavesByAnException) {
  HWND hwnd = 0;
  HMQ queue = 0;
  std::latch created{1};
  std::atomic<int> caught{0};
  std::thread owner([&] {
    const HAB h = WinInitialize(0);
    queue = WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "Thrower", throwingProc, 0, 0);
    hwnd = WinCreateWindow(HWND_OBJECT, "Thrower", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    created.count_down();
    QMSG qmsg{};
    for (;;) {
      try {
        if (!WinGetMsg(h, &qmsg, 0, 0, 0)) {
          break;
        }
        WinDispatchMsg(h, &qmsg);
      } catch (const std::runtime_error&) {
        ++caught;
      }
    }
    WinDestroyMsgQueue(queue);
    WinTerminate(h);
  });
  created.wait();
  EXPECT_EQ(WinSendMsg(hwnd, WM_USER, nullptr, nullptr), nullptr);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, nullptr, nullptr)), 0U)
      << "the queue still works";
  WinPostQueueMsg(queue, WM_QUIT, nullptr, nullptr);
  owner.join();
  EXPECT_EQ(caught.load(), 1);
}

std::atomic<int> g_handled{0};

MRESULT countPosted(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    ++g_handled;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(SendTest, IdleMeansEveryThreadAsleepWithNothingToDo) {
  g_handled = 0;
  WindowThread worker(objectWindowOf(countPosted));
  EXPECT_TRUE(win::waitAllQueuesIdle(60000));
  for (int i = 0; i < 20; ++i) {
    WinPostMsg(worker.hwnd(), WM_USER, nullptr, nullptr);
  }
  // Idle is reached only once the worker has handled all of it and gone back to sleep.
  ASSERT_TRUE(win::waitAllQueuesIdle(60000));
  EXPECT_EQ(g_handled.load(), 20);
  WinPostMsg(0, WM_USER, nullptr, nullptr);
  EXPECT_FALSE(win::allQueuesIdle()) << "the caller's own queue has a message waiting";
  pumpUntilIdle();
  EXPECT_TRUE(win::allQueuesIdle());
}

constexpr ULONG kReturned = WM_USER + 99;  // the worker's mark: its call has returned

class CrossThreadSequenceTest : public GeomTest {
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

TEST_F(CrossThreadSequenceTest, AWorkersCallsNotifyOnTheOwnerThreadBeforeTheyReturn) {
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

TEST_F(CrossThreadSequenceTest, AWorkersSendThatTurnsBackTwiceCompletes) {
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
