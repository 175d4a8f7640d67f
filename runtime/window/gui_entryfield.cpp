// GUIENTRYFIELD: the text limit and the two ends of the selection as properties.
#include "pm/winctl.h"
#include "window/gui_control_class.h"
#include "window/gui_controls.h"

namespace {

const char* entryFieldType(ULONG /*style*/) {
  return "Entry Field";
}

// Returning true ends the message in controlProc with *result as the answer; false passes it on to
// the generic procedure, and *result is then not used.
bool entryFieldProperty(HWND hwnd, ULONG msg, USHORT property, MPARAM mp2, MRESULT* result) {
  const bool get = msg == WM_GUIGETPROPERTY;
  // The selection is read for a set as well as for a get, because EM_SETSEL replaces both ends at
  // once. With a selection from 3 to 7, setting PROP_EF_SELSTART to 5 sends the pair 5 and 7, so
  // the end stays where it was.
  const MRESULT sel = property == PROP_EF_SELSTART || property == PROP_EF_SELEND
                          ? WinSendMsg(hwnd, EM_QUERYSEL, MPVOID, MPVOID)
                          : nullptr;
  // Only the low 16 bits of mp2 count, as the messages carry each position in a short.
  const USHORT value = SHORT1FROMMP(mp2);
  *result = nullptr;
  switch (property) {
    case PROP_EF_TEXTLIMIT:
      if (!get) {
        WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(value), MPVOID);
      }
      return true;
    case PROP_EF_SELSTART:
      if (get) {
        *result = MRFROMSHORT(SHORT1FROMMR(sel));
      } else {
        WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(value, SHORT2FROMMR(sel)), MPVOID);
      }
      return true;
    case PROP_EF_SELEND:
      if (get) {
        *result = MRFROMSHORT(SHORT2FROMMR(sel));
      } else {
        WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(SHORT1FROMMR(sel), value), MPVOID);
      }
      return true;
    default: return false;
  }
}

// Ties the class name to its base class and callbacks; registration and the window procedure must
// both use this one object, since WM_CREATE stores the base information in it.
gui::ControlClass g_entryField{"GUIENTRYFIELD", WC_ENTRYFIELD, &GuiEntryFieldProc, &entryFieldType,
                               &entryFieldProperty};

}  // namespace

BOOL GuiRegisterEntryField(HAB hab) {
  return gui::registerControlClass(hab, g_entryField);
}

MRESULT GuiEntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return gui::controlProc(g_entryField, hwnd, msg, mp1, mp2);
}
