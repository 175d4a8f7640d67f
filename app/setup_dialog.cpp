// The Setup dialog: the refresh interval, taking effect while it is typed, and the one to five
// shown drives chosen from the drives that exist.
#include "dialog_common.h"
#include "plenora.h"
#include "plenora_ids.h"
#include "pm/dos.h"
#include "pm/winctl.h"
#include "pm/winpaint.h"
#include "services/gui_program.h"
#include "values/gui_decimal.h"
#include "window/gui_common.h"
#include "window/gui_controls.h"
#include "window/gui_property.h"
#include "window/gui_window_ops.h"

namespace {

// Lets the user edit the interval and pick the shown drives. SetupLoaded fills the controls from
// the globals; notifications then reach onControl, which has a typed interval stored at once but
// the picked letters gathered only in chosenDrives. SetupOk turns that text into slot letters and
// the shown count, asks for a sampling cycle and saves if the box is checked, while SetupCancel
// just dismisses. Functions bind controls by id when they need them, so no descriptor outlives its
// call.
GuiWindow control(ULONG id, const char* type) {
  GuiWindow c{};
  GuiBindControl(setupDialog, c, id, type);
  return c;
}

MRESULT onControl(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // A 0 from the guard leaves the notification to the default procedure. Otherwise the call with 0
  // at the end must be reached, so do not return between the two.
  if (GuiEventGuard(LONGFROMMP(mp1)) == 0) {
    return DialogDefault(hwnd, msg, mp1, mp2);
  }
  const USHORT id = SHORT1FROMMP(mp1);
  const USHORT code = SHORT2FROMMP(mp1);
  if (id == ID_INTERVAL_FIELD && code == EN_CHANGE) {
    SetupIntervalChanged();
  } else if (id == ID_DRIVE_LIST && code == LN_SELECT) {
    SetupSelectionChanged();
  }
  GuiEventGuard(0);
  return nullptr;
}

}  // namespace

void SetupLoaded() {
  GuiStrAssignText(chosenDrives, "");
  GuiSetText(control(ID_INTERVAL_FIELD, "Entry Field"), PROP_TEXT, GuiStrFromLong(refreshSeconds.load()));
  for (LONG i = 0; i <= shownDriveCount - 1 && i < kDriveSlots; ++i) {
    chosenDrives = GuiStrConcat(chosenDrives, GuiStrFromChar(driveTable[i].letter.load()));
  }
  GuiSetText(control(ID_CHOSEN_DRIVES, "Static Text"), PROP_TEXT, GuiString(chosenDrives));
  GuiSetShort(control(ID_SAVE_BOX, "Checkbox"), PROP_BTN_CHECK, 1);
  ULONG current = 0;
  ULONG map = 0;
  DosQueryCurrentDisk(&current, &map);
  const GuiWindow list = control(ID_DRIVE_LIST, "Listbox");
  auto bits = static_cast<LONG>(map);
  for (LONG b = 0; b < 32; ++b) {
    if ((bits & 1) != 0) {
      // Bit 0 of the map stands for A: a map of 0x0C has bits 2 and 3 set and lists codes 67 and
      // 68, C and D.
      const GuiString letter = GuiStrFromCode(65 + b);
      GuiListInsertItem(list, LIT_END, letter);
      for (LONG j = 0; j <= shownDriveCount - 1 && j < kDriveSlots; ++j) {
        if (GuiStrEqual(GuiStrFromChar(driveTable[j].letter.load()), letter)) {
          // The letter was just inserted at the end, so its index is the item count less one.
          const SHORT last = static_cast<SHORT>(GuiGetShort(list, PROP_LB_COUNT) - 1);
          WinSendMsg(list.hwndFrame, LM_SELECTITEM, MPFROMSHORT(last), MPFROMLONG(TRUE));
        }
      }
    }
    bits >>= 1;
  }
}

void SetupIntervalChanged() {
  GuiString text;
  GuiGetText(control(ID_INTERVAL_FIELD, "Entry Field"), PROP_TEXT, text);
  // Goes straight to the value the sampler reads when its next pause begins, without waiting for
  // SetupOk.
  refreshSeconds = GuiDecToLong(GuiDecFromText(GuiStrText(text)));
}

void SetupSelectionChanged() {
  const GuiWindow list = control(ID_DRIVE_LIST, "Listbox");
  SHORT selected = GuiGetShort(list, PROP_LB_SELECTION);
  GuiStrAssignText(chosenDrives, "");
  // Each query continues from the index before it, and -1 ends the walk: with C and E selected
  // among C, D and E, the text becomes "CE".
  while (selected != -1) {
    chosenDrives = GuiStrConcat(chosenDrives, GuiListQueryItemText(list, selected));
    selected = static_cast<SHORT>(GuiListQuerySelection(list, selected));
  }
  GuiSetText(control(ID_CHOSEN_DRIVES, "Static Text"), PROP_TEXT, GuiString(chosenDrives));
}

void SetupOk() {
  // One character stands for one drive, so the length is the drive count. None or more than five
  // leaves the dialog open, with the focus on the list and the help panel shown.
  const LONG n = GuiStrLength(GuiStrTrimRight(chosenDrives));
  if (n > 0 && n < 6) {
    shownDriveCount = n;
    GuiSetShort(mainWindow, PROP_WIDTH, static_cast<SHORT>(columnWidth * n + charWidth));
    // "CE" puts C in slot 0 and E in slot 1. Slots from n on keep their old letters but are not
    // painted or sampled.
    for (LONG i = 0; i <= n - 1; ++i) {
      driveTable[i].letter = static_cast<char>(GuiStrCode(GuiStrMid(chosenDrives, i, 1)));
    }
    // The new width painted the columns before their letters were in place (and the same width
    // paints nothing): the chart is painted again with them.
    WinInvalidateRect(mainWindow.hwndClient, nullptr, TRUE);
    // Drives shown for the first time have no figures until they are sampled.
    AskForCycle();
    // Must follow the letters and the count, which WriteProfile reads from the globals. An
    // unchecked box still applies the choice, but only to the running program.
    if (GuiGetShort(control(ID_SAVE_BOX, "Checkbox"), PROP_BTN_CHECK) == 1) {
      WriteProfile();
    }
    GuiDismissWindow(setupDialog, 1);
    return;
  }
  GuiFocusWindow(control(ID_DRIVE_LIST, "Listbox"));
  GuiSetHelpLibrary(nullptr, 0);
  GuiHelpPanel(PANEL_DRIVE_LIST);
}

void SetupCancel() {
  GuiDismissWindow(setupDialog, 1);
}

MRESULT SetupDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (MRESULT result = nullptr; DialogPrelude(setupDialog, hwnd, msg, mp1, mp2, &result)) {
    return result;
  }
  switch (msg) {
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == ID_OK) {
        SetupOk();
      } else if (SHORT1FROMMP(mp1) == ID_CANCEL) {
        SetupCancel();
      }
      return nullptr;
    case WM_CONTROL: return onControl(hwnd, msg, mp1, mp2);
    case WM_GUIWINDOWLOADED: SetupLoaded(); return nullptr;
    default: return DialogDefault(hwnd, msg, mp1, mp2);
  }
}
