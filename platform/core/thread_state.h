// Per-thread state of the platform: the OS/2-style thread id, the last error, and the record
// that others use to wait for, suspend and resume the thread.
//
// Every thread that calls into the platform gets a record on first use; it lives until the
// thread ends. ThreadState is touched only by its own thread, so it needs no lock. Thread ids
// start at 1 for the first thread that asks (the main thread in a program); the lowest free id
// is handed out, and an id comes back only after the thread that had it has ended.
#ifndef PM_CORE_THREAD_STATE_H
#define PM_CORE_THREAD_STATE_H

#include <pthread.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "pm/types.h"

namespace pm::core {

struct ThreadState {
  TID tid = 0;
  ERRORID lastError = 0;
  HAB hab = 0;
  HMQ hmq = 0;
};

// What other threads may know of a thread. Shared: the registry holds it while the thread
// lives, and whoever waits for or suspends the thread holds it for as long as that takes.
struct ThreadEntry {
  TID tid = 0;
  pthread_t handle{};
  // Guards ended and the sending of signals: once ended is set, no signal goes to the thread.
  // running is set once handle names the thread.
  std::mutex mutex;
  bool running = false;
  bool ended = false;
  // Suspension: how often DosSuspendThread was called without a resume, how many stop requests
  // the thread has acknowledged, and how many times a resume ended a suspension. All three are
  // futex words.
  std::atomic<int> suspendCount{0};
  std::atomic<int> stopAcks{0};
  std::atomic<int> releases{0};
  // The stack size that the thread start was asked for (0 when not started by it).
  ULONG stackRequested = 0;
  // DosKillThread asked the thread to end: it does so at its next platform entry point.
  std::atomic<bool> killRequested{false};
};

// The calling thread's record, made on first use.
ThreadState& currentThread();
// The calling thread's OS/2-style id.
TID currentTid();
// The calling thread's entry.
ThreadEntry& currentThreadEntry();
// The calling thread's entry, or null before it has one. Safe in a signal handler.
ThreadEntry* currentThreadEntryIfAny();
// False before the thread has an entry and once it has begun to end. Safe in a signal handler.
bool currentThreadStoppable();

// A new entry with an id of its own, for a thread about to be started.
std::shared_ptr<ThreadEntry> reserveThreadEntry();
// Gives back an entry whose thread could not be started.
void discardThreadEntry(const std::shared_ptr<ThreadEntry>& entry);
// Run first on a started thread: the thread takes the entry reserved for it.
void adoptThreadEntry(std::shared_ptr<ThreadEntry> entry);

// The live thread with that id, or null.
std::shared_ptr<ThreadEntry> findThread(TID tid);

enum class ThreadWait { Ended, Running, Unknown };
// Waits (or, with wait false, only looks) for a thread to end. A thread that has ended and
// whose id has not been handed out again counts as ended; an id never handed out is unknown.
ThreadWait waitForThread(TID tid, bool wait);
// Waits for any thread other than the caller to end, and gives its id. Each end is reported
// once, oldest first: a thread that ended before the call and that no wait has reported yet
// (and whose id was not handed out again) is reported at once, also without waiting.
ThreadWait waitForAnyThread(bool wait, TID& ended);

// Sets the calling thread's last error to an error-severity id for a PM error number.
void setError(ULONG pmError);
// Sets the last error to a full error id (severity and number).
void setErrorId(ERRORID id);
// Returns the last error and clears it, as WinGetLastError does.
ERRORID takeError();

}  // namespace pm::core

#endif
