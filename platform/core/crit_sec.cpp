// The process's critical section.
#include "core/crit_sec.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>

#include "core/platform_lock.h"
#include "core/thread_state.h"
#include "pm/doserr.h"

namespace pm::core {
namespace detail {
std::atomic<bool> g_critSecActive{false};
std::atomic<int> g_killsPending{0};

void endIfKilled() {
  ThreadEntry* entry = currentThreadEntryIfAny();
  if (!entry || !entry->killRequested.exchange(false)) {
    return;
  }
  g_killsPending.fetch_sub(1, std::memory_order_acq_rel);
  endCritSecOfEndingThread();
  ::pthread_exit(nullptr);
}
}  // namespace detail

void requestThreadEnd(ThreadEntry& entry) {
  if (!entry.killRequested.exchange(true)) {
    detail::g_killsPending.fetch_add(1, std::memory_order_acq_rel);
  }
}

namespace {

constexpr ULONG kMaxDepth = 0xFFFF;

// This thread's nesting depth; non-zero only on the holder.
thread_local ULONG t_depth = 0;

struct CritSec {
  std::mutex mutex;
  std::condition_variable released;
  bool held = false;
};

CritSec& critSec() {
  // Never destroyed: threads may still pass the gate while static destruction runs.
  static CritSec* instance = new CritSec;
  return *instance;
}

void release() {
  CritSec& section = critSec();
  {
    PlatformLock lock(section.mutex);
    section.held = false;
    detail::g_critSecActive.store(false, std::memory_order_release);
  }
  section.released.notify_all();
}

}  // namespace

namespace detail {

bool critSecOwnedHere() {
  return t_depth != 0;
}

void critSecWait() {
  CritSec& section = critSec();
  PlatformLock lock(section.mutex);
  lock.wait(section.released, [&] { return !section.held; });
}

}  // namespace detail

APIRET enterCritSec() {
  if (t_depth != 0) {
    if (t_depth == kMaxDepth) {
      return ERROR_CRITSEC_OVERFLOW;
    }
    ++t_depth;
    return NO_ERROR;
  }
  CritSec& section = critSec();
  PlatformLock lock(section.mutex);
  lock.wait(section.released, [&] { return !section.held; });
  section.held = true;
  // The depth is set before the lock goes, so this thread passes its own gate from here on.
  t_depth = 1;
  detail::g_critSecActive.store(true, std::memory_order_release);
  return NO_ERROR;
}

APIRET exitCritSec() {
  if (t_depth == 0) {
    return ERROR_CRITSEC_UNDERFLOW;
  }
  if (--t_depth == 0) {
    release();
  }
  return NO_ERROR;
}

void endCritSecOfEndingThread() {
  if (t_depth != 0) {
    t_depth = 0;
    release();
  }
}

}  // namespace pm::core
