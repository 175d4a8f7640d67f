// The process's critical section (DosEnterCritSec, DosExitCritSec) and the gate that platform
// entry points pass through.
//
// One thread at a time holds the critical section; it may enter it again (the count nests).
// While it holds it, every other thread that reaches a platform entry point waits at the gate
// there until the holder leaves it or ends. The gate costs one atomic load when nobody holds
// the section.
//
// Why this cannot deadlock with a stopped thread: a thread waits at the gate only when it
// holds no platform lock (entry points call the gate before they take one, and the window
// manager's lock calls it only for its outermost taking), and a thread that DosSuspendThread
// stops is stopped only at a moment when it holds no platform lock either (see
// core/platform_lock.h). So the holder of the critical section never waits for a lock that a
// waiting or suspended thread keeps.
#ifndef PM_CORE_CRIT_SEC_H
#define PM_CORE_CRIT_SEC_H

#include <atomic>

#include "pm/types.h"

namespace pm::core {

struct ThreadEntry;

namespace detail {
extern std::atomic<bool> g_critSecActive;
extern std::atomic<int> g_killsPending;
bool critSecOwnedHere();
void critSecWait();
void endIfKilled();
}  // namespace detail

// Waits while another thread holds the critical section. A thread that DosKillThread asked to
// end ends here, where it holds no platform lock.
inline void critSecGate() {
  if (detail::g_killsPending.load(std::memory_order_acquire) != 0) {
    detail::endIfKilled();
  }
  if (detail::g_critSecActive.load(std::memory_order_acquire) && !detail::critSecOwnedHere()) {
    detail::critSecWait();
  }
}

// Enters (or enters again) the critical section; NO_ERROR or ERROR_CRITSEC_OVERFLOW.
APIRET enterCritSec();
// Leaves one level; NO_ERROR or ERROR_CRITSEC_UNDERFLOW when the thread does not hold it.
APIRET exitCritSec();
// Called as a thread ends: a critical section it still holds ends with it.
void endCritSecOfEndingThread();
// Asks a thread to end at its next platform entry point (DosKillThread).
void requestThreadEnd(ThreadEntry& entry);

}  // namespace pm::core

#endif
