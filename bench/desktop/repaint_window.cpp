// The platform's side of the desktop repaint benchmark: one 500 by 200 standard window (title
// bar, system menu, minimise button, border) whose client draws what the floor program draws: a
// grey face, a navy and a white bar and a line of text. SIGUSR1 asks for one repaint of the
// whole window: a worker thread takes the signal and posts the client a message, on which the
// client invalidates its frame and every child, as an application does when its figures change.
// Each repaint draws the client's face in the other of two greys, so that every pel of the
// client changes and reaches the screen (the frame's own pels stay as they were, and the
// display sends none of them).
// Run with PM_TRACE=frame, the platform says when each repaint reached the screen.
#define INCL_WIN
#define INCL_GPI
#include <os2.h>
#include <signal.h>

#include <thread>

namespace {

constexpr ULONG kRepaint = WM_USER + 1;
bool g_darker = false;  // the face's grey; the client's thread's own

void box(HPS hps, LONG x, LONG y, LONG cx, LONG cy, LONG colour) {
  GpiSetColor(hps, colour);
  POINTL at{x, y};
  GpiMove(hps, &at);
  at = POINTL{x + cx - 1, y + cy - 1};
  GpiBox(hps, DRO_FILL, &at, 0, 0);
}

MRESULT EXPENTRY clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case kRepaint:
      g_darker = !g_darker;
      WinInvalidateRect(WinQueryWindow(hwnd, QW_PARENT), nullptr, TRUE);
      return nullptr;
    case WM_PAINT: {
      const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      RECTL all;
      WinQueryWindowRect(hwnd, &all);
      WinFillRect(hps, &all, g_darker ? CLR_DARKGRAY : CLR_PALEGRAY);
      box(hps, 20, all.yTop - 64, 300, 24, CLR_DARKBLUE);
      box(hps, 320, all.yTop - 64, 160, 24, CLR_WHITE);
      GpiSetColor(hps, CLR_BLACK);
      POINTL at{20, all.yTop - 120};
      static const char kText[] = "C: 37 % used, 12345678 KB free";
      GpiCharStringAt(hps, &at, sizeof kText - 1, kText);
      WinEndPaint(hps);
      return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

int main() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, "RepaintClient", clientProc, 0, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST;
  HWND client = NULLHANDLE;
  const HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "RepaintClient", "Repaint", 0, NULLHANDLE, 0, &client);
  WinSetWindowPos(frame, HWND_TOP, 100, 300, 500, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  std::thread([signals, client] {
    int signal = 0;
    while (sigwait(&signals, &signal) == 0) {
      WinPostMsg(client, kRepaint, nullptr, nullptr);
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
