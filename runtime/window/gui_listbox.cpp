// GUILISTBOX and GUICOMBOBOX: the item count, the first selection and the top index as
// properties.
#include "pm/winctl.h"
#include "window/gui_control_class.h"
#include "window/gui_controls.h"

namespace {

const char* listBoxType(ULONG /*style*/) {
  return "Listbox";
}
const char* comboBoxType(ULONG /*style*/) {
  return "Combobox";
}

// Serves both classes, since a combo box answers the same LM_ messages. True means the property is
// dealt with, even if nothing was done; false leaves it to the caller.
bool listProperty(HWND hwnd, ULONG msg, USHORT property, MPARAM mp2, MRESULT* result) {
  const bool get = msg == WM_GUIGETPROPERTY;
  *result = nullptr;
  switch (property) {
    case PROP_LB_COUNT:
      // The count is read-only: a set does nothing and still reports the property as handled.
      if (get) {
        *result = WinSendMsg(hwnd, LM_QUERYITEMCOUNT, MPVOID, MPVOID);
      }
      return true;
    case PROP_LB_SELECTION:
      // With several items selected, only the first is reported. A set is ignored here too.
      if (get) {
        *result = WinSendMsg(hwnd, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID);
      }
      return true;
    case PROP_LB_TOPINDEX:
      if (get) {
        *result = WinSendMsg(hwnd, LM_QUERYTOPINDEX, MPVOID, MPVOID);
      } else {
        // Only the low 16 bits of mp2 count, as an item index.
        WinSendMsg(hwnd, LM_SETTOPINDEX, MPFROMSHORT(SHORT1FROMMP(mp2)), MPVOID);
      }
      return true;
    default: return false;
  }
}

// The record names the procedure and the procedure passes the same record to controlProc, so each
// class needs its own pair.
gui::ControlClass g_listBox{"GUILISTBOX", WC_LISTBOX, &GuiListBoxProc, &listBoxType, &listProperty};
gui::ControlClass g_comboBox{"GUICOMBOBOX", WC_COMBOBOX, &GuiComboBoxProc, &comboBoxType, &listProperty};

}  // namespace

BOOL GuiRegisterListBox(HAB hab) {
  return gui::registerControlClass(hab, g_listBox);
}
BOOL GuiRegisterComboBox(HAB hab) {
  return gui::registerControlClass(hab, g_comboBox);
}

MRESULT GuiListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return gui::controlProc(g_listBox, hwnd, msg, mp1, mp2);
}

MRESULT GuiComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return gui::controlProc(g_comboBox, hwnd, msg, mp1, mp2);
}
