// Anchor blocks, message queues and their registry, the clock, shutdown, and the end of a
// thread's queue (by WinDestroyMsgQueue or by the thread ending).
#include "win/queue.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/handle_table.h"
#include "core/startup.h"
#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "gpi/colour.h"
#include "win/sysvalues.h"
#include "win/thread_link.h"
#include "win/window.h"

namespace pm::win {
namespace {

struct AnchorBlock {
  TID tid = 0;
};

core::HandleTable<AnchorBlock>& anchorBlocks() {
  static auto* table = new core::HandleTable<AnchorBlock>(core::HandleKind::AnchorBlock);
  return *table;
}

core::HandleTable<MessageQueue>& queues() {
  static auto* table = new core::HandleTable<MessageQueue>(core::HandleKind::Queue);
  return *table;
}

// Ends a queue: no new work is accepted, and every sender still waiting gets 0, as when the
// receiving thread has gone.
void retireQueue(const std::shared_ptr<MessageQueue>& queue) {
  std::deque<std::shared_ptr<SentMessage>> waiting;
  {
    QueueGuard lock(*queue);
    queue->alive = false;
    waiting.swap(queue->sent);
    queue->posted.clear();
    queue->timers.clear();
    queue->hooks.clear();
  }
  for (const auto& sent : waiting) {
    replySent(*sent, nullptr);
  }
  noteInputQueueEnded(*queue);
  queues().remove(queue->hmq);
}

class RealClock final : public TimeSource {
 public:
  std::uint64_t nowMs() override {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now() - m_start).count());
  }
  bool advancesByItself() const override { return true; }

 private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

RealClock& realClock() {
  static auto* clock = new RealClock;
  return *clock;
}

std::atomic<TimeSource*> g_timeSource{nullptr};
std::atomic<TerminateHandler> g_terminateHandler{nullptr};

// Counts the times a queue's thread went to sleep, so that idle waiters sleep until one did.
// Its mutex is a leaf, taken after a queue's.
struct IdleMonitor {
  std::mutex mutex;
  std::condition_variable cv;
  std::uint64_t sleeps = 0;
};

IdleMonitor& idleMonitor() {
  static auto* monitor = new IdleMonitor;
  return *monitor;
}

bool queueIdle(MessageQueue& queue, bool own) {
  {
    QueueGuard lock(queue);
    if (!queue.posted.empty() || !queue.sent.empty() || (!own && !queue.waiting)) {
      return false;
    }
    if (nextTimerDue(queue, [](HWND, ULONG) { return true; }) <= nowMs()) {
      return false;
    }
  }
  // A paint asked for after the thread fell asleep wakes it, but it may not have run yet.
  return nextWindowNeedingPaint(queue) == 0;
}

}  // namespace

void noteQueueWaiting() {
  IdleMonitor& monitor = idleMonitor();
  {
    core::PlatformLock lock(monitor.mutex);
    ++monitor.sleeps;
  }
  monitor.cv.notify_all();
}

bool allQueuesIdle() {
  if (!systemInputIdle()) {
    return false;
  }
  const std::shared_ptr<MessageQueue> own = currentQueue();
  for (const auto& queue : allQueues()) {
    if (!queueIdle(*queue, queue == own)) {
      return false;
    }
  }
  return true;
}

bool waitAllQueuesIdle(ULONG timeoutMs) {
  core::assertWmLockFree();
  IdleMonitor& monitor = idleMonitor();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::uint64_t seen = 0;
    {
      core::PlatformLock lock(monitor.mutex);
      seen = monitor.sleeps;
    }
    if (allQueuesIdle()) {
      return true;
    }
    core::PlatformLock lock(monitor.mutex);
    if (!monitor.cv.wait_until(lock.raw(), deadline, [&] { return monitor.sleeps != seen; })) {
      lock.unlock();
      return allQueuesIdle();
    }
  }
}

// The core's per-thread record is made first, so it is still there when this one ends (thread
// locals end in the reverse order of their making) and the end of the queue may use it.
ThreadLink::ThreadLink() {
  core::currentThread();
}

ThreadLink::~ThreadLink() {
  // The thread ends with its queue still there: its windows go without messages (nothing can
  // run on this thread any more), then the queue answers its waiting senders.
  if (queue) {
    destroyQueueWindows(queue.get(), false);
    retireQueue(queue);
    queue.reset();
  }
  if (hab) {
    anchorBlocks().remove(hab);
  }
}

ThreadLink& threadLink() {
  thread_local ThreadLink link;
  return link;
}

std::shared_ptr<MessageQueue> currentQueue() {
  return threadLink().queue;
}

std::shared_ptr<MessageQueue> replyQueue() {
  ThreadLink& link = threadLink();
  if (link.queue) {
    return link.queue;
  }
  // A thread without a queue can still send; it waits on a private queue that nobody else can
  // address, so nothing is delivered to it while it waits.
  if (!link.replyOnly) {
    link.replyOnly = std::make_shared<MessageQueue>();
    link.replyOnly->tid = core::currentTid();
  }
  return link.replyOnly;
}

std::shared_ptr<MessageQueue> findQueue(HMQ hmq) {
  if (hmq == HMQ_CURRENT) {
    return currentQueue();
  }
  return queues().find(hmq);
}

std::vector<std::shared_ptr<MessageQueue>> allQueues() {
  return queues().all();
}

bool postToQueue(MessageQueue& queue, const QMSG& qmsg) {
  // A queue holds at most this many posted messages, so a runaway poster fails instead of
  // exhausting memory.
  constexpr std::size_t kMaxPosted = 65535;
  {
    QueueGuard lock(queue);
    if (!queue.alive) {
      core::setError(PMERR_INVALID_HMQ);
      return false;
    }
    if (queue.posted.size() >= kMaxPosted) {
      core::setError(PMERR_QUEUE_FULL);
      return false;
    }
    queue.posted.push_back(qmsg);
    ++queue.serial;
  }
  queue.cv.notify_all();
  return true;
}

void wakeQueue(MessageQueue& queue) {
  {
    QueueGuard lock(queue);
    ++queue.serial;
  }
  queue.cv.notify_all();
}

void replySent(SentMessage& sent, MRESULT result) {
  MessageQueue& to = *sent.replyTo;
  {
    QueueGuard lock(to);
    sent.result = result;
    sent.done = true;
    sent.answered.store(true, std::memory_order_release);
    ++to.serial;
  }
  to.cv.notify_all();
}

void startShutdown() {
  for (const auto& queue : allQueues()) {
    bool exempt = false;
    {
      QueueGuard lock(*queue);
      exempt = queue->cancelShutdownAlways;
    }
    if (!exempt) {
      QMSG qmsg{0, WM_QUIT, nullptr, nullptr, static_cast<ULONG>(nowMs()), pointerPosition(), 0};
      postToQueue(*queue, qmsg);
    }
  }
}

void setTerminateHandler(TerminateHandler handler) {
  g_terminateHandler.store(handler);
}

void setTimeSource(TimeSource* source) {
  g_timeSource.store(source);
  noteTimeChanged();
}

std::uint64_t nowMs() {
  TimeSource* source = g_timeSource.load();
  return source ? source->nowMs() : realClock().nowMs();
}

bool timeAdvancesByItself() {
  TimeSource* source = g_timeSource.load();
  return source ? source->advancesByItself() : true;
}

void noteTimeChanged() {
  for (const auto& queue : allQueues()) {
    wakeQueue(*queue);
  }
}

}  // namespace pm::win

using namespace pm;

HAB WinInitialize(ULONG /*flOptions*/) {
  win::ThreadLink& link = win::threadLink();
  if (link.hab) {
    return link.hab;
  }
  // The upper folders put their class procedures, services and the automation channel in
  // place at the first anchor block of the process.
  core::runStartupOnce();
  // Presentation spaces resolve SYSCLR_ colours through the window manager's table, so that
  // WinSetSysColors reaches what is drawn.
  gpi::setSystemColourSource(&win::sysColorRgb);
  auto block = std::make_shared<win::AnchorBlock>();
  block->tid = core::currentTid();
  link.hab = win::anchorBlocks().add(block);
  core::currentThread().hab = link.hab;
  if (!link.hab) {
    core::setError(PMERR_NO_HANDLE_ALLOC);
  }
  return link.hab;
}

BOOL WinTerminate(HAB hab) {
  win::ThreadLink& link = win::threadLink();
  if (hab == 0 || hab != link.hab) {
    core::setError(PMERR_INVALID_HAB);
    return FALSE;
  }
  if (link.queue) {
    WinDestroyMsgQueue(link.queue->hmq);
  }
  win::anchorBlocks().remove(hab);
  link.hab = 0;
  core::currentThread().hab = 0;
  if (const win::TerminateHandler handler = win::g_terminateHandler.load()) {
    handler();
  }
  return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG /*cmsg*/) {
  win::ThreadLink& link = win::threadLink();
  if (hab == 0 || hab != link.hab) {
    core::setError(PMERR_INVALID_HAB);
    return 0;
  }
  if (link.queue) {
    core::setError(PMERR_MSG_QUEUE_ALREADY_EXISTS);
    return 0;
  }
  auto queue = std::make_shared<win::MessageQueue>();
  queue->hab = hab;
  queue->tid = core::currentTid();
  queue->hmq = win::queues().add(queue);
  if (!queue->hmq) {
    core::setError(PMERR_NO_HANDLE_ALLOC);
    return 0;
  }
  link.queue = queue;
  core::currentThread().hmq = queue->hmq;
  return queue->hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
  win::ThreadLink& link = win::threadLink();
  if (!link.queue || (hmq != link.queue->hmq && hmq != HMQ_CURRENT)) {
    core::setError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  std::shared_ptr<win::MessageQueue> queue = link.queue;
  // The thread still runs, so its windows are destroyed with their WM_DESTROY messages; senders
  // that keep arriving meanwhile are served until the queue is retired.
  win::destroyQueueWindows(queue.get(), true);
  win::retireQueue(queue);
  link.queue.reset();
  core::currentThread().hmq = 0;
  return TRUE;
}

BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways) {
  std::shared_ptr<win::MessageQueue> queue = win::findQueue(hmq);
  if (!queue) {
    core::setError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  // Shutdown here is a single round of WM_QUIT messages, so cancelling the one under way has
  // nothing left to stop; cancelling for good exempts the queue from every later round.
  if (fCancelAlways) {
    win::QueueGuard lock(*queue);
    queue->cancelShutdownAlways = true;
  }
  return TRUE;
}

ERRORID WinGetLastError(HAB /*hab*/) {
  return core::takeError();
}

ULONG WinGetCurrentTime(HAB /*hab*/) {
  return static_cast<ULONG>(win::nowMs());
}
