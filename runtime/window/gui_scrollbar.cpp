// GUISCROLLBAR: the range's ends and the position as properties.
#include "pm/winctl.h"
#include "window/gui_control_class.h"
#include "window/gui_controls.h"

namespace {

const char* scrollBarType(ULONG style) {
  // Horizontal is the absence of the SBS_VERT bit, not a bit of its own.
  return (style & SBS_VERT) != 0 ? "Vert. Scrollbar" : "Horz. Scrollbar";
}

bool scrollBarProperty(HWND hwnd, ULONG msg, USHORT property, MPARAM mp2, MRESULT* result) {
  // Refused before result is written, so a false answer leaves the caller's value alone.
  if (property != PROP_SB_MIN && property != PROP_SB_MAX && property != PROP_SB_POS) {
    return false;
  }
  const bool get = msg == WM_GUIGETPROPERTY;
  const USHORT value = SHORT1FROMMP(mp2);
  *result = nullptr;
  // The position has messages of its own and needs no range, so it is settled before the range is
  // queried.
  if (property == PROP_SB_POS) {
    if (get) {
      *result = WinSendMsg(hwnd, SBM_QUERYPOS, MPVOID, MPVOID);
    } else {
      WinSendMsg(hwnd, SBM_SETPOS, MPFROMSHORT(value), MPVOID);
    }
    return true;
  }
  // Both ends come in one reply, the low end in the low word. A set needs them too, to keep the
  // end it does not change.
  const MRESULT range = WinSendMsg(hwnd, SBM_QUERYRANGE, MPVOID, MPVOID);
  const USHORT low = SHORT1FROMMR(range);
  const USHORT high = SHORT2FROMMR(range);
  if (get) {
    *result = MRFROMSHORT(property == PROP_SB_MIN ? low : high);
    return true;
  }
  // SBM_SETSCROLLBAR sets position and range together, so the current position is read and sent
  // back.
  const USHORT position = SHORT1FROMMR(WinSendMsg(hwnd, SBM_QUERYPOS, MPVOID, MPVOID));
  // With range 0 to 100 and position 40, a maximum of 50 sends position 40 with the pair (0, 50).
  const MPARAM newRange = property == PROP_SB_MIN ? MPFROM2SHORT(value, high) : MPFROM2SHORT(low, value);
  WinSendMsg(hwnd, SBM_SETSCROLLBAR, MPFROMSHORT(position), newRange);
  return true;
}

gui::ControlClass g_scrollBar{"GUISCROLLBAR", WC_SCROLLBAR, &GuiScrollBarProc, &scrollBarType,
                              &scrollBarProperty};

}  // namespace

BOOL GuiRegisterScrollBar(HAB hab) {
  return gui::registerControlClass(hab, g_scrollBar);
}

MRESULT GuiScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return gui::controlProc(g_scrollBar, hwnd, msg, mp1, mp2);
}
