// WinLoadDlg and WinCreateDlg: a dialog's window tree from its template.
//
// The order is PM's: the frame first (hidden), marked as a dialog and subclassed with the
// dialog procedure, so that procedure is in place before any control exists and each control's
// WM_CREATE can ask its owner; then the items in template order, each behind the one before;
// then the frame controls laid out, WM_INITDLG with the creation parameters, the first tab item
// given the focus unless WM_INITDLG answered TRUE, and the frame shown when the template says
// WS_VISIBLE. A window that cannot be made fails the whole load and leaves no window behind.
#include <cstring>

#include "core/thread_state.h"
#include "frame/dialog.h"
#include "frame/dialog_units.h"
#include "frame/frame_data.h"
#include "frame/frame_layout.h"
#include "resources/resource_table.h"

namespace pm::frame {
namespace {

bool isFrameClass(PCSZ cls) {
  return cls && std::strcmp(cls, WC_FRAME) == 0;
}

// Where a top-level dialog goes: FS_SCREENALIGN places it from the screen's origin, else from
// its owner's (FS_MOUSEALIGN from the pointer).
POINTL dialogOrigin(HWND parent, HWND owner, ULONG style) {
  POINTL origin{0, 0};
  if (parent != HWND_DESKTOP && parent != WinQueryDesktopWindow(0, 0)) {
    return origin;
  }
  if ((style & FS_MOUSEALIGN) != 0) {
    WinQueryPointerPos(HWND_DESKTOP, &origin);
  } else if ((style & FS_SCREENALIGN) == 0 && owner != 0 && owner != HWND_DESKTOP &&
             owner != WinQueryDesktopWindow(0, 0)) {
    WinMapWindowPoints(owner, HWND_DESKTOP, &origin, 1);
  }
  return origin;
}

HWND createItem(HWND parent, HWND owner, const res::DialogItem& item, const RECTL& r, PVOID ctlData) {
  return WinCreateWindow(parent, item.className, item.text, item.style, r.xLeft, r.yBottom,
                         r.xRight - r.xLeft, r.yTop - r.yBottom, owner, HWND_BOTTOM, item.id, ctlData,
                         const_cast<BYTE*>(item.presParams));
}

// The items below parent, in template order, each behind the one before, and theirs below them.
bool createChildren(HWND parent, HWND owner, const res::DialogItem& item) {
  for (ULONG i = 0; i < item.childCount; ++i) {
    const res::DialogItem& child = item.children[i];
    FRAMECDATA fcd{sizeof(FRAMECDATA), child.frameFlags, 0, child.id};
    PVOID ctlData =
        isFrameClass(child.className) ? static_cast<PVOID>(&fcd) : const_cast<BYTE*>(child.ctlData);
    // Items are placed in the units of the dialog they are in (its font).
    const HWND hwnd = createItem(parent, owner, child, itemRectInPels(parent, child), ctlData);
    if (!hwnd) {
      return false;
    }
    if (child.childCount > 0 && !createChildren(hwnd, hwnd, child)) {
      return false;
    }
  }
  return true;
}

// Destroys what a failed load made, keeping the error that made it fail.
HWND failLoad(HWND frame) {
  const ERRORID error = WinGetLastError(0);
  if (frame) {
    WinDestroyWindow(frame);
  }
  core::setErrorId(error != 0 ? error : PMERR_INVALID_PARAMETERS);
  return 0;
}

void giveFirstFocus(HWND frame) {
  const HWND first = WinEnumDlgItem(frame, 0, EDI_FIRSTTABITEM);
  if (!first) {
    return;
  }
  // A hidden dialog cannot take the focus yet: it is kept for the activation that shows it.
  if (WinIsWindowVisible(frame)) {
    WinSetFocus(HWND_DESKTOP, first);
  } else {
    WinSetWindowULong(frame, QWL_HWNDFOCUSSAVE, first);
  }
}

}  // namespace

HWND createDialog(HWND parent, HWND owner, PFNWP dlgProc, const DLGTEMPLATE* tmpl, PVOID params,
                  HMODULE hmod) {
  if (!tmpl || !tmpl->root || !tmpl->root->className) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  const res::DialogItem& root = *tmpl->root;
  const bool isFrameRoot = isFrameClass(root.className);
  FRAMECDATA fcd{sizeof(FRAMECDATA), root.frameFlags, static_cast<USHORT>(hmod), root.id};
  PVOID ctlData = isFrameRoot ? static_cast<PVOID>(&fcd) : const_cast<BYTE*>(root.ctlData);
  res::DialogItem hidden = root;
  hidden.style &= ~WS_VISIBLE;
  RECTL place = rootRectInPels(root);
  const POINTL origin = dialogOrigin(parent, owner, root.style);
  place =
      RECTL{place.xLeft + origin.x, place.yBottom + origin.y, place.xRight + origin.x, place.yTop + origin.y};
  const HWND frame = createItem(parent, owner, hidden, place, ctlData);
  if (!frame) {
    return failLoad(0);
  }
  if (FrameData* data = frameData(frame)) {
    data->dialog = true;
  }
  setFrameFlagBits(frame, FF_DIALOGBOX, 0);
  if (dlgProc) {
    WinSubclassWindow(frame, dlgProc);
  }
  if (!createChildren(frame, frame, root)) {
    return failLoad(frame);
  }
  if (isFrameRoot) {
    updateFrameLayout(frame);
  }
  const HWND first = WinEnumDlgItem(frame, 0, EDI_FIRSTTABITEM);
  if (LONGFROMMR(WinSendMsg(frame, WM_INITDLG, MPFROMHWND(first), params)) == 0 && WinIsWindow(0, frame)) {
    giveFirstFocus(frame);
  }
  if (!WinIsWindow(0, frame)) {
    return 0;  // the dialog procedure destroyed its own dialog
  }
  if ((root.style & WS_VISIBLE) != 0) {
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  }
  return frame;
}

}  // namespace pm::frame

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
  const pm::res::ResourceEntry* entry = pm::res::findResource(hmod, pm::res::kTypeDialog, idDlg);
  if (!entry || !entry->data) {
    pm::core::setError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  return pm::frame::createDialog(hwndParent, hwndOwner, pfnDlgProc,
                                 static_cast<const DLGTEMPLATE*>(entry->data), pCreateParams, hmod);
}

HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PDLGTEMPLATE pdlgt,
                  PVOID pCreateParams) {
  return pm::frame::createDialog(hwndParent, hwndOwner, pfnDlgProc, pdlgt, pCreateParams, 0);
}
