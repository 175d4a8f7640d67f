// The send routine, the owner walk and the typed property wrappers.
#include "window/gui_property.h"

#include "services/runtime_error.h"
#include "values/gui_heap.h"
#include "window/gui_window.h"

namespace {

// The window a wrapper sends to, or 0 after reporting runtime error 4.
HWND target(const GuiWindow& w) {
  // Each wrapper calls this first and sends nothing on 0, so one call on an unfilled descriptor
  // reports one error and returns the neutral value.
  if (w.hwndFrame == 0) {
    GuiRuntimeError(GUIERR_NOT_CREATED, 0, nullptr);
  }
  return w.hwndFrame;
}

// The descriptor's id goes along in mp1, so a window that answers for several things, as a menu
// does for its items, knows which is meant. Most getters leave mp2 null; GuiGetDouble passes the
// address for its result.
MRESULT get(HWND hwnd, const GuiWindow& w, USHORT property, MPARAM mp2 = MPVOID) {
  return GuiSendMsg(hwnd, WM_GUIGETPROPERTY, GuiPropertyParam(property, w.id), mp2);
}

MRESULT set(HWND hwnd, const GuiWindow& w, USHORT property, MPARAM mp2) {
  return GuiSendMsg(hwnd, WM_GUISETPROPERTY, GuiPropertyParam(property, w.id), mp2);
}

}  // namespace

// Handle 0 is kept out of the comparison, as it would match predefined descriptors that are still
// zeroed.
MRESULT GuiSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The system's own windows do not know the runtime's messages.
  if (hwnd != 0 && (hwnd == GuiDesktopWindow()->hwndFrame || hwnd == GuiObjectWindow()->hwndFrame)) {
    return GuiGenericProc(nullptr, hwnd, msg, mp1, mp2);
  }
  return WinSendMsg(hwnd, msg, mp1, mp2);
}

LONG GuiDataIndex(HWND hwnd) {
  // The reply 0xFFFFFFFF becomes -1 through the cast to LONG.
  return static_cast<LONG>(LONGFROMMR(GuiSendMsg(hwnd, WM_GUIDATAINDEX, MPVOID, MPVOID)));
}

// Climbs one parent at a time. For a button in a dialog whose parent is P, the button's parent is
// not P, so the walk moves to the dialog and returns that.
HWND GuiOwnerUnder(HWND parent, HWND window) {
  const HWND desktop = GuiDesktopWindow()->hwndFrame;
  // There is nothing to climb from these, so they come back unchanged.
  if (window == 0 || window == desktop || window == HWND_DESKTOP) {
    return window;
  }
  for (HWND w = window; w != 0;) {
    const HWND up = WinQueryWindow(w, QW_PARENT);
    // Tested before the desktop check: when the parent asked for is the desktop, a top-level
    // window must be returned itself and not end the walk.
    if (up == parent) {
      return w;
    }
    if (up == 0 || up == desktop) {
      break;
    }
    w = up;
  }
  return desktop;
}

MRESULT GuiSetLong(const GuiWindow& w, USHORT property, ULONG value) {
  const HWND hwnd = target(w);
  return hwnd ? set(hwnd, w, property, MPFROMLONG(value)) : nullptr;
}

MRESULT GuiSetLong(const GuiWindow& w, USHORT property, const void* pointer) {
  const HWND hwnd = target(w);
  return hwnd ? set(hwnd, w, property, MPFROMP(pointer)) : nullptr;
}

ULONG GuiGetLong(const GuiWindow& w, USHORT property) {
  const HWND hwnd = target(w);
  return hwnd ? LONGFROMMR(get(hwnd, w, property)) : 0;
}

MRESULT GuiSetShort(const GuiWindow& w, USHORT property, SHORT value) {
  const HWND hwnd = target(w);
  return hwnd ? set(hwnd, w, property, MPFROMSHORT(value)) : nullptr;
}

SHORT GuiGetShort(const GuiWindow& w, USHORT property) {
  const HWND hwnd = target(w);
  // The cast to SHORT keeps the sign, so a stored 0xFFFB comes back as -5.
  return hwnd ? static_cast<SHORT>(SHORT1FROMMR(get(hwnd, w, property))) : 0;
}

MRESULT GuiSetText(const GuiWindow& w, USHORT property, const GuiString& text) {
  const HWND hwnd = target(w);
  return hwnd ? set(hwnd, w, property, MPFROMP(GuiStrText(text))) : nullptr;
}

void GuiGetText(const GuiWindow& w, USHORT property, GuiString& out) {
  const HWND hwnd = target(w);
  if (!hwnd) {
    GuiStrAssign(out, GuiStrEmpty());
    return;
  }
  // The window hands over a heap buffer of its own; the string takes it over and frees it.
  out = GuiStrAdopt(static_cast<char*>(PVOIDFROMMR(get(hwnd, w, property))));
}

MRESULT GuiSetDouble(const GuiWindow& w, USHORT property, double value) {
  const HWND hwnd = target(w);
  // The address of the parameter is enough, because the send returns only after the window has
  // dealt with the message. A receiver must copy the number, not keep the pointer.
  return hwnd ? set(hwnd, w, property, MPFROMP(&value)) : nullptr;
}

double GuiGetDouble(const GuiWindow& w, USHORT property) {
  const HWND hwnd = target(w);
  // Stays 0.0 when there is no window or the window writes nothing to the address.
  double value = 0.0;
  if (hwnd) {
    get(hwnd, w, property, MPFROMP(&value));
  }
  return value;
}

void GuiGetPointer(const GuiWindow& w, USHORT property, GuiImage& out) {
  const HWND hwnd = target(w);
  // The window answers with a pointer to an image, which is assigned to out below and not freed
  // here. A missing window and a null answer both end in the empty image.
  const auto* image = hwnd ? static_cast<const GuiImage*>(PVOIDFROMMR(get(hwnd, w, property))) : nullptr;
  out = image ? *image : GuiImageEmpty();
}
