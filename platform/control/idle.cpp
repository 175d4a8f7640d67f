// Meeting every thread until none has work left.
#include "control/idle.h"

#include <chrono>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/win.h"
#include "win/input.h"
#include "win/queue.h"
#include "win/window.h"

namespace pm::control {
namespace {

// Dispatches every message of the calling thread's queue; true when there was any.
bool pumpOwnQueue() {
  const HAB hab = core::currentThread().hab;
  if (hab == 0 || !win::currentQueue()) {
    return false;
  }
  bool any = false;
  QMSG qmsg{};
  while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
    WinDispatchMsg(hab, &qmsg);
    any = true;
  }
  return any;
}

bool queueHasWork(win::MessageQueue& queue) {
  {
    win::QueueGuard lock(queue);
    if (!queue.posted.empty()) {
      return true;
    }
  }
  return win::nextWindowNeedingPaint(queue) != 0;
}

// Meets the thread of another queue and asks it, there, whether it has work. False for a queue
// whose thread has no window to meet it through, or that ended meanwhile: neither will paint.
bool otherThreadHasWork(const std::shared_ptr<win::MessageQueue>& queue) {
  HWND anyWindow = 0;
  {
    core::WmLock lock;
    const std::vector<HWND> windows = win::windowsOfQueue(queue.get());
    if (!windows.empty()) {
      anyWindow = windows.front();
    }
  }
  if (anyWindow == 0) {
    return false;
  }
  const MRESULT busy = win::runOnOwnerThread(
      anyWindow, [&queue]() -> MRESULT { return MRFROMLONG(queueHasWork(*queue) ? 1 : 0); });
  return busy != nullptr;
}

// One pass over every thread; true when none had work.
bool quietPass() {
  bool quiet = !pumpOwnQueue();
  const std::shared_ptr<win::MessageQueue> mine = win::currentQueue();
  for (const std::shared_ptr<win::MessageQueue>& queue : win::allQueues()) {
    if (queue != mine && otherThreadHasWork(queue)) {
      quiet = false;
    }
  }
  // Another thread may have posted to this one while it was being met.
  if (pumpOwnQueue()) {
    quiet = false;
  }
  return quiet;
}

}  // namespace

bool waitForIdle(ULONG guardMs) {
  core::assertWmLockFree();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
  int quietInARow = 0;
  for (int pass = 0; pass < kMaxIdlePasses && quietInARow < 2; ++pass) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    quietInARow = quietPass() ? quietInARow + 1 : 0;
  }
  // The window manager's own view of idle, for what it knows beyond the queues.
  return quietInARow >= 2 && win::waitIdle(guardMs);
}

}  // namespace pm::control
