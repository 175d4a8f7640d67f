// The message-filter hook of the main thread's modal loops: help-library switching and the main
// frame's consent to WM_QUIT.
#include <cstring>

#include "pm/help.h"
#include "window/gui_messages.h"
#include "window/gui_runtime.h"

namespace {

// The help table every library of this program is asked for.
constexpr USHORT kHelpTableId = 4000;

// On a help request, the help instance is switched to the library last asked for, if that is
// not the one it holds; the request itself goes on to the help manager.
void switchHelpLibrary(GuiRuntime& rt) {
  if (std::strcmp(rt.szHelpLib, rt.szLoadedHelpLib) == 0) {
    return;
  }
  if (rt.hwndHelp) {
    WinSendMsg(rt.hwndHelp, HM_SET_HELP_LIBRARY_NAME, MPFROMP(rt.szHelpLib), MPVOID);
    WinSendMsg(rt.hwndHelp, HM_LOAD_HELP_TABLE, MPFROM2SHORT(kHelpTableId, 0xFFFF),
               MPFROMLONG(rt.hmodHelpTable));
  }
  std::memcpy(rt.szLoadedHelpLib, rt.szHelpLib, sizeof rt.szLoadedHelpLib);
}

}  // namespace

BOOL GuiMsgFilterHook(HAB /*hab*/, PQMSG pqmsg, ULONG /*msgf*/) {
  GuiRuntime& rt = GuiRuntimeGet();
  const auto msg = static_cast<USHORT>(pqmsg->msg);
  if (msg == WM_HELP) {
    switchHelpLibrary(rt);
    return FALSE;
  }
  if (msg == WM_QUIT && pqmsg->mp1 == MPVOID) {
    if (WinSendMsg(rt.hwndMainFrame, WM_GUIQUERYQUIT, MPVOID, MPVOID) != nullptr) {
      return FALSE;
    }
    // The main frame refuses: the quit is cancelled before the modal loop sees it.
    WinCancelShutdown(rt.hmq, FALSE);
    return TRUE;
  }
  return FALSE;
}
