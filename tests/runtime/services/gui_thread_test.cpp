// Worker threads: start, start while running, wait, suspend and resume, the end with and
// without a code, the end message posted or not, and the reference counts of the record.
#include "services/gui_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "pm/dos.h"
#include "testing/gate.h"
#include "testing/msgbox_answerer.h"
#include "testing/session.h"

namespace {

// What the workers of these tests do and see; one test at a time uses them.
std::atomic<int> g_runs{0};
// Set by the test before it starts the worker and read on the worker's thread by endWithCode.
std::atomic<ULONG> g_endCode{0};
// A worker function takes no arguments, so endWithCode finds its own handle here. The pointer is
// plain, so it must be set before GuiThreadStart and the handle must outlive the run.
GuiThread* g_self = nullptr;

// The gate a worker waits at, so that it is surely running meanwhile.
using pm::testing::Gate;
// Points at a Gate local to the running test. That test must open it and wait for the worker
// before the gate goes out of scope, or the worker would wait on a destroyed object.
Gate* g_gate = nullptr;

void countRun() {
  g_runs.fetch_add(1);
}

// Counts after the gate, not before it, so g_runs stays 0 for as long as the test holds the
// worker.
void waitAtGate() {
  g_gate->wait();
  g_runs.fetch_add(1);
}

// Adds 1 before the end and 100 after it: g_runs is 1 if GuiThreadEnd does not return to the
// worker, and 101 if it does.
void endWithCode() {
  g_runs.fetch_add(1);
  GuiThreadEnd(*g_self, g_endCode.load());
  g_runs.fetch_add(100);  // never reached
}

// A window of the test thread that keeps every WM_GUITHREADENDED it receives.
struct Ended {
  MPARAM record;
  ULONG code;
};
// Filled by notifyProc while the test thread handles its messages, so it needs no lock, unlike the
// atomics the workers touch.
std::vector<Ended> g_ended;

MRESULT notifyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_GUITHREADENDED) {
    g_ended.push_back({mp1, LONGFROMMP(mp2)});
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class GuiThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals outlive a test, so the counter and the messages of the previous one are dropped
    // here. The gate, handle and end code are not reset; a test that needs them sets them itself.
    g_runs = 0;
    g_ended.clear();
    WinRegisterClass(m_session.hab(), "ThreadNotify", &notifyProc, 0, 0);
    // The class must be registered before this call, which finds it by name. A child of
    // HWND_OBJECT is never shown but still receives messages.
    m_notify =
        WinCreateWindow(HWND_OBJECT, "ThreadNotify", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    // Without a window no end message could arrive, and a test that expects none would pass for
    // the wrong reason.
    ASSERT_NE(m_notify, 0U);
  }

  // Handles the test thread's messages until the ended workers' messages arrived.
  void pump() { ASSERT_TRUE(m_session.waitIdle()); }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_boxes.boxes()) {
      texts.push_back(box.text);
    }
    return texts;
  }

  // Declared first, so the session exists before the answerer and the window, and is destroyed
  // after the answerer.
  pm::testing::Session m_session;
  pm::testing::MessageBoxAnswerer m_boxes;
  HWND m_notify = 0;
};

// The space after the subcode stays even though no detail in parentheses follows it.
const std::string kNotStarted = "ErrCode: 00000007\nSubCode: 00000000 \nCause: Thread not started.";
const std::string kAlreadyStarted = "ErrCode: 00000006\nSubCode: 00000000 \nCause: Thread already started.";

TEST_F(GuiThreadTest, StartRunsTheFunctionWithItsOwnQueueAndPostsTheEnd) {
  GuiThread thread;
  ASSERT_EQ(GuiThreadStart(thread, &countRun, 0, m_notify), 1U);
  GuiThreadRecord* record = thread.record();
  ASSERT_NE(record, nullptr);
  EXPECT_NE(GuiThreadId(thread), -1);
  EXPECT_EQ(GuiThreadWait(thread), 1U);
  // A posted message reaches notifyProc only when this thread takes it from its queue, so the pump
  // stands between the wait and the checks of g_ended.
  pump();
  EXPECT_EQ(g_runs.load(), 1);
  EXPECT_EQ(record->fEnded.load(), 1U);
  EXPECT_NE(record->hab.load(), 0U);
  EXPECT_NE(record->hmq.load(), 0U);
  ASSERT_EQ(g_ended.size(), 1U);
  EXPECT_EQ(g_ended[0].record, static_cast<MPARAM>(record));
  // countRun simply returns, and a worker that ends that way posts code 0.
  EXPECT_EQ(g_ended[0].code, 0U);
  // The worker's own reference is gone; the handle's stays.
  EXPECT_EQ(record->lRefs.load(), 1);
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(GuiThreadTest, StackSizeZeroAsksForTheDefaultAndThePlatformRaisesIt) {
  Gate gate;
  g_gate = &gate;
  GuiThread thread;
  ASSERT_EQ(GuiThreadStart(thread, &waitAtGate, 0, 0), 1U);
  // Asked while the gate holds the worker, so the thread id surely still names a living thread.
  EXPECT_EQ(pm::threadStackRequested(static_cast<TID>(GuiThreadId(thread))), kGuiDefaultThreadStack);
  gate.open();
  EXPECT_EQ(GuiThreadWait(thread), 1U);
}

TEST_F(GuiThreadTest, StartingARunningThreadReportsErrorSixAndLeavesItAlone) {
  Gate gate;
  g_gate = &gate;
  GuiThread thread;
  ASSERT_EQ(GuiThreadStart(thread, &waitAtGate, 0, m_notify), 1U);
  const LONG tid = GuiThreadId(thread);
  // The refused start passes another function and no window. Had it changed the record, countRun
  // would raise g_runs to 2 or the end message would be missing.
  EXPECT_EQ(GuiThreadStart(thread, &countRun, 0, 0), 0U);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{kAlreadyStarted});
  EXPECT_EQ(GuiThreadId(thread), tid);
  gate.open();
  EXPECT_EQ(GuiThreadWait(thread), 1U);
  pump();
  EXPECT_EQ(g_runs.load(), 1);
  ASSERT_EQ(g_ended.size(), 1U);  // the first start's window, not the refused one's
}

TEST_F(GuiThreadTest, AnEndedThreadStartsAgainOnTheSameRecord) {
  GuiThread thread;
  ASSERT_EQ(GuiThreadStart(thread, &countRun, 0, 0), 1U);
  GuiThreadRecord* record = thread.record();
  ASSERT_EQ(GuiThreadWait(thread), 1U);
  ASSERT_EQ(GuiThreadStart(thread, &countRun, 0, 0), 1U);
  // A restart reuses the record, so a pointer taken before it stays good and the handle need not
  // be renewed.
  EXPECT_EQ(thread.record(), record);
  EXPECT_EQ(GuiThreadWait(thread), 1U);
  EXPECT_EQ(g_runs.load(), 2);
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(GuiThreadTest, EndWithACodePostsItAndStopsTheWorker) {
  GuiThread thread;
  g_self = &thread;
  g_endCode = 42;
  ASSERT_EQ(GuiThreadStart(thread, &endWithCode, 0, m_notify), 1U);
  EXPECT_EQ(GuiThreadWait(thread), 1U);
  pump();
  EXPECT_EQ(g_runs.load(), 1);
  ASSERT_EQ(g_ended.size(), 1U);
  EXPECT_EQ(g_ended[0].code, 42U);
  // GuiThreadEnd must give up the worker's reference just as a plain return does, which leaves the
  // handle's.
  EXPECT_EQ(thread.record()->lRefs.load(), 1);
}

TEST_F(GuiThreadTest, NoEndMessageWithoutAWindowOrForADestroyedOne) {
  GuiThread none;
  ASSERT_EQ(GuiThreadStart(none, &countRun, 0, 0), 1U);
  EXPECT_EQ(GuiThreadWait(none), 1U);
  Gate gate;
  g_gate = &gate;
  GuiThread gone;
  ASSERT_EQ(GuiThreadStart(gone, &waitAtGate, 0, m_notify), 1U);
  // The window is valid at the start and gone at the end: the gate keeps the worker from ending
  // before the destruction.
  WinDestroyWindow(m_notify);
  gate.open();
  EXPECT_EQ(GuiThreadWait(gone), 1U);
  pump();
  EXPECT_TRUE(g_ended.empty());
}

TEST_F(GuiThreadTest, CreateGivesAHandleThatTheWorkerSharesUntilItEnds) {
  Gate gate;
  g_gate = &gate;
  GuiWindow window{};
  // The client window is the one that gets the end message; the other members stay zero.
  window.hwndClient = m_notify;
  GuiThread thread = GuiThreadCreate(&waitAtGate, 0, window);
  GuiThreadRecord* record = thread.record();
  ASSERT_NE(record, nullptr);
  // One reference for the handle and one for the worker, which the gate keeps alive while the
  // counts are read.
  EXPECT_EQ(record->lRefs.load(), 2);
  {
    GuiThread copy = thread;
    EXPECT_EQ(record->lRefs.load(), 3);
    EXPECT_EQ(GuiThreadEqual(copy, thread), 1U);
  }
  EXPECT_EQ(record->lRefs.load(), 2);
  gate.open();
  EXPECT_EQ(GuiThreadWait(thread), 1U);
  pump();
  EXPECT_EQ(record->lRefs.load(), 1);
  EXPECT_EQ(g_ended.size(), 1U);
}

TEST_F(GuiThreadTest, AWorkerWhoseHandlesAreAllGoneFreesTheRecordAtItsEnd) {
  // Run under AddressSanitizer, a leak or a double free here fails the test.
  Gate gate;
  g_gate = &gate;
  TID tid = 0;
  {
    GuiThread thread = GuiThreadCreate(&waitAtGate, 0, *GuiForeignWindow());
    tid = static_cast<TID>(GuiThreadId(thread));
    ASSERT_NE(GuiThreadId(thread), -1);
  }
  gate.open();
  // No handle is left for GuiThreadWait, so the id saved inside the block is waited on directly.
  // The gate opened after the block, so the worker held the last reference.
  EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(g_runs.load(), 1);
}

TEST_F(GuiThreadTest, AssignmentDropsTheOldRecordAndSharesTheNewOne) {
  GuiThread a;
  GuiThread b;
  ASSERT_EQ(GuiThreadStart(a, &countRun, 0, 0), 1U);
  ASSERT_EQ(GuiThreadStart(b, &countRun, 0, 0), 1U);
  // The workers' own references go after they say they ended and before their threads end,
  // so the counts below are read once the threads themselves are gone.
  for (GuiThread* worker : {&a, &b}) {
    TID tid = static_cast<TID>(GuiThreadId(*worker));
    ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  }
  GuiThreadRecord* rb = b.record();
  a = b;  // a's record had its last reference here and is freed
  EXPECT_EQ(a.record(), rb);
  EXPECT_EQ(rb->lRefs.load(), 2);
  GuiThread& same = a;
  // Self-assignment, through a reference, must leave the count where it was.
  a = same;
  EXPECT_EQ(rb->lRefs.load(), 2);
  // Building a handle from a bare record adds a reference, here from 2 to 3.
  GuiThread fromRecord(rb);
  EXPECT_EQ(rb->lRefs.load(), 3);
}

TEST_F(GuiThreadTest, OperationsOnThreadsThatNeverRanReportErrorSeven) {
  GuiThread null;
  GuiThread never(new GuiThreadRecord);
  never.record()->lRefs = 1;  // the construction from a record counted the handle twice
  struct Case {
    const char* what;
    // Wait, suspend and resume share this signature. GuiThreadEnd also takes a code, so it is
    // checked after the loop.
    ULONG (*op)(GuiThread&);
    GuiThread* thread;
    ULONG result;
    bool box;
  };
  // A wait tells the two kinds apart: a null handle is an error, while a thread that never started
  // has nothing to wait for and succeeds without a box.
  const Case cases[] = {
      {"wait on a null handle", &GuiThreadWait, &null, 0, true},
      {"wait on a never-started thread", &GuiThreadWait, &never, 1, false},
      {"suspend a null handle", &GuiThreadSuspend, &null, 0, true},
      {"suspend a never-started thread", &GuiThreadSuspend, &never, 0, true},
      {"resume a null handle", &GuiThreadResume, &null, 0, true},
      {"resume a never-started thread", &GuiThreadResume, &never, 0, true},
  };
  for (const Case& c : cases) {
    // The boxes pile up over the cases, so each case is judged by how many it adds.
    const size_t before = m_boxes.boxes().size();
    EXPECT_EQ(c.op(*c.thread), c.result) << c.what;
    EXPECT_EQ(m_boxes.boxes().size() - before, c.box ? 1U : 0U) << c.what;
  }
  EXPECT_EQ(GuiThreadEnd(null, 3), 0U);
  EXPECT_EQ(GuiThreadEnd(never, 3), 0U);
  for (const std::string& text : boxTexts()) {
    EXPECT_EQ(text, kNotStarted);
  }
}

TEST_F(GuiThreadTest, SuspendAndResumeARunningThreadButNotAnEndedOne) {
  Gate gate;
  g_gate = &gate;
  GuiThread thread;
  ASSERT_EQ(GuiThreadStart(thread, &waitAtGate, 0, 0), 1U);
  EXPECT_EQ(GuiThreadSuspend(thread), 1U);
  // The resume must come before the wait, since a worker left suspended would never end.
  EXPECT_EQ(GuiThreadResume(thread), 1U);
  gate.open();
  EXPECT_EQ(GuiThreadWait(thread), 1U);
  // Once the thread has ended, both calls fail and each shows error seven, hence the same text
  // twice below.
  EXPECT_EQ(GuiThreadSuspend(thread), 0U);
  EXPECT_EQ(GuiThreadResume(thread), 0U);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{kNotStarted, kNotStarted}));
}

// Uses no fixture: comparing handles starts no thread and needs no window or message queue.
TEST(GuiThreadCompare, NullHandlesAndNeverStartedThreadsCompareEqual) {
  GuiThread a;
  GuiThread b = GuiThreadNone();
  GuiThread never(new GuiThreadRecord);
  never.record()->lRefs = 1;
  EXPECT_EQ(GuiThreadId(a), -1);
  EXPECT_EQ(GuiThreadEqual(a, b), 1U);
  EXPECT_EQ(GuiThreadEqual(a, never), 1U);
  EXPECT_EQ(GuiThreadNotEqual(a, never), 0U);
}

}  // namespace
