// The window-manager lock and the count of platform locks a thread holds.
#include "core/wm_lock.h"

#include <atomic>
#include <cassert>

#include "core/crit_sec.h"

namespace pm::core {
namespace {
// Read by the stop signal's handler on the same thread, so it is a lock-free atomic.
thread_local std::atomic<int> t_locksHeld{0};
thread_local bool t_wmHeld = false;
std::atomic<LockReleasedHandler> g_releasedHandler{nullptr};
}  // namespace

std::mutex& wmMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

bool wmLockHeldByThisThread() {
  return t_wmHeld;
}

void assertWmLockFree() {
  assert(!t_wmHeld && "blocking wait with the window-manager lock held");
}

WmLock::WmLock() {
  lock();
}

WmLock::~WmLock() {
  if (m_held) {
    unlock();
  }
}

void WmLock::lock() {
  assert(!t_wmHeld && "window-manager lock taken twice by one thread");
  // Taking the lock from outside every other platform lock is an entry into the window
  // system, where a critical section held by another thread makes this one wait.
  if (t_locksHeld.load() == 0) {
    critSecGate();
  }
  // Counted before it is taken, so the thread is never stopped holding it uncounted.
  noteLockTaken();
  wmMutex().lock();
  t_wmHeld = true;
  m_held = true;
}

void WmLock::unlock() {
  t_wmHeld = false;
  m_held = false;
  wmMutex().unlock();
  noteLockReleased();
}

void setLockReleasedHandler(LockReleasedHandler handler) {
  g_releasedHandler.store(handler);
}

void noteLockTaken() {
  ++t_locksHeld;
}

void noteLockReleased() {
  if (--t_locksHeld == 0) {
    if (LockReleasedHandler handler = g_releasedHandler.load()) {
      handler();
    }
  }
}

int platformLocksHeld() {
  return t_locksHeld.load();
}

}  // namespace pm::core
