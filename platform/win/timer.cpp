// Timers: WinStartTimer and WinStopTimer, and the WM_TIMER messages a queue makes when it is idle.
//
// A timer is due at most once per interval: a queue that was busy for several intervals gets one
// WM_TIMER, not a backlog, and the next one is an interval after it was taken.
#include <algorithm>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/queue.h"
#include "win/window.h"

namespace pm::win {
namespace {

// The queue a timer of hwnd lives in: the window's own, or the calling thread's for no window.
std::shared_ptr<MessageQueue> timerQueue(HWND hwnd) {
  if (hwnd == 0) {
    std::shared_ptr<MessageQueue> queue = currentQueue();
    if (!queue) {
      core::setError(PMERR_NO_MSG_QUEUE);
    }
    return queue;
  }
  core::WmLock lock;
  const Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return nullptr;
  }
  if (!w->queue) {
    core::setError(PMERR_INVALID_HWND);
  }
  return w->queue;
}

}  // namespace

std::uint64_t nextTimerDue(const MessageQueue& queue, const std::function<bool(HWND, ULONG)>& accepts) {
  std::uint64_t due = UINT64_MAX;
  for (const Timer& timer : queue.timers) {
    if (accepts(timer.hwnd, WM_TIMER)) {
      due = std::min(due, timer.due);
    }
  }
  return due;
}

bool takeDueTimer(MessageQueue& queue, const std::function<bool(HWND, ULONG)>& accepts, bool remove,
                  QMSG& out) {
  if (queue.timers.empty()) {
    return false;
  }
  const std::uint64_t now = nowMs();
  Timer* best = nullptr;
  for (Timer& timer : queue.timers) {
    if (timer.due <= now && accepts(timer.hwnd, WM_TIMER) && (!best || timer.due < best->due)) {
      best = &timer;
    }
  }
  if (!best) {
    return false;
  }
  out = QMSG{best->hwnd, WM_TIMER, MPFROMSHORT(best->id), nullptr, static_cast<ULONG>(now), POINTL{0, 0}, 0};
  if (remove) {
    best->due = now + best->interval;
  }
  return true;
}

void stopWindowTimers(HWND hwnd, MessageQueue& queue) {
  QueueGuard lock(queue);
  std::erase_if(queue.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace pm::win

using namespace pm;

ULONG WinStartTimer(HAB /*hab*/, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
  std::shared_ptr<win::MessageQueue> queue = win::timerQueue(hwnd);
  if (!queue) {
    return 0;
  }
  ULONG id = idTimer;
  {
    win::QueueGuard lock(*queue);
    if (!queue->alive) {
      core::setError(PMERR_INVALID_HMQ);
      return 0;
    }
    if (hwnd == 0) {
      // A timer for no window gets an id of its own, unique in the queue.
      id = 1;
      while (std::any_of(queue->timers.begin(), queue->timers.end(),
                         [id](const win::Timer& t) { return t.hwnd == 0 && t.id == id; })) {
        ++id;
      }
    }
    const std::uint64_t due = win::nowMs() + dtTimeout;
    auto it = std::find_if(queue->timers.begin(), queue->timers.end(),
                           [hwnd, id](const win::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != queue->timers.end()) {
      it->interval = dtTimeout;  // starting a running timer again restarts it
      it->due = due;
    } else {
      queue->timers.push_back(win::Timer{hwnd, id, dtTimeout, due});
    }
    ++queue->serial;
  }
  queue->cv.notify_all();
  return id;
}

BOOL WinStopTimer(HAB /*hab*/, HWND hwnd, ULONG idTimer) {
  std::shared_ptr<win::MessageQueue> queue = win::timerQueue(hwnd);
  if (!queue) {
    return FALSE;
  }
  win::QueueGuard lock(*queue);
  const auto removed = std::erase_if(
      queue->timers, [hwnd, idTimer](const win::Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
  if (removed == 0) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  return TRUE;
}
