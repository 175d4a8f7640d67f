// The sdl backend's end-to-end probe, for what the control gallery does not show: two frames,
// "Probe A" with a push button, an entry field and a text that says what happened (a press, a
// double click on the client), and the system's application icon as its icon, and "Probe B"
// beside it, whose client shows the system's file pointer over its left half. A worker thread acts
// as a program's background work does: SIGUSR1 makes it activate Probe A, SIGUSR2 minimise it.
#define INCL_WIN
#define INCL_GPI
#include <os2.h>
#include <signal.h>

#include <cstdio>
#include <thread>

namespace {

constexpr USHORT kPress = 10;
constexpr USHORT kEntry = 11;
constexpr USHORT kStatus = 12;

int g_presses = 0;
HWND g_fileClient = 0;  // Probe B's client

MRESULT EXPENTRY clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      WinCreateWindow(hwnd, WC_BUTTON, "Press", WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 30, hwnd, HWND_TOP,
                      kPress, nullptr, nullptr);
      WinCreateWindow(hwnd, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 10, 60, 200, 24, hwnd, HWND_TOP,
                      kEntry, nullptr, nullptr);
      WinCreateWindow(hwnd, WC_STATIC, "Nothing yet", WS_VISIBLE | SS_TEXT, 10, 100, 300, 20, hwnd, HWND_TOP,
                      kStatus, nullptr, nullptr);
      return nullptr;
    case WM_COMMAND: {
      char text[64];
      if (SHORT1FROMMP(mp1) != kPress) {
        return nullptr;
      }
      std::snprintf(text, sizeof text, "Pressed %d", ++g_presses);
      WinSetWindowText(WinWindowFromID(hwnd, kStatus), text);
      return nullptr;
    }
    case WM_BUTTON1DBLCLK:
      if (HWND status = WinWindowFromID(hwnd, kStatus); status != 0) {
        WinSetWindowText(status, "Double click");
      }
      return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE: {
      RECTL r{};
      WinQueryWindowRect(hwnd, &r);
      if (hwnd == g_fileClient && SHORT1FROMMP(mp1) < r.xRight / 2) {
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE));
        return MRFROMLONG(TRUE);
      }
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_PAINT: {
      HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      GpiErase(hps);
      WinEndPaint(hps);
      return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

HWND makeFrame(const char* title, LONG x, LONG y, LONG cx, LONG cy) {
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST;
  HWND client = 0;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "ProbeClient", title, 0, NULLHANDLE, 0, &client);
  WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  return frame;
}

}  // namespace

int main() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGUSR2);
  sigaddset(&signals, SIGRTMIN);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "ProbeClient", clientProc, CS_SIZEREDRAW, 0);
  const HWND a = makeFrame("Probe A", 100, 300, 360, 240);
  WinSendMsg(a, WM_SETICON, MPFROMLONG(WinQuerySysPointer(HWND_DESKTOP, SPTR_APPICON, FALSE)), MPVOID);
  g_fileClient = WinWindowFromID(makeFrame("Probe B", 520, 100, 300, 200), FID_CLIENT);

  std::thread worker([&] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) != 0) {
        return;
      }
      if (signal == SIGUSR1) {
        WinSetActiveWindow(HWND_DESKTOP, a);
      } else if (signal == SIGRTMIN) {
        WinSetWindowText(a, "Probe A renamed");
      } else {
        WinSetWindowPos(a, 0, 0, 0, 0, 0, SWP_MINIMIZE);
      }
    }
  });
  worker.detach();

  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
  }
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
