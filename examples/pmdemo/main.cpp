// pmdemo: a frame-less top-level window holding three coloured panels and a strip along the
// bottom. Clicking a panel gives it the next colour; the strip shows how many clicks there
// were as a row of marks. With PM_CONTROL set the automation channel listens there, so that
// `pmctl tree`, `pmctl click X Y` and `pmctl shot FILE` can drive it.
//
// The window sits at (40, 40) and is 400 by 300 pels; the panels have ids 101 to 103, the strip
// 110. SIGTERM and SIGINT end the program cleanly (the channel's socket is removed).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <thread>

#include "control/channel.h"
#include "pm/os2.h"

namespace {

constexpr char kDeskClass[] = "PmDemoDesk";
constexpr char kPanelClass[] = "PmDemoPanel";
constexpr char kStripClass[] = "PmDemoStrip";
constexpr USHORT kFirstPanelId = 101;
constexpr USHORT kStripId = 110;
constexpr LONG kPanelColours[] = {CLR_BLUE, CLR_RED, CLR_GREEN, CLR_YELLOW, CLR_CYAN, CLR_PINK};
constexpr LONG kColourCount = sizeof kPanelColours / sizeof kPanelColours[0];
// Window words: a panel's colour as its place in kPanelColours, the strip's count of clicks.
constexpr LONG kColourWord = 0;
constexpr LONG kClicksWord = 0;
constexpr ULONG kMaxMarks = 40;

void fillUpdate(HWND hwnd, LONG colour) {
  RECTL update{0, 0, 0, 0};
  const HPS hps = WinBeginPaint(hwnd, 0, &update);
  WinFillRect(hps, &update, colour);
  WinEndPaint(hps);
}

MRESULT DeskProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    fillUpdate(hwnd, CLR_PALEGRAY);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT PanelProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      fillUpdate(hwnd, kPanelColours[WinQueryWindowULong(hwnd, kColourWord) % kColourCount]);
      return nullptr;
    case WM_BUTTON1DOWN: {
      WinSetWindowULong(hwnd, kColourWord, (WinQueryWindowULong(hwnd, kColourWord) + 1) % kColourCount);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      const HWND strip = WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT), kStripId);
      WinSetWindowULong(strip, kClicksWord, WinQueryWindowULong(strip, kClicksWord) + 1);
      WinInvalidateRect(strip, nullptr, FALSE);
      return MRFROMLONG(TRUE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The strip: dark grey with one white mark of 6 by 10 pels per click, left to right.
MRESULT StripProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != WM_PAINT) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  RECTL update{0, 0, 0, 0};
  const HPS hps = WinBeginPaint(hwnd, 0, &update);
  WinFillRect(hps, &update, CLR_DARKGRAY);
  const ULONG clicks = WinQueryWindowULong(hwnd, kClicksWord);
  for (ULONG i = 0; i < clicks && i < kMaxMarks; ++i) {
    const auto left = static_cast<LONG>(4 + 9 * i);
    const RECTL mark{left, 5, left + 6, 15};
    WinFillRect(hps, &mark, CLR_WHITE);
  }
  WinEndPaint(hps);
  return nullptr;
}

bool registerClasses(HAB hab) {
  return WinRegisterClass(hab, kDeskClass, DeskProc, CS_SIZEREDRAW, 0) &&
         WinRegisterClass(hab, kPanelClass, PanelProc, CS_SIZEREDRAW, sizeof(ULONG)) &&
         WinRegisterClass(hab, kStripClass, StripProc, CS_SIZEREDRAW, sizeof(ULONG));
}

HWND createWindows() {
  const HWND desk = WinCreateWindow(HWND_DESKTOP, kDeskClass, "pmdemo", WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                    400, 300, 0, HWND_TOP, 1, nullptr, nullptr);
  if (desk == 0) {
    return 0;
  }
  static const char* const kNames[] = {"Panel 1", "Panel 2", "Panel 3"};
  for (USHORT i = 0; i < 3; ++i) {
    const HWND panel =
        WinCreateWindow(desk, kPanelClass, kNames[i], WS_VISIBLE, 20 + 125 * i, 60, 110, 200, desk, HWND_TOP,
                        static_cast<USHORT>(kFirstPanelId + i), nullptr, nullptr);
    WinSetWindowULong(panel, kColourWord, i);
  }
  WinCreateWindow(desk, kStripClass, "Clicks", WS_VISIBLE, 20, 15, 360, 20, desk, HWND_TOP, kStripId, nullptr,
                  nullptr);
  return desk;
}

}  // namespace

int main() {
  // The signals are taken by a thread of their own, which asks the main loop to end; every
  // thread started later inherits the block.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (hab == 0 || hmq == 0) {
    std::fprintf(stderr, "pmdemo: no message queue\n");
    return 1;
  }
  std::string why;
  // The platform has told why on standard error already, when it tried at WinInitialize;
  // the demonstration only refuses to go on without its channel.
  if (!pm::control::startFromEnvironment(why)) {
    return 1;
  }
  const HWND desk = registerClasses(hab) ? createWindows() : 0;
  if (desk == 0) {
    std::fprintf(stderr, "pmdemo: cannot create the window\n");
    return 1;
  }
  std::thread([stopSignals, hmq] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
  }).detach();

  QMSG qmsg{};
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
  }
  WinDestroyWindow(desk);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
