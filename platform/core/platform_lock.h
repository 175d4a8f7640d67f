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
  explicit PlatformLock(std::mutex& mutex) : m_mutex(mutex) { lock(); }
  ~PlatformLock() {
    if (m_held) {
      unlock();
    }
  }
  PlatformLock(const PlatformLock&) = delete;
  PlatformLock& operator=(const PlatformLock&) = delete;

  void lock() {
    noteLockTaken();
    m_mutex.lock();
    m_held = true;
  }
  void unlock() {
    m_held = false;
    m_mutex.unlock();
    noteLockReleased();
  }
  // Waits on a condition variable with the mutex. The lock still counts as held while the
  // thread waits, so a stop asked for meanwhile takes effect once the thread lets go of it.
  template <typename Predicate>
  void wait(std::condition_variable& condition, Predicate ready) {
    std::unique_lock<std::mutex> inner(m_mutex, std::adopt_lock);
    condition.wait(inner, ready);
    inner.release();
  }

 private:
  std::mutex& m_mutex;
  bool m_held = false;
};

}  // namespace pm::core

#endif
