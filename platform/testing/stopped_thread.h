// A program whose window thread is stopped: a PM thread that makes one WC_STATIC window and then
// stops in its own work, neither in a message call nor answering sends, until the test lets it
// go; it then handles what was sent to it meanwhile, destroys its window and ends.
//
// Contract: made and destroyed on the test's thread; letGo() may be called from any thread and
// more than once. Destruction lets the thread go and waits for it.
#ifndef PM_TESTING_STOPPED_THREAD_H
#define PM_TESTING_STOPPED_THREAD_H

#include <atomic>
#include <latch>
#include <thread>

#include "pm/types.h"

namespace pm::testing {

class StoppedWindowThread {
 public:
  // The window: a child of parent with the text and style given, at (10, 10), 50 by 20 pels,
  // id 77.
  StoppedWindowThread(HWND parent, PCSZ text, ULONG style);
  ~StoppedWindowThread();
  StoppedWindowThread(const StoppedWindowThread&) = delete;
  StoppedWindowThread& operator=(const StoppedWindowThread&) = delete;

  HWND hwnd() const { return m_hwnd.load(); }
  // Lets the thread go on, and waits until it has handled everything sent to it.
  void letGo();

 private:
  std::latch m_created{1};
  std::latch m_go{1};
  std::latch m_handled{1};
  std::atomic<bool> m_released{false};
  std::atomic<HWND> m_hwnd{0};
  std::thread m_thread;
};

}  // namespace pm::testing

#endif
