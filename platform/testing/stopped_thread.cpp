// The window thread stopped inside a window procedure.
#include "testing/stopped_thread.h"

#include "pm/win.h"

namespace pm::testing {
namespace {

constexpr PCSZ kStoppingClass = "TestStoppingWindow";
constexpr ULONG kStop = WM_USER + 0x71;

}  // namespace

MRESULT EXPENTRY StoppedWindowThread::stoppingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == kStop) {
    auto* self = static_cast<StoppedWindowThread*>(WinQueryWindowPtr(hwnd, QWL_USER));
    self->m_stopped.count_down();
    self->m_go.wait();
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

StoppedWindowThread::StoppedWindowThread(HWND parent, PCSZ text, ULONG style) {
  m_thread.emplace([this, parent, text, style](HAB hab) {
    WinRegisterClass(hab, kStoppingClass, stoppingProc, 0, sizeof(void*));
    const HWND hwnd = WinCreateWindow(parent, kStoppingClass, text, style, 10, 10, 50, 20, 0, HWND_TOP, 77,
                                      nullptr, nullptr);
    WinSetWindowPtr(hwnd, QWL_USER, this);
    return hwnd;
  });
  WinPostMsg(hwnd(), kStop, nullptr, nullptr);
  m_stopped.wait();
}

StoppedWindowThread::~StoppedWindowThread() {
  letGo();
  m_thread.reset();
}

void StoppedWindowThread::letGo() {
  if (!m_released.exchange(true)) {
    m_go.count_down();
  }
  // Sent messages are handled in order: once this one is answered, so are all sent before.
  WinSendMsg(hwnd(), WM_NULL, nullptr, nullptr);
}

}  // namespace pm::testing
