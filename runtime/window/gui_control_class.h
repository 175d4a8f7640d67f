// What the seven control classes share: their registration, the skeleton of their procedures,
// and the loading of a control's image from its owner's resources.
//
// control_class.cpp defines the skeleton and registration; control_images.cpp the image loading.
#ifndef GUI_CONTROL_CLASS_H
#define GUI_CONTROL_CLASS_H

#include "pm/win.h"
#include "window/gui_messages.h"
#include "window/gui_window.h"

namespace gui {

// One runtime control class: its name, its PM base class and the base's information, which is
// read again at every WM_CREATE of the class (main thread only).
struct ControlClass {
  PCSZ name;
  PCSZ baseClass;
  PFNWP proc;
  // The type name answered to WM_GUIGETWINDOW for a window style; null leaves it as it was.
  const char* (*typeName)(ULONG style);
  // The class's own properties: true (with *result set) when it answered the message.
  bool (*property)(HWND hwnd, ULONG msg, USHORT property, MPARAM mp2, MRESULT* result);
  CLASSINFO base{};
};

BOOL registerControlClass(HAB hab, ControlClass& cls);
// The skeleton: the runtime's messages, the class's properties, then GuiGenericProc with the
// base procedure.
MRESULT controlProc(ControlClass& cls, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The rest of the skeleton, for a class that handled WM_CREATE's preparation itself.
MRESULT passToGeneric(ControlClass& cls, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Reads the base class information again, as WM_CREATE does.
void refreshBase(ControlClass& cls);

// The module holding the owner's resources: what the owner answers to WM_GUIGETWINDOW, else 0.
HMODULE ownerModule(HWND owner);
// An icon or bitmap from that module; 0 when it does not exist.
ULONG loadIcon(HMODULE hmod, ULONG id);
ULONG loadBitmap(HMODULE hmod, ULONG id);

}  // namespace gui

#endif
