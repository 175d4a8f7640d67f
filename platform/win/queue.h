// Message queues: the per-thread record that holds posted messages, messages sent from other
// threads, timers and queue hooks, and the clock that stamps messages and runs timers.
//
// Contract. A MessageQueue is made by WinCreateMsgQueue on its thread and shared (shared_ptr)
// by the windows of that thread and by senders waiting for a reply, so it outlives its HMQ. Its
// lists are guarded by its own mutex, a leaf lock: it may be taken while holding the
// window-manager lock, never the other way round, and never across a call out. Only the owning
// thread waits on its condition variable; every other thread that adds work bumps `serial` and
// notifies. When the queue ends (WinDestroyMsgQueue, or its thread ends) `alive` turns false and
// every sent message still waiting is answered 0.
#ifndef PM_WIN_QUEUE_H
#define PM_WIN_QUEUE_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "core/platform_lock.h"
#include "core/wm_lock.h"
#include "pm/win.h"

namespace pm::win {

// A message sent to another thread, and the slot its answer comes back in.
struct SentMessage {
  HWND hwnd = 0;
  ULONG msg = 0;
  MPARAM mp1 = nullptr;
  MPARAM mp2 = nullptr;
  // When set, the receiver runs this instead of the window procedure (runOnOwnerThread); it
  // lives on the waiting sender's stack.
  const std::function<MRESULT()>* call = nullptr;
  // The call itself when the message owns it (runOnOwnerThreadUntil): the sender may stop
  // waiting, and the call must outlive it.
  std::shared_ptr<const std::function<MRESULT()>> ownedCall;
  std::shared_ptr<struct MessageQueue> replyTo;  // the sender's queue, woken by the answer
  MRESULT result = nullptr;                      // guarded by replyTo->mutex
  bool done = false;                             // guarded by replyTo->mutex
  std::atomic<bool> answered{false};             // done, readable without the lock (set after result)
};

struct Timer {
  HWND hwnd = 0;
  ULONG id = 0;
  ULONG interval = 0;  // milliseconds
  std::uint64_t due = 0;
};

struct Hook {
  LONG kind = 0;
  PFN proc = nullptr;
};

// A window filed as needing paint: WM_PAINT goes to parents first (the shallower window in the
// window tree), then in creation order.
// Windows paint parents first, and siblings back to front, so that where siblings that do not
// clip each other overlap, the one in front shows.
struct PaintKey {
  int depth = 0;
  std::int64_t z = 0;  // the window's zKey: larger is further back
  std::uint64_t created = 0;
  HWND hwnd = 0;
  bool operator<(const PaintKey& other) const {
    if (depth != other.depth) {
      return depth < other.depth;
    }
    return z != other.z ? z > other.z : created < other.created;
  }
};

struct MessageQueue {
  HMQ hmq = 0;
  HAB hab = 0;
  TID tid = 0;

  std::mutex mutex;
  std::condition_variable cv;
  // Guarded by mutex.
  std::deque<QMSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  std::vector<Hook> hooks;   // oldest first; they run newest first
  std::uint64_t serial = 0;  // bumped whenever work arrives; a waiter sleeps while it is unchanged
  bool alive = true;
  bool cancelShutdownAlways = false;
  bool waiting = false;  // the owner sleeps in a message call, having found nothing to do
  // The queue's accelerator table (WinSetAccelTable with no window), 0 for none.
  std::atomic<HACCEL> accelTable{0};

  // The windows of this queue whose update region is not empty, kept by win/paint.cpp and
  // guarded by the window-manager lock (not by mutex). Those found hidden when WM_PAINT was
  // looked for wait in paintHidden until a window is shown again, so hidden windows cost a
  // fetch nothing. Mutable: looking for the next window to paint sets hidden ones aside.
  mutable std::set<PaintKey> paintNeeded;
  mutable std::set<PaintKey> paintHidden;
  mutable std::uint64_t paintHiddenSince = 0;  // the count of windows shown when last sorted
};

// Holds a queue's mutex, counted as a platform lock (core/platform_lock.h) so that the thread
// is never suspended while holding it.
class QueueGuard : public core::PlatformLock {
 public:
  explicit QueueGuard(MessageQueue& queue) : core::PlatformLock(queue.mutex) {}
};

// Adds work and wakes the owner: every producer goes through these.
bool postToQueue(MessageQueue& queue, const QMSG& qmsg);
void wakeQueue(MessageQueue& queue);

// The calling thread's queue, or null.
std::shared_ptr<MessageQueue> currentQueue();
// The queue behind an HMQ (HMQ_CURRENT for the calling thread's), or null.
std::shared_ptr<MessageQueue> findQueue(HMQ hmq);
// Every live queue.
std::vector<std::shared_ptr<MessageQueue>> allQueues();

// Answers a sent message and wakes its sender.
void replySent(SentMessage& sent, MRESULT result);
// Delivers one message sent from another thread, on the receiving thread.
void handleSent(MessageQueue& queue, const std::shared_ptr<SentMessage>& sent);
// Delivers every message sent to the calling thread's queue that is waiting now.
void handleAllSent(MessageQueue& queue);

// Idle: the system input queue is empty and every queue's thread sleeps in a message call with
// nothing posted, sent, due or to paint. The calling thread's own queue counts as idle when it has nothing
// pending (it cannot be asleep while it asks). Waits until that holds or the time runs out; true when it
// held.
bool waitAllQueuesIdle(ULONG timeoutMs);
bool allQueuesIdle();
// Called by a queue's thread right before it sleeps; wakes idle waiters to look again.
void noteQueueWaiting();

// The system's shutdown: posts WM_QUIT to every queue that has not cancelled shutdown for good.
void startShutdown();

// ---- The system input queue (win/input.cpp) ---------------------------------------------------

// The fetch seam of WinGetMsg and WinPeekMsg, after sent and posted messages. Routes the head of
// the system input queue when the event before it was handled (any thread may route; WM_HITTEST
// goes to the window's own thread), then takes the routed message when it is for this queue's
// thread and the filter accepts it. With remove the message counts as taken: the keyboard state
// moves on, and the next event waits until this thread comes back for its next message.
bool takeInput(const MessageQueue& queue, const std::function<bool(HWND, ULONG)>& accepts, bool remove,
               QMSG& out);
// The queue's thread came back for its next message: the input it took last has been handled.
void finishTakenInput(const MessageQueue& queue);
// The queue ended: input taken by its thread is handled, input waiting for it is dropped.
void noteInputQueueEnded(const MessageQueue& queue);
// Nothing waits in the system input queue, nothing is being routed, and no routed message waits
// or is being handled.
bool systemInputIdle();

// ---- The clock --------------------------------------------------------------------------------

// Where time comes from. The real clock is the monotonic clock; tests install one they advance
// by hand, and call noteTimeChanged() after each step so that waiting threads look again.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual std::uint64_t nowMs() = 0;
  // True when time moves by itself, so that a queue with a timer may sleep until it is due.
  virtual bool advancesByItself() const = 0;
};
// Installs a time source (null restores the real clock). The source must outlive its use.
void setTimeSource(TimeSource* source);
std::uint64_t nowMs();
void noteTimeChanged();

// ---- The program's end -----------------------------------------------------------------------

// Called at the end of every WinTerminate, once the thread's queue and anchor block are gone,
// without any lock held: the program may end right after, and the automation channel installs
// one that lets the answers it still owes go out first. Without one nothing happens.
using TerminateHandler = void (*)();
void setTerminateHandler(TerminateHandler handler);

// ---- Hooks --------------------------------------------------------------------------------------

// The hooks of a kind that apply on the calling thread: its queue's, newest first, then the
// system's.
std::vector<PFN> hooksFor(LONG kind);
// True while any hook of the kind may be set, so the common path skips the lookup otherwise.
bool anySendHooks();
bool anyHooks(LONG kind);
// Calls the HK_INPUT hooks for a message leaving the queue; true when one swallowed it.
bool callInputHooks(HAB hab, QMSG& qmsg, ULONG fs);
// Calls the HK_SENDMSG hooks for a message about to be delivered.
void callSendHooks(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool interThread);
// Calls the HK_HELP hooks for a help request that no window took; true when one handled it.
bool callHelpHooks(HAB hab, SHORT mode, USHORT idTopic, USHORT idSubTopic, RECTL* position);
// Calls the HK_DESTROYWINDOW hooks for a window being destroyed (its handle still works).
void callDestroyWindowHooks(HWND hwnd);

// ---- Timers -------------------------------------------------------------------------------------

// The earliest due time among the queue's timers the filter accepts, or UINT64_MAX; the caller
// holds queue.mutex.
std::uint64_t nextTimerDue(const MessageQueue& queue, const std::function<bool(HWND, ULONG)>& accepts);
// Takes a due timer's WM_TIMER (re-arming the timer when remove is set); the caller holds
// queue.mutex. The filter accepts or refuses a message by window and number.
bool takeDueTimer(MessageQueue& queue, const std::function<bool(HWND, ULONG)>& accepts, bool remove,
                  QMSG& out);
// Stops every timer of a window (it is being destroyed).
void stopWindowTimers(HWND hwnd, MessageQueue& queue);

}  // namespace pm::win

#endif
