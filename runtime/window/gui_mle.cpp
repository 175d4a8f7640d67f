// GUIMLE: the whole text by export and import without translation, the text limit and the two
// ends of the selection as properties.
#include <cstring>

#include "pm/winctl.h"
#include "values/gui_heap.h"
#include "window/gui_control_class.h"
#include "window/gui_controls.h"
#include "window/gui_property.h"

namespace {

const char* mleType(ULONG /*style*/) {
  return "Multi-Line Entry";
}

// The whole text in a new heap buffer for the caller to free; null when the heap is exhausted.
char* exportText(HWND hwnd) {
  // The format governs the export below, so it must be set first; without translation the line
  // ends are not converted on the way out.
  WinSendMsg(hwnd, MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS), MPVOID);
  const ULONG length = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID));
  // One byte more for the terminator, so an empty entry still gives a buffer of 1 byte.
  auto* buffer = static_cast<char*>(guiAlloc(static_cast<std::size_t>(length) + 1));
  if (!buffer) {
    return nullptr;
  }
  // MLM_EXPORT takes no buffer itself; it writes to the one named here, so this must come before
  // it.
  WinSendMsg(hwnd, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(length + 1));
  IPT start = 0;
  ULONG count = length;
  // Both values go by address and the MLE updates them. The terminator below therefore uses
  // length, not count.
  WinSendMsg(hwnd, MLM_EXPORT, MPFROMP(&start), MPFROMP(&count));
  buffer[length] = '\0';
  return buffer;
}

void importText(HWND hwnd, const char* text) {
  // A null pointer counts as empty text, so setting it clears the entry.
  const char* source = text ? text : "";
  const auto length = static_cast<ULONG>(std::strlen(source));
  // Import inserts at a position and replaces nothing, so the old text has to go first.
  WinSendMsg(hwnd, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(static_cast<ULONG>(-1)));
  WinSendMsg(hwnd, MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS), MPVOID);
  WinSendMsg(hwnd, MLM_SETIMPORTEXPORT, MPFROMP(source), MPFROMLONG(length + 1));
  IPT at = 0;
  WinSendMsg(hwnd, MLM_IMPORT, MPFROMP(&at), MPFROMLONG(length));
  // Drops the undo state, so that an undo cannot bring back part of the replacement.
  WinSendMsg(hwnd, MLM_RESETUNDO, MPVOID, MPVOID);
}

// MLFQS_MINSEL and MLFQS_MAXSEL give the lower and the higher end, whichever of them holds the
// cursor.
MRESULT querySel(HWND hwnd, ULONG which) {
  return WinSendMsg(hwnd, MLM_QUERYSEL, MPFROMLONG(which), MPVOID);
}

bool mleProperty(HWND hwnd, ULONG msg, USHORT property, MPARAM mp2, MRESULT* result) {
  const bool get = msg == WM_GUIGETPROPERTY;
  *result = nullptr;
  switch (property) {
    case PROP_TEXT:
      if (get) {
        *result = MRFROMP(exportText(hwnd));
      } else {
        importText(hwnd, static_cast<const char*>(PVOIDFROMMP(mp2)));
      }
      return true;
    case PROP_MLE_TEXTLIMIT:
      if (get) {
        *result = WinSendMsg(hwnd, MLM_QUERYTEXTLIMIT, MPVOID, MPVOID);
      } else {
        WinSendMsg(hwnd, MLM_SETTEXTLIMIT, MPFROMSHORT(SHORT1FROMMP(mp2)), MPVOID);
      }
      return true;
    case PROP_MLE_SELSTART:
      if (get) {
        *result = querySel(hwnd, MLFQS_MINSEL);
      } else {
        // MLM_SETSEL sets both ends at once, so the other end is read and sent back. With 3 to 8
        // selected, a start of 5 gives 5 to 8. A start of 10 makes the pair 10 and 8, and the
        // start then reads back as 8.
        WinSendMsg(hwnd, MLM_SETSEL, mp2, querySel(hwnd, MLFQS_MAXSEL));
      }
      return true;
    case PROP_MLE_SELEND:
      if (get) {
        *result = querySel(hwnd, MLFQS_MAXSEL);
      } else {
        // The mirror case: with 3 to 8 selected, an end of 6 gives 3 to 6.
        WinSendMsg(hwnd, MLM_SETSEL, querySel(hwnd, MLFQS_MINSEL), mp2);
      }
      return true;
    default: return false;
  }
}

gui::ControlClass g_mle{"GUIMLE", WC_MLE, &GuiMleProc, &mleType, &mleProperty};

}  // namespace

BOOL GuiRegisterMle(HAB hab) {
  return gui::registerControlClass(hab, g_mle);
}

MRESULT GuiMleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return gui::controlProc(g_mle, hwnd, msg, mp1, mp2);
}
