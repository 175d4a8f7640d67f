// The About box: its template, closed with "Enough".
#include "dialog_common.h"
#include "plenora.h"
#include "plenora_ids.h"
#include "window/gui_window_ops.h"

// Runs the box through its messages: DialogPrelude takes the shared ones first, an OK command
// dismisses the box, and what is no command goes on to DialogDefault.
void AboutEnough() {
  GuiDismissWindow(aboutDialog, 1);
}

MRESULT AboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (MRESULT result = nullptr; DialogPrelude(aboutDialog, hwnd, msg, mp1, mp2, &result)) {
    return result;
  }
  if (msg == WM_COMMAND) {
    if (SHORT1FROMMP(mp1) == ID_OK) {
      AboutEnough();
    }
    return nullptr;
  }
  return DialogDefault(hwnd, msg, mp1, mp2);
}
