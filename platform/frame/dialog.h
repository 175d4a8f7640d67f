// The dialog manager's internal interface: loading (dialog_load.cpp), the modal loop and
// dismissal (dialog_run.cpp) and the keyboard interface of WinDefDlgProc (dialog_proc.cpp).
#ifndef PM_FRAME_DIALOG_H
#define PM_FRAME_DIALOG_H

#include <vector>

#include "pm/os2.h"
#include "resources/resource_table.h"

namespace pm::frame {

// dialog_load.cpp: WinCreateDlg with the module the template came from (the frame's
// resources are looked up there).
HWND createDialog(HWND parent, HWND owner, PFNWP dlgProc, const DLGTEMPLATE* tmpl, PVOID params,
                  HMODULE hmod);

// dialog_run.cpp: the modal loop of a dialog or message box, with the message-filter code it
// passes to HK_MSGFILTER (MSGF_DIALOGBOX, MSGF_MESSAGEBOX); a WM_QUIT that ends the loop
// dismisses the window with quitResult.
ULONG runModal(HWND dlg, ULONG msgf, ULONG quitResult);

// dialog_enum.cpp: a dialog's items, its direct children in z-order (first topmost); the item
// that holds a window (the window itself or its ancestor that is a child of the dialog; 0).
std::vector<HWND> dialogItems(HWND dlg);
HWND dialogItemHolding(HWND dlg, HWND hwnd);

// dialog_proc.cpp: a WM_CHAR the dialog's keyboard interface uses; TRUE when it did.
BOOL dialogKey(HWND dlg, MPARAM mp1, MPARAM mp2);
// WinDefDlgProc's own part: WM_CLOSE as Cancel, WM_COMMAND dismissing, the keyboard interface.
// True when msg is one of those, with *result set. A dialog frame without a client and without
// a dialog procedure of its own behaves so from the frame procedure.
bool dialogDefault(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result);
// What a window answers to WM_QUERYDLGCODE.
ULONG dialogCode(HWND hwnd);

}  // namespace pm::frame

#endif
