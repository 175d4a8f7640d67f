// A window on a thread of its own, running its message loop until WM_QUIT.
#include "testing/window_thread.h"

#include "core/thread_state.h"

namespace pm::testing {

WindowThread::WindowThread(std::function<HWND(HAB)> setup) {
  m_thread = std::thread([this, setup = std::move(setup)] {
    const HAB hab = WinInitialize(0);
    m_hmq = WinCreateMsgQueue(hab, 0);
    m_hwnd = setup(hab);
    m_tid = core::currentTid();
    // The constructor's wait returns only after this count-down, so the writes to m_hmq, m_hwnd
    // and m_tid above are visible to the accessors without a lock.
    m_ready.count_down();
    QMSG qmsg{};
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(hab, &qmsg);
    }
    // A message handled in the loop may have destroyed the window already. Whatever remains goes
    // before the queue and anchor block it was made with.
    if (WinIsWindow(hab, m_hwnd)) {
      WinDestroyWindow(m_hwnd);
    }
    WinDestroyMsgQueue(m_hmq);
    WinTerminate(hab);
  });
  m_ready.wait();
}

WindowThread::~WindowThread() {
  stop();
}

void WindowThread::stop() {
  if (m_thread.joinable()) {
    WinPostQueueMsg(m_hmq, WM_QUIT, nullptr, nullptr);
    m_thread.join();
  }
}

void WindowThread::join() {
  if (m_thread.joinable()) {
    m_thread.join();
  }
}

}  // namespace pm::testing
