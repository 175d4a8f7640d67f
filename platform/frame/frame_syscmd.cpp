// System commands, system accelerator keys and the frame's tracking loops.
#include "frame/frame_syscmd.h"

#include <initializer_list>

#include "core/thread_state.h"
#include "frame/frame_data.h"
#include "win/modal.h"

namespace pm::frame {
namespace {

// How far one arrow key moves or sizes a frame being tracked by keys.
constexpr LONG kKeyStep = 8;

struct SystemKey {
  USHORT vk;
  USHORT kc;  // the shift keys that must be down, besides none of the others
  ULONG msg;
  USHORT cmd;
};

// The system's accelerators, which every frame knows.
constexpr SystemKey kSystemKeys[] = {
    {VK_F4, KC_ALT, WM_SYSCOMMAND, SC_CLOSE},
    {VK_F5, KC_ALT, WM_SYSCOMMAND, SC_RESTORE},
    {VK_F7, KC_ALT, WM_SYSCOMMAND, SC_MOVE},
    {VK_F8, KC_ALT, WM_SYSCOMMAND, SC_SIZE},
    {VK_F9, KC_ALT, WM_SYSCOMMAND, SC_MINIMIZE},
    {VK_F10, KC_ALT, WM_SYSCOMMAND, SC_MAXIMIZE},
    {VK_SPACE, KC_ALT, WM_SYSCOMMAND, SC_SYSMENU},
    {VK_F10, 0, WM_SYSCOMMAND, SC_APPMENU},
    {VK_F1, 0, WM_HELP, 0},
};

constexpr USHORT kShiftKeys = KC_ALT | KC_CTRL | KC_SHIFT;

BOOL translateSystemKey(HWND frame, PQMSG q) {
  const USHORT fs = SHORT1FROMMP(q->mp1);
  const USHORT vk = SHORT2FROMMP(q->mp2);
  if ((fs & KC_VIRTUALKEY) == 0) {
    return FALSE;
  }
  // Alt pressed and released on its own goes to the menu bar, as F10 does.
  if (vk == VK_ALT && (fs & KC_KEYUP) != 0 && (fs & KC_LONEKEY) != 0) {
    *q = QMSG{frame,
              WM_SYSCOMMAND,
              MPFROMSHORT(SC_APPMENU),
              MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE),
              q->time,
              q->ptl,
              0};
    return TRUE;
  }
  if ((fs & KC_KEYUP) != 0) {
    return FALSE;
  }
  for (const SystemKey& key : kSystemKeys) {
    if (key.vk == vk && (fs & kShiftKeys) == key.kc) {
      *q = QMSG{frame,  key.msg, MPFROMSHORT(key.cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE), q->time,
                q->ptl, 0};
      return TRUE;
    }
  }
  return FALSE;
}

bool allowed(HWND frame, USHORT cmd) {
  const FrameData* data = frameData(frame);
  const ULONG fl = data ? data->createFlags : 0;
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  const bool normal = (style & (WS_MINIMIZED | WS_MAXIMIZED)) == 0;
  switch (cmd) {
    case SC_MINIMIZE: return (fl & FCF_MINBUTTON) != 0 && (style & WS_MINIMIZED) == 0;
    case SC_MAXIMIZE: return (fl & FCF_MAXBUTTON) != 0 && (style & WS_MAXIMIZED) == 0;
    case SC_RESTORE: return !normal;
    case SC_SIZE: return (style & FS_SIZEBORDER) != 0 && normal;
    case SC_MOVE: return (style & WS_MAXIMIZED) == 0;
    default: return true;
  }
}

RECTL rectOf(const SWP& swp) {
  return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
}

void placeFrame(HWND frame, const RECTL& r) {
  WinSetWindowPos(frame, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
}

// The frame's smallest size while sizing: room for its border and title row.
SIZEL minimumSize() {
  return SIZEL{
      WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON) * 3,
      WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER)};
}

// Moves the edges of r named by fl by (dx, dy); TF_MOVE moves all four.
RECTL trackedRect(const RECTL& start, ULONG fl, LONG dx, LONG dy) {
  RECTL r = start;
  if ((fl & TF_MOVE) == TF_MOVE) {
    return RECTL{r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
  }
  const SIZEL min = minimumSize();
  if ((fl & TF_LEFT) != 0) {
    r.xLeft = std::min(r.xLeft + dx, r.xRight - min.cx);
  }
  if ((fl & TF_RIGHT) != 0) {
    r.xRight = std::max(r.xRight + dx, r.xLeft + min.cx);
  }
  if ((fl & TF_BOTTOM) != 0) {
    r.yBottom = std::min(r.yBottom + dy, r.yTop - min.cy);
  }
  if ((fl & TF_TOP) != 0) {
    r.yTop = std::max(r.yTop + dy, r.yBottom + min.cy);
  }
  return r;
}

// Move or Size by keys: the arrows move the frame (or its upper-right corner), Enter keeps the
// place, Esc puts the frame back. A click ends the tracking where it is.
void trackByKeys(HWND frame, ULONG fl) {
  SWP start{};
  WinQueryWindowPos(frame, &start);
  const RECTL origin = rectOf(start);
  LONG dx = 0;
  LONG dy = 0;
  const HAB hab = currentAnchorBlock();
  QMSG q{};
  while (win::modalGetMsg(hab, q, MSGF_TRACK)) {
    if (q.msg == WM_BUTTON1DOWN || q.msg == WM_BUTTON2DOWN) {
      return;
    }
    if (q.msg != WM_CHAR) {
      WinDispatchMsg(hab, &q);
      continue;
    }
    const USHORT fs = SHORT1FROMMP(q.mp1);
    if ((fs & KC_KEYUP) != 0 || (fs & KC_VIRTUALKEY) == 0) {
      continue;
    }
    switch (SHORT2FROMMP(q.mp2)) {
      case VK_LEFT: dx -= kKeyStep; break;
      case VK_RIGHT: dx += kKeyStep; break;
      case VK_UP: dy += kKeyStep; break;
      case VK_DOWN: dy -= kKeyStep; break;
      case VK_ENTER:
      case VK_NEWLINE: return;
      case VK_ESC: placeFrame(frame, origin); return;
      default: continue;
    }
    placeFrame(frame, trackedRect(origin, fl, dx, dy));
    if (!WinIsWindow(hab, frame)) {
      return;
    }
  }
}

}  // namespace

HAB currentAnchorBlock() {
  return core::currentThread().hab;
}

void onSysCommand(HWND frame, USHORT cmd) {
  if (!allowed(frame, cmd)) {
    return;
  }
  switch (cmd) {
    // The close request goes through the frame's own procedure, so a dialog procedure or the
    // frame's forwarding to its client decides what closing means.
    case SC_CLOSE: WinPostMsg(frame, WM_CLOSE, MPVOID, MPVOID); break;
    case SC_MINIMIZE: WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE); break;
    case SC_MAXIMIZE: WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE); break;
    case SC_RESTORE: WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_RESTORE); break;
    case SC_HIDE: WinShowWindow(frame, FALSE); break;
    case SC_MOVE: trackByKeys(frame, TF_MOVE); break;
    case SC_SIZE: trackByKeys(frame, TF_RIGHT | TF_TOP); break;
    case SC_SYSMENU:
      if (HWND sys = WinWindowFromID(frame, FID_SYSMENU)) {
        WinSendMsg(sys, MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), MPVOID);
      }
      break;
    case SC_APPMENU:
      if (HWND menu = WinWindowFromID(frame, FID_MENU)) {
        WinSendMsg(menu, MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), MPVOID);
      }
      break;
    default: break;
  }
}

BOOL translateFrameAccel(HWND frame, PQMSG q) {
  if (!q || q->msg != WM_CHAR) {
    return FALSE;
  }
  // The frame's own table first, then the queue's, then the keys every frame knows.
  const HAB hab = currentAnchorBlock();
  for (const HACCEL table : {WinQueryAccelTable(hab, frame), WinQueryAccelTable(hab, 0)}) {
    if (table != 0 && WinTranslateAccel(hab, frame, table, q)) {
      return TRUE;
    }
  }
  return translateSystemKey(frame, q);
}

namespace {

POINTL screenPointOf(const QMSG& q) {
  POINTL p{static_cast<SHORT>(SHORT1FROMMP(q.mp1)), static_cast<SHORT>(SHORT2FROMMP(q.mp1))};
  WinMapWindowPoints(q.hwnd, HWND_DESKTOP, &p, 1);
  return p;
}

}  // namespace

BOOL trackFrameByMouse(HWND frame, ULONG fl, const POINTL* from) {
  if ((fl & TF_MOVE) == 0) {
    return FALSE;
  }
  SWP start{};
  WinQueryWindowPos(frame, &start);
  const RECTL origin = rectOf(start);
  // The tracking follows the pointer from where the press was, as the mouse messages give it.
  POINTL anchor{};
  if (from) {
    anchor = *from;
  } else {
    WinQueryPointerPos(HWND_DESKTOP, &anchor);
  }
  const HAB hab = currentAnchorBlock();
  WinSetCapture(HWND_DESKTOP, frame);
  QMSG q{};
  while (win::modalGetMsg(hab, q, MSGF_TRACK)) {
    if (q.msg == WM_MOUSEMOVE || q.msg == WM_BUTTON1UP || q.msg == WM_BUTTON2UP) {
      const POINTL at = screenPointOf(q);
      placeFrame(frame, trackedRect(origin, fl, at.x - anchor.x, at.y - anchor.y));
      if (q.msg != WM_MOUSEMOVE) {
        break;
      }
      continue;
    }
    if (q.msg == WM_CHAR && (SHORT1FROMMP(q.mp1) & KC_KEYUP) == 0 && SHORT2FROMMP(q.mp2) == VK_ESC) {
      placeFrame(frame, origin);
      break;
    }
    if (q.msg == WM_CHAR || (q.msg >= WM_MOUSEFIRST && q.msg <= WM_MOUSELAST)) {
      continue;  // the tracking has the keyboard and the mouse to itself
    }
    WinDispatchMsg(hab, &q);
  }
  if (WinQueryCapture(HWND_DESKTOP) == frame) {
    WinSetCapture(HWND_DESKTOP, 0);
  }
  return TRUE;
}

}  // namespace pm::frame
