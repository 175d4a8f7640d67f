// hello: the classic first Presentation Manager program, as such programs are written: a class
// of its own, a standard window made with FCF_ flags, WM_PAINT drawing a greeting with
// GpiCharStringAt, and the message loop. It compiles here unchanged.
#define INCL_WIN
#define INCL_GPI
#include <os2.h>

MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

int main(void) {
  HAB hab;
  HMQ hmq;
  HWND hwndFrame, hwndClient;
  QMSG qmsg;
  static CHAR szClientClass[] = "HelloClient";
  ULONG flFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_SHELLPOSITION | FCF_TASKLIST;

  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 0);

  WinRegisterClass(hab, szClientClass, ClientWndProc, CS_SIZEREDRAW, 0);

  hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flFrameFlags, szClientClass, "Hello", 0L, NULLHANDLE, 0,
                                 &hwndClient);

  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);

  WinDestroyWindow(hwndFrame);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}

MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static CHAR szHello[] = "Hello, world!";
  HPS hps;
  POINTL ptl;

  switch (msg) {
    case WM_PAINT:
      hps = WinBeginPaint(hwnd, NULLHANDLE, NULL);
      GpiErase(hps);
      ptl.x = 20;
      ptl.y = 20;
      GpiCharStringAt(hps, &ptl, sizeof szHello - 1, szHello);
      WinEndPaint(hps);
      return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
