// Window geometry and painting: moving a top-level window, resizing a child among siblings, and
// a full invalidate-and-paint cycle of a window with ten children.
#include <benchmark/benchmark.h>

#include <vector>

#include "pm/os2.h"

namespace {

// Times window moves, child resizes and full repaints on real windows owned by the benchmark's own
// thread. geometryThread must run before a Scene is built, since it makes the message queue and
// registers the class whose paints fillProc answers. Each benchmark then pumps once before its
// loop, so that the messages of creation are not timed.
MRESULT fillProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL rcl{};
    const HPS hps = WinBeginPaint(hwnd, 0, &rcl);
    WinFillRect(hps, &rcl, CLR_BLUE);
    WinEndPaint(hps);
    return MRFROMLONG(0);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HAB geometryThread() {
  // Set up once per thread and reused by later runs on it.
  static thread_local HAB hab = [] {
    const HAB h = WinInitialize(0);
    WinCreateMsgQueue(h, 0);
    WinRegisterClass(h, "BenchFill", fillProc, 0, 0);
    return h;
  }();
  return hab;
}

struct Scene {
  HWND top = 0;
  std::vector<HWND> children;
  Scene() {
    top = WinCreateWindow(HWND_DESKTOP, "BenchFill", "", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 480, 0,
                          HWND_TOP, 0, nullptr, nullptr);
    for (int i = 0; i < 10; ++i) {
      // Steps of 40 and 30 against a size of 120 by 90 make each child overlap the next two, where
      // there are so many.
      children.push_back(WinCreateWindow(top, "BenchFill", "", WS_VISIBLE | WS_CLIPSIBLINGS, 20 + i * 40,
                                         20 + i * 30, 120, 90, 0, HWND_TOP, 0, nullptr, nullptr));
    }
  }
  ~Scene() { WinDestroyWindow(top); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
};

void pump(HAB hab) {
  QMSG qmsg{};
  // Peeking returns at once when the queue is empty, where WinGetMsg would sleep.
  while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
    WinDispatchMsg(hab, &qmsg);
  }
}

void BM_MoveTopLevel(benchmark::State& state) {
  const HAB hab = geometryThread();
  Scene scene;
  pump(hab);
  LONG x = 0;
  for (auto _ : state) {
    x = (x + 1) % 100;
    // Nothing is dispatched inside the loop, so the figure is that of the call alone.
    WinSetWindowPos(scene.top, 0, x, 0, 0, 0, SWP_MOVE);
  }
  pump(hab);
}
BENCHMARK(BM_MoveTopLevel);

void BM_ResizeChildAndRepaint(benchmark::State& state) {
  const HAB hab = geometryThread();
  Scene scene;
  pump(hab);
  LONG cx = 100;
  for (auto _ : state) {
    cx = cx == 100 ? 140 : 100;
    WinSetWindowPos(scene.children[5], 0, 0, 0, cx, 90, SWP_SIZE);
    pump(hab);
  }
}
BENCHMARK(BM_ResizeChildAndRepaint);

void BM_InvalidateAndPaintAll(benchmark::State& state) {
  const HAB hab = geometryThread();
  Scene scene;
  pump(hab);
  for (auto _ : state) {
    WinInvalidateRect(scene.top, nullptr, TRUE);
    pump(hab);
  }
}
BENCHMARK(BM_InvalidateAndPaintAll);

}  // namespace
