// Message order between threads and around WM_QUIT: sent messages are handled before posted
// ones, a thread waiting in a send handles only sends, WM_QUIT keeps its place in the posted
// order, shutdown spares only the queues that cancelled it for good, hooks run newest first,
// BMSG_POSTQUEUE reaches every queue, and QW_NEXTTOP/QW_PREVTOP follow the desktop's order.
#include <latch>
#include <thread>

#include "geom_fixture.h"
#include "win/queue.h"

namespace pm::testing {
namespace {

using ConformanceQueueTest = GeomTest;

// Blocks the calling PM thread, handling nothing, until another thread's send waits in its queue.
void waitForPendingSend() {
  std::shared_ptr<win::MessageQueue> queue = win::currentQueue();
  win::QueueGuard lock(*queue);
  queue->cv.wait(lock.raw(), [&] { return !queue->sent.empty(); });
}

TEST_F(ConformanceQueueTest, SendsFromAnotherThreadGoBeforeWhatWasPostedEarlier) {
  const HWND main = make("main", HWND_OBJECT, 0, 0, 0, 0, 0);
  ignoreMessage(WM_PAINT);
  clearRecorded();
  std::thread worker([main] {
    WinPostMsg(main, WM_USER + 1, MPFROMLONG(1), nullptr);
    WinPostMsg(main, WM_USER + 2, MPFROMLONG(2), nullptr);
    WinSendMsg(main, WM_USER + 3, MPFROMLONG(3), nullptr);
  });
  waitForPendingSend();  // both posts are in the queue, the send waits behind them
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  WinDispatchMsg(hab, &qmsg);
  worker.join();
  pumpUntilIdle();
  // Posts, then a send, from the worker; the main thread then reads its queue: the send is
  // handled inside the first WinGetMsg, before it returns the first post.
  static constexpr MsgEntry kOrder[] = {
      {WM_USER + 3, kSent | kMp1, 3, 0, "main"},
      {WM_USER + 1, kPosted | kMp1, 1, 0, "main"},
      {WM_USER + 2, kPosted | kMp1, 2, 0, "main"},
  };
  EXPECT_SEQUENCE(kOrder, "post, post, send from a worker");
}

// The worker's window: on WM_USER it posts to the main window, then sends to it, then answers.
HWND g_main = 0;
MRESULT postThenSendBack(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    WinPostMsg(g_main, WM_USER + 1, nullptr, nullptr);
    WinSendMsg(g_main, WM_USER + 2, nullptr, nullptr);
    return MRFROMLONG(9);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ConformanceQueueTest, AThreadWaitingInASendHandlesSendsButNotPosts) {
  g_main = make("main", HWND_OBJECT, 0, 0, 0, 0, 0);
  HWND workerWindow = 0;
  HMQ workerQueue = 0;
  std::latch ready{1};
  std::thread worker([&] {
    const HAB workerHab = WinInitialize(0);
    workerQueue = WinCreateMsgQueue(workerHab, 0);
    WinRegisterClass(workerHab, "PostThenSend", postThenSendBack, 0, 0);
    workerWindow = WinCreateWindow(HWND_OBJECT, "PostThenSend", "worker", 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                   nullptr, nullptr);
    ready.count_down();
    QMSG qmsg{};
    while (WinGetMsg(workerHab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(workerHab, &qmsg);
    }
    WinDestroyMsgQueue(workerQueue);
    WinTerminate(workerHab);
  });
  ready.wait();
  clearRecorded();
  // Main sends to the worker, which posts and then sends back while main waits.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(workerWindow, WM_USER, nullptr, nullptr)), 9U);
  static constexpr MsgEntry kDuringSend[] = {{WM_USER + 2, kSent, 0, 0, "main"}};
  EXPECT_SEQUENCE(kDuringSend, "inside WinSendMsg: only the send back");
  pumpUntilIdle();
  static constexpr MsgEntry kAfter[] = {{WM_USER + 1, kPosted, 0, 0, "main"}};
  EXPECT_SEQUENCE(kAfter, "after WinSendMsg: the post, from the queue");
  WinPostQueueMsg(workerQueue, WM_QUIT, nullptr, nullptr);
  worker.join();
}

TEST_F(ConformanceQueueTest, QuitKeepsItsPlaceInThePostedOrder) {
  const HWND w = make("w", HWND_OBJECT, 0, 0, 0, 0, 0);
  WinPostMsg(w, WM_USER + 1, nullptr, nullptr);
  WinPostMsg(w, WM_QUIT, MPFROMLONG(7), nullptr);
  WinPostMsg(w, WM_USER + 2, nullptr, nullptr);
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_USER + 1);
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0)) << "WM_QUIT ends the loop where it was posted";
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  EXPECT_EQ(qmsg.hwnd, w);
  EXPECT_EQ(LONGFROMMP(qmsg.mp1), 7U);
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0)) << "what came after it is still there";
  EXPECT_EQ(qmsg.msg, WM_USER + 2);
  // A filter that leaves WM_QUIT out does not see it, and a later unfiltered read does.
  WinPostMsg(0, WM_QUIT, nullptr, nullptr);
  WinPostMsg(0, WM_USER + 3, nullptr, nullptr);
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, WM_USER, WM_USER + 10));
  EXPECT_EQ(qmsg.msg, WM_USER + 3);
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(ConformanceQueueTest, ShutdownSparesOnlyQueuesThatCancelledItForGood) {
  struct Case {
    const char* name;
    bool cancel;
    BOOL always;
    bool getsQuit;
  };
  const Case cases[] = {
      {"no cancel", false, FALSE, true},
      {"cancelled this once", true, FALSE, true},  // a later round still reaches it
      {"cancelled for good", true, TRUE, false},
  };
  ASSERT_TRUE(WinCancelShutdown(hmq, TRUE));  // the test thread stays out of every round
  for (const Case& c : cases) {
    std::latch ready{1};
    std::latch shutDown{1};
    bool gotQuit = false;
    std::thread other([&] {
      const HAB otherHab = WinInitialize(0);
      const HMQ otherQueue = WinCreateMsgQueue(otherHab, 0);
      if (c.cancel) {
        WinCancelShutdown(otherQueue, c.always);
      }
      ready.count_down();
      shutDown.wait();
      // The shutdown's WM_QUIT, if any, is there now; a marker posted after it ends the read.
      WinPostQueueMsg(otherQueue, WM_USER, nullptr, nullptr);
      QMSG qmsg{};
      while (WinPeekMsg(otherHab, &qmsg, 0, 0, 0, PM_REMOVE) && qmsg.msg != WM_USER) {
        gotQuit |= qmsg.msg == WM_QUIT;
      }
      WinDestroyMsgQueue(otherQueue);
      WinTerminate(otherHab);
    });
    ready.wait();
    win::startShutdown();
    shutDown.count_down();
    other.join();
    EXPECT_EQ(gotQuit, c.getsQuit) << c.name;
  }
  QMSG qmsg{};
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the exempt queue got nothing";
}

struct HookLog {
  static inline std::vector<int> calls;
  static inline int swallower = 0;  // the hook that swallows WM_USER + 50 (0: none)
  template <int N>
  static BOOL hook(HAB, PQMSG pqmsg, ULONG) {
    if (pqmsg->msg != WM_USER + 50) {
      return FALSE;
    }
    calls.push_back(N);
    return swallower == N ? TRUE : FALSE;
  }
};

TEST_F(ConformanceQueueTest, HooksRunNewestFirstQueueBeforeSystemAndStopAtASwallow) {
  HookLog::calls.clear();
  HookLog::swallower = 0;
  const auto h1 = reinterpret_cast<PFN>(&HookLog::hook<1>);
  const auto h2 = reinterpret_cast<PFN>(&HookLog::hook<2>);
  const auto hs = reinterpret_cast<PFN>(&HookLog::hook<3>);
  ASSERT_TRUE(WinSetHook(hab, 0, HK_INPUT, hs, 0));
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_INPUT, h1, 0));
  ASSERT_TRUE(WinSetHook(hab, hmq, HK_INPUT, h2, 0));
  WinPostMsg(0, WM_USER + 50, nullptr, nullptr);
  QMSG qmsg{};
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(HookLog::calls, (std::vector<int>{2, 1, 3})) << "newest queue hook, older one, then the system's";

  HookLog::calls.clear();
  HookLog::swallower = 2;
  WinPostMsg(0, WM_USER + 50, nullptr, nullptr);
  WinPostMsg(0, WM_USER + 51, nullptr, nullptr);
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_USER + 51) << "the swallowed message is gone";
  EXPECT_EQ(HookLog::calls, (std::vector<int>{2})) << "no hook after the one that swallowed it";

  // HMQ_CURRENT and the queue's own handle name the same list.
  EXPECT_TRUE(WinReleaseHook(hab, hmq, HK_INPUT, h1, 0));
  EXPECT_TRUE(WinReleaseHook(hab, HMQ_CURRENT, HK_INPUT, h2, 0));
  EXPECT_TRUE(WinReleaseHook(hab, 0, HK_INPUT, hs, 0));
  HookLog::calls.clear();
  WinPostMsg(0, WM_USER + 50, nullptr, nullptr);
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_TRUE(HookLog::calls.empty());
}

// A hook that releases itself while it runs, as a one-shot filter does.
struct OneShot {
  static inline HAB hab = 0;
  static inline int calls = 0;
  static BOOL hook(HAB, PQMSG, ULONG) {
    ++calls;
    WinReleaseHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&OneShot::hook), 0);
    return FALSE;
  }
};

TEST_F(ConformanceQueueTest, AHookMayReleaseItselfWhileItRuns) {
  OneShot::hab = hab;
  OneShot::calls = 0;
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&OneShot::hook), 0));
  QMSG qmsg{0, WM_USER, nullptr, nullptr, 0, {0, 0}, 0};
  EXPECT_FALSE(WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX));
  EXPECT_FALSE(WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX));
  EXPECT_EQ(OneShot::calls, 1);
}

TEST_F(ConformanceQueueTest, BroadcastToQueuesPostsToEveryQueueForNoWindow) {
  std::latch ready{1};
  std::latch posted{1};
  QMSG got{};
  bool gotOne = false;
  std::thread other([&] {
    const HAB otherHab = WinInitialize(0);
    const HMQ otherQueue = WinCreateMsgQueue(otherHab, 0);
    ready.count_down();
    posted.wait();
    gotOne = WinPeekMsg(otherHab, &got, 0, 0, 0, PM_REMOVE) != FALSE;
    WinDestroyMsgQueue(otherQueue);
    WinTerminate(otherHab);
  });
  ready.wait();
  // WinBroadcastMsg(BMSG_POSTQUEUE): a WM_USER + 7 for no window in each queue of the process.
  ASSERT_TRUE(WinBroadcastMsg(HWND_DESKTOP, WM_USER + 7, MPFROMLONG(5), MPFROMLONG(6), BMSG_POSTQUEUE));
  posted.count_down();
  other.join();
  ASSERT_TRUE(gotOne);
  EXPECT_EQ(got.msg, WM_USER + 7);
  EXPECT_EQ(got.hwnd, 0U);
  EXPECT_EQ(LONGFROMMP(got.mp1), 5U);
  QMSG mine{};
  ASSERT_TRUE(WinPeekMsg(hab, &mine, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(mine.msg, WM_USER + 7);
  EXPECT_EQ(LONGFROMMP(mine.mp2), 6U);
  EXPECT_FALSE(WinPeekMsg(hab, &mine, 0, 0, 0, PM_REMOVE)) << "one message per queue";
}

TEST_F(ConformanceQueueTest, NextAndPreviousTopLevelWindowsFollowTheDesktopsOrder) {
  const HWND a = make("a", HWND_DESKTOP, 0, 0, 5, 5);
  const HWND b = make("b", HWND_DESKTOP, 0, 0, 5, 5);
  const HWND c = make("c", HWND_DESKTOP, 0, 0, 5, 5);  // front to back: c b a
  const HWND bChild = make("b1", b, 0, 0, 1, 1);
  EXPECT_EQ(WinQueryWindow(b, QW_NEXTTOP), a);
  EXPECT_EQ(WinQueryWindow(b, QW_PREVTOP), c);
  EXPECT_EQ(WinQueryWindow(bChild, QW_NEXTTOP), a) << "a child answers for its top-level window";
  EXPECT_EQ(WinQueryWindow(bChild, QW_PREVTOP), c);
}

}  // namespace
}  // namespace pm::testing
