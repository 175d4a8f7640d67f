// The present tests' probe: one frame, "Present", whose client is one colour. On SIGUSR1 a worker
// thread has the whole frame and its children painted again as they were (a repaint that
// changes no pel); on SIGHUP, the client alone, as it was; on SIGUSR2, the whole frame again
// with the client in the other of two colours.
#define INCL_WIN
#define INCL_GPI
#include <os2.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace {

constexpr ULONG kRepaintFrame = WM_USER + 7;
constexpr ULONG kRepaintClient = WM_USER + 8;
std::atomic<LONG> g_colour{CLR_PALEGRAY};

MRESULT EXPENTRY presentClient(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == kRepaintFrame) {
    WinInvalidateRect(WinQueryWindow(hwnd, QW_PARENT), nullptr, TRUE);
    return nullptr;
  }
  if (msg == kRepaintClient) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return nullptr;
  }
  if (msg == WM_PAINT) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL area;
    WinQueryWindowRect(hwnd, &area);
    WinFillRect(hps, &area, g_colour.load());
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

int main() {
  sigset_t asked;
  sigemptyset(&asked);
  sigaddset(&asked, SIGUSR1);
  sigaddset(&asked, SIGUSR2);
  sigaddset(&asked, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &asked, nullptr);
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "PresentClient", presentClient, 0, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_BORDER;
  HWND client = NULLHANDLE;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "PresentClient", "Present", 0, NULLHANDLE, 0, &client);
  WinSetWindowPos(frame, HWND_TOP, 200, 200, 320, 160, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  std::thread([asked, client] {
    int signal = 0;
    while (sigwait(&asked, &signal) == 0) {
      if (signal == SIGUSR2) {
        g_colour.store(g_colour.load() == CLR_PALEGRAY ? CLR_DARKCYAN : CLR_PALEGRAY);
      }
      WinPostMsg(client, signal == SIGHUP ? kRepaintClient : kRepaintFrame, nullptr, nullptr);
    }
  }).detach();
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
  }
  WinDestroyWindow(frame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
