// WinDefDlgProc: what a dialog does with the messages its procedure passes on, and PM's keyboard
// interface for dialogs.
//
// Keys reach the dialog when the control with the focus leaves them to its owner: Tab and
// Backtab move over WS_TABSTOP items, the arrows within a WS_GROUP group (checking an auto radio
// button arrived at), Enter presses the push button with the focus or else the default push
// button, Esc and WM_CLOSE become WM_COMMAND DID_CANCEL to the dialog procedure, and a
// character finds its item by WM_MATCHMNEMONIC. A WM_COMMAND that reaches WinDefDlgProc
// dismisses the dialog with the command as result; a procedure that consumes every command
// keeps its dialog open.
#include <vector>

#include "frame/dialog.h"
#include "frame/frame_data.h"
#include "frame/frame_proc.h"

namespace pm::frame {
namespace {

void postCancel(HWND dlg) {
  WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// Gives the focus to an item; an auto radio button arrived at by the arrows is checked too.
void focusItem(HWND target, bool clickRadio) {
  if (!target) {
    return;
  }
  WinSetFocus(HWND_DESKTOP, target);
  if (clickRadio && (dialogCode(target) & DLGC_RADIOBUTTON) != 0) {
    WinSendMsg(target, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
  }
}

bool pressEnter(HWND dlg, HWND focus) {
  if (focus && (dialogCode(focus) & DLGC_PUSHBUTTON) != 0 && WinQueryWindow(focus, QW_PARENT) == dlg) {
    WinSendMsg(focus, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    return true;
  }
  for (HWND item : dialogItems(dlg)) {
    const ULONG code = dialogCode(item);
    if ((code & DLGC_DEFAULT) != 0 && (code & DLGC_BUTTON) != 0 && WinIsWindowEnabled(item) &&
        WinIsWindowVisible(item)) {
      WinSendMsg(item, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
      return true;
    }
  }
  return true;  // Enter is the dialog's even when it has no default button
}

// The item whose text has the mnemonic, looking from the one after the focus round the dialog.
// A static text stands for the item after it, which takes the focus; a button is pressed.
bool matchMnemonic(HWND dlg, HWND focus, USHORT ch) {
  const std::vector<HWND> items = dialogItems(dlg);
  if (items.empty()) {
    return false;
  }
  std::size_t start = 0;
  const HWND focused = focus ? dialogItemHolding(dlg, focus) : 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (focused != 0 && items[i] == focused) {
      start = i + 1;
    }
  }
  for (std::size_t k = 0; k < items.size(); ++k) {
    const HWND item = items[(start + k) % items.size()];
    if (!WinIsWindowVisible(item) || !WinIsWindowEnabled(item) ||
        LONGFROMMR(WinSendMsg(item, WM_MATCHMNEMONIC, MPFROMSHORT(ch), MPVOID)) == 0) {
      continue;
    }
    const ULONG code = dialogCode(item);
    if ((code & DLGC_STATIC) != 0) {
      focusItem(WinEnumDlgItem(dlg, item, EDI_NEXTTABITEM), false);
    } else {
      WinSetFocus(HWND_DESKTOP, item);
      if ((code & DLGC_BUTTON) != 0) {
        WinSendMsg(item, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
      }
    }
    return true;
  }
  return false;
}

bool moveFocus(HWND dlg, HWND focus, ULONG code, bool clickRadio) {
  focusItem(WinEnumDlgItem(dlg, focus, code), clickRadio);
  return true;
}

}  // namespace

ULONG dialogCode(HWND hwnd) {
  return hwnd ? static_cast<ULONG>(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, MPVOID, MPVOID))) : 0;
}

BOOL dialogKey(HWND dlg, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  if ((fs & KC_KEYUP) != 0) {
    return FALSE;
  }
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  const USHORT ch = SHORT1FROMMP(mp2);
  const USHORT vk = SHORT2FROMMP(mp2);
  if ((fs & KC_VIRTUALKEY) != 0) {
    switch (vk) {
      case VK_TAB: return moveFocus(dlg, focus, EDI_NEXTTABITEM, false);
      case VK_BACKTAB: return moveFocus(dlg, focus, EDI_PREVTABITEM, false);
      case VK_LEFT:
      case VK_UP: return moveFocus(dlg, focus, EDI_PREVGROUPITEM, true);
      case VK_RIGHT:
      case VK_DOWN: return moveFocus(dlg, focus, EDI_NEXTGROUPITEM, true);
      case VK_ENTER:
      case VK_NEWLINE: return pressEnter(dlg, focus);
      case VK_ESC: postCancel(dlg); return TRUE;
      default: break;
    }
  }
  // A character picks the item it is the mnemonic of. Without Alt it does so only when the
  // focus is on an item that takes no typing of its own.
  if ((fs & KC_CHAR) != 0 && ch != 0 && (fs & KC_CTRL) == 0) {
    const bool typing = (dialogCode(focus) & (DLGC_ENTRYFIELD | DLGC_MLE)) != 0;
    if ((fs & KC_ALT) != 0 || !typing) {
      return matchMnemonic(dlg, focus, ch) ? TRUE : FALSE;
    }
  }
  return FALSE;
}

}  // namespace pm::frame

namespace pm::frame {

bool dialogDefault(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  switch (msg) {
    case WM_CLOSE:
      postCancel(dlg);
      *result = MRFROMLONG(0);
      return true;
    case WM_COMMAND:
      WinDismissDlg(dlg, SHORT1FROMMP(mp1));
      *result = MRFROMLONG(0);
      return true;
    // A key the keyboard interface does not use is nobody's: the frame's own keys came as
    // accelerators before.
    case WM_CHAR: *result = MRFROMLONG(dialogKey(dlg, mp1, mp2)); return true;
    default: return false;
  }
}

}  // namespace pm::frame

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  using namespace pm::frame;
  switch (msg) {
    case WM_INITDLG: return MRFROMLONG(FALSE);
    case WM_QUERYDLGCODE: return MRFROMLONG(0);
    default: break;
  }
  if (MRESULT result = nullptr; dialogDefault(hwndDlg, msg, mp1, mp2, &result)) {
    return result;
  }
  if (isFrame(hwndDlg)) {
    return frameWindowProc(hwndDlg, msg, mp1, mp2);
  }
  return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
}
