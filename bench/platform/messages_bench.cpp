// Message passing: a send to a window of the same thread, a send round trip to another thread's
// window, and a post taken back with WinGetMsg.
#include <benchmark/benchmark.h>

#include <latch>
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
  ULONG i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WinSendMsg(hwnd, WM_USER, MPFROMLONG(++i), nullptr));
  }
  WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
  owner.join();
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
