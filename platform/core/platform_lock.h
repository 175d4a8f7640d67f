// A guard for the platform's own mutexes that tells the suspension machinery a lock is held.
//
// A thread that DosSuspendThread or a critical section would stop is stopped only when it holds
// no platform lock, so no other thread can be left waiting for a lock that a stopped thread
// holds. The count is raised before the mutex is taken and lowered after it is let go, so a
// stop never falls in between.
#ifndef PM_CORE_PLATFORM_LOCK_H
#define PM_CORE_PLATFORM_LOCK_H

#include <condition_variable>
#include <mutex>

#include "core/wm_lock.h"

namespace pm::core {

class PlatformLock {
 public:
  explicit PlatformLock(std::mutex& mutex) : m_lock(mutex, std::defer_lock) { lock(); }
  ~PlatformLock() {
    if (m_lock.owns_lock()) {
      unlock();
    }
  }
  PlatformLock(const PlatformLock&) = delete;
  PlatformLock& operator=(const PlatformLock&) = delete;

  void lock() {
    noteLockTaken();
    m_lock.lock();
  }
  void unlock() {
    m_lock.unlock();
    noteLockReleased();
  }
  // Waits on a condition variable with the mutex. The lock still counts as held while the
  // thread waits, so a stop asked for meanwhile takes effect once the thread lets go of it.
  template <typename Predicate>
  void wait(std::condition_variable& condition, Predicate ready) {
    condition.wait(m_lock, ready);
  }
  // The held mutex for the timed and unconditioned waits of a condition variable; the same
  // holds as for wait().
  std::unique_lock<std::mutex>& raw() { return m_lock; }

 private:
  std::unique_lock<std::mutex> m_lock;
};

}  // namespace pm::core

#endif
