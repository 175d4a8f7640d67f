// The Thresholds dialog: one alarm threshold in kilobytes per drive slot.
#include "dialog_common.h"
#include "plenora.h"
#include "plenora_ids.h"
#include "values/gui_decimal.h"
#include "window/gui_controls.h"
#include "window/gui_messages.h"
#include "window/gui_property.h"
#include "window/gui_window_ops.h"

namespace {

// Edits the thresholds by slot, not by drive letter, so a threshold stays with its column when
// Setup puts another drive there. ThresholdsLoaded fills five labels and fields from driveTable;
// ThresholdsOk reads the fields back, saves if the box is checked and dismisses the dialog.
GuiWindow control(ULONG id, const char* type) {
  GuiWindow c{};
  GuiBindControl(thresholdsDialog, c, id, type);
  return c;
}

}  // namespace

void ThresholdsLoaded() {
  for (int k = 0; k < kDriveSlots; ++k) {
    const GuiWindow label = control(ID_THRESHOLD_LABEL1 + static_cast<ULONG>(k), "Static Text");
    const GuiString letter = GuiStrFromChar(driveTable[k].letter.load());
    // A slot that never had a drive holds letter 0, which sorts below "A": its label is blanked
    // and its field disabled.
    if (GuiStrGreaterEqual(letter, GuiStrFromText("A"))) {
      GuiSetText(label, PROP_TEXT, GuiStrConcat(letter, GuiStrFromText(":")));
    } else {
      GuiSetText(label, PROP_TEXT, GuiStrFromText("   "));
      GuiSetShort(control(ID_THRESHOLD_FIELD1 + static_cast<ULONG>(k), "Entry Field"), PROP_ENABLED, 0);
    }
  }
  // Disabled fields are filled too, because ThresholdsOk reads back all five and would otherwise
  // not find the slot's own value there.
  for (int k = 0; k < kDriveSlots; ++k) {
    GuiSetText(control(ID_THRESHOLD_FIELD1 + static_cast<ULONG>(k), "Entry Field"), PROP_TEXT,
               GuiStrFromLong(driveTable[k].thresholdKb.load()));
  }
  GuiSetShort(control(ID_SAVE_BOX, "Checkbox"), PROP_BTN_CHECK, 1);
}

void ThresholdsOk() {
  for (int k = 0; k < kDriveSlots; ++k) {
    GuiString text;
    GuiGetText(control(ID_THRESHOLD_FIELD1 + static_cast<ULONG>(k), "Entry Field"), PROP_TEXT, text);
    driveTable[k].thresholdKb = GuiDecToLong(GuiDecFromText(GuiStrText(text)));
  }
  // Comes after the loop because WriteProfile takes the thresholds from driveTable, not from the
  // fields.
  if (GuiGetShort(control(ID_SAVE_BOX, "Checkbox"), PROP_BTN_CHECK) == 1) {
    WriteProfile();
  }
  GuiDismissWindow(thresholdsDialog, 1);
}

MRESULT ThresholdsDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (MRESULT result = nullptr; DialogPrelude(thresholdsDialog, hwnd, msg, mp1, mp2, &result)) {
    return result;
  }
  switch (msg) {
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == ID_OK) {
        ThresholdsOk();
      }
      return nullptr;
    case WM_GUIWINDOWLOADED: ThresholdsLoaded(); return nullptr;
    default: return DialogDefault(hwnd, msg, mp1, mp2);
  }
}
