// Sending, posting, getting, peeking, dispatching and broadcasting messages.
//
// A send to a window of the calling thread (or to a system window) is a plain call of its
// procedure. A send to another thread's window queues a SentMessage there and waits on the
// caller's own queue, handling messages other threads send to the caller meanwhile, so a chain
// of sends that comes back to the caller (A to B to A) completes.
#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_set>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/dispatch_mark.h"
#include "win/queue.h"
#include "win/thread_link.h"
#include "win/trace.h"
#include "win/window.h"

namespace pm::win {
namespace {

// Delivers every message sent to the queue, including those sent while one is handled. The
// lock holds the queue's mutex on entry and on return; it is let go around each delivery.
void deliverSent(MessageQueue& queue, QueueGuard& lock) {
  while (!queue.sent.empty()) {
    std::shared_ptr<SentMessage> incoming = std::move(queue.sent.front());
    queue.sent.pop_front();
    lock.unlock();
    handleSent(queue, incoming);
    lock.lock();
  }
}

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

constexpr auto kReplyWatch = std::chrono::microseconds(15);
// A thread whose answers keep coming back after the watch (a send that makes the receiver
// paint, say) stops watching for a while: after each watch that missed, the next 1, 2, 4, then
// at most 8 sends go straight to sleep; one watch that sees its answer watches every send again.
constexpr int kMostSendsUnwatched = 8;
struct ReplyWatchState {
  int skip = 0;       // sends left that do not watch
  int afterMiss = 0;  // how many the next missed watch skips
};
thread_local ReplyWatchState t_replyWatch;

// Watches briefly for the answer.
void watchForAnswer(const SentMessage& sent) {
  ReplyWatchState& state = t_replyWatch;
  if (state.skip > 0) {
    --state.skip;
    return;
  }
  const auto watchEnd = std::chrono::steady_clock::now() + kReplyWatch;
  for (int spin = 1; !sent.answered.load(std::memory_order_acquire); ++spin) {
    cpuRelax();
    if (spin % 64 == 0 && std::chrono::steady_clock::now() >= watchEnd) {
      state.afterMiss = std::clamp(state.afterMiss * 2, 1, kMostSendsUnwatched);
      state.skip = state.afterMiss;
      return;
    }
  }
  state.afterMiss = 0;
}

using Deadline = std::chrono::steady_clock::time_point;

// Queues a message on another thread and waits for its answer, handling what is sent to the
// caller meanwhile. With a deadline the wait ends there: a message not yet taken is withdrawn,
// one being handled is answered to nobody. Nothing when the deadline came first.
std::optional<MRESULT> sendAndWait(const std::shared_ptr<MessageQueue>& target,
                                   const std::shared_ptr<SentMessage>& sent, const Deadline* deadline) {
  std::shared_ptr<MessageQueue> me = replyQueue();
  sent->replyTo = me;
  {
    QueueGuard lock(*target);
    if (!target->alive) {
      return nullptr;  // the receiving thread has ended
    }
    target->sent.push_back(sent);
    ++target->serial;
  }
  // Only the queue's own thread ever sleeps on its condition.
  target->cv.notify_one();

  core::assertWmLockFree();
  // Most answers come back within a few microseconds; watching for that briefly spares the
  // sender a sleep and a wake-up. The watch is bounded, after it the sender sleeps as usual.
  watchForAnswer(*sent);
  QueueGuard lock(*me);
  for (;;) {
    if (sent->done) {
      return sent->result;
    }
    if (!me->sent.empty()) {
      std::shared_ptr<SentMessage> incoming = std::move(me->sent.front());
      me->sent.pop_front();
      lock.unlock();
      handleSent(*me, incoming);
      lock.lock();
      continue;
    }
    if (!deadline) {
      me->cv.wait(lock.raw());
    } else if (me->cv.wait_until(lock.raw(), *deadline) == std::cv_status::timeout && !sent->done) {
      break;
    }
  }
  lock.unlock();
  QueueGuard targetLock(*target);
  std::erase(target->sent, sent);
  return std::nullopt;
}

MRESULT sendToThread(const std::shared_ptr<MessageQueue>& target, HWND hwnd, ULONG msg, MPARAM mp1,
                     MPARAM mp2, const std::function<MRESULT()>* call) {
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->msg = msg;
  sent->mp1 = mp1;
  sent->mp2 = mp2;
  sent->call = call;
  if (!call && anySendHooks()) {
    callSendHooks(hwnd, msg, mp1, mp2, true);
  }
  return *sendAndWait(target, sent, nullptr);
}

// The queue of the thread that owns hwnd when that is another thread; null when the caller
// may run a call itself (its own window or a system window). False when the window is gone.
bool ownerQueue(HWND hwnd, std::shared_ptr<MessageQueue>& target) {
  core::WmLock lock;
  const Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return false;
  }
  if (w->tid != 0 && w->tid != core::currentTid()) {
    target = w->queue;
    if (!target) {
      return false;
    }
  }
  return true;
}

// Which messages a WinGetMsg or WinPeekMsg call takes: those for the filter window and its
// descendants (any window when there is no filter), with numbers in the range. A range whose
// first number is above its last takes the numbers outside the gap between them.
struct Filter {
  bool anyWindow = true;
  std::unordered_set<HWND> windows;
  ULONG first = 0;
  ULONG last = 0;

  bool acceptsMsg(ULONG msg) const {
    if (first == 0 && last == 0) {
      return true;
    }
    if (first <= last) {
      return msg >= first && msg <= last;
    }
    return msg <= last || msg >= first;
  }
  bool acceptsWindow(HWND hwnd) const { return anyWindow || windows.count(hwnd) != 0; }
  bool accepts(HWND hwnd, ULONG msg) const { return acceptsMsg(msg) && acceptsWindow(hwnd); }
  // The test as a callable, for the timer and input code that take one.
  auto acceptor() const {
    return [this](HWND hwnd, ULONG msg) { return accepts(hwnd, msg); };
  }
};

bool makeFilter(HWND hwndFilter, ULONG first, ULONG last, Filter& filter) {
  filter.first = first;
  filter.last = last;
  if (hwndFilter == 0) {
    return true;
  }
  core::WmLock lock;
  const Window* w = findWindowOrFail(hwndFilter);
  if (!w) {
    return false;
  }
  filter.anyWindow = false;
  std::vector<HWND> subtree;
  collectPreorder(*w, subtree);
  filter.windows.insert(subtree.begin(), subtree.end());
  return true;
}

bool takePosted(MessageQueue& queue, const Filter& filter, bool remove, QMSG& out) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (filter.accepts(it->hwnd, it->msg)) {
      out = *it;
      if (remove) {
        queue.posted.erase(it);
      }
      return true;
    }
  }
  return false;
}

// Delivers the messages sent to the queue, then takes the first posted message the filter
// accepts. `seen` gets the queue's serial from after the sent messages were handled.
bool takeQueued(MessageQueue& queue, const Filter& filter, bool remove, QMSG& out, std::uint64_t& seen) {
  QueueGuard lock(queue);
  deliverSent(queue, lock);
  seen = queue.serial;
  return takePosted(queue, filter, remove, out);
}

// Makes the messages a queue makes itself when it has nothing else: WM_PAINT for a window
// that needs painting, then WM_TIMER for a due timer.
bool takeMade(MessageQueue& queue, const Filter& filter, bool remove, QMSG& out) {
  if (filter.acceptsMsg(WM_PAINT)) {
    const HWND hwnd = nextWindowNeedingPaint(queue);
    if (hwnd != 0 && filter.acceptsWindow(hwnd)) {
      out = QMSG{hwnd, WM_PAINT, nullptr, nullptr, static_cast<ULONG>(nowMs()), pointerPosition(), 0};
      return true;
    }
  }
  bool found = false;
  {
    QueueGuard lock(queue);
    found = takeDueTimer(queue, filter.acceptor(), remove, out);
  }
  if (found) {
    out.ptl = pointerPosition();
  }
  return found;
}

// Sleeps until work arrives after `seen` (posted, sent, a wake-up) or a timer the filter
// accepts falls due.
void sleepUntilWork(MessageQueue& queue, const Filter& filter, std::uint64_t seen) {
  core::assertWmLockFree();
  QueueGuard lock(queue);
  while (queue.serial == seen && queue.sent.empty()) {
    const std::uint64_t due = nextTimerDue(queue, filter.acceptor());
    const std::uint64_t now = nowMs();
    if (due <= now) {
      return;
    }
    queue.waiting = true;
    noteQueueWaiting();
    if (due == UINT64_MAX || !timeAdvancesByItself()) {
      queue.cv.wait(lock.raw());  // a clock moved by hand wakes every queue when it moves
    } else {
      queue.cv.wait_for(lock.raw(), std::chrono::milliseconds(due - now));
    }
    queue.waiting = false;
  }
}

// PM offers every keystroke that a message call is about to hand out to the accelerator tables
// first: the window the WM_CHAR is for (the focus window) is sent WM_TRANSLATEACCEL with the
// message, WinDefWindowProc passes it up the parent chain, and a window that knows the key (a
// frame, from its tables) rewrites the message in place into the command it stands for.
void offerToAccelerators(QMSG& out) {
  if (out.msg == WM_CHAR && out.hwnd != 0) {
    sendMessage(out.hwnd, WM_TRANSLATEACCEL, MPFROMP(&out), MPVOID);
  }
}

// The heart of WinGetMsg, WinPeekMsg and WinWaitMsg: sent messages are delivered first, then a
// posted message is taken in order, then input from the system input queue, then WM_PAINT is
// made for a window that needs painting, then WM_TIMER for a due timer. With wait the thread
// sleeps until something arrives.
bool fetch(MessageQueue& queue, HAB hab, const Filter& filter, bool remove, bool wait, QMSG& out) {
  // Coming back for a message is what ends the handling of the input this thread took last, so
  // that the next event is routed with the focus and capture that handling left.
  finishTakenInput(queue);
  const auto accepts = filter.acceptor();
  for (;;) {
    std::uint64_t seen = 0;
    if (takeQueued(queue, filter, remove, out, seen)) {
      if (remove && callInputHooks(hab, out, PM_REMOVE)) {
        continue;  // a hook swallowed it
      }
      if (remove) {
        offerToAccelerators(out);
      }
      return true;
    }
    if (takeInput(queue, accepts, remove, out)) {
      if (remove && callInputHooks(hab, out, PM_REMOVE)) {
        continue;  // a hook swallowed it, which handles it
      }
      if (remove) {
        offerToAccelerators(out);
      }
      return true;
    }
    if (takeMade(queue, filter, remove, out)) {
      return true;
    }
    if (!wait) {
      return false;
    }
    sleepUntilWork(queue, filter, seen);
  }
}

std::shared_ptr<MessageQueue> queueOrFail() {
  std::shared_ptr<MessageQueue> queue = currentQueue();
  if (!queue) {
    core::setError(PMERR_NO_MSG_QUEUE);
  }
  return queue;
}

struct DispatchMark {
  HWND hwnd = 0;
  ULONG msg = 0;
  bool set = false;
};
thread_local DispatchMark t_dispatchMark;

}  // namespace

void setDispatchMark(HWND hwnd, ULONG msg) {
  t_dispatchMark = DispatchMark{hwnd, msg, true};
}

bool takeDispatchMark(HWND hwnd, ULONG msg) {
  if (!t_dispatchMark.set || t_dispatchMark.hwnd != hwnd || t_dispatchMark.msg != msg) {
    return false;
  }
  t_dispatchMark.set = false;
  return true;
}

void clearDispatchMark() {
  t_dispatchMark.set = false;
}

void handleSent(MessageQueue& queue, const std::shared_ptr<SentMessage>& sent) {
  PFNWP proc = nullptr;
  bool deliver = false;
  {
    core::WmLock lock;
    // The window may have gone, or moved to no thread at all, since the message was queued.
    if (const Window* w = findWindow(sent->hwnd); w && (w->queue.get() == &queue || w->tid == 0)) {
      deliver = true;
      proc = w->proc;
    }
  }
  // The sender is answered whatever happens, also when the procedure leaves by an exception:
  // otherwise it would wait for ever.
  struct Answer {
    SentMessage& sent;
    MRESULT result = nullptr;
    ~Answer() { replySent(sent, result); }
  } answer{*sent};
  if (deliver) {
    core::assertWmLockFree();
    struct InSend {
      int& depth;
      explicit InSend(int& d) : depth(d) { ++depth; }
      ~InSend() { --depth; }
    } inSend(threadLink().inSend);
    answer.result = sent->call ? (*sent->call)() : proc(sent->hwnd, sent->msg, sent->mp1, sent->mp2);
  }
}

void handleAllSent(MessageQueue& queue) {
  QueueGuard lock(queue);
  deliverSent(queue, lock);
}

MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PFNWP proc = nullptr;
  std::shared_ptr<MessageQueue> target;
  {
    core::WmLock lock;
    const Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return nullptr;
    }
    if (w->tid == 0 || w->tid == core::currentTid()) {
      proc = w->proc;
    } else {
      target = w->queue;
    }
  }
  if (traceOn(TraceChannel::Msg)) {
    trace(TraceChannel::Msg, "send %08x %04x %p %p%s", hwnd, msg, mp1, mp2, proc ? "" : " (to its thread)");
  }
  if (proc) {
    core::assertWmLockFree();  // procedures never run under the lock
    if (anySendHooks()) {
      callSendHooks(hwnd, msg, mp1, mp2, false);
    }
    return proc(hwnd, msg, mp1, mp2);
  }
  return target ? sendToThread(target, hwnd, msg, mp1, mp2, nullptr) : nullptr;
}

MRESULT runOnOwnerThread(HWND hwnd, const std::function<MRESULT()>& fn) {
  std::shared_ptr<MessageQueue> target;
  if (!ownerQueue(hwnd, target)) {
    return nullptr;
  }
  if (!target) {
    return fn();
  }
  return sendToThread(target, hwnd, WM_NULL, nullptr, nullptr, &fn);
}

std::optional<MRESULT> runOnOwnerThreadUntil(HWND hwnd, std::function<MRESULT()> fn,
                                             std::chrono::steady_clock::time_point deadline) {
  std::shared_ptr<MessageQueue> target;
  if (!ownerQueue(hwnd, target)) {
    return nullptr;
  }
  if (!target) {
    return fn();
  }
  // The message owns its call: the owner may still run it after the caller stopped waiting.
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->msg = WM_NULL;
  sent->ownedCall = std::make_shared<const std::function<MRESULT()>>(std::move(fn));
  sent->call = sent->ownedCall.get();
  return sendAndWait(target, sent, &deadline);
}

}  // namespace pm::win

using namespace pm;

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return win::sendMessage(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::shared_ptr<win::MessageQueue> queue;
  if (hwnd == 0) {
    // No window: the message goes to the calling thread's own queue.
    queue = win::queueOrFail();
  } else {
    core::WmLock lock;
    const win::Window* w = win::findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    queue = w->queue;
    if (!queue) {
      core::setError(PMERR_NO_MSG_QUEUE);  // the system windows have no queue to post to
    }
  }
  if (!queue) {
    return FALSE;
  }
  const QMSG qmsg{hwnd, msg, mp1, mp2, static_cast<ULONG>(win::nowMs()), win::pointerPosition(), 0};
  win::trace(win::TraceChannel::Msg, "post %08x %04x %p %p", hwnd, msg, mp1, mp2);
  return win::postToQueue(*queue, qmsg) ? TRUE : FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  std::shared_ptr<win::MessageQueue> queue = win::findQueue(hmq);
  if (!queue) {
    core::setError(PMERR_INVALID_HMQ);
    return FALSE;
  }
  const QMSG qmsg{0, msg, mp1, mp2, static_cast<ULONG>(win::nowMs()), win::pointerPosition(), 0};
  return win::postToQueue(*queue, qmsg) ? TRUE : FALSE;
}

namespace {

// What WinGetMsg and WinPeekMsg check before they fetch: the caller's queue, the message record
// and the filter; null (with the last error set) when any of them is unusable.
std::shared_ptr<pm::win::MessageQueue> queueForFetch(PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                                                     ULONG msgFilterLast, pm::win::Filter& filter) {
  std::shared_ptr<pm::win::MessageQueue> queue = pm::win::queueOrFail();
  if (!queue) {
    return nullptr;
  }
  if (!pqmsg) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return nullptr;
  }
  if (!pm::win::makeFilter(hwndFilter, msgFilterFirst, msgFilterLast, filter)) {
    return nullptr;
  }
  return queue;
}

}  // namespace

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
  win::Filter filter;
  const std::shared_ptr<win::MessageQueue> queue =
      queueForFetch(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, filter);
  if (!queue) {
    return FALSE;
  }
  win::fetch(*queue, hab, filter, true, true, *pqmsg);
  return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl) {
  win::Filter filter;
  const std::shared_ptr<win::MessageQueue> queue =
      queueForFetch(pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, filter);
  if (!queue) {
    return FALSE;
  }
  return win::fetch(*queue, hab, filter, (fl & PM_REMOVE) != 0, false, *pqmsg) ? TRUE : FALSE;
}

BOOL WinWaitMsg(HAB hab, ULONG msgFirst, ULONG msgLast) {
  std::shared_ptr<win::MessageQueue> queue = win::queueOrFail();
  if (!queue) {
    return FALSE;
  }
  win::Filter filter;
  win::makeFilter(0, msgFirst, msgLast, filter);
  QMSG qmsg{};
  win::fetch(*queue, hab, filter, false, true, qmsg);
  return TRUE;
}

MRESULT WinDispatchMsg(HAB /*hab*/, PQMSG pqmsg) {
  if (!pqmsg) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return nullptr;
  }
  if (pqmsg->hwnd == 0) {
    return nullptr;  // a queue message for no window has no procedure to go to
  }
  win::setDispatchMark(pqmsg->hwnd, pqmsg->msg);
  const MRESULT result = win::sendMessage(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
  win::clearDispatchMark();  // not taken when no recording procedure asked
  return result;
}

BOOL WinInSendMsg(HAB /*hab*/) {
  return win::threadLink().inSend > 0 ? TRUE : FALSE;
}

BOOL WinBroadcastMsg(HWND hwndParent, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG rgf) {
  if ((rgf & BMSG_POSTQUEUE) != 0) {
    for (const auto& queue : win::allQueues()) {
      WinPostQueueMsg(queue->hmq, msg, mp1, mp2);
    }
    return TRUE;
  }
  std::vector<HWND> targets;
  {
    core::WmLock lock;
    const win::Window* parent = win::findWindowOrFail(hwndParent);
    if (!parent) {
      return FALSE;
    }
    // Children front to back, each followed by its own descendants when asked for.
    std::vector<HWND> all;
    for (HWND child : parent->children) {
      if (const win::Window* c = win::findWindow(child)) {
        if ((rgf & BMSG_DESCENDANTS) != 0) {
          win::collectPreorder(*c, all);
        } else {
          all.push_back(child);
        }
      }
    }
    for (HWND hwnd : all) {
      const win::Window* w = win::findWindow(hwnd);
      if ((rgf & BMSG_FRAMEONLY) != 0 && !(w->windowClass && (w->windowClass->style & CS_FRAME) != 0)) {
        continue;
      }
      targets.push_back(hwnd);
    }
  }
  const win::KeepLastError keep;  // windows gone meanwhile are skipped, not an error
  for (HWND hwnd : targets) {
    if ((rgf & BMSG_SEND) != 0) {
      win::sendMessage(hwnd, msg, mp1, mp2);
    } else {
      WinPostMsg(hwnd, msg, mp1, mp2);
    }
  }
  return TRUE;
}
