// The generic handler: properties 1 to 14, the runtime's own messages and the mouse pointer,
// for every window of the runtime.
#include <cstring>
#include <initializer_list>
#include <new>

#include "pm/gpibitmap.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "values/gui_heap.h"
#include "window/gui_common.h"
#include "window/gui_property.h"

namespace {

// The message carries the property number in the high word of mp1; the low word is not looked at
// here.
USHORT propertyOf(MPARAM mp1) {
  return SHORT2FROMMP(mp1);
}

// The GuiImage in the pointer slot of the window's runtime area, or null.
GuiImage* storedPointer(HWND hwnd, LONG index) {
  // A negative index means the window has no runtime area, so its window words are not read at
  // all.
  return index < 0 ? nullptr : static_cast<GuiImage*>(WinQueryWindowPtr(hwnd, index + kGuiAreaPointer));
}

// The nonzero image handle of a window's pointer property, asked through its own procedure.
HPOINTER pointerProperty(HWND hwnd) {
  const auto* image = static_cast<const GuiImage*>(
      PVOIDFROMMR(GuiSendMsg(hwnd, WM_GUIGETPROPERTY, GuiPropertyParam(PROP_POINTER, 0), MPVOID)));
  // Both a missing image and an image whose load failed come back as 0, so callers need only one
  // test before trying the next source.
  return image ? GuiImageHandle(*image) : 0;
}

// Records the place the window was created with, and gives the pointer slot a defined start.
// Coordinates are kept as 16-bit words, so an x of -5 is stored as 65531 and has to be read back
// as a signed SHORT.
void recordCreation(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  const LONG i = GuiDataIndex(hwnd);
  if (i < 0) {
    return;  // no runtime area: nothing to record, and the system words stay untouched
  }
  WinSetWindowUShort(hwnd, i + kGuiAreaX, static_cast<USHORT>(swp.x));
  WinSetWindowUShort(hwnd, i + kGuiAreaY, static_cast<USHORT>(swp.y));
  WinSetWindowUShort(hwnd, i + kGuiAreaCx, static_cast<USHORT>(swp.cx));
  WinSetWindowUShort(hwnd, i + kGuiAreaCy, static_cast<USHORT>(swp.cy));
  // The slot must be null before anything uses it: setPointer and WM_DESTROY delete whatever they
  // find there.
  WinSetWindowPtr(hwnd, i + kGuiAreaPointer, nullptr);
}

// A container's pointer applies to all its controls; else the control's own.
MRESULT controlPointer(PFNWP next, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (const HPOINTER own = pointerProperty(hwnd)) {
    return MRFROMLONG(own);
  }
  if (const HWND child = WinWindowFromID(hwnd, SHORT1FROMMP(mp1))) {
    const LONG i = GuiDataIndex(child);
    if (i > 0) {
      // The child's slot is read directly, without asking its procedure. An image with handle 0
      // does not count, and the request then goes on to the next procedure.
      if (const GuiImage* image = storedPointer(child, i); image && GuiImageHandle(*image) != 0) {
        return MRFROMLONG(GuiImageHandle(*image));
      }
    }
  }
  return next ? next(hwnd, msg, mp1, mp2) : nullptr;
}

// The parent's pointer wins over the window's own.
MRESULT mousePointer(PFNWP next, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The order of this list is the precedence. A parent of 0 is skipped without sending it a
  // message.
  for (const HWND from : {WinQueryWindow(hwnd, QW_PARENT), hwnd}) {
    if (const HPOINTER hptr = from ? pointerProperty(from) : 0) {
      WinSetPointer(HWND_DESKTOP, hptr);
      // The nonzero result marks the move as handled. The next procedure is not called, since it
      // could set a pointer of its own over this one.
      return MRFROMLONG(1);
    }
  }
  return next ? next(hwnd, msg, mp1, mp2) : nullptr;
}

// Describes a window that no more specific handler has described: frame and client are the same
// handle, and the next procedure in the chain is given as the window's own.
void fillDescriptor(PFNWP next, HWND hwnd, GuiWindow* out) {
  if (!out) {
    return;
  }
  out->id = WinQueryWindowUShort(hwnd, QWS_ID);
  out->hwndFrame = hwnd;
  out->hwndClient = hwnd;
  out->hwndParent = WinQueryWindow(hwnd, QW_PARENT);
  out->pfnWindowProc = next;
  std::strcpy(out->szType, "Unknown");
}

// A new heap copy of the window text, for the caller to free; null when the heap is exhausted.
char* textCopy(HWND hwnd) {
  const LONG length = WinQueryWindowTextLength(hwnd);
  auto* text = static_cast<char*>(guiAlloc(static_cast<std::size_t>(length) + 1));
  if (text) {
    // Leaves a valid empty string in the buffer should the query below copy nothing.
    text[0] = '\0';
    WinQueryWindowText(hwnd, length + 1, text);
  }
  return text;
}

// Answers a property either in the result or, for parent and owner, by filling the GuiWindow that
// mp2 points to; a null mp2 is then ignored. Unknown properties give 0, which a caller can't tell
// from a real value of 0.
MRESULT getProperty(HWND hwnd, USHORT property, MPARAM mp2) {
  SWP swp{};
  switch (property) {
    case PROP_ID: return MRFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID));
    case PROP_PARENT:
    case PROP_OWNER:
      if (auto* out = static_cast<GuiWindow*>(PVOIDFROMMP(mp2))) {
        GuiIdentifyWindow(*out, WinQueryWindow(hwnd, property == PROP_PARENT ? QW_PARENT : QW_OWNER));
      }
      return nullptr;
    case PROP_X:
    case PROP_Y:
    case PROP_WIDTH:
    case PROP_HEIGHT: {
      WinQueryWindowPos(hwnd, &swp);
      // The index relies on PROP_X, PROP_Y, PROP_WIDTH and PROP_HEIGHT being consecutive in this
      // order: PROP_WIDTH gives 2 and so swp.cx. The result holds 16 bits only, so negative
      // positions need a cast back to SHORT.
      const LONG values[] = {swp.x, swp.y, swp.cx, swp.cy};
      return MRFROMSHORT(static_cast<USHORT>(values[property - PROP_X]));
    }
    case PROP_TEXT: return MRFROMP(textCopy(hwnd));
    case PROP_VISIBLE: return MRFROMLONG(WinIsWindowVisible(hwnd) ? 1 : 0);
    case PROP_ENABLED: return MRFROMLONG(WinIsWindowEnabled(hwnd) ? 1 : 0);
    // This is the window's own object, not a copy. The caller must not delete it, and it lasts
    // only until the pointer is set again or the window is destroyed.
    case PROP_POINTER: return MRFROMP(storedPointer(hwnd, GuiDataIndex(hwnd)));
    default: return nullptr;
  }
}

// Moves or sizes by one coordinate, keeping the other, and repaints.
void setPlace(HWND hwnd, USHORT property, SHORT value) {
  // The current place is read first because a move needs both coordinates and a size both extents.
  // For a window at (10, 20), setting PROP_X to 50 moves it to (50, 20).
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  switch (property) {
    case PROP_X: WinSetWindowPos(hwnd, 0, value, swp.y, 0, 0, SWP_MOVE | SWP_NOADJUST); break;
    case PROP_Y: WinSetWindowPos(hwnd, 0, swp.x, value, 0, 0, SWP_MOVE | SWP_NOADJUST); break;
    case PROP_WIDTH: WinSetWindowPos(hwnd, 0, 0, 0, value, swp.cy, SWP_SIZE | SWP_NOADJUST); break;
    default: WinSetWindowPos(hwnd, 0, 0, 0, swp.cx, value, SWP_SIZE | SWP_NOADJUST); break;
  }
  WinInvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the image held in the window's slot by a new GuiImage, which counts its own reference,
// so the caller keeps ownership of the one passed in.
void setPointer(HWND hwnd, const GuiImage* image) {
  const LONG i = GuiDataIndex(hwnd);
  if (i < 0) {
    return;
  }
  delete storedPointer(hwnd, i);
  // A null image stores an empty GuiImage rather than a null slot; its handle is 0.
  auto* copy = image ? new (std::nothrow) GuiImage(*image) : new (std::nothrow) GuiImage;
  // Stored even when the allocation failed, so that the slot never goes on pointing at the deleted
  // object.
  WinSetWindowPtr(hwnd, i + kGuiAreaPointer, copy);
  if (copy) {
    GuiSetPointerIfOver(hwnd, GuiImageHandle(*copy));
  }
}

// Numbers and flags arrive in the low word of mp2, while text, windows and images arrive as a
// pointer in the whole of it. Properties without a case are ignored.
void setProperty(HWND hwnd, USHORT property, MPARAM mp2) {
  // Signed, so that negative positions survive: 0xFFFB becomes -5.
  const auto low = static_cast<SHORT>(SHORT1FROMMP(mp2));
  switch (property) {
    case PROP_ID: WinSetWindowUShort(hwnd, QWS_ID, static_cast<USHORT>(low)); break;
    case PROP_PARENT:
      if (const auto* parent = static_cast<const GuiWindow*>(PVOIDFROMMP(mp2))) {
        // The owner is worked out against the new parent, not the one the window still has at this
        // point.
        WinSetOwner(hwnd, GuiOwnerUnder(parent->hwndClient, WinQueryWindow(hwnd, QW_OWNER)));
        WinSetParent(hwnd, parent->hwndClient, FALSE);
        // Puts the window in front of its new siblings; position and size stay, as only SWP_ZORDER
        // is asked for.
        WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_NOADJUST);
      }
      break;
    case PROP_OWNER:
      if (const auto* owner = static_cast<const GuiWindow*>(PVOIDFROMMP(mp2))) {
        // The counterpart of PROP_PARENT: here the parent stays and the owner changes.
        WinSetOwner(hwnd, GuiOwnerUnder(WinQueryWindow(hwnd, QW_PARENT), owner->hwndClient));
      }
      break;
    case PROP_X:
    case PROP_Y:
    case PROP_WIDTH:
    case PROP_HEIGHT: setPlace(hwnd, property, low); break;
    case PROP_TEXT: {
      const auto* text = static_cast<const char*>(PVOIDFROMMP(mp2));
      WinSetWindowText(hwnd, text ? text : "");
      break;
    }
    case PROP_VISIBLE: WinShowWindow(hwnd, low != 0); break;
    case PROP_ENABLED: WinEnableWindow(hwnd, low != 0); break;
    // Can be set but not queried: getProperty has no case for it and answers 0.
    case PROP_UPDATE: WinEnableWindowUpdate(hwnd, low != 0); break;
    case PROP_POINTER: setPointer(hwnd, static_cast<const GuiImage*>(PVOIDFROMMP(mp2))); break;
    default: break;
  }
}

}  // namespace

// The end of the runtime's own handling: property and descriptor messages stop here, and the rest
// goes to next, which may be null.
MRESULT GuiGenericProc(PFNWP next, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    // Recording comes first, so that a pointer set while next handles WM_CREATE is not wiped by
    // the clearing of the slot.
    case WM_CREATE: recordCreation(hwnd); return next ? next(hwnd, msg, mp1, mp2) : nullptr;
    case WM_DESTROY:
      // The window's own reference to its pointer goes with it.
      if (const LONG i = GuiDataIndex(hwnd); i >= 0) {
        delete storedPointer(hwnd, i);
        // Clearing the slot keeps messages that next may cause during destruction from reaching
        // the deleted image.
        WinSetWindowPtr(hwnd, i + kGuiAreaPointer, nullptr);
      }
      return next ? next(hwnd, msg, mp1, mp2) : nullptr;
    case WM_CONTROLPOINTER: return controlPointer(next, hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE: return mousePointer(next, hwnd, msg, mp1, mp2);
    case WM_GUIDATAINDEX: return nullptr;
    case WM_GUIGETWINDOW:
      fillDescriptor(next, hwnd, static_cast<GuiWindow*>(PVOIDFROMMP(mp2)));
      return nullptr;
    case WM_GUIGETPROPERTY: return getProperty(hwnd, propertyOf(mp1), mp2);
    case WM_GUISETPROPERTY: setProperty(hwnd, propertyOf(mp1), mp2); return nullptr;
    default: return next ? next(hwnd, msg, mp1, mp2) : nullptr;
  }
}
