// Per-thread platform state and the allocation of OS/2-style thread ids.
#include "core/thread_state.h"

#include <mutex>
#include <set>

namespace pm::core {
namespace {

// Thread ids in use. The lowest free id is handed out, so ids are small and an id comes back
// only after the thread that held it has ended.
class TidRegistry {
 public:
  TID acquire() {
    std::lock_guard lock(m_mutex);
    TID tid = 1;
    while (m_used.count(tid) != 0) {
      ++tid;
    }
    m_used.insert(tid);
    return tid;
  }
  void release(TID tid) {
    std::lock_guard lock(m_mutex);
    m_used.erase(tid);
  }

 private:
  std::mutex m_mutex;
  std::set<TID> m_used;
};

TidRegistry& registry() {
  // Never destroyed: threads may end after static destruction has begun.
  static TidRegistry* instance = new TidRegistry;
  return *instance;
}

struct ThreadRecord {
  ThreadState state;
  ThreadRecord() { state.tid = registry().acquire(); }
  ~ThreadRecord() { registry().release(state.tid); }
  ThreadRecord(const ThreadRecord&) = delete;
  ThreadRecord& operator=(const ThreadRecord&) = delete;
};

}  // namespace

ThreadState& currentThread() {
  thread_local ThreadRecord record;
  return record.state;
}

TID currentTid() { return currentThread().tid; }

void setError(ULONG pmError) { currentThread().lastError = MAKEERRORID(SEVERITY_ERROR, pmError); }

void setErrorId(ERRORID id) { currentThread().lastError = id; }

ERRORID takeError() {
  ThreadState& state = currentThread();
  const ERRORID id = state.lastError;
  state.lastError = 0;
  return id;
}

}  // namespace pm::core
