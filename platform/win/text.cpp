// Window text: WinSetWindowText, WinQueryWindowText and WinQueryWindowTextLength, which ask
// the window's procedure through WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS, so that a window
// that keeps its text its own way (a control, a frame that hands it to its title bar) answers.
#include <cstring>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/window.h"

using namespace pm;

namespace {

bool isWindow(HWND hwnd) {
  core::WmLock lock;
  return win::findWindowOrFail(hwnd) != nullptr;
}

}  // namespace

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
  if (!isWindow(hwnd)) {
    return FALSE;
  }
  PCSZ text = pszText ? pszText : "";
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  wp.cchText = static_cast<ULONG>(std::strlen(text));
  wp.pszText = const_cast<PSZ>(text);
  return LONGFROMMR(win::sendMessage(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr)) != 0 ? TRUE : FALSE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer) {
  if (!isWindow(hwnd)) {
    return 0;
  }
  if (!pchBuffer || cchBufferMax <= 0) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  pchBuffer[0] = '\0';
  WNDPARAMS wp{};
  wp.fsStatus = WPM_TEXT;
  wp.cchText = static_cast<ULONG>(cchBufferMax);
  wp.pszText = pchBuffer;
  win::sendMessage(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr);
  // Whatever the procedure did, the answer is a terminated string inside the buffer.
  pchBuffer[cchBufferMax - 1] = '\0';
  return static_cast<LONG>(::strnlen(pchBuffer, static_cast<std::size_t>(cchBufferMax)));
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  if (!isWindow(hwnd)) {
    return 0;
  }
  WNDPARAMS wp{};
  wp.fsStatus = WPM_CCHTEXT;
  win::sendMessage(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr);
  return static_cast<LONG>(wp.cchText);
}
