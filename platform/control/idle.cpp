// Looking at and meeting every window-owning thread until none has work left.
#include "control/idle.h"

#include <chrono>
#include <optional>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/win.h"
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

struct Look {
  bool work = false;
  bool asleep = false;
};

Look lookAt(win::MessageQueue& queue) {
  Look look;
  {
    win::QueueGuard lock(queue);
    look.asleep = queue.waiting;
    look.work = !queue.posted.empty() || !queue.sent.empty();
  }
  if (!look.work) {
    look.work = win::nextWindowNeedingPaint(queue) != 0;
  }
  return look;
}

HWND someWindowOf(const win::MessageQueue& queue) {
  core::WmLock lock;
  const std::vector<HWND> windows = win::windowsOfQueue(&queue);
  return windows.empty() ? 0 : windows.front();
}

using Deadline = std::chrono::steady_clock::time_point;

enum class Meeting { Quiet, Work, Busy };

// Meets the queue's thread on that thread and asks there whether work is left, waiting no
// longer than the deadline: a thread stuck inside a window procedure is busy. A thread that
// ended meanwhile answers 0: it has nothing left either.
Meeting meet(const std::shared_ptr<win::MessageQueue>& queue, HWND hwnd, Deadline deadline) {
  const std::optional<MRESULT> answer = win::runOnOwnerThreadUntil(
      hwnd,
      [queue]() -> MRESULT {
        win::MessageQueue& q = *queue;
        bool queued = false;
        {
          win::QueueGuard lock(q);
          queued = !q.posted.empty();
        }
        return MRFROMLONG(queued || win::nextWindowNeedingPaint(q) != 0 ? 1 : 0);
      },
      deadline);
  if (!answer) {
    return Meeting::Busy;
  }
  return *answer != nullptr ? Meeting::Work : Meeting::Quiet;
}

struct Pass {
  bool quiet = true;
  bool allAsleep = true;
  bool busy = false;  // a thread did not answer before the deadline
};

Pass onePass(Deadline deadline) {
  Pass pass;
  pass.quiet = !pumpOwnQueue();
  const std::shared_ptr<win::MessageQueue> mine = win::currentQueue();
  for (const std::shared_ptr<win::MessageQueue>& queue : win::allQueues()) {
    if (queue == mine) {
      continue;
    }
    const HWND hwnd = someWindowOf(*queue);
    if (hwnd == 0) {
      continue;
    }
    const Look look = lookAt(*queue);
    if (look.asleep && !look.work) {
      continue;
    }
    pass.allAsleep = false;
    const Meeting meeting = meet(queue, hwnd, deadline);
    if (meeting == Meeting::Busy) {
      pass.busy = true;
      return pass;
    }
    if (meeting == Meeting::Work) {
      pass.quiet = false;
    }
  }
  // Another thread may have posted to this one, or sent to it, while it was being met.
  if (pumpOwnQueue()) {
    pass.quiet = false;
  }
  // Input still waiting in the system queue, or routed to a thread that has not taken it, is
  // work even when every queue looks empty.
  if (!win::systemInputIdle()) {
    pass.quiet = false;
    pass.allAsleep = false;
  }
  return pass;
}

}  // namespace

IdleResult waitUntilIdle(ULONG guardMs) {
  core::assertWmLockFree();
  const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
  bool quietBefore = false;
  for (int n = 0; n < kMaxIdlePasses; ++n) {
    if (std::chrono::steady_clock::now() > deadline) {
      return IdleResult::NotIdle;
    }
    const Pass pass = onePass(deadline);
    if (pass.busy) {
      return IdleResult::Busy;
    }
    if (pass.quiet && pass.allAsleep && quietBefore) {
      return IdleResult::Idle;
    }
    quietBefore = pass.quiet;
  }
  return IdleResult::NotIdle;
}

bool waitForIdle(ULONG guardMs) {
  return waitUntilIdle(guardMs) == IdleResult::Idle;
}

}  // namespace pm::control
