// Help requests to the program's help instance.
#include "pm/help.h"
#include "services/gui_program.h"
#include "window/gui_runtime.h"

namespace {

MRESULT sendToHelp(ULONG msg, MPARAM mp1) {
  const HWND help = GuiRuntimeGet().hwndHelp;
  return help ? WinSendMsg(help, msg, mp1, MPVOID) : nullptr;
}

}  // namespace

MRESULT GuiHelpDisplay() {
  return sendToHelp(HM_DISPLAY_HELP, MPVOID);
}
MRESULT GuiHelpIndex() {
  return sendToHelp(HM_HELP_INDEX, MPVOID);
}
MRESULT GuiHelpContents() {
  return sendToHelp(HM_HELP_CONTENTS, MPVOID);
}
// The panel id is a resource number (HM_RESOURCEID), carried in the low word.
MRESULT GuiHelpPanel(ULONG idPanel) {
  return sendToHelp(HM_DISPLAY_HELP, MPFROMSHORT(idPanel));
}
