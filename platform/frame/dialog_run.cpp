// Running dialogs modally: WinProcessDlg, WinDismissDlg and WinDlgBox.
//
// The modal loop runs on the dialog's thread. While it runs, the frame the dialog's owner lies
// in (QW_FRAMEOWNER: the owner, or its ancestor beside the dialog) is disabled, and enabled
// again at dismissal; a dialog owned by the desktop disables nothing. Every message the loop
// takes passes the message-filter hook first, and a WM_QUIT that the hook lets pass ends the loop
// and is posted again, so the loops around it and the thread's own loop end too.
#include "core/thread_state.h"
#include "frame/dialog.h"
#include "frame/frame_data.h"
#include "frame/frame_syscmd.h"
#include "win/modal.h"
#include "win/window.h"

namespace pm::frame {
namespace {

bool onOwnThread(HWND hwnd) {
  return WinQueryWindowULong(hwnd, QWL_HMQ) == core::currentThread().hmq;
}

void disableOwner(HWND dlg, FrameData& data) {
  const HWND owner = WinQueryWindow(dlg, QW_FRAMEOWNER);
  if (owner != 0 && owner != HWND_DESKTOP && WinIsWindowEnabled(owner)) {
    WinEnableWindow(owner, FALSE);
    data.disabledOwner = owner;
  }
}

// The owner comes back before the dialog hides, so activation can pass to it.
HWND enableOwner(FrameData& data) {
  const HWND owner = data.disabledOwner;
  data.disabledOwner = 0;
  if (owner && WinIsWindow(0, owner)) {
    WinEnableWindow(owner, TRUE);
  }
  return owner;
}

// Shows the dialog and makes it active; one that is visible and active already keeps its
// focus where it is.
void showDialog(HWND dlg) {
  const bool visible = WinIsWindowVisible(dlg) != 0;
  if (visible && WinQueryActiveWindow(HWND_DESKTOP) == dlg) {
    return;
  }
  if (!visible) {
    WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
  }
  WinSetActiveWindow(HWND_DESKTOP, dlg);
}

BOOL dismissOnOwnThread(HWND dlg, ULONG result) {
  FrameData* data = frameData(dlg);
  if (!data) {
    core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  data->result = result;
  WinSetWindowUShort(dlg, QWS_RESULT, static_cast<USHORT>(result));
  setFrameFlagBits(dlg, FF_DLGDISMISSED, 0);
  const bool wasActive = WinQueryActiveWindow(HWND_DESKTOP) == dlg;
  const HWND owner = enableOwner(*data);
  WinShowWindow(dlg, FALSE);
  if (wasActive && owner && WinIsWindowVisible(owner)) {
    WinSetActiveWindow(HWND_DESKTOP, owner);
  }
  return TRUE;
}

}  // namespace

ULONG runModal(HWND dlg, ULONG msgf, ULONG quitResult) {
  FrameData* data = frameData(dlg);
  if (!data) {
    core::setError(PMERR_INVALID_HWND);
    return DID_ERROR;
  }
  if ((frameFlagWord(dlg) & FF_DLGDISMISSED) == 0) {
    disableOwner(dlg, *data);
    showDialog(dlg);
  }
  const HAB hab = currentAnchorBlock();
  QMSG qmsg{};
  bool quit = false;
  while (WinIsWindow(hab, dlg) && (frameFlagWord(dlg) & FF_DLGDISMISSED) == 0) {
    if (!win::modalGetMsg(hab, qmsg, msgf)) {
      quit = true;
      break;
    }
    WinDispatchMsg(hab, &qmsg);
  }
  data = frameData(dlg);
  if (!data) {
    return DID_ERROR;  // destroyed while it ran
  }
  if (quit && (frameFlagWord(dlg) & FF_DLGDISMISSED) == 0) {
    // The program is ending: the dialog goes as a cancelled one would.
    dismissOnOwnThread(dlg, quitResult);
  }
  enableOwner(*data);
  return data->result;
}

}  // namespace pm::frame

using namespace pm;

ULONG WinProcessDlg(HWND hwndDlg) {
  if (!frame::isFrame(hwndDlg)) {
    core::setError(PMERR_INVALID_HWND);
    return DID_ERROR;
  }
  return frame::runModal(hwndDlg, MSGF_DIALOGBOX, DID_CANCEL);
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  if (!frame::isFrame(hwndDlg)) {
    core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  const bool own = frame::onOwnThread(hwndDlg);
  const MRESULT done = win::runOnOwnerThread(
      hwndDlg, [hwndDlg, usResult] { return MRFROMLONG(frame::dismissOnOwnThread(hwndDlg, usResult)); });
  // A loop waiting on another thread looks at the dismissal when its next message comes.
  if (!own) {
    WinPostMsg(hwndDlg, WM_NULL, MPVOID, MPVOID);
  }
  return LONGFROMMR(done) != 0 ? TRUE : FALSE;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
  const HWND dlg = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
  if (!dlg) {
    return DID_ERROR;
  }
  const ULONG result = WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  return result;
}
