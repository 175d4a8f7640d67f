// Stopping a thread for DosSuspendThread: a signal asks the thread to stop, and it waits in the
// signal handler until its suspension count falls back to 0.
//
// A thread that holds a platform lock when the request arrives acknowledges it at once but
// stops only when it lets go of its last platform lock, so a suspended thread never keeps a
// lock that others wait for. The requester waits for the acknowledgement, so when
// DosSuspendThread returns the target runs no more of its own code.
#ifndef PM_DOS_THREAD_STOP_H
#define PM_DOS_THREAD_STOP_H

#include "core/thread_state.h"
#include "pm/types.h"

namespace pm::dos {

// Installs the stop signal's handler and the lock-release hook; idempotent.
void installThreadStop();
// The signal that asks a thread to stop.
int stopSignal();

// All three are called with entry.mutex held and the entry running and not ended.
void suspendThread(core::ThreadEntry& entry);
// Counts a suspension of a thread known to run none of its own code yet and to let go of a
// platform lock before it does (one that DosCreateThread makes suspended): no signal is needed,
// it stops as it lets go of that lock.
void holdUnstarted(core::ThreadEntry& entry);
// False when the thread was not suspended.
bool resumeThread(core::ThreadEntry& entry);

}  // namespace pm::dos

#endif
