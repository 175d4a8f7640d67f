// The stopped window thread.
#include "testing/stopped_thread.h"

#include "pm/win.h"

namespace pm::testing {

StoppedWindowThread::StoppedWindowThread(HWND parent, PCSZ text, ULONG style) {
  m_thread = std::thread([this, parent, text, style] {
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    m_hwnd.store(
        WinCreateWindow(parent, WC_STATIC, text, style, 10, 10, 50, 20, 0, HWND_TOP, 77, nullptr, nullptr));
    m_created.count_down();
    m_go.wait();
    QMSG qmsg{};
    while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
      WinDispatchMsg(hab, &qmsg);
    }
    m_handled.count_down();
    WinDestroyWindow(m_hwnd.load());
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  m_created.wait();
}

StoppedWindowThread::~StoppedWindowThread() {
  letGo();
  m_thread.join();
}

void StoppedWindowThread::letGo() {
  if (!m_released.exchange(true)) {
    m_go.count_down();
  }
  m_handled.wait();
}

}  // namespace pm::testing
