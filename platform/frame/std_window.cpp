// WinCreateStdWindow and WinCalcFrameRect.
#include <atomic>

#include "core/thread_state.h"
#include "frame/frame_layout.h"

namespace {

// FCF_SHELLPOSITION: the shell's place for a new frame, each one a title bar's height further
// down and right than the one before, round a few places, as the shell cascades its windows.
RECTL shellPosition() {
  static std::atomic<int> next{0};
  const int step = next.fetch_add(1) % 8;
  const LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const LONG offset = step * WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  const LONG cx = cxScreen * 5 / 8;
  const LONG cy = cyScreen * 5 / 8;
  const LONG x = cxScreen / 16 + offset;
  const LONG top = cyScreen - cyScreen / 16 - offset;
  return RECTL{x, top - cy, x + cx, top};
}

}  // namespace

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient) {
  if (phwndClient) {
    *phwndClient = 0;
  }
  const ULONG fl = pflCreateFlags ? *pflCreateFlags : 0;
  FRAMECDATA fcd{sizeof(FRAMECDATA), fl, static_cast<USHORT>(hmod), static_cast<USHORT>(idResources)};
  const HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0,
                                     HWND_TOP, idResources, &fcd, nullptr);
  if (!frame) {
    return 0;
  }
  HWND client = 0;
  if (pszClientClass && *pszClientClass != '\0') {
    // The client always shows with its frame: programs pass 0 as its style and expect it seen.
    client = WinCreateWindow(frame, pszClientClass, nullptr, styleClient | WS_VISIBLE, 0, 0, 0, 0, frame,
                             HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
    if (!client) {
      const ERRORID error = WinGetLastError(0);
      WinDestroyWindow(frame);
      pm::core::setErrorId(error);
      return 0;
    }
  }
  if ((fl & FCF_SHELLPOSITION) != 0) {
    const RECTL r = shellPosition();
    WinSetWindowPos(frame, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                    SWP_MOVE | SWP_SIZE);
  }
  pm::frame::updateFrameLayout(frame);
  if ((flStyle & WS_VISIBLE) != 0) {
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  }
  if (phwndClient) {
    *phwndClient = client;
  }
  return frame;
}

BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient) {
  if (!prcl) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  if (!WinIsWindow(0, hwndFrame)) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  // Asked of the frame, so a frame with controls of its own answers for them.
  return LONGFROMMR(WinSendMsg(hwndFrame, WM_CALCFRAMERECT, MPFROMP(prcl), MPFROMSHORT(fClient))) != 0
             ? TRUE
             : FALSE;
}
