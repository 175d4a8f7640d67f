// Images of statics and buttons, from the owner's resource module.
#include "pm/gpibitmap.h"
#include "pm/winframe.h"
#include "pm/winpaint.h"
#include "window/gui_control_class.h"
#include "window/gui_messages.h"
#include "window/gui_property.h"

namespace gui {

// The descriptor starts zeroed, so no owner, or one that leaves the field alone, yields module 0.
HMODULE ownerModule(HWND owner) {
  GuiWindow descriptor{};
  if (owner != 0) {
    GuiSendMsg(owner, WM_GUIGETWINDOW, MPVOID, MPFROMP(&descriptor));
  }
  return descriptor.hmodResources;
}

ULONG loadIcon(HMODULE hmod, ULONG id) {
  return WinLoadPointer(HWND_DESKTOP, hmod, id);
}

ULONG loadBitmap(HMODULE hmod, ULONG id) {
  // GpiLoadBitmap needs a presentation space; the desktop's is borrowed for the call only. Width
  // and height 0 load the bitmap in its own size, unstretched.
  const HPS hps = WinGetPS(HWND_DESKTOP);
  const HBITMAP bitmap = GpiLoadBitmap(hps, hmod, id, 0, 0);
  WinReleasePS(hps);
  return bitmap;
}

}  // namespace gui
