// Worker threads: the handle's reference counting, the start and the worker's end.
#include "services/gui_thread.h"

#include <new>

#include "pm/dos.h"
#include "services/runtime_error.h"

namespace {

void addReference(GuiThreadRecord* record) {
  if (record) {
    record->lRefs.fetch_add(1, std::memory_order_relaxed);
  }
}

// Drops one reference; whoever drops the last one frees the record.
void dropReference(GuiThreadRecord* record) {
  if (record && record->lRefs.fetch_sub(1, std::memory_order_acq_rel) <= 1) {
    delete record;
  }
}

// Reported when a thread operation meets a handle that names no started thread.
ULONG notStarted() {
  return GuiRuntimeError(GUIERR_THREAD_NOT_STARTED, 0, nullptr);
}

// Marks the worker ended, tells the notification window, ends its queue and anchor block, lets
// go of its reference and ends the thread: all inside the critical section, so that the
// process's other threads see these steps as one.
[[noreturn]] void endWorker(GuiThreadRecord* record, ULONG code) {
  DosEnterCritSec();
  // Everything the end needs is read before the record says it ended: from then on its starter
  // may start it again and write the fields anew (the critical section holds back only the
  // platform calls of other threads, not their plain work).
  const HAB hab = record->hab.load(std::memory_order_relaxed);
  const HMQ hmq = record->hmq.load(std::memory_order_relaxed);
  const HWND notify = record->hwndNotify;
  record->fEnded.store(1, std::memory_order_release);
  if (notify != 0 && WinIsWindow(hab, notify)) {
    WinPostMsg(notify, WM_GUITHREADENDED, MPFROMP(record), MPFROMLONG(code));
  }
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  dropReference(record);
  // The thread's end takes its critical section with it; the exit below never runs.
  pm::endThread();
}

// The record of the worker running on this thread: a worker may end itself before its starter
// has stored its id.
thread_local GuiThreadRecord* t_ownRecord = nullptr;

void threadEntry(void* argument) {
  auto* record = static_cast<GuiThreadRecord*>(argument);
  t_ownRecord = record;
  const HAB hab = WinInitialize(0);
  record->hab.store(hab, std::memory_order_relaxed);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  record->hmq.store(hmq, std::memory_order_relaxed);
  // The system's shutdown never posts WM_QUIT to a worker's queue.
  WinCancelShutdown(hmq, TRUE);
  record->pfnThread();
  endWorker(record, 0);
}

}  // namespace

GuiThread::GuiThread(const GuiThread& other) noexcept : m_record(other.m_record) {
  addReference(m_record);
}

GuiThread::GuiThread(GuiThreadRecord* record) noexcept : m_record(record) {
  addReference(m_record);
}

GuiThread& GuiThread::operator=(const GuiThread& other) noexcept {
  if (this != &other) {
    // Take the new reference first, so that assigning a handle that shares the record keeps it.
    addReference(other.m_record);
    dropReference(m_record);
    m_record = other.m_record;
  }
  return *this;
}

GuiThread::~GuiThread() {
  dropReference(m_record);
}

GuiThread GuiThreadNone() {
  static const GuiThread none;
  return none;
}

ULONG GuiThreadStart(GuiThread& thread, GuiThreadFunction fn, ULONG stackSize, HWND hwndNotify) {
  GuiThreadRecord* record = thread.m_record;
  if (record && record->tid.load() != -1 && record->fEnded.load(std::memory_order_acquire) == 0) {
    return GuiRuntimeError(GUIERR_THREAD_STARTED, 0, nullptr);
  }
  if (!record) {
    record = new (std::nothrow) GuiThreadRecord;
    if (!record) {
      return 0;
    }
    thread.m_record = record;
  }
  record->pfnThread = fn;
  record->hwndNotify = hwndNotify;
  record->fEnded.store(0, std::memory_order_relaxed);
  record->hab.store(0, std::memory_order_relaxed);
  record->hmq.store(0, std::memory_order_relaxed);
  // The worker's own reference is taken before it runs: a worker that ends at once drops it,
  // and must not find the count without it.
  addReference(record);
  const LONG tid = pm::beginThread(&threadEntry, record, stackSize == 0 ? kGuiDefaultThreadStack : stackSize);
  record->tid.store(tid);
  if (tid == -1) {
    dropReference(record);
    return 0;
  }
  return 1;
}

GuiThread GuiThreadCreate(GuiThreadFunction fn, ULONG stackSize, const GuiWindow& window) {
  GuiThread thread;
  GuiThreadStart(thread, fn, stackSize, window.hwndClient);
  return thread;
}

ULONG GuiThreadWait(GuiThread& thread) {
  GuiThreadRecord* record = thread.record();
  if (!record) {
    return notStarted();
  }
  TID tid = static_cast<TID>(record->tid.load());
  if (record->tid.load() == -1 || record->fEnded.load(std::memory_order_acquire) != 0) {
    return 1;
  }
  return DosWaitThread(&tid, DCWW_WAIT) == NO_ERROR ? 1 : 0;
}

namespace {

// The record of a thread that is running, or null after reporting error 7.
GuiThreadRecord* runningRecord(const GuiThread& thread) {
  GuiThreadRecord* record = thread.record();
  if (!record || record->tid.load() == -1 || record->fEnded.load(std::memory_order_acquire) != 0) {
    notStarted();
    return nullptr;
  }
  return record;
}

}  // namespace

ULONG GuiThreadSuspend(GuiThread& thread) {
  GuiThreadRecord* record = runningRecord(thread);
  if (!record) {
    return 0;
  }
  return DosSuspendThread(static_cast<TID>(record->tid.load())) == NO_ERROR ? 1 : 0;
}

ULONG GuiThreadResume(GuiThread& thread) {
  GuiThreadRecord* record = runningRecord(thread);
  if (!record) {
    return 0;
  }
  return DosResumeThread(static_cast<TID>(record->tid.load())) == NO_ERROR ? 1 : 0;
}

ULONG GuiThreadEnd(GuiThread& thread, ULONG code) {
  GuiThreadRecord* record = thread.record();
  if (!record || (record->tid.load() == -1 && record != t_ownRecord)) {
    return notStarted();
  }
  endWorker(record, code);
}

LONG GuiThreadId(const GuiThread& thread) {
  const GuiThreadRecord* record = thread.record();
  return record ? record->tid.load() : -1;
}

ULONG GuiThreadEqual(const GuiThread& a, const GuiThread& b) {
  return GuiThreadId(a) == GuiThreadId(b) ? 1 : 0;
}

ULONG GuiThreadNotEqual(const GuiThread& a, const GuiThread& b) {
  return GuiThreadId(a) != GuiThreadId(b) ? 1 : 0;
}
