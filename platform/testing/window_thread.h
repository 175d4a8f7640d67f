// A window on a thread of its own, for tests of what happens across threads.
//
// The thread takes an anchor block and a queue, lets the setup function make its window (and
// whatever else it needs) there, and runs its message loop until WM_QUIT. The constructor
// returns once the window exists; the destructor (or stop()) posts WM_QUIT to the thread's
// queue, waits for the loop to end, and lets the thread destroy its window and queue, as a
// program's thread does at its end.
//
// Contract: a WindowThread is made and destroyed by one test thread; hwnd(), hmq() and tid()
// may be read from any thread once the constructor returned.
#ifndef PM_TESTING_WINDOW_THREAD_H
#define PM_TESTING_WINDOW_THREAD_H

#include <functional>
#include <latch>
#include <thread>

#include "pm/win.h"

namespace pm::testing {

class WindowThread {
 public:
  // setup runs on the new thread with its anchor block and answers the thread's window.
  explicit WindowThread(std::function<HWND(HAB)> setup);
  ~WindowThread();
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  // Ends the thread's message loop and waits for the thread; once only, later calls do nothing.
  void stop();
  // Waits for a thread whose loop ends by itself (a WM_QUIT that reached it already).
  void join();

  HWND hwnd() const { return m_hwnd; }
  HMQ hmq() const { return m_hmq; }
  TID tid() const { return m_tid; }

 private:
  std::latch m_ready{1};
  HWND m_hwnd = 0;
  HMQ m_hmq = 0;
  TID m_tid = 0;
  std::thread m_thread;
};

}  // namespace pm::testing

#endif
