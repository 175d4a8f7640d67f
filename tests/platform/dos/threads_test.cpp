// Threads: start and end, waiting, suspension, the critical section, ids and info blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

#include "core/crit_sec.h"
#include "core/platform_lock.h"
#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/dos.h"
#include "testing/gate.h"
#include "testing/sanitizers.h"

namespace {

using pm::testing::Gate;

// A counter a worker raises, with a wait for it to pass a value. It shares no mutex with the
// worker: a thread may be suspended anywhere in its own code, and one suspended holding a lock
// that the test then asked for would hang the test (as it would any program).
class Progress {
 public:
  void step() {
    m_count.fetch_add(1);
    m_count.notify_all();
  }
  long count() const { return m_count.load(); }
  void waitBeyond(long value) const {
    for (int seen = m_count.load(); seen <= value; seen = m_count.load()) {
      m_count.wait(seen);
    }
  }

 private:
  std::atomic<int> m_count{0};
};

// A worker that makes progress through platform calls until told to stop.
struct Spinner {
  Progress progress;
  std::atomic<bool> stop{false};
  static void run(void* raw) {
    auto* self = static_cast<Spinner*>(raw);
    while (!self->stop.load()) {
      DosSleep(0);
      self->progress.step();
    }
  }
};

void waitAtGate(void* raw) {
  static_cast<Gate*>(raw)->wait();
}

// The pause that gives a thread which should be stopped the chance to show it is not.
void giveItAChance() {
  DosSleep(20);
}

TID startOrFail(void (*fn)(void*), void* arg, ULONG stack = 0) {
  const LONG tid = pm::beginThread(fn, arg, stack);
  EXPECT_GT(tid, 0);
  return static_cast<TID>(tid);
}

TEST(ThreadWaitTest, WaitNowaitAndBadIds) {
  Gate release;
  TID tid = startOrFail(waitAtGate, &release);
  TID probe = tid;
  EXPECT_EQ(DosWaitThread(&probe, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
  TID any = 0;
  EXPECT_EQ(DosWaitThread(&any, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
  release.open();
  EXPECT_EQ(DosWaitThread(&probe, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(DosWaitThread(&probe, DCWW_NOWAIT), NO_ERROR)
      << "an ended thread whose id is free counts as ended";

  TID never = 4000;
  EXPECT_EQ(DosWaitThread(&never, DCWW_WAIT), ERROR_INVALID_THREADID);
  PTIB tib = nullptr;
  ASSERT_EQ(DosGetInfoBlocks(&tib, nullptr), NO_ERROR);
  TID self = tib->tib_ptib2->tib2_ultid;
  EXPECT_EQ(DosWaitThread(&self, DCWW_WAIT), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosWaitThread(&probe, 7), ERROR_INVALID_PARAMETER);
}

// Two threads that end before the waiter for any thread looks: each wait reports one of them,
// neither is lost, and once both are reported there is nothing left to wait for.
TEST(ThreadWaitTest, AWaitForAnyThreadReportsEveryEndOnce) {
  Gate first;
  Gate second;
  const TID a = startOrFail(waitAtGate, &first);
  const TID b = startOrFail(waitAtGate, &second);
  first.open();
  second.open();
  for (TID tid : {a, b}) {
    // Each has surely ended; a wait for it is not one that reports it to the any-waiter.
    while (pm::core::findThread(tid) != nullptr) {
      DosSleep(1);
    }
  }
  std::set<TID> reported;
  for (int i = 0; i < 2; ++i) {
    TID any = 0;
    ASSERT_EQ(DosWaitThread(&any, DCWW_WAIT), NO_ERROR);
    reported.insert(any);
  }
  EXPECT_EQ(reported, (std::set<TID>{a, b}));
  TID any = 0;
  EXPECT_EQ(DosWaitThread(&any, DCWW_NOWAIT), ERROR_INVALID_THREADID) << "no other thread is left";

  // An end that a wait for that very thread reported is not reported again.
  Gate third;
  TID c = startOrFail(waitAtGate, &third);
  third.open();
  ASSERT_EQ(DosWaitThread(&c, DCWW_WAIT), NO_ERROR);
  any = 0;
  EXPECT_EQ(DosWaitThread(&any, DCWW_NOWAIT), ERROR_INVALID_THREADID);
}

TEST(ThreadIdTest, IdsComeBackOnlyAfterTheirThreadEnded) {
  Gate first;
  Gate second;
  Gate third;
  const TID a = startOrFail(waitAtGate, &first);
  const TID b = startOrFail(waitAtGate, &second);
  const TID c = startOrFail(waitAtGate, &third);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_NE(a, c);
  first.open();
  TID wait = a;
  ASSERT_EQ(DosWaitThread(&wait, DCWW_WAIT), NO_ERROR);
  Gate fourth;
  const TID d = startOrFail(waitAtGate, &fourth);
  EXPECT_EQ(d, a) << "the lowest free id, freed by the thread that ended";
  second.open();
  third.open();
  fourth.open();
  for (TID tid : {b, c, d}) {
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  }
}

struct StackReport {
  std::size_t size = 0;
  TID tid = 0;
  static void run(void* raw) {
    auto* self = static_cast<StackReport*>(raw);
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    self->size = static_cast<std::size_t>(static_cast<char*>(tib->tib_pstacklimit) -
                                          static_cast<char*>(tib->tib_pstack));
    self->tid = tib->tib_ptib2->tib2_ultid;
  }
};

TEST(ThreadStartTest, StackIsNeverBelowTheMinimumAndTheAskedSizeIsKept) {
  struct Case {
    ULONG asked;
    std::size_t atLeast;
  };
  const Case cases[] = {
      {0, pm::kMinThreadStack}, {16384, pm::kMinThreadStack}, {1024 * 1024, std::size_t{1024} * 1024}};
  for (const Case& c : cases) {
    StackReport report;
    Gate hold;
    struct Both {
      StackReport* report;
      Gate* hold;
    } both{&report, &hold};
    TID tid = startOrFail(
        [](void* raw) {
          auto* b = static_cast<Both*>(raw);
          StackReport::run(b->report);
          b->hold->wait();
        },
        &both, c.asked);
    EXPECT_EQ(pm::threadStackRequested(tid), c.asked);
    hold.open();
    ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_GE(report.size, c.atLeast) << c.asked;
    EXPECT_EQ(report.tid, tid);
  }
}

TEST(ThreadStartTest, EndThreadEndsTheCallerAtOnce) {
  struct Ender {
    std::atomic<bool> after{false};
    static void run(void* raw) {
      auto* self = static_cast<Ender*>(raw);
      pm::endThread();
      self->after = true;
    }
  } ender;
  TID tid = startOrFail(Ender::run, &ender);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_FALSE(ender.after.load());
  EXPECT_EQ(pm::beginThread(nullptr, nullptr, 0), -1);
}

TEST(ThreadSuspendTest, SuspendedThreadMakesNoProgressUntilResumed) {
  Spinner spinner;
  TID tid = startOrFail(Spinner::run, &spinner);
  spinner.progress.waitBeyond(0);
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);  // suspensions count
  const long frozen = spinner.progress.count();
  giveItAChance();
  EXPECT_EQ(spinner.progress.count(), frozen);
  ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
  giveItAChance();
  EXPECT_EQ(spinner.progress.count(), frozen) << "one resume of two suspensions";
  ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
  spinner.progress.waitBeyond(frozen + 1);
  EXPECT_EQ(DosResumeThread(tid), ERROR_NOT_FROZEN);
  spinner.stop = true;
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(DosSuspendThread(tid), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosResumeThread(tid), ERROR_INVALID_THREADID);
}

TEST(ThreadSuspendTest, AThreadSuspendedBeforeItRunsStartsSuspended) {
  Spinner spinner;
  TID tid = startOrFail(Spinner::run, &spinner);
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  const long frozen = spinner.progress.count();
  giveItAChance();
  EXPECT_EQ(spinner.progress.count(), frozen);
  ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
  spinner.progress.waitBeyond(frozen);
  spinner.stop = true;
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

// A worker inside a platform call: it holds the window-manager lock until told to leave it,
// then goes on making progress through platform calls.
struct InsideCall {
  Gate inside;
  Gate leave;
  Progress progress;
  std::atomic<bool> stop{false};
  static void run(void* raw) {
    auto* self = static_cast<InsideCall*>(raw);
    {
      pm::core::WmLock lock;
      self->inside.open();
      self->leave.wait();
    }
    while (!self->stop.load()) {
      self->progress.step();
      DosSleep(0);
    }
  }
};

TEST(ThreadSuspendTest, ThreadSuspendedInsideAPlatformCallStopsOnlyOnceItHoldsNoLock) {
  InsideCall worker;
  TID tid = startOrFail(InsideCall::run, &worker);
  worker.inside.wait();
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  worker.leave.open();
  {
    // Were the worker stopped with the lock held, this would never return.
    pm::core::WmLock lock;
  }
  giveItAChance();
  EXPECT_EQ(worker.progress.count(), 0);
  ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
  worker.progress.waitBeyond(0);
  worker.stop = true;
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

// A resume followed at once by another suspension, many times over: every suspension is
// acknowledged, though the thread may still be inside the stop of the one before. (A thread that
// went back to sleep in that stop, where the next stop signal cannot reach it, left the
// suspender waiting for good.)
TEST(ThreadSuspendTest, SuspensionsThatFollowResumesAtOnceAreEachAcknowledged) {
  Spinner spinner;
  TID tid = startOrFail(Spinner::run, &spinner);
  spinner.progress.waitBeyond(0);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
  }
  const long before = spinner.progress.count();
  spinner.progress.waitBeyond(before);
  spinner.stop = true;
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

// A worker that takes a platform lock another thread holds, and counts the steps it made inside.
struct LockTaker {
  std::mutex* mutex = nullptr;
  Progress inside;
  static void run(void* raw) {
    auto* self = static_cast<LockTaker*>(raw);
    pm::core::PlatformLock lock(*self->mutex);
    self->inside.step();
  }
};

// Whether some thread waits for the mutex (glibc marks a contended lock with 2).
bool hasWaiter(std::mutex& mutex) {
  return mutex.native_handle()->__data.__lock == 2;
}

// The guard counts a platform lock before it waits for the mutex, so a suspension that lands
// while the thread takes it holds off until the thread lets go again. Counted only once the
// mutex is taken, a stop landing just after the take would freeze the thread with the mutex
// held, and the next thread to need it would block for good; here the same gap shows as a
// thread frozen while it waits, which never takes the lock when it comes free.
TEST(ThreadSuspendTest, AThreadSuspendedWhileItTakesAPlatformLockStopsOnlyAfterLettingGo) {
#if PM_THREAD_SANITIZER
  // ThreadSanitizer holds a signal back until the thread returns from the call it blocks in,
  // so the stop cannot reach a thread that waits for a mutex, and the suspender would wait.
  GTEST_SKIP() << "signals wait for the blocking call under ThreadSanitizer";
#endif
  std::mutex mutex;
  LockTaker taker;
  taker.mutex = &mutex;
  mutex.lock();
  TID tid = startOrFail(LockTaker::run, &taker);
  for (int i = 0; i < 5000 && !hasWaiter(mutex); ++i) {
    DosSleep(1);
  }
  ASSERT_TRUE(hasWaiter(mutex));
  ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
  mutex.unlock();
  for (int i = 0; i < 5000 && taker.inside.count() == 0; ++i) {
    DosSleep(1);
  }
  EXPECT_EQ(taker.inside.count(), 1) << "the suspended thread finishes the step it holds the lock for";
  {
    // And it let go of it before it stopped.
    pm::core::PlatformLock lock(mutex);
  }
  ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(CritSecTest, OtherThreadsWaitAtTheGateWhileAThreadInsideACallFinishesIt) {
  InsideCall worker;
  TID tid = startOrFail(InsideCall::run, &worker);
  worker.inside.wait();
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  worker.leave.open();
  {
    // The worker finishes the call it is in and lets go of the lock.
    pm::core::WmLock lock;
  }
  giveItAChance();
  EXPECT_LE(worker.progress.count(), 1) << "the worker's next platform call waits at the gate";
  const long held = worker.progress.count();
  giveItAChance();
  EXPECT_EQ(worker.progress.count(), held);
  ASSERT_EQ(DosExitCritSec(), NO_ERROR);
  worker.progress.waitBeyond(held + 1);
  worker.stop = true;
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(CritSecTest, NestsAndRefusesAnExitWithoutEnter) {
  EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
  DosSleep(0);  // the holder passes its own gate
  EXPECT_EQ(DosExitCritSec(), NO_ERROR);
  EXPECT_EQ(DosExitCritSec(), NO_ERROR);
  EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
}

TEST(CritSecTest, ACriticalSectionEndsWithTheThreadThatHeldIt) {
  struct Holder {
    Gate entered;
    std::atomic<bool> ending{false};
    static void run(void* raw) {
      auto* self = static_cast<Holder*>(raw);
      DosEnterCritSec();
      self->entered.open();
      DosSleep(10);
      self->ending = true;
      pm::endThread();
    }
  } holder;
  TID tid = startOrFail(Holder::run, &holder);
  holder.entered.wait();
  ULONG disk = 0;
  ULONG map = 0;
  // Any entry point waits until the holder has ended.
  DosQueryCurrentDisk(&disk, &map);
  EXPECT_TRUE(holder.ending.load());
  EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(CritSecTest, AWaiterReturnsWhenTheThreadItWaitsForEndsInsideTheCriticalSection) {
  // The runtime's worker threads end this way: critical section, then the thread end.
  TID tid = startOrFail(
      [](void*) {
        DosEnterCritSec();
        DosSleep(5);
        pm::endThread();
      },
      nullptr);
  EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(DosSleep(0), NO_ERROR) << "the section ended with the thread";
}

TEST(InfoBlocksTest, ProcessAndThreadIdsAndProgramPath) {
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
  EXPECT_EQ(pib->pib_ulpid, static_cast<ULONG>(::getpid()));
  EXPECT_EQ(pib->pib_ulppid, static_cast<ULONG>(::getppid()));
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  EXPECT_STREQ(pib->pib_pchcmd, exe);
  char name[4096];
  ASSERT_EQ(DosQueryModuleName(pib->pib_hmte, sizeof name, name), NO_ERROR);
  EXPECT_STREQ(name, exe);
  EXPECT_EQ(DosQueryModuleName(pib->pib_hmte, 2, name), ERROR_BAD_LENGTH);
  EXPECT_NE(pib->pib_pchenv, nullptr);
  EXPECT_NE(tib->tib_ptib2->tib2_ultid, 0U);
  PTIB again = nullptr;
  DosGetInfoBlocks(&again, nullptr);
  EXPECT_EQ(again, tib);
}

TEST(SleepTest, SleepLastsAtLeastItsTime) {
  EXPECT_EQ(DosSleep(0), NO_ERROR);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DosSleep(5), NO_ERROR);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}

}  // namespace

namespace {

struct CreatedWork {
  static inline Progress progress;
  static inline std::atomic<ULONG> param{0};
  static void APIENTRY run(ULONG p) {
    param = p;
    for (;;) {
      DosSleep(1);
      progress.step();
    }
  }
};

// DosCreateThread hands its parameter to the thread function; CREATE_SUSPENDED holds the thread
// until DosResumeThread; DosKillThread ends it at its next platform call, after which waiting
// for it succeeds. A thread cannot kill itself, nor a thread that does not exist.
TEST(DosCreateThreadTest, SuspendedStartResumeAndKill) {
  // The worker's records outlive a run of the test: a repeated run counts from where they are.
  CreatedWork::param = 0;
  const long before = CreatedWork::progress.count();
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, CreatedWork::run, 77, CREATE_SUSPENDED | STACK_SPARSE, 65536), NO_ERROR);
  ASSERT_NE(tid, 0U);
  giveItAChance();
  EXPECT_EQ(CreatedWork::progress.count(), before);
  EXPECT_EQ(CreatedWork::param.load(), 0U) << "the function ran while suspended";
  ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
  CreatedWork::progress.waitBeyond(before + 2);
  EXPECT_EQ(CreatedWork::param.load(), 77U);
  ASSERT_EQ(DosKillThread(tid), NO_ERROR);
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  const long after = CreatedWork::progress.count();
  giveItAChance();
  EXPECT_EQ(CreatedWork::progress.count(), after);
  EXPECT_EQ(DosKillThread(tid), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosKillThread(pm::core::currentTid()), ERROR_INVALID_THREADID);
  EXPECT_EQ(DosCreateThread(nullptr, CreatedWork::run, 0, 0, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, 0, 0), ERROR_INVALID_PARAMETER);
}

}  // namespace
