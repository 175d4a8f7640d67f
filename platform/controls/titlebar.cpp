// The title bar control (WC_TITLEBAR): the frame's title on the active or inactive title colour,
// TBM_SETHILITE and TBM_QUERYHILITE, dragging to move the frame that owns it, and a double
// click that maximises or restores that frame.
//
// Contract. The state lives behind the window's control word from WM_CREATE to WM_DESTROY and
// is touched only on the window's own thread. The drag runs a modal loop on that thread, inside
// the press that started it, with the pointer captured; every message it takes goes to the
// message-filter hook with MSGF_TRACK first.
#include <memory>

#include "controls/menu.h"
#include "core/startup.h"
#include "core/thread_state.h"
#include "pm/gpi.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"
#include "win/class_registry.h"
#include "win/modal.h"

namespace pm::controls {
namespace {

struct TitleBar {
  bool hilite = false;
};

TitleBar* titleBarOf(HWND hwnd) {
  return static_cast<TitleBar*>(WinQueryWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset)));
}

// The frame a title bar moves: its owner, else its parent.
HWND frameOf(HWND hwnd) {
  const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  return owner != 0 ? owner : WinQueryWindow(hwnd, QW_PARENT);
}

void onPaint(HWND hwnd, const TitleBar& tb) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  if (hps == 0) {
    return;
  }
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  const LONG back =
      tb.hilite ? menu::presColour(hwnd, PP_ACTIVECOLOR, PP_ACTIVECOLORINDEX, SYSCLR_ACTIVETITLE)
                : menu::presColour(hwnd, PP_INACTIVECOLOR, PP_INACTIVECOLORINDEX, SYSCLR_INACTIVETITLE);
  const LONG text = tb.hilite ? menu::presColour(hwnd, PP_ACTIVETEXTFGNDCOLOR, PP_ACTIVETEXTFGNDCOLORINDEX,
                                                 SYSCLR_ACTIVETITLETEXT)
                              : menu::presColour(hwnd, PP_INACTIVETEXTFGNDCOLOR,
                                                 PP_INACTIVETEXTFGNDCOLORINDEX, SYSCLR_INACTIVETITLETEXT);
  RECTL r{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &r);
  WinFillRect(hps, &r, back);
  const LONG length = WinQueryWindowTextLength(hwnd);
  if (length > 0) {
    std::string title(static_cast<std::size_t>(length) + 1, '\0');
    const LONG n = WinQueryWindowText(hwnd, length + 1, title.data());
    WinDrawText(hps, n, title.c_str(), &r, text, back, DT_CENTER | DT_VCENTER);
  }
  WinEndPaint(hps);
}

POINTL screenPoint(HWND hwnd, MPARAM mp1) {
  POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
  return p;
}

// Drags the frame with the pointer until the button comes up; Esc puts it back where it was.
void trackMove(HWND hwnd, MPARAM mp1) {
  const HWND frame = frameOf(hwnd);
  SWP start{};
  if (frame == 0 || frame == HWND_DESKTOP || !WinQueryWindowPos(frame, &start)) {
    return;
  }
  const POINTL from = screenPoint(hwnd, mp1);
  const HAB hab = core::currentThread().hab;
  WinSetCapture(HWND_DESKTOP, hwnd);
  QMSG qmsg{};
  bool done = false;
  while (!done && WinIsWindow(hab, frame) && win::modalGetMsg(hab, qmsg, MSGF_TRACK)) {
    if (qmsg.msg == WM_MOUSEMOVE || qmsg.msg == WM_BUTTON1UP) {
      const POINTL at = screenPoint(qmsg.hwnd, qmsg.mp1);
      WinSetWindowPos(frame, 0, start.x + at.x - from.x, start.y + at.y - from.y, 0, 0, SWP_MOVE);
      done = qmsg.msg == WM_BUTTON1UP;
    } else if (qmsg.msg == WM_CHAR) {
      const USHORT fs = SHORT1FROMMP(qmsg.mp1);
      if ((fs & (KC_VIRTUALKEY | KC_KEYUP)) == KC_VIRTUALKEY && SHORT2FROMMP(qmsg.mp2) == VK_ESC) {
        WinSetWindowPos(frame, 0, start.x, start.y, 0, 0, SWP_MOVE);
        done = true;
      }
    } else if (qmsg.msg < WM_MOUSEFIRST || qmsg.msg > WM_MOUSELAST) {
      WinDispatchMsg(hab, &qmsg);
    }
  }
  if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
    WinSetCapture(HWND_DESKTOP, 0);
  }
}

// True when the frame has a maximise button (an SC_MAXIMIZE item among its min/max buttons).
bool canMaximize(HWND frame) {
  const HWND minmax = WinWindowFromID(frame, FID_MINMAX);
  MENUITEM mi{};
  return minmax != 0 &&
         WinSendMsg(minmax, MM_QUERYITEM, MPFROM2SHORT(SC_MAXIMIZE, FALSE), MPFROMP(&mi)) != nullptr;
}

// A double click maximises a frame that can be maximised and restores one that is maximised or
// minimised, as the frame's own buttons would.
void onDoubleClick(HWND hwnd) {
  const HWND frame = frameOf(hwnd);
  if (frame == 0) {
    return;
  }
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  USHORT command = 0;
  if ((style & (WS_MAXIMIZED | WS_MINIMIZED)) != 0) {
    command = SC_RESTORE;
  } else if (canMaximize(frame)) {
    command = SC_MAXIMIZE;
  }
  if (command != 0) {
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
  }
}

MRESULT onCreate(HWND hwnd) {
  auto state = std::make_unique<TitleBar>();
  if (!WinSetWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset), state.get())) {
    return MRFROMLONG(TRUE);
  }
  static_cast<void>(state.release());  // the window holds it now, until WM_DESTROY
  return MRFROMLONG(FALSE);
}

void onDestroy(HWND hwnd) {
  std::unique_ptr<TitleBar> state(titleBarOf(hwnd));
  WinSetWindowPtr(hwnd, static_cast<LONG>(win::kControlStateOffset), nullptr);
}

MRESULT onSetHilite(HWND hwnd, TitleBar& tb, MPARAM mp1) {
  const bool hilite = SHORT1FROMMP(mp1) != 0;
  if (hilite != tb.hilite) {
    tb.hilite = hilite;
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
  return MRFROMLONG(TRUE);
}

MRESULT titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    return onCreate(hwnd);
  }
  TitleBar* tb = titleBarOf(hwnd);
  if (!tb) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_DESTROY: onDestroy(hwnd); return MRFROMLONG(0);
    case WM_PAINT: onPaint(hwnd, *tb); return MRFROMLONG(0);
    case TBM_SETHILITE: return onSetHilite(hwnd, *tb, mp1);
    case TBM_QUERYHILITE: return MRFROMLONG(tb->hilite);
    case WM_SETWINDOWPARAMS: {
      const MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
      WinInvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_PRESPARAMCHANGED:
    case WM_SYSCOLORCHANGE: WinInvalidateRect(hwnd, nullptr, FALSE); break;
    case WM_BUTTON1DOWN: trackMove(hwnd, mp1); return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK: onDoubleClick(hwnd); return MRFROMLONG(TRUE);
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const core::StartupRegistration kTitleBarClass(core::StartupStage::kClasses, [] {
  win::setPublicClassProcedure(WC_TITLEBAR, titleBarProc);
});

}  // namespace
}  // namespace pm::controls
