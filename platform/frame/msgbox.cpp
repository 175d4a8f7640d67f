// WinMessageBox. Until frames and dialogs exist the box is not drawn: it is recorded, answered
// by the test answerer when one is set, and otherwise written to standard error and answered
// with its default button.
#include <cstdio>

#include "frame/msgbox_record.h"
#include "pm/win.h"

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle) {
  pm::frame::MessageBoxRecord box;
  box.parent = hwndParent;
  box.owner = hwndOwner;
  box.text = pszText ? pszText : "";
  box.title = pszCaption ? pszCaption : "";
  box.id = idWindow;
  box.style = flStyle;

  ULONG answer = 0;
  if (pm::frame::hasMessageBoxAnswerer()) {
    answer = pm::frame::askMessageBoxAnswerer(box);
  } else {
    std::fprintf(stderr, "[%s]\n%s\n", box.title.c_str(), box.text.c_str());
    answer = pm::frame::messageBoxDefaultButton(flStyle);
  }
  box.answer = answer;
  pm::frame::recordMessageBox(box);
  return answer;
}
