// The steps every dialog procedure of Plenora takes first.
#include "dialog_common.h"

#include <cstring>

#include "pm/winframe.h"
#include "pm/winpos.h"
#include "window/gui_common.h"
#include "window/gui_messages.h"

// Sorts out the messages that the dialogs treat alike before their own code sees them.
// DialogPrelude either answers a message or hands it to DialogDefault and returns true, or it
// returns false and leaves the result untouched, so a caller may use the result only after true.
MRESULT DialogDefault(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return GuiCommonProc(&WinDefDlgProc, hwnd, msg, mp1, mp2);
}

bool DialogPrelude(GuiWindow& dialog, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  if (msg == WM_GUIGETWINDOW) {
    std::memcpy(PVOIDFROMMP(mp2), &dialog, sizeof dialog);
    *result = nullptr;
    return true;
  }
  if (dialog.hwndFrame == 0 || msg == WM_GUIGETPROPERTY || msg == WM_GUISETPROPERTY) {
    *result = DialogDefault(hwnd, msg, mp1, mp2);
    return true;
  }
  if (msg == WM_WINDOWPOSCHANGED) {
    // A move that leaves the size alone broadcasts nothing.
    if ((static_cast<const SWP*>(PVOIDFROMMP(mp1))->fl & SWP_SIZE) != 0) {
      GuiBroadcast(hwnd, WM_GUIPARENTRESIZED, MPVOID, MPVOID);
    }
    *result = DialogDefault(hwnd, msg, mp1, mp2);
    return true;
  }
  return false;
}
