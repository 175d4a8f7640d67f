// Per-thread state of the platform: the OS/2-style thread id and the last error.
//
// Every thread that calls into the platform gets a record on first use; it lives until the
// thread ends. Only its own thread touches it, so it needs no lock. Thread ids start at 1 for
// the first thread that asks (the main thread in a program) and are reused only after the
// thread that had one has ended.
#ifndef PM_CORE_THREAD_STATE_H
#define PM_CORE_THREAD_STATE_H

#include "pm/types.h"

namespace pm::core {

struct ThreadState {
  TID tid = 0;
  ERRORID lastError = 0;
  HAB hab = 0;
  HMQ hmq = 0;
};

// The calling thread's record, made on first use.
ThreadState& currentThread();

// The calling thread's OS/2-style id.
TID currentTid();

// Sets the calling thread's last error to an error-severity id for a PM error number.
void setError(ULONG pmError);
// Sets the last error to a full error id (severity and number).
void setErrorId(ERRORID id);
// Returns the last error and clears it, as WinGetLastError does.
ERRORID takeError();

}  // namespace pm::core

#endif
