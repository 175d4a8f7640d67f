// Suspension of threads by signal, with stops deferred to a moment without platform locks.
#include "dos/thread_stop.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>

#include "core/wm_lock.h"

namespace pm::dos {
namespace {

// Futex calls on the atomic counters; plain system calls, so they may be made in a signal
// handler.
int* futexWord(std::atomic<int>& word) {
  return reinterpret_cast<int*>(&word);
}

void futexWait(std::atomic<int>& word, int expected) {
  ::syscall(SYS_futex, futexWord(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void futexWakeAll(std::atomic<int>& word) {
  ::syscall(SYS_futex, futexWord(word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// Waits until the suspension the thread stopped for is resumed. It waits for that resume
// rather than for the count to read 0: a DosSuspendThread that follows the resume at once raises
// the count again before the thread wakes, and its stop signal stays blocked while the thread
// is still in the handler of the last one, so a thread that went back to sleep there would never
// acknowledge it and the suspender would wait for good. Leaving here lets that signal in.
// `releases` is read before the stop is acknowledged, since the resume may follow at once.
void park(core::ThreadEntry& entry, int releases) {
  while (entry.suspendCount.load() > 0 && entry.releases.load() == releases) {
    futexWait(entry.releases, releases);
  }
}

void onStopSignal(int) {
  const int savedErrno = errno;
  if (core::ThreadEntry* entry = core::currentThreadEntryIfAny()) {
    const bool stopNow = core::currentThreadStoppable() && core::platformLocksHeld() == 0;
    const int releases = entry->releases.load();
    entry->stopAcks.fetch_add(1);
    futexWakeAll(entry->stopAcks);
    if (stopNow) {
      park(*entry, releases);
    }
  }
  errno = savedErrno;
}

// A stop that had to wait for the thread's platform locks happens here.
void onLastLockReleased() {
  core::ThreadEntry* entry = core::currentThreadEntryIfAny();
  if (entry == nullptr || !core::currentThreadStoppable()) {
    return;
  }
  // Read first: a suspension counted after this read is one this thread stops for.
  const int releases = entry->releases.load();
  if (entry->suspendCount.load() > 0) {
    park(*entry, releases);
  }
}

}  // namespace

int stopSignal() {
  return SIGRTMIN + 3;
}

void installThreadStop() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(stopSignal(), &action, nullptr);
    core::setLockReleasedHandler(onLastLockReleased);
  });
}

void suspendThread(core::ThreadEntry& entry) {
  if (entry.suspendCount.fetch_add(1) != 0) {
    return;
  }
  const int acks = entry.stopAcks.load();
  ::pthread_kill(entry.handle, stopSignal());
  while (entry.stopAcks.load() == acks) {
    futexWait(entry.stopAcks, acks);
  }
}

void holdUnstarted(core::ThreadEntry& entry) {
  entry.suspendCount.fetch_add(1);
}

bool resumeThread(core::ThreadEntry& entry) {
  if (entry.suspendCount.load() == 0) {
    return false;
  }
  if (entry.suspendCount.fetch_sub(1) == 1) {
    entry.releases.fetch_add(1);
    futexWakeAll(entry.releases);
  }
  return true;
}

}  // namespace pm::dos
