// A program whose window thread is stopped inside a window procedure: a WindowThread whose one
// window, on a message the constructor posts, does not return until the test lets it go. Until
// then the thread neither takes messages nor answers sends, as a program busy in a long
// handler; afterwards it handles what was sent to it meanwhile and runs on.
//
// Contract: made and destroyed on the test's thread; letGo() may be called from any thread and
// more than once. Destruction lets the thread go and ends it.
#ifndef PM_TESTING_STOPPED_THREAD_H
#define PM_TESTING_STOPPED_THREAD_H

#include <atomic>
#include <latch>
#include <optional>

#include "pm/types.h"
#include "testing/window_thread.h"

namespace pm::testing {

class StoppedWindowThread {
 public:
  // The window: a child of parent with the text and style given, at (10, 10), 50 by 20 pels,
  // id 77. The constructor returns once the thread is stopped.
  StoppedWindowThread(HWND parent, PCSZ text, ULONG style);
  ~StoppedWindowThread();
  StoppedWindowThread(const StoppedWindowThread&) = delete;
  StoppedWindowThread& operator=(const StoppedWindowThread&) = delete;

  HWND hwnd() const { return m_thread->hwnd(); }
  // Lets the window procedure return, and waits until the thread has handled everything sent to
  // it meanwhile.
  void letGo();

 private:
  static MRESULT EXPENTRY stoppingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

  std::latch m_stopped{1};
  std::latch m_go{1};
  std::atomic<bool> m_released{false};
  std::optional<WindowThread> m_thread;
};

}  // namespace pm::testing

#endif
