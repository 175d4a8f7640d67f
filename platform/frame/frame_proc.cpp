// The frame window procedure (WC_FRAME): frame controls and layout, minimise and maximise, the
// icon and accelerator table, system commands, and what a frame passes on to its client.
#include <cstring>
#include <optional>

#include "core/startup.h"
#include "core/thread_state.h"
#include "frame/dialog.h"
#include "frame/focus_fallback.h"
#include "frame/frame_controls.h"
#include "frame/frame_data.h"
#include "frame/frame_layout.h"
#include "frame/frame_paint.h"
#include "frame/frame_syscmd.h"
#include "gpi/pointer_store.h"
#include "win/class_registry.h"
#include "win/composition.h"

namespace pm::frame {
namespace {

HWND clientOf(HWND frame) {
  return WinWindowFromID(frame, FID_CLIENT);
}

// The resources FCF_ flags name, by the frame's module and resource id: the menu bar (which a
// later WinLoadMenu replaces, so a frame never has two), the icon and the accelerator table.
// One that is missing is left out; the frame is made all the same, with the error it had.
void loadFrameResources(HWND frame, const FrameData& data) {
  const ERRORID before = core::currentThread().lastError;
  if ((data.createFlags & FCF_MENU) != 0) {
    WinLoadMenu(frame, data.hmodResources, data.idResources);
  }
  if ((data.createFlags & FCF_ICON) != 0) {
    if (const HPOINTER icon = WinLoadPointer(HWND_DESKTOP, data.hmodResources, data.idResources)) {
      WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), MPVOID);
    }
  }
  if ((data.createFlags & FCF_ACCELTABLE) != 0) {
    const HAB hab = currentAnchorBlock();
    if (const HACCEL table = WinLoadAccelTable(hab, data.hmodResources, data.idResources)) {
      WinSetAccelTable(hab, table, frame);
    }
  }
  core::currentThread().lastError = before;
}

MRESULT onCreate(HWND frame, const FRAMECDATA* fcd, const CREATESTRUCT* cs) {
  FrameData* data = frameData(frame);
  if (!data) {
    return MRFROMLONG(TRUE);
  }
  if (fcd && fcd->cb >= sizeof(USHORT) + sizeof(ULONG)) {
    data->createFlags = fcd->flCreateFlags;
    if (fcd->cb >= sizeof(FRAMECDATA)) {
      data->hmodResources = fcd->hmodResources;
      data->idResources = fcd->idResources;
    }
  }
  const ULONG styleBits = frameStyleOfFlags(data->createFlags);
  WinSetWindowBits(frame, QWL_STYLE, styleBits, styleBits);
  createFrameControls(frame, data->createFlags, cs ? cs->pszText : nullptr);
  loadFrameResources(frame, *data);
  return MRFROMLONG(FALSE);
}

void onDestroy(HWND frame) {
  if (FrameData* data = frameData(frame); data && data->systemPullDown) {
    WinDestroyWindow(data->systemPullDown);
  }
}

MRESULT onUpdateFrame(HWND frame, ULONG flAdded) {
  if (FrameData* data = frameData(frame)) {
    data->createFlags |= flAdded;
  }
  updateFrameLayout(frame);
  WinInvalidateRect(frame, nullptr, TRUE);
  return MRFROMLONG(TRUE);
}

void invalidateBorder(HWND frame) {
  RECTL r{};
  WinQueryWindowRect(frame, &r);
  const SIZEL b = borderSize(WinQueryWindowULong(frame, QWL_STYLE));
  if (b.cx == 0 && b.cy == 0) {
    return;
  }
  const RECTL sides[] = {{r.xLeft, r.yBottom, r.xLeft + b.cx, r.yTop},
                         {r.xRight - b.cx, r.yBottom, r.xRight, r.yTop},
                         {r.xLeft, r.yBottom, r.xRight, r.yBottom + b.cy},
                         {r.xLeft, r.yTop - b.cy, r.xRight, r.yTop}};
  for (const RECTL& side : sides) {
    WinInvalidateRect(frame, &side, FALSE);
  }
}

void onActivate(HWND frame, bool active) {
  if (HWND title = WinWindowFromID(frame, FID_TITLEBAR)) {
    WinSendMsg(title, TBM_SETHILITE, MPFROMSHORT(active ? TRUE : FALSE), MPVOID);
  }
  invalidateBorder(frame);
}

// Frames of this process align their client on a byte boundary of the screen unless
// FS_NOBYTEALIGN says otherwise, as PM's do, so the client's pels start on a whole byte.
void alignPosition(HWND frame, SWP& swp) {
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  if ((style & FS_NOBYTEALIGN) != 0 || (swp.fl & SWP_MOVE) == 0 ||
      WinQueryWindow(frame, QW_PARENT) != WinQueryDesktopWindow(0, 0) ||
      (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) != 0) {
    return;
  }
  const LONG align = WinQuerySysValue(HWND_DESKTOP, SV_CXALIGN);
  const LONG inset = borderSize(style).cx;
  if (align > 1) {
    const LONG left = swp.x + inset;
    const LONG rounded = left >= 0 ? left - left % align : left - (align + left % align) % align;
    swp.x = rounded - inset;
  }
}

MRESULT onAdjustWindowPos(HWND frame, PSWP pswp) {
  if (!pswp) {
    return MRFROMLONG(0);
  }
  if ((pswp->fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) != 0) {
    WinSendMsg(frame, WM_MINMAXFRAME, MPFROMP(pswp), MPVOID);
  }
  alignPosition(frame, *pswp);
  return MRFROMLONG(0);
}

// A minimised frame shows only its icon: its frame controls and client are hidden, and shown
// again when it is restored or maximised. A maximised frame keeps its border off the screen.
MRESULT onMinMaxFrame(HWND frame, PSWP pswp) {
  const bool minimizing = (pswp->fl & SWP_MINIMIZE) != 0;
  HENUM henum = WinBeginEnumWindows(frame);
  for (HWND child = WinGetNextWindow(henum); child; child = WinGetNextWindow(henum)) {
    const USHORT id = WinQueryWindowUShort(child, QWS_ID);
    if (id >= FID_SYSMENU && id <= FID_CLIENT) {
      WinShowWindow(child, minimizing ? FALSE : TRUE);
    }
  }
  WinEndEnumWindows(henum);
  if ((pswp->fl & SWP_MAXIMIZE) != 0) {
    const SIZEL b = borderSize(WinQueryWindowULong(frame, QWL_STYLE));
    pswp->x -= b.cx;
    pswp->y -= b.cy;
    pswp->cx += 2 * b.cx;
    pswp->cy += 2 * b.cy;
  }
  return MRFROMLONG(FALSE);
}

void onWindowPosChanged(HWND frame, const SWP* pair) {
  if (!pair) {
    return;
  }
  const SWP& now = pair[0];
  const SWP& old = pair[1];
  if (now.cx != old.cx || now.cy != old.cy) {
    updateFrameLayout(frame);
  }
  if ((now.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) != 0) {
    syncFrameControls(frame);
    WinInvalidateRect(frame, nullptr, TRUE);
  }
}

MRESULT onSetWindowParams(HWND frame, MPARAM mp1, MPARAM mp2) {
  const MRESULT done = WinDefWindowProc(frame, WM_SETWINDOWPARAMS, mp1, mp2);
  const auto* wp = static_cast<const WNDPARAMS*>(mp1);
  if (wp && (wp->fsStatus & WPM_TEXT) != 0) {
    if (HWND title = WinWindowFromID(frame, FID_TITLEBAR)) {
      const LONG n = WinQueryWindowTextLength(frame);
      std::string text(static_cast<std::size_t>(n) + 1, '\0');
      WinQueryWindowText(frame, n + 1, text.data());
      WinSetWindowText(title, text.c_str());
    }
  }
  return done;
}

// Gaining the focus, a frame with a client hands it on, so the keys go to the client.
void onSetFocus(HWND frame, bool gaining) {
  if (!gaining) {
    return;
  }
  HWND client = clientOf(frame);
  if (client && WinIsWindowVisible(client) && WinIsWindowEnabled(client) &&
      WinQueryFocus(HWND_DESKTOP) == frame) {
    WinSetFocus(HWND_DESKTOP, client);
  }
}

// A press on the sizing border sizes the frame by the edges it is on.
MRESULT onButton1Down(HWND frame, MPARAM mp1, MPARAM mp2) {
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  if ((style & FS_SIZEBORDER) == 0 || (style & (WS_MINIMIZED | WS_MAXIMIZED)) != 0) {
    return WinDefWindowProc(frame, WM_BUTTON1DOWN, mp1, mp2);
  }
  RECTL r{};
  WinQueryWindowRect(frame, &r);
  const SIZEL b = borderSize(style);
  const auto x = static_cast<SHORT>(SHORT1FROMMP(mp1));
  const auto y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  ULONG edges = 0;
  edges |= x < r.xLeft + b.cx ? TF_LEFT : 0;
  edges |= x >= r.xRight - b.cx ? TF_RIGHT : 0;
  edges |= y < r.yBottom + b.cy ? TF_BOTTOM : 0;
  edges |= y >= r.yTop - b.cy ? TF_TOP : 0;
  if (edges == 0) {
    return WinDefWindowProc(frame, WM_BUTTON1DOWN, mp1, mp2);
  }
  // The press's place is kept for the tracking, so the sizing follows the pointer from there.
  if (FrameData* data = frameData(frame)) {
    POINTL from{x, y};
    WinMapWindowPoints(frame, HWND_DESKTOP, &from, 1);
    data->trackFrom = from;
    data->hasTrackFrom = true;
  }
  WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(edges), MPVOID);
  return MRFROMLONG(TRUE);
}

MRESULT forwardToClient(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (HWND client = clientOf(frame)) {
    return WinSendMsg(client, msg, mp1, mp2);
  }
  return WinDefWindowProc(frame, msg, mp1, mp2);
}

// Keys reach a frame when it has the focus itself, or when a window it owns passed them up.
// The first go on to the client; the others came from below and go no further, or they would
// come back.
MRESULT onChar(HWND frame, MPARAM mp1, MPARAM mp2) {
  HWND client = clientOf(frame);
  if (client && WinQueryFocus(HWND_DESKTOP) == frame) {
    return WinSendMsg(client, WM_CHAR, mp1, mp2);
  }
  return MRFROMLONG(FALSE);
}

MRESULT onSetIcon(HWND frame, HPOINTER icon) {
  if (FrameData* data = frameData(frame)) {
    data->icon = icon;
  }
  // The task list's entry and the host window show it too.
  const std::optional<gpi::PointerImage> image = icon != 0 ? gpi::pointerImage(icon) : std::nullopt;
  win::setFrameIcon(
      frame,
      image ? std::make_shared<const display::PointerImage>(gpi::displayPointerImage(*image)) : nullptr);
  if ((WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED) != 0) {
    WinInvalidateRect(frame, nullptr, FALSE);
  }
  return MRFROMLONG(TRUE);
}

// A dialog made without a dialog procedure of its own keeps this procedure; without a client it
// still has the dialog's keys, closing and commands.
bool asDialog(HWND frame, ULONG msg) {
  return (msg == WM_CHAR || msg == WM_COMMAND || msg == WM_CLOSE) &&
         (frameFlagWord(frame) & FF_DIALOGBOX) != 0 && !clientOf(frame);
}

}  // namespace

MRESULT EXPENTRY frameWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (MRESULT result = nullptr; asDialog(hwnd, msg) && dialogDefault(hwnd, msg, mp1, mp2, &result)) {
    return result;
  }
  switch (msg) {
    case WM_CREATE:
      return onCreate(hwnd, static_cast<const FRAMECDATA*>(mp1), static_cast<const CREATESTRUCT*>(mp2));
    case WM_DESTROY: onDestroy(hwnd); return MRFROMLONG(0);
    case WM_QUERYFRAMECTLCOUNT: return MRFROMLONG(frameControlCount(hwnd));
    case WM_FORMATFRAME:
      return MRFROMLONG(formatFrame(hwnd, static_cast<PSWP>(mp1), static_cast<PRECTL>(mp2)));
    case WM_UPDATEFRAME: return onUpdateFrame(hwnd, LONGFROMMP(mp1));
    case WM_CALCFRAMERECT:
      if (auto* r = static_cast<PRECTL>(mp1)) {
        calcFrameRect(hwnd, *r, SHORT1FROMMP(mp2) != 0);
        return MRFROMLONG(TRUE);
      }
      return MRFROMLONG(FALSE);
    case WM_CALCVALIDRECTS: return MRFROMLONG(CVR_ALIGNLEFT | CVR_ALIGNTOP);
    case WM_ADJUSTWINDOWPOS: return onAdjustWindowPos(hwnd, static_cast<PSWP>(mp1));
    case WM_MINMAXFRAME: return mp1 ? onMinMaxFrame(hwnd, static_cast<PSWP>(mp1)) : MRFROMLONG(FALSE);
    case WM_WINDOWPOSCHANGED:
      onWindowPosChanged(hwnd, static_cast<const SWP*>(mp1));
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETICON: return onSetIcon(hwnd, LONGFROMMP(mp1));
    case WM_QUERYICON: {
      const FrameData* data = frameData(hwnd);
      return MRFROMLONG(data ? data->icon : 0);
    }
    // The frame keeps its own accelerator table; WinSetAccelTable and WinQueryAccelTable ask
    // for it with these, so a subclass sees the change.
    case WM_SETACCELTABLE:
      if (FrameData* data = frameData(hwnd)) {
        data->accel = LONGFROMMP(mp1);
      }
      return MRFROMLONG(TRUE);
    case WM_QUERYACCELTABLE: {
      const FrameData* data = frameData(hwnd);
      return MRFROMLONG(data ? data->accel : 0);
    }
    case WM_TRANSLATEACCEL: return MRFROMLONG(translateFrameAccel(hwnd, static_cast<PQMSG>(mp1)));
    case WM_SYSCOMMAND: onSysCommand(hwnd, SHORT1FROMMP(mp1)); return MRFROMLONG(0);
    case WM_TRACKFRAME: {
      // A press on the border left its place; a request from elsewhere tracks from the pointer.
      FrameData* data = frameData(hwnd);
      std::optional<POINTL> from;
      if (data && data->hasTrackFrom) {
        from = data->trackFrom;
        data->hasTrackFrom = false;
      }
      return MRFROMLONG(trackFrameByMouse(hwnd, SHORT1FROMMP(mp1), from ? &*from : nullptr));
    }
    case WM_SETWINDOWPARAMS: return onSetWindowParams(hwnd, mp1, mp2);
    case WM_PAINT: paintFrame(hwnd); return MRFROMLONG(0);
    case WM_ERASEBACKGROUND: return MRFROMLONG(FALSE);
    case WM_ACTIVATE: onActivate(hwnd, SHORT1FROMMP(mp1) != 0); return MRFROMLONG(0);
    case WM_SETFOCUS: onSetFocus(hwnd, SHORT1FROMMP(mp2) != 0); return MRFROMLONG(0);
    case WM_BUTTON1DOWN: return onButton1Down(hwnd, mp1, mp2);
    case WM_CHAR: return onChar(hwnd, mp1, mp2);
    case WM_INITMENU:
      if (SHORT1FROMMP(mp1) == SC_SYSMENU) {
        syncFrameControls(hwnd);
      }
      return forwardToClient(hwnd, msg, mp1, mp2);
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_HELP:
    case WM_MENUSELECT:
    case WM_MENUEND:
    case WM_NEXTMENU:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return forwardToClient(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {

void registerFrameClass() {
  win::setPublicClassProcedure(WC_FRAME, frameWindowProc, kFrameClassData);
  registerFocusFallback();
}

const core::StartupRegistration kFrameClass{core::StartupStage::kClasses, &registerFrameClass};

}  // namespace
}  // namespace pm::frame
