// Queues on one thread: posted order, peeking and filters, WM_QUIT, WM_PAINT and WM_TIMER made
// when the queue is idle, hooks, shutdown and the anchor-block and queue calls.
//
// Message order between threads and around WM_QUIT: sent messages are handled before posted
// ones, a thread waiting in a send handles only sends, WM_QUIT keeps its place in the posted
// order, shutdown spares only the queues that cancelled it for good, hooks run newest first,
// BMSG_POSTQUEUE reaches every queue, and QW_NEXTTOP/QW_PREVTOP follow the desktop's order.
#include "win/queue.h"

#include <latch>
#include <thread>

#include "core/wm_lock.h"
#include "geom_fixture.h"
#include "testing/fake_clock.h"
#include "testing/window_thread.h"
#include "win/geometry.h"
#include "win/window.h"

namespace pm::testing {
namespace {

using QueueTest = WinTest;

// Gives the window a 10 by 10 update area by hand and files it for painting, so that a test can
// have a WM_PAINT due without a call that invalidates. Both steps run under one lock, as the
// record that findWindow returns is looked up and changed there. The handle must name a live
// window, since the pointer is used directly.
void invalidate(HWND hwnd) {
  core::WmLock lock;
  win::Window* w = win::findWindow(hwnd);
  w->update.unite(RECTL{0, 0, 10, 10});
  win::fileForPaint(*w);
}

TEST_F(QueueTest, PostedMessagesArriveFirstInFirstOutWithTheirFields) {
  FakeClock clock(5000);
  const HWND a = create("a");
  const HWND b = create("b");
  ASSERT_TRUE(WinPostMsg(a, WM_USER + 1, MPFROMLONG(11), MPFROMLONG(12)));
  // The clock moves between the posts and both messages are read only afterwards, so times of 5000
  // and 5007 show that a message is stamped when it is posted, not when it is taken.
  clock.advance(7);
  ASSERT_TRUE(WinPostMsg(b, WM_USER + 2, MPFROMLONG(21), MPFROMLONG(22)));
  ASSERT_TRUE(WinPostMsg(0, WM_USER + 3, nullptr, nullptr));
  ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 4, nullptr, nullptr));
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.hwnd, a);
  EXPECT_EQ(qmsg.msg, WM_USER + 1);
  EXPECT_EQ(LONGFROMMP(qmsg.mp1), 11U);
  EXPECT_EQ(LONGFROMMP(qmsg.mp2), 12U);
  EXPECT_EQ(qmsg.time, 5000U);
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.hwnd, b);
  EXPECT_EQ(qmsg.time, 5007U);
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.hwnd, 0U) << "WinPostMsg to no window posts to the caller's queue";
  EXPECT_EQ(qmsg.msg, WM_USER + 3);
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_USER + 4);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, DispatchedMessagesReachTheProcedureAsPosted) {
  const HWND hwnd = create("w");
  clearRecorded();
  WinPostMsg(hwnd, WM_USER + 1, nullptr, nullptr);
  WinSendMsg(hwnd, WM_USER + 2, nullptr, nullptr);
  pumpUntilIdle();
  // A send is delivered at once, the post when the queue is read.
  static constexpr MsgEntry kOrder[] = {{WM_USER + 2, kSent}, {WM_USER + 1, kPosted}};
  EXPECT_SEQUENCE(kOrder, "post then send");
}

// The second PM_NOREMOVE peek proves that the first left the message in place. The last peek
// proves that there was one message all along and that looking at it added no copy.
TEST_F(QueueTest, PeekWithoutRemoveLeavesTheMessage) {
  const HWND hwnd = create("w");
  WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
  QMSG qmsg{};
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_USER);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
}

// One filter and what it must take from the same four posts: WM_USER + 1 to the parent, + 2 to an
// unrelated window, + 3 to the parent's child and + 4 to the unrelated window. A first and last of
// 0 mean no range.
struct FilterCase {
  const char* name;
  bool byWindow;  // filter on the parent window
  ULONG first;
  ULONG last;
  std::vector<ULONG> expected;  // messages taken, in order
};

TEST_F(QueueTest, FiltersTakeMatchingMessagesInOrderAndLeaveTheRest) {
  // In the last case the window leaves + 1 and + 3, and the range 2 to 9 then drops + 1, so only +
  // 3 is taken. In the inverted range, 4 down to 1, the two end values match and + 2 and + 3
  // between them do not; the result is still in posted order, so + 1 comes before + 4.
  const FilterCase cases[] = {
      {"no filter", false, 0, 0, {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}},
      {"window and its descendants", true, 0, 0, {WM_USER + 1, WM_USER + 3}},
      {"range", false, WM_USER + 2, WM_USER + 3, {WM_USER + 2, WM_USER + 3}},
      {"inverted range keeps the ends", false, WM_USER + 4, WM_USER + 1, {WM_USER + 1, WM_USER + 4}},
      {"window and range", true, WM_USER + 2, WM_USER + 9, {WM_USER + 3}},
  };
  for (const FilterCase& c : cases) {
    // Windows and posts are made afresh for each case and the queue is emptied at its end, so
    // nothing that one filter left behind can be counted in the next.
    const HWND parent = create("parent");
    const HWND child = create("child", parent);
    const HWND other = create("other");
    WinPostMsg(parent, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(other, WM_USER + 2, nullptr, nullptr);
    WinPostMsg(child, WM_USER + 3, nullptr, nullptr);
    WinPostMsg(other, WM_USER + 4, nullptr, nullptr);
    std::vector<ULONG> taken;
    QMSG qmsg{};
    while (WinPeekMsg(hab, &qmsg, c.byWindow ? parent : 0, c.first, c.last, PM_REMOVE)) {
      taken.push_back(qmsg.msg);
    }
    EXPECT_EQ(taken, c.expected) << c.name;
    std::size_t left = 0;
    while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
      ++left;
    }
    // The unfiltered loop counts what the filter passed over. "window and range" takes one message
    // and must leave three; "no filter" takes four and must leave none. A filter that dropped
    // messages it did not return would fail here.
    EXPECT_EQ(left, 4 - c.expected.size()) << c.name;
    WinDestroyWindow(parent);
    WinDestroyWindow(other);
  }
  QMSG qmsg{};
  // An empty queue also answers FALSE, so the return value alone does not show that the window
  // handle was refused; the error number does.
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0x80001234, 0, 0, PM_REMOVE));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
}

TEST_F(QueueTest, QuitEndsGetMsgAndCloseByDefaultPostsQuit) {
  const HWND hwnd = create("w");
  WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
  // The send is handled before it returns, and closing by default puts WM_QUIT behind the WM_USER
  // already queued. The first WinGetMsg therefore still returns TRUE with WM_USER, and the second
  // returns FALSE but fills in qmsg with WM_QUIT.
  WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_USER);
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(QueueTest, HiddenWindowsAreNotAskedToPaint) {
  // The parent is created without WS_VISIBLE and the child with it. Both have an update area, so
  // the peek finds nothing only if visibility is judged through the parents and not by the
  // window's own style.
  const HWND parent = create("parent");
  const HWND child = create("child", parent, WS_VISIBLE);
  invalidate(parent);
  invalidate(child);
  QMSG qmsg{};
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) << "a visible child of a hidden parent is hidden";
}

TEST_F(QueueTest, PaintIsMadeWhenTheQueueHasNothingElseAndUntilValidated) {
  const HWND hwnd = create("w", HWND_DESKTOP, WS_VISIBLE);
  pumpUntilIdle();  // whatever showing the window asked for
  invalidate(hwnd);
  WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
  QMSG qmsg{};
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_USER) << "posted messages go before WM_PAINT";
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_PAINT);
  EXPECT_EQ(qmsg.hwnd, hwnd);
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) << "not validated yet: asked again";
  EXPECT_EQ(qmsg.msg, WM_PAINT);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, WM_USER, WM_USER + 10, PM_REMOVE)) << "WM_PAINT outside the range";
  clearRecorded();
  // qmsg still has to hold the WM_PAINT from the second peek: the filtered peek in between
  // returned FALSE and must not have put another message there. Until this dispatch validates the
  // window, each unfiltered peek of the idle queue makes WM_PAINT again.
  WinDispatchMsg(hab, &qmsg);  // the default procedure validates
  static constexpr MsgEntry kPaint[] = {{WM_PAINT, kPosted, 0, 0, "w"}};
  // (Only WM_PAINT itself is compared: what the default painting sends on is the paint module's.)
  EXPECT_SEQUENCE(kPaint, "dispatched WM_PAINT");
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, TimerMakesOneMessagePerDueIntervalAndPaintGoesFirst) {
  // The fake clock is in place before the timer starts, so the due time is reckoned from it and
  // time passes only where the test advances it.
  FakeClock clock;
  const HWND hwnd = create("w", HWND_DESKTOP, WS_VISIBLE);
  ASSERT_EQ(WinStartTimer(hab, hwnd, 3, 100), 3U);
  pumpUntilIdle();  // whatever showing the window asked for
  QMSG qmsg{};
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) << "not due yet";
  clock.advance(99);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  // The clock is now 549 past the start, so the due times 100, 200, 300, 400 and 500 have all gone
  // by. One WM_TIMER must stand for the five of them.
  clock.advance(450);  // several intervals pass while the thread is busy
  invalidate(hwnd);
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_PAINT) << "WM_PAINT goes before WM_TIMER";
  // The paint has to be dispatched, which validates the window. Otherwise the next peek would make
  // WM_PAINT again, as it goes first, and the timer would not be reached.
  WinDispatchMsg(hab, &qmsg);
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_TIMER);
  EXPECT_EQ(qmsg.hwnd, hwnd);
  EXPECT_EQ(SHORT1FROMMP(qmsg.mp1), 3);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) << "no backlog of WM_TIMER";
  clock.advance(100);
  // Looking with PM_NOREMOVE must not use up the tick. The clock stands still between these two
  // peeks, so if the first consumed it, the second would find nothing.
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_TIMER);
  ASSERT_TRUE(WinStopTimer(hab, hwnd, 3));
  clock.advance(1000);
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_FALSE(WinStopTimer(hab, hwnd, 3));
}

TEST_F(QueueTest, TimersOfNoWindowGetIdsOfTheirOwnAndWindowTimersEndWithTheWindow) {
  FakeClock clock;
  // Both calls pass 0 for the window and 0 for the id, so the ids must be chosen by WinStartTimer.
  // They have to differ, or the second call would name the same timer as the first.
  const ULONG first = WinStartTimer(hab, 0, 0, 10);
  const ULONG second = WinStartTimer(hab, 0, 0, 10);
  EXPECT_NE(first, 0U);
  EXPECT_NE(second, 0U);
  EXPECT_NE(first, second);
  const HWND hwnd = create("w");
  WinStartTimer(hab, hwnd, 1, 10);
  WinDestroyWindow(hwnd);
  // All three timers have an interval of 10 and are due at this moment. Only two messages may
  // follow, both for no window, because the third timer went with its window.
  clock.advance(10);
  std::vector<HWND> windows;
  QMSG qmsg{};
  while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
    EXPECT_EQ(qmsg.msg, WM_TIMER);
    windows.push_back(qmsg.hwnd);
  }
  // The parentheses around the vector are needed: braces do not protect commas in a macro call, so
  // without them the initialiser would be split into extra arguments.
  EXPECT_EQ(windows, (std::vector<HWND>{0, 0}));
  EXPECT_EQ(WinStartTimer(hab, hwnd, 1, 10), 0U) << "no timer for a destroyed window";
}

// No fake clock here: nothing is posted, so WinGetMsg has to wake by itself when the timer falls
// due. If that breaks, the test hangs instead of failing an expectation.
TEST_F(QueueTest, GetMsgSleepsUntilATimerIsDueOnTheRealClock) {
  const HWND hwnd = create("w");
  ASSERT_NE(WinStartTimer(hab, hwnd, 1, 1), 0U);
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_TIMER);
}

// Hooks are plain function pointers with no context argument, so their log and settings are static
// and shared by the tests; each test has to reset them before it sets a hook. The system hook adds
// 1000 to the message it logs, so one list shows both the order and which hook ran: WM_USER
// appears as WM_USER + 1000.
struct FilterHook {
  static inline std::vector<std::pair<ULONG, ULONG>> seen;  // message, filter code
  static inline ULONG swallow = 0;
  static BOOL queueHook(HAB, PQMSG pqmsg, ULONG msgf) {
    seen.emplace_back(pqmsg->msg, msgf);
    return pqmsg->msg == swallow ? TRUE : FALSE;
  }
  static BOOL systemHook(HAB, PQMSG pqmsg, ULONG msgf) {
    seen.emplace_back(pqmsg->msg + 1000, msgf);
    return FALSE;
  }
};

TEST_F(QueueTest, MessageFilterHooksSeeModalLoopMessagesAndCanSwallowThem) {
  FilterHook::seen.clear();
  FilterHook::swallow = WM_QUIT;
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&FilterHook::queueHook), 0));
  ASSERT_TRUE(WinSetHook(hab, 0, HK_MSGFILTER, reinterpret_cast<PFN>(&FilterHook::systemHook), 0));
  // These messages are built by hand and are not posted. WinCallMsgFilter runs the hooks on them
  // directly, as a modal loop does with a message it has just read.
  QMSG quit{0, WM_QUIT, nullptr, nullptr, 0, {0, 0}, 0};
  QMSG other{0, WM_USER, nullptr, nullptr, 0, {0, 0}, 0};
  EXPECT_TRUE(WinCallMsgFilter(hab, &quit, MSGF_DIALOGBOX));
  EXPECT_FALSE(WinCallMsgFilter(hab, &other, MSGF_MESSAGEBOX));
  // The queue's hook first; the system hook only for what it let through.
  const std::vector<std::pair<ULONG, ULONG>> expected = {
      {WM_QUIT, MSGF_DIALOGBOX}, {WM_USER, MSGF_MESSAGEBOX}, {WM_USER + 1000, MSGF_MESSAGEBOX}};
  EXPECT_EQ(FilterHook::seen, expected);
  ASSERT_TRUE(
      WinReleaseHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&FilterHook::queueHook), 0));
  ASSERT_TRUE(WinReleaseHook(hab, 0, HK_MSGFILTER, reinterpret_cast<PFN>(&FilterHook::systemHook), 0));
  EXPECT_FALSE(WinReleaseHook(hab, 0, HK_MSGFILTER, reinterpret_cast<PFN>(&FilterHook::systemHook), 0));
  FilterHook::seen.clear();
  // The same WM_QUIT was swallowed earlier, and swallow is still set to it. FALSE here and an
  // empty log show that neither hook is left in its list.
  EXPECT_FALSE(WinCallMsgFilter(hab, &quit, MSGF_DIALOGBOX));
  EXPECT_TRUE(FilterHook::seen.empty());
}

TEST_F(QueueTest, QueueHooksEndWithTheQueue) {
  FilterHook::seen.clear();
  FilterHook::swallow = 0;
  ASSERT_TRUE(WinSetHook(hab, hmq, HK_MSGFILTER, reinterpret_cast<PFN>(&FilterHook::queueHook), 0));
  ASSERT_TRUE(WinDestroyMsgQueue(hmq));
  // hmq belongs to the fixture, so the new queue is stored there for whatever uses it after this
  // point. It is also what the check needs: a new queue on the same thread must not take over the
  // hooks of the old one.
  hmq = WinCreateMsgQueue(hab, 0);
  QMSG qmsg{0, WM_USER, nullptr, nullptr, 0, {0, 0}, 0};
  EXPECT_FALSE(WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX));
  EXPECT_TRUE(FilterHook::seen.empty());
}

BOOL swallowUserInput(HAB, PQMSG pqmsg, ULONG) {
  return pqmsg->msg == WM_USER + 1 ? TRUE : FALSE;
}

TEST_F(QueueTest, InputHookSwallowsPostedMessagesBeforeTheyAreReturned) {
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_INPUT, reinterpret_cast<PFN>(&swallowUserInput), 0));
  // The message to be swallowed is posted first, so it would be returned first if the hook did not
  // run. WinGetMsg must drop it and go on to the next one instead of returning empty-handed.
  WinPostMsg(0, WM_USER + 1, nullptr, nullptr);
  WinPostMsg(0, WM_USER + 2, nullptr, nullptr);
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_USER + 2);
  // Two refusals: 999 is no hook type, and the second call names a queue that does not exist. The
  // error number is read after the second call and belongs to that one.
  EXPECT_FALSE(WinSetHook(hab, HMQ_CURRENT, 999, reinterpret_cast<PFN>(&swallowUserInput), 0));
  EXPECT_FALSE(WinSetHook(hab, 0xA0001234, HK_INPUT, reinterpret_cast<PFN>(&swallowUserInput), 0));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HMQ);
}

// This kind of hook returns nothing, so it can watch a send but not stop it. The logged flag is
// FALSE when sender and receiver are on the same thread, as they are in the test below.
struct SendHook {
  static inline std::vector<std::pair<ULONG, BOOL>> seen;  // message, between threads
  static void hook(HAB, PSMHSTRUCT psmh, BOOL fInterTask) { seen.emplace_back(psmh->msg, fInterTask); }
};

TEST_F(QueueTest, SendHookSeesSendsBeforeTheyAreDelivered) {
  SendHook::seen.clear();
  const HWND hwnd = create("w");
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_SENDMSG, reinterpret_cast<PFN>(&SendHook::hook), 0));
  WinSendMsg(hwnd, WM_USER + 7, nullptr, nullptr);
  ASSERT_TRUE(WinReleaseHook(hab, HMQ_CURRENT, HK_SENDMSG, reinterpret_cast<PFN>(&SendHook::hook), 0));
  WinSendMsg(hwnd, WM_USER + 8, nullptr, nullptr);
  EXPECT_EQ(SendHook::seen, (std::vector<std::pair<ULONG, BOOL>>{{WM_USER + 7, FALSE}}));
}

TEST_F(QueueTest, WaitMsgReturnsOnceAMessageInRangeIsThereAndLeavesIt) {
  WinPostMsg(0, WM_USER + 1, nullptr, nullptr);
  WinPostMsg(0, WM_USER + 5, nullptr, nullptr);
  // The range holds only the second message, so the wait must look past the first to find it. It
  // is already queued, so the call returns at once, and the unfiltered peek afterwards still gets
  // WM_USER + 1 first.
  ASSERT_TRUE(WinWaitMsg(hab, WM_USER + 5, WM_USER + 5));
  QMSG qmsg{};
  ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(qmsg.msg, WM_USER + 1) << "waiting takes nothing away";
}

TEST_F(QueueTest, CurrentTimeComesFromTheClock) {
  FakeClock clock(123456);
  EXPECT_EQ(WinGetCurrentTime(hab), 123456U);
  clock.advance(44);
  EXPECT_EQ(WinGetCurrentTime(hab), 123500U);
}

TEST_F(QueueTest, ShutdownPostsQuitUnlessTheQueueCancelledItForGood) {
  win::startShutdown();
  QMSG qmsg{};
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  EXPECT_EQ(qmsg.mp1, nullptr);
  // Cancelling with FALSE answers one round only; cancelling with TRUE exempts the queue from the
  // rounds that follow. That is why the second startShutdown leaves nothing to read.
  ASSERT_TRUE(WinCancelShutdown(hmq, FALSE));
  ASSERT_TRUE(WinCancelShutdown(hmq, TRUE));
  win::startShutdown();
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_FALSE(WinCancelShutdown(0xA0004321, TRUE));
}

TEST_F(QueueTest, AnchorBlockAndQueueCallsCheckTheirHandles) {
  EXPECT_EQ(WinInitialize(0), hab) << "a thread has one anchor block";
  EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0U);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_MSG_QUEUE_ALREADY_EXISTS);
  // Because a read clears the error, each later check of an error number in this test sees a
  // failure that came after the previous read, not a leftover.
  EXPECT_EQ(WinGetLastError(hab), 0U) << "reading the last error clears it";
  EXPECT_FALSE(WinDestroyMsgQueue(0xA0009999));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HMQ);
  EXPECT_FALSE(WinTerminate(0x90009999));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HAB);
  EXPECT_FALSE(WinPostQueueMsg(0xA0009999, WM_USER, nullptr, nullptr));

  // After the queue is gone, message calls fail cleanly and its windows are gone too.
  const HWND hwnd = create("w");
  ASSERT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_FALSE(WinIsWindow(hab, hwnd));
  QMSG qmsg{};
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_NO_MSG_QUEUE);
  EXPECT_EQ(create("no queue"), 0U);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_NO_MSG_QUEUE);
  // A post to no window goes to the caller's own queue, and this thread has none at the moment, so
  // there is nowhere to put it.
  EXPECT_FALSE(WinPostMsg(0, WM_USER, nullptr, nullptr));
  hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0U);
}

TEST_F(QueueTest, DestroyingTheQueueSendsWmDestroyToItsWindows) {
  // Freed handle slots are reused, here so that the child's slot comes before its parent's:
  // the order must come from the tree and from creation, not from the table.
  std::vector<HWND> scratch;
  scratch.reserve(100);
  for (int i = 0; i < 100; ++i) {
    scratch.push_back(create("scratch"));
  }
  // Freed from last to first. If slots are handed out again in the order they were freed, the
  // parent gets the last scratch slot and the child the one before it, which is the reversed table
  // order this test wants.
  for (auto it = scratch.rbegin(); it != scratch.rend(); ++it) {
    WinDestroyWindow(*it);
  }
  const HWND parent = create("parent");
  create("child", parent);
  create("other");
  // Drops what the scratch windows recorded, above all their own WM_DESTROY messages, so that the
  // comparison covers only what destroying the queue sends.
  clearRecorded();
  ASSERT_TRUE(WinDestroyMsgQueue(hmq));
  static constexpr MsgEntry kDestroy[] = {{WM_DESTROY, kSent, 0, 0, "parent"},
                                          {WM_DESTROY, kSent, 0, 0, "child"},
                                          {WM_DESTROY, kSent, 0, 0, "other"}};
  EXPECT_SEQUENCE(kDestroy, "WinDestroyMsgQueue");
  hmq = WinCreateMsgQueue(hab, 0);
}

using QueueOrderTest = GeomTest;

TEST_F(QueueOrderTest, SendsFromAnotherThreadGoBeforeWhatWasPostedEarlier) {
  const HWND main = make("main", HWND_OBJECT, 0, 0, 0, 0, 0);
  ignoreMessage(WM_PAINT);
  clearRecorded();
  std::thread worker([main] {
    WinPostMsg(main, WM_USER + 1, MPFROMLONG(1), nullptr);
    WinPostMsg(main, WM_USER + 2, MPFROMLONG(2), nullptr);
    WinSendMsg(main, WM_USER + 3, MPFROMLONG(3), nullptr);
  });
  // Without this wait the main thread could read its queue before the send had arrived, and the
  // recorded order would depend on timing.
  waitForPendingSend();  // both posts are in the queue, the send waits behind them
  QMSG qmsg{};
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  WinDispatchMsg(hab, &qmsg);
  // The join must come after WinGetMsg: the worker stays blocked in WinSendMsg until this thread
  // handles the send, so joining earlier would leave both waiting for each other.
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
// Runs on the worker thread while the main thread waits for the answer. g_main must be set before
// WM_USER is sent here. The 9 travels back as the result of the main thread's WinSendMsg, which
// shows that the nested send did not disturb the outer reply.
MRESULT postThenSendBack(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) {
    WinPostMsg(g_main, WM_USER + 1, nullptr, nullptr);
    WinSendMsg(g_main, WM_USER + 2, nullptr, nullptr);
    return MRFROMLONG(9);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(QueueOrderTest, AThreadWaitingInASendHandlesSendsButNotPosts) {
  g_main = make("main", HWND_OBJECT, 0, 0, 0, 0, 0);
  // The window is created inside the thread function so that it belongs to the worker. Only then
  // does a send to it cross threads and make the main thread wait.
  WindowThread worker([](HAB workerHab) {
    WinRegisterClass(workerHab, "PostThenSend", postThenSendBack, 0, 0);
    return WinCreateWindow(HWND_OBJECT, "PostThenSend", "worker", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr,
                           nullptr);
  });
  const HWND workerWindow = worker.hwnd();
  clearRecorded();
  // Main sends to the worker, which posts and then sends back while main waits.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(workerWindow, WM_USER, nullptr, nullptr)), 9U);
  // The worker cannot answer until its own send to the main window has been handled, so the main
  // thread must serve that send while it waits, or both would block. The post made just before it
  // stays in the queue until pumpUntilIdle.
  static constexpr MsgEntry kDuringSend[] = {{WM_USER + 2, kSent, 0, 0, "main"}};
  EXPECT_SEQUENCE(kDuringSend, "inside WinSendMsg: only the send back");
  pumpUntilIdle();
  static constexpr MsgEntry kAfter[] = {{WM_USER + 1, kPosted, 0, 0, "main"}};
  EXPECT_SEQUENCE(kAfter, "after WinSendMsg: the post, from the queue");
}

TEST_F(QueueOrderTest, QuitKeepsItsPlaceInThePostedOrder) {
  const HWND w = make("w", HWND_OBJECT, 0, 0, 0, 0, 0);
  WinPostMsg(w, WM_USER + 1, nullptr, nullptr);
  // Posted as an ordinary message, with a window and a parameter, so that the checks below can
  // show it keeps its fields as well as its place.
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
  // The range starts at WM_USER and so leaves WM_QUIT out: WM_USER + 3 is taken although it was
  // posted later. WM_QUIT stays queued and ends the next unfiltered read.
  ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, WM_USER, WM_USER + 10));
  EXPECT_EQ(qmsg.msg, WM_USER + 3);
  EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(QueueOrderTest, ShutdownSparesOnlyQueuesThatCancelledItForGood) {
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
    // The two latches fix the order across threads. "ready" holds the shutdown back until the
    // other queue exists and has made its cancel call; "shutDown" holds the other thread's read
    // back until the round is over.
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
    // gotQuit is written by the other thread and read only after the join, so it needs no lock of
    // its own.
    EXPECT_EQ(gotQuit, c.getsQuit) << c.name;
  }
  QMSG qmsg{};
  EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the exempt queue got nothing";
}

// Each hook logs its own number. The template turns one body into separate functions with separate
// addresses, which is what WinSetHook and WinReleaseHook are given to tell hooks apart. Messages
// other than WM_USER + 50 pass without being logged, so stray traffic cannot upset the expected
// list.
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

TEST_F(QueueOrderTest, HooksRunNewestFirstQueueBeforeSystemAndStopAtASwallow) {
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
  // The second message gives the peek something to return. It also shows that the read goes on
  // after a swallow, while the log stays at {2} because the hooks ignore this message.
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
    // Takes the hook out of its list while that list is being run, so the code walking it must
    // cope with an entry vanishing under it. hab must be set by the test before the hook is
    // installed.
    WinReleaseHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&OneShot::hook), 0);
    return FALSE;
  }
};

TEST_F(QueueOrderTest, AHookMayReleaseItselfWhileItRuns) {
  OneShot::hab = hab;
  OneShot::calls = 0;
  ASSERT_TRUE(WinSetHook(hab, HMQ_CURRENT, HK_MSGFILTER, reinterpret_cast<PFN>(&OneShot::hook), 0));
  QMSG qmsg{0, WM_USER, nullptr, nullptr, 0, {0, 0}, 0};
  EXPECT_FALSE(WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX));
  // The second call finds no hook any more, so the count stays at 1. Both calls return FALSE
  // because the hook lets the message through.
  EXPECT_FALSE(WinCallMsgFilter(hab, &qmsg, MSGF_DIALOGBOX));
  EXPECT_EQ(OneShot::calls, 1);
}

TEST_F(QueueOrderTest, BroadcastToQueuesPostsToEveryQueueForNoWindow) {
  // "ready" makes sure the second queue exists before the broadcast, as a queue created later
  // would miss it. "posted" keeps the other thread from peeking too early, since it looks only
  // once and does not wait.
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

TEST_F(QueueOrderTest, NextAndPreviousTopLevelWindowsFollowTheDesktopsOrder) {
  const HWND a = make("a", HWND_DESKTOP, 0, 0, 5, 5);
  const HWND b = make("b", HWND_DESKTOP, 0, 0, 5, 5);
  const HWND c = make("c", HWND_DESKTOP, 0, 0, 5, 5);  // front to back: c b a
  const HWND bChild = make("b1", b, 0, 0, 1, 1);
  // b is in the middle of the order, so it has a neighbour on each side: the next window is the
  // one behind it, a, and the previous one is the one in front, c.
  EXPECT_EQ(WinQueryWindow(b, QW_NEXTTOP), a);
  EXPECT_EQ(WinQueryWindow(b, QW_PREVTOP), c);
  EXPECT_EQ(WinQueryWindow(bChild, QW_NEXTTOP), a) << "a child answers for its top-level window";
  EXPECT_EQ(WinQueryWindow(bChild, QW_PREVTOP), c);
}

}  // namespace
}  // namespace pm::testing
