// The window-manager lock: one process-wide lock over the window tree and all window state.
//
// It is taken only through the WmLock guard, never held while a window procedure, hook or
// backend callback runs, and never held across a blocking wait (assertWmLockFree() says so at
// every such wait). It is not recursive: a thread that takes it twice is a fault, caught in
// debug builds.
#ifndef PM_CORE_WM_LOCK_H
#define PM_CORE_WM_LOCK_H

#include <mutex>

namespace pm::core {

std::mutex& wmMutex();
bool wmLockHeldByThisThread();
void assertWmLockFree();

class WmLock {
 public:
  WmLock();
  ~WmLock();
  WmLock(const WmLock&) = delete;
  WmLock& operator=(const WmLock&) = delete;

  // Lets a caller drop the lock early (before calling out) and take it again.
  void unlock();
  void lock();

 private:
  bool m_held = false;
};

// Called whenever the calling thread lets go of the last platform lock it holds: the point at
// which a pending suspension (DosSuspendThread) or critical section may stop the thread safely.
// The kernel layer installs the handler; without one nothing happens.
using LockReleasedHandler = void (*)();
void setLockReleasedHandler(LockReleasedHandler handler);
// Platform locks other than the window-manager lock report themselves through these, so that a
// thread is never stopped while it holds one.
void noteLockTaken();
void noteLockReleased();
int platformLocksHeld();

}  // namespace pm::core

#endif
