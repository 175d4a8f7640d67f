// The common window procedure of the application's windows, and dialog keys for a window
// that holds controls.
#include <new>

#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "window/gui_common.h"
#include "window/gui_property.h"
#include "window/gui_runtime.h"
#include "window/gui_window_ops.h"

namespace {

// The DLGC_ flags a window answers about itself. The focus, mnemonic and default button helpers
// below use them to tell buttons and radio buttons from other controls.
ULONG dialogCode(HWND hwnd) {
  return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID));
}

// A mouse move over a dialog's border keeps the system's sizing pointers.
bool overDialogBorder(PFNWP next, HWND hwnd, MPARAM mp1) {
  // Only a window whose next procedure is WinDefDlgProc is tested; in other windows the move goes
  // on to the generic procedure.
  if (next != &WinDefDlgProc) {
    return false;
  }
  const POINTL at{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  RECTL rect{};
  WinQueryWindowRect(hwnd, &rect);
  // With TRUE the frame rectangle is turned into the client rectangle it encloses, so a point
  // outside the result lies on the border or another frame part.
  WinCalcFrameRect(hwnd, &rect, TRUE);
  return !WinPtInRect(GuiRuntimeGet().hab, &rect, &at);
}

GuiFrameData* frameData(HWND hwnd) {
  return static_cast<GuiFrameData*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// The window keeps its own copy of the image, so the caller's may go away afterwards. A window
// without frame data ignores the request.
MRESULT setPointer(HWND hwnd, const GuiImage* image) {
  GuiFrameData* data = frameData(hwnd);
  if (!data) {
    return nullptr;
  }
  delete data->pPointer;
  // A null image is stored as an empty GuiImage, not as a null pointer. If the allocation fails,
  // pPointer is null and the pointer on the screen is left as it is.
  data->pPointer = image ? new (std::nothrow) GuiImage(*image) : new (std::nothrow) GuiImage;
  if (data->pPointer) {
    GuiSetPointerIfOver(hwnd, GuiImageHandle(*data->pPointer));
  }
  return nullptr;
}

// The focus moves to the item the code names; a radio button taken so is also clicked.
ULONG moveFocus(HWND hwnd, ULONG code) {
  // The search starts from the window that has the focus now, so the code means next or previous
  // relative to that one.
  const HWND target = WinEnumDlgItem(hwnd, WinQueryFocus(HWND_DESKTOP), code);
  WinSetFocus(HWND_DESKTOP, target);
  if ((dialogCode(target) & DLGC_RADIOBUTTON) != 0) {
    WinSendMsg(target, BM_CLICK, MPVOID, MPVOID);
  }
  return 1;
}

// The first direct child that claims the mnemonic gets the focus (and a click if it is a button).
bool matchMnemonic(HWND hwnd, UCHAR character) {
  // The enumeration handle is closed after the loop, whether a child matched or the children ran
  // out. The focus change and the click come after that, when the enumeration is no longer in use.
  const HENUM henum = WinBeginEnumWindows(hwnd);
  HWND match = 0;
  while (const HWND child = WinGetNextWindow(henum)) {
    if (WinSendMsg(child, WM_MATCHMNEMONIC, MPFROMCHAR(character), MPVOID) != nullptr) {
      match = child;
      break;
    }
  }
  WinEndEnumWindows(henum);
  if (!match) {
    return false;
  }
  WinSetFocus(HWND_DESKTOP, match);
  if ((dialogCode(match) & DLGC_BUTTON) != 0) {
    WinSendMsg(match, BM_CLICK, MPVOID, MPVOID);
  }
  return true;
}

// Clicks the first child that reports itself both a button and the default. With no such child
// nothing happens, though GuiDialogKeys still reports Enter as consumed.
void pressDefaultButton(HWND hwnd) {
  const HENUM henum = WinBeginEnumWindows(hwnd);
  while (const HWND child = WinGetNextWindow(henum)) {
    const ULONG code = dialogCode(child);
    if ((code & DLGC_BUTTON) != 0 && (code & DLGC_DEFAULT) != 0) {
      WinSendMsg(child, BM_CLICK, MPVOID, MPVOID);
      break;
    }
  }
  WinEndEnumWindows(henum);
}

}  // namespace

// Each case either answers the message outright or breaks out to GuiGenericProc, which receives
// next as the procedure to continue with. A property other than PROP_POINTER takes that second
// path.
MRESULT GuiCommonProc(PFNWP next, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    // A zero answer lets the creation go on; neither next nor the generic procedure sees this
    // message.
    case WM_CREATE: return nullptr;
    case WM_INITDLG: return MRFROMLONG(1);  // the runtime sets the focus itself
    case WM_MOUSEMOVE:
      if (overDialogBorder(next, hwnd, mp1)) {
        // Calls next directly and bypasses GuiGenericProc, so that the dialog procedure picks the
        // pointer.
        return next(hwnd, msg, mp1, mp2);
      }
      break;
    case WM_GUIDATAINDEX: return MRFROMLONG(static_cast<ULONG>(-1));
    case WM_GUIGETPROPERTY:
      if (SHORT2FROMMP(mp1) == PROP_POINTER) {
        const GuiFrameData* data = frameData(hwnd);
        // The answer is the window's own image, not a copy; it is valid until the next
        // PROP_POINTER set deletes it.
        return data ? MRFROMP(data->pPointer) : nullptr;
      }
      break;
    case WM_GUISETPROPERTY:
      if (SHORT2FROMMP(mp1) == PROP_POINTER) {
        return setPointer(hwnd, static_cast<const GuiImage*>(PVOIDFROMMP(mp2)));
      }
      break;
    case WM_GUIQUERYQUIT: return MRFROMLONG(1);
    default: break;
  }
  return GuiGenericProc(next, hwnd, msg, mp1, mp2);
}

ULONG GuiDialogKeys(HWND hwnd, ULONG /*msg*/, MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const auto character = static_cast<UCHAR>(SHORT1FROMMP(mp2) & 0xFFU);
  const USHORT key = SHORT2FROMMP(mp2);
  const bool up = (flags & KC_KEYUP) != 0;
  // Tested before the virtual key flag, because a letter typed with Alt need not carry
  // KC_VIRTUALKEY. An Alt key without a match goes on to the tests below.
  if (!up && (flags & KC_ALT) != 0 && character != 0 && matchMnemonic(hwnd, character)) {
    return 1;
  }
  if ((flags & KC_VIRTUALKEY) == 0) {
    return 0;
  }
  switch (key) {
    // The release of a navigation key is consumed as well but moves nothing, so one press and
    // release moves the focus once.
    case VK_TAB: return up ? 1 : moveFocus(hwnd, EDI_NEXTTABITEM);
    case VK_BACKTAB: return up ? 1 : moveFocus(hwnd, EDI_PREVTABITEM);
    case VK_LEFT:
    case VK_UP: return up ? 1 : moveFocus(hwnd, EDI_PREVGROUPITEM);
    case VK_RIGHT:
    case VK_DOWN: return up ? 1 : moveFocus(hwnd, EDI_NEXTGROUPITEM);
    case VK_NEWLINE:
    case VK_ENTER:
      if (!up) {
        pressDefaultButton(hwnd);
      }
      return 1;
    default: return 0;
  }
}
