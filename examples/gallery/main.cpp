// gallery: every standard control in several states, for anyone checking the look and for
// end-to-end tests. A standard window with a menu: "Dialogs" opens three dialogs from the
// program's own resources (buttons and texts; entries, lists and combo boxes; multi-line entries
// and scroll bars), "Message boxes" shows a message box of each kind. With PM_CONTROL set the
// automation channel listens there, so that pmctl can picture and click all of them.
#define INCL_WIN
#define INCL_GPI
#define INCL_HELP
#include <os2.h>

#include <cstdio>

#include "gallery.h"

namespace {

constexpr char kClientClass[] = "GalleryClient";

constexpr const char* kFruit[] = {"Apple", "Banana", "Cherry", "Damson", "Elder", "Fig", "Grape", "Hazel"};

void fill(HWND dlg, ULONG id) {
  for (const char* item : kFruit) {
    WinSendDlgItemMsg(dlg, id, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(item));
  }
}

constexpr char kMleText[] =
    "A multi-line entry wraps its words at the right edge and scrolls its lines.\n"
    "\n"
    "Second paragraph: type here, select with the pointer or with Shift and the arrows, and "
    "undo with the program's MLM_UNDO.";
constexpr char kReadOnlyText[] =
    "Read-only text\nwith a line that is much wider than the window is\nand a third";

// "Push" carries out its command: the text beside it counts the presses, kept in the dialog's
// QWL_USER while it is open.
void pushed(HWND dlg) {
  const ULONG presses = WinQueryWindowULong(dlg, QWL_USER) + 1;
  WinSetWindowULong(dlg, QWL_USER, presses);
  char text[32] = "Pushed once";
  if (presses > 1) {
    std::snprintf(text, sizeof text, "Pushed %u times", static_cast<unsigned>(presses));
  }
  WinSetDlgItemText(dlg, IDC_PUSH_COUNT, text);
}

// Each dialog gets its controls' states at WM_INITDLG; "Push" counts its presses; the default
// procedure does the rest (OK and Cancel end the dialog).
MRESULT EXPENTRY GalleryDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == IDC_PUSH) {
    pushed(dlg);
    return nullptr;
  }
  if (msg != WM_INITDLG) {
    return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
  // Buttons and texts.
  WinSendDlgItemMsg(dlg, IDC_CHECK_ON, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  WinSendDlgItemMsg(dlg, IDC_CHECK_DISABLED, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  WinSendDlgItemMsg(dlg, IDC_RADIO_TWO, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  // Entries and lists.
  fill(dlg, IDC_LIST);
  WinSendDlgItemMsg(dlg, IDC_LIST, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
  fill(dlg, IDC_LIST_MULTI);
  WinSendDlgItemMsg(dlg, IDC_LIST_MULTI, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  WinSendDlgItemMsg(dlg, IDC_LIST_MULTI, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
  fill(dlg, IDC_COMBO_SIMPLE);
  fill(dlg, IDC_COMBO_DROPDOWN);
  fill(dlg, IDC_COMBO_LIST);
  WinSendDlgItemMsg(dlg, IDC_COMBO_LIST, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
  // Multi-line entries and scroll bars.
  WinSetDlgItemText(dlg, IDC_MLE, kMleText);
  WinSetDlgItemText(dlg, IDC_MLE_READONLY, kReadOnlyText);
  WinSendDlgItemMsg(dlg, IDC_SCROLL_HORZ, SBM_SETSCROLLBAR, MPFROMSHORT(30), MPFROM2SHORT(0, 100));
  WinSendDlgItemMsg(dlg, IDC_SCROLL_HORZ, SBM_SETTHUMBSIZE, MPFROM2SHORT(20, 100), nullptr);
  WinSendDlgItemMsg(dlg, IDC_SCROLL_VERT, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
  WinSendDlgItemMsg(dlg, IDC_SCROLL_DISABLED, SBM_SETSCROLLBAR, MPFROMSHORT(5), MPFROM2SHORT(0, 10));
  return nullptr;
}

struct Box {
  const char* text;
  const char* caption;
  ULONG style;
};

MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: {
      const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
      GpiErase(hps);
      POINTL at{10, 10};
      static const char kHint[] = "Choose a dialog or a message box from the menu.";
      GpiCharStringAt(hps, &at, sizeof kHint - 1, kHint);
      WinEndPaint(hps);
      return nullptr;
    }
    case WM_COMMAND: {
      const USHORT cmd = SHORT1FROMMP(mp1);
      switch (cmd) {
        case IDM_BUTTONS:
          WinDlgBox(HWND_DESKTOP, hwnd, GalleryDlgProc, NULLHANDLE, IDD_BUTTONS, nullptr);
          break;
        case IDM_LISTS: WinDlgBox(HWND_DESKTOP, hwnd, GalleryDlgProc, NULLHANDLE, IDD_LISTS, nullptr); break;
        case IDM_MLE: WinDlgBox(HWND_DESKTOP, hwnd, GalleryDlgProc, NULLHANDLE, IDD_MLE, nullptr); break;
        case IDM_BOX_INFO:
        case IDM_BOX_WARNING:
        case IDM_BOX_ERROR:
        case IDM_BOX_QUERY:
        case IDM_BOX_PLAIN: {
          static const Box kBoxes[] = {
              {"The gallery shows every standard control.", "Information", MB_OK | MB_INFORMATION},
              {"This is a warning; go on?", "Warning", MB_OKCANCEL | MB_WARNING},
              {"Something went wrong.", "Error", MB_RETRYCANCEL | MB_ERROR},
              {"Keep the changes?", "Query", MB_YESNOCANCEL | MB_QUERY},
              {"A box without an icon.", "Plain", MB_ENTER | MB_NOICON},
          };
          const Box& box = kBoxes[cmd - IDM_BOX_INFO];
          WinMessageBox(HWND_DESKTOP, hwnd, box.text, box.caption, 0, box.style | MB_MOVEABLE);
          break;
        }
        case IDM_EXIT: WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr); break;
        default: break;
      }
      return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

int main() {
  const HAB hab = WinInitialize(0);
  const HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinRegisterClass(hab, kClientClass, ClientWndProc, CS_SIZEREDRAW, 0);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_MENU | FCF_SHELLPOSITION;
  HWND client = NULLHANDLE;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kClientClass, "Control Gallery", 0,
                                        NULLHANDLE, IDR_GALLERY, &client);
  // Help for every control, from the gallery's help library beside the program; the gallery
  // runs without it when the library cannot be found.
  HELPINIT init{};
  init.cb = sizeof init;
  init.phtHelpTable = PHELPTABLEFROMID(IDH_GALLERY);
  init.pszHelpWindowTitle = const_cast<PSZ>("Control Gallery Help");
  init.pszHelpLibraryName = const_cast<PSZ>("gallery.hlp");
  HWND help = WinCreateHelpInstance(hab, &init);
  if (init.ulReturnCode != 0) {
    help = NULLHANDLE;
  }
  if (help) {
    WinAssociateHelpInstance(help, frame);
  }
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
    WinDispatchMsg(hab, &qmsg);
  }
  WinDestroyWindow(frame);
  if (help) {
    WinDestroyHelpInstance(help);
  }
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return 0;
}
