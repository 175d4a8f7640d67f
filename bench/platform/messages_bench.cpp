// Message passing: a send to a window of the same thread, a send round trip to another thread's
// window, and a post taken back with WinGetMsg.
//
// The cross-thread round trip depends on how fast the machine wakes a sleeping thread (it is
// bimodal on a loaded machine), so it is also given as "vs_condvar": its time over that of a
// plain condition-variable ping-pong between two threads, measured in the same run. That ratio
// is the figure to compare from one run to the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>

#include "pm/win.h"

namespace {

MRESULT echoProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return msg == WM_USER ? mp1 : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The benchmark thread's anchor block and queue, made once.
HAB benchThread() {
  static thread_local HAB hab = [] {
    const HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "Echo", echoProc, 0, 0);
    return h;
  }();
  return hab;
}

HWND makeEcho() {
  return WinCreateWindow(HWND_OBJECT, "Echo", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
}

void BM_SendSameThread(benchmark::State& state) {
  benchThread();
  const HWND hwnd = makeEcho();
  ULONG i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WinSendMsg(hwnd, WM_USER, MPFROMLONG(++i), nullptr));
  }
  WinDestroyWindow(hwnd);
}
BENCHMARK(BM_SendSameThread);

// Seconds per round trip of two threads handing a turn back and forth through one mutex and
// condition variable: the floor under any cross-thread call.
double condVarPingPong(int rounds) {
  std::mutex mutex;
  std::condition_variable cv;
  bool ping = false;  // guarded by mutex: true while the other thread has the turn
  std::thread other([&] {
    for (int i = 0; i < rounds; ++i) {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return ping; });
      ping = false;
      cv.notify_all();
    }
  });
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    std::unique_lock lock(mutex);
    ping = true;
    cv.notify_all();
    cv.wait(lock, [&] { return !ping; });
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  other.join();
  return seconds / rounds;
}

void BM_SendCrossThreadRoundTrip(benchmark::State& state) {
  benchThread();
  HWND hwnd = 0;
  HMQ hmq = 0;
  std::latch ready{1};
  std::thread owner([&] {
    const HAB h = WinInitialize(0);
    hmq = WinCreateMsgQueue(h, 0);
    hwnd = makeEcho();
    ready.count_down();
    QMSG qmsg{};
    while (WinGetMsg(h, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(h, &qmsg);
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(h);
  });
  ready.wait();
  const double floor = condVarPingPong(20000);
  ULONG i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(WinSendMsg(hwnd, WM_USER, MPFROMLONG(++i), nullptr));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
  owner.join();
  const double each =
      seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["condvar_us"] = floor * 1e6;
  state.counters["vs_condvar"] = each / floor;
}
BENCHMARK(BM_SendCrossThreadRoundTrip)->UseRealTime();

void BM_PostAndGet(benchmark::State& state) {
  const HAB hab = benchThread();
  const HWND hwnd = makeEcho();
  QMSG qmsg{};
  for (auto _ : state) {
    WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
    WinGetMsg(hab, &qmsg, 0, 0, 0);
    benchmark::DoNotOptimize(qmsg.msg);
  }
  WinDestroyWindow(hwnd);
}
BENCHMARK(BM_PostAndGet);

void BM_PostGetDispatch(benchmark::State& state) {
  const HAB hab = benchThread();
  const HWND hwnd = makeEcho();
  QMSG qmsg{};
  for (auto _ : state) {
    WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
    WinGetMsg(hab, &qmsg, 0, 0, 0);
    benchmark::DoNotOptimize(WinDispatchMsg(hab, &qmsg));
  }
  WinDestroyWindow(hwnd);
}
BENCHMARK(BM_PostGetDispatch);

}  // namespace
