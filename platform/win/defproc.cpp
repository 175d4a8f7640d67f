// WinDefWindowProc: what a window does with a message its own procedure passes on.
#include "win/defproc.h"

#include <algorithm>
#include <cstring>

#include "core/wm_lock.h"
#include "pm/win.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "win/queue.h"
#include "win/window.h"

namespace pm::win {
namespace {

// Windows keep their text in the record; a WM_SETWINDOWPARAMS that reaches the default procedure
// stores it, so plain windows answer WinQueryWindowText with what was set.
MRESULT onSetWindowParams(HWND hwnd, const WNDPARAMS* wp) {
  std::string text;
  if (!takeWindowText(wp, text)) {
    return MRFROMLONG(FALSE);
  }
  core::WmLock lock;
  Window* w = findWindow(hwnd);
  if (!w) {
    return MRFROMLONG(FALSE);
  }
  w->text = std::move(text);
  w->textFromCreate = false;  // set on purpose: a WM_CREATE passed on later keeps it
  return MRFROMLONG(TRUE);
}

// The base of every procedure chain takes the text of the CREATESTRUCT it is given: a subclass
// that passes a changed copy on (an image static that clears its "#id" text) decides the text.
MRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs) {
  if (!cs) {
    return MRFROMLONG(0);
  }
  std::string text = cs->pszText ? cs->pszText : "";
  core::WmLock lock;
  if (Window* w = findWindow(hwnd); w && w->textFromCreate) {
    w->text = std::move(text);
    w->textFromCreate = false;
  }
  return MRFROMLONG(0);
}

MRESULT onQueryWindowParams(HWND hwnd, WNDPARAMS* wp) {
  if (!wp) {
    return MRFROMLONG(FALSE);
  }
  std::string text;
  {
    core::WmLock lock;
    const Window* w = findWindow(hwnd);
    if (!w) {
      return MRFROMLONG(FALSE);
    }
    text = w->text;
  }
  return answerWindowParams(text, wp);
}

}  // namespace

bool takeWindowText(const WNDPARAMS* wp, std::string& text) {
  if (!wp || (wp->fsStatus & WPM_TEXT) == 0) {
    return false;
  }
  text.clear();
  if (wp->pszText) {
    text.assign(wp->pszText, ::strnlen(wp->pszText, wp->cchText));
  }
  return true;
}

MRESULT answerWindowParams(const std::string& text, WNDPARAMS* wp) {
  if (!wp) {
    return MRFROMLONG(FALSE);
  }
  if ((wp->fsStatus & WPM_TEXT) != 0 && wp->pszText && wp->cchText > 0) {
    // cchText is the buffer size; the text is cut to leave room for its terminator.
    const std::size_t n = std::min<std::size_t>(text.size(), wp->cchText - 1U);
    std::memcpy(wp->pszText, text.data(), n);
    wp->pszText[n] = '\0';
    wp->cchText = static_cast<ULONG>(n);
  } else if ((wp->fsStatus & WPM_CCHTEXT) != 0) {
    wp->cchText = static_cast<ULONG>(text.size());
  }
  if ((wp->fsStatus & WPM_CBPRESPARAMS) != 0) {
    wp->cbPresParams = 0;
  }
  if ((wp->fsStatus & WPM_CBCTLDATA) != 0) {
    wp->cbCtlData = 0;
  }
  return MRFROMLONG(TRUE);
}

namespace {

// Every window can hold an accelerator table (frames are the ones that use it); WinSetAccelTable
// and WinQueryAccelTable reach it through these messages, so a subclass may see or change it.
MRESULT onSetAccelTable(HWND hwnd, HACCEL haccel) {
  core::WmLock lock;
  Window* w = findWindow(hwnd);
  if (!w) {
    return MRFROMLONG(FALSE);
  }
  w->accelTable = haccel;
  return MRFROMLONG(TRUE);
}

MRESULT onQueryAccelTable(HWND hwnd) {
  core::WmLock lock;
  const Window* w = findWindow(hwnd);
  return MRFROMLONG(w ? w->accelTable : 0);
}

// A keystroke offered to the accelerator tables climbs from the focus window to its top-level
// window, where a frame answers it; nothing below the desktop translating it leaves it a key.
MRESULT onTranslateAccel(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  if (parent == 0 || parent == HWND_DESKTOP || parent == HWND_OBJECT) {
    return MRFROMLONG(FALSE);
  }
  return sendMessage(parent, WM_TRANSLATEACCEL, mp1, mp2);
}

// Where a help request goes next: a child window hands it to its parent, as PM's default does,
// until it reaches a top-level window, or the client of a frame (which the frame gave it to and
// must not get it back). There the help hook is called with the id of the top-level window and
// the id of what help is asked for: the menu item, the window the request names, or the window
// with the focus.
MRESULT onHelp(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  HWND parent = 0;
  HWND top = 0;
  HAB hab = 0;
  USHORT topId = 0;
  {
    core::WmLock lock;
    const Window* w = findWindow(hwnd);
    if (!w) {
      return MRFROMLONG(FALSE);
    }
    parent = w->parent;
    const bool isTop = parent == HWND_DESKTOP || parent == HWND_OBJECT || parent == 0;
    if (isTop || w->id == FID_CLIENT) {
      top = isTop ? hwnd : parent;
      const Window* t = findWindow(top);
      topId = t ? t->id : 0;
      hab = w->queue ? w->queue->hab : 0;
    }
  }
  if (top == 0) {
    return sendMessage(parent, WM_HELP, mp1, mp2);
  }
  const USHORT source = SHORT1FROMMP(mp2);
  if (source == CMDSRC_MENU) {
    return MRFROMLONG(callHelpHooks(hab, HLPM_MENU, topId, SHORT1FROMMP(mp1), nullptr));
  }
  // A request that names a window of its own (a message box's Help gives its idWindow) is about
  // that window; F1 and help buttons ask about the window with the focus.
  if (source == CMDSRC_OTHER && SHORT1FROMMP(mp1) != 0) {
    return MRFROMLONG(callHelpHooks(hab, HLPM_WINDOW, topId, SHORT1FROMMP(mp1), nullptr));
  }
  USHORT focusId = topId;
  if (const HWND focus = WinQueryFocus(HWND_DESKTOP); focus != 0) {
    core::WmLock lock;
    if (const Window* f = findWindow(focus); f && isSameOrDescendant(focus, top)) {
      focusId = f->id;
    }
  }
  return MRFROMLONG(callHelpHooks(hab, HLPM_WINDOW, topId, focusId, nullptr));
}

// The help instance a frame was given (WinAssociateHelpInstance sends WM_SETHELPINFO); windows
// keep it in their record, so every window can answer WM_QUERYHELPINFO.
MRESULT onSetHelpInfo(HWND hwnd, MPARAM mp1) {
  core::WmLock lock;
  Window* w = findWindow(hwnd);
  if (!w) {
    return MRFROMLONG(FALSE);
  }
  w->helpInstance = HWNDFROMMP(mp1);
  return MRFROMLONG(TRUE);
}

MRESULT onQueryHelpInfo(HWND hwnd) {
  core::WmLock lock;
  const Window* w = findWindow(hwnd);
  return MRFROMLONG(w ? w->helpInstance : 0);
}

}  // namespace

void endCreateText(HWND hwnd) {
  core::WmLock lock;
  if (Window* w = findWindow(hwnd)) {
    w->textFromCreate = false;
  }
}

}  // namespace pm::win

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  using namespace pm::win;
  if (MRESULT result = nullptr; defaultWindowMessage(hwnd, msg, mp1, mp2, &result)) {
    return result;
  }
  switch (msg) {
    case WM_CREATE: return onCreate(hwnd, static_cast<const CREATESTRUCT*>(mp2));
    case WM_SETWINDOWPARAMS: return onSetWindowParams(hwnd, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS: return onQueryWindowParams(hwnd, static_cast<WNDPARAMS*>(mp1));
    case WM_PAINT: defaultPaint(hwnd); return MRFROMLONG(0);
    // The default answer to a close request ends the thread's message loop.
    case WM_CLOSE: WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID); return MRFROMLONG(0);
    // A chosen menu item posts its command unless a procedure on the way says otherwise.
    case WM_MENUSELECT: return MRFROMLONG(TRUE);
    // The pointer a child proposes is the one it gets unless someone above says otherwise.
    case WM_CONTROLPOINTER: return mp2;
    case WM_TRANSLATEACCEL: return onTranslateAccel(hwnd, mp1, mp2);
    case WM_SETACCELTABLE: return onSetAccelTable(hwnd, LONGFROMMP(mp1));
    case WM_QUERYACCELTABLE: return onQueryAccelTable(hwnd);
    case WM_HELP: return onHelp(hwnd, mp1, mp2);
    case WM_SETHELPINFO: return onSetHelpInfo(hwnd, mp1);
    case WM_QUERYHELPINFO: return onQueryHelpInfo(hwnd);
    default: break;
  }
  return MRFROMLONG(0);
}
