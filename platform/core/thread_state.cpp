// Per-thread platform state, the allocation of OS/2-style thread ids and waiting for threads.
#include "core/thread_state.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <set>

#include "core/crit_sec.h"
#include "core/platform_lock.h"

namespace pm::core {
namespace {

// The live threads, by id, the ids of threads that have ended since their id was last handed
// out, and, in the order they ended, those of them no wait has reported yet: a wait for any
// thread reports each end once, so two threads that end before the waiter wakes are both
// reported, one by each wait.
class ThreadRegistry {
 public:
  // A thread registering itself is running already; one about to be started is marked running
  // by its starter.
  std::shared_ptr<ThreadEntry> reserve(bool self) {
    auto entry = std::make_shared<ThreadEntry>();
    if (self) {
      entry->handle = pthread_self();
      entry->running = true;
    }
    PlatformLock lock(m_mutex);
    TID tid = 1;
    while (m_live.count(tid) != 0) {
      ++tid;
    }
    entry->tid = tid;
    m_live.emplace(tid, entry);
    m_ended.erase(tid);
    forgetUnreported(tid);
    return entry;
  }

  void discard(const std::shared_ptr<ThreadEntry>& entry) {
    PlatformLock lock(m_mutex);
    m_live.erase(entry->tid);
  }

  void ended(const std::shared_ptr<ThreadEntry>& entry) {
    {
      PlatformLock lock(m_mutex);
      m_live.erase(entry->tid);
      m_ended.insert(entry->tid);
      m_unreported.push_back(entry->tid);
    }
    m_changed.notify_all();
  }

  std::shared_ptr<ThreadEntry> find(TID tid) {
    PlatformLock lock(m_mutex);
    auto it = m_live.find(tid);
    return it == m_live.end() ? nullptr : it->second;
  }

  ThreadWait wait(TID tid, bool wait) {
    PlatformLock lock(m_mutex);
    auto it = m_live.find(tid);
    if (it == m_live.end()) {
      if (m_ended.count(tid) == 0) {
        return ThreadWait::Unknown;
      }
      forgetUnreported(tid);
      return ThreadWait::Ended;
    }
    // Hold the entry itself: once it ends, its id may go to a new thread.
    const std::shared_ptr<ThreadEntry> entry = it->second;
    if (!wait) {
      return ThreadWait::Running;
    }
    lock.wait(m_changed, [&] { return m_live.count(tid) == 0 || m_live.at(tid) != entry; });
    forgetUnreported(tid);
    return ThreadWait::Ended;
  }

  ThreadWait waitAny(bool wait, TID self, TID& endedTid) {
    PlatformLock lock(m_mutex);
    if (m_unreported.empty()) {
      const bool others =
          std::any_of(m_live.begin(), m_live.end(), [&](const auto& item) { return item.first != self; });
      if (!others) {
        return ThreadWait::Unknown;
      }
      if (!wait) {
        return ThreadWait::Running;
      }
      lock.wait(m_changed, [&] { return !m_unreported.empty(); });
    }
    endedTid = m_unreported.front();
    m_unreported.pop_front();
    return ThreadWait::Ended;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<TID, std::shared_ptr<ThreadEntry>> m_live;
  // Guarded by m_mutex.
  void forgetUnreported(TID tid) {
    m_unreported.erase(std::remove(m_unreported.begin(), m_unreported.end(), tid), m_unreported.end());
  }

  std::set<TID> m_ended;
  std::deque<TID> m_unreported;
};

ThreadRegistry& registry() {
  // Never destroyed: threads may end after static destruction has begun.
  static ThreadRegistry* instance = new ThreadRegistry;
  return *instance;
}

// An entry handed to a thread that is being started, taken by its record.
thread_local std::shared_ptr<ThreadEntry> t_adopted;
// A plain copy of the record's entry pointer, for signal handlers; it outlives the record's
// end so that a stop request that arrives meanwhile is still acknowledged.
thread_local ThreadEntry* t_entry = nullptr;
// False once the thread has begun to end: from then on it is never stopped.
thread_local bool t_stoppable = false;

struct ThreadRecord {
  ThreadState state;
  std::shared_ptr<ThreadEntry> entry;

  ThreadRecord() : entry(t_adopted ? std::move(t_adopted) : registry().reserve(true)) {
    state.tid = entry->tid;
    t_entry = entry.get();
    t_stoppable = true;
  }
  // The thread has ended as far as the platform knows: no more signals reach it, those who
  // wait for it go on, its id is free, and a critical section it held ends.
  ~ThreadRecord() {
    // A thread stopped from here on could never be resumed: resuming an ended thread fails.
    t_stoppable = false;
    {
      PlatformLock lock(entry->mutex);
      entry->ended = true;
    }
    registry().ended(entry);
    endCritSecOfEndingThread();
    t_entry = nullptr;
  }
  ThreadRecord(const ThreadRecord&) = delete;
  ThreadRecord& operator=(const ThreadRecord&) = delete;
};

ThreadRecord& record() {
  thread_local ThreadRecord instance;
  return instance;
}

}  // namespace

ThreadState& currentThread() {
  return record().state;
}

TID currentTid() {
  return currentThread().tid;
}

ThreadEntry& currentThreadEntry() {
  return *record().entry;
}

ThreadEntry* currentThreadEntryIfAny() {
  return t_entry;
}

bool currentThreadStoppable() {
  return t_stoppable;
}

std::shared_ptr<ThreadEntry> reserveThreadEntry() {
  return registry().reserve(false);
}

void discardThreadEntry(const std::shared_ptr<ThreadEntry>& entry) {
  registry().discard(entry);
}

void adoptThreadEntry(std::shared_ptr<ThreadEntry> entry) {
  t_adopted = std::move(entry);
  (void)record();
}

std::shared_ptr<ThreadEntry> findThread(TID tid) {
  return registry().find(tid);
}

ThreadWait waitForThread(TID tid, bool wait) {
  return registry().wait(tid, wait);
}

ThreadWait waitForAnyThread(bool wait, TID& ended) {
  return registry().waitAny(wait, currentTid(), ended);
}

void setError(ULONG pmError) {
  currentThread().lastError = MAKEERRORID(SEVERITY_ERROR, pmError);
}

void setErrorId(ERRORID id) {
  currentThread().lastError = id;
}

ERRORID takeError() {
  ThreadState& state = currentThread();
  const ERRORID id = state.lastError;
  state.lastError = 0;
  return id;
}

}  // namespace pm::core
