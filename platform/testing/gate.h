// A gate that test threads wait at until the test opens it, so that a worker, a command or a
// window procedure is surely held where the test wants it meanwhile.
//
// Any thread may open it or wait at it; once open it stays open. The object must outlive every
// thread that waits at it.
#ifndef PM_TESTING_GATE_H
#define PM_TESTING_GATE_H

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pm::testing {

class Gate {
 public:
  void open() {
    {
      std::lock_guard lock(m_mutex);
      m_open = true;
    }
    m_changed.notify_all();
  }
  void wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_open; });
  }
  // False when it has not opened within the limit, which only keeps a broken test from hanging.
  bool waitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_open; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
};

}  // namespace pm::testing

#endif  // PM_TESTING_GATE_H
