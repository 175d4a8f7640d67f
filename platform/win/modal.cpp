// The message step of modal loops.
#include "win/modal.h"

namespace pm::win {

BOOL modalGetMsg(HAB hab, QMSG& qmsg, ULONG msgf) {
  for (;;) {
    const BOOL got = WinGetMsg(hab, &qmsg, 0, 0, 0);
    if (!got && qmsg.msg != WM_QUIT) {
      return FALSE;  // no queue: the error is already set
    }
    if (WinCallMsgFilter(hab, &qmsg, msgf)) {
      continue;
    }
    if (qmsg.msg == WM_QUIT) {
      WinPostMsg(qmsg.hwnd, WM_QUIT, qmsg.mp1, qmsg.mp2);
      return FALSE;
    }
    return TRUE;
  }
}

}  // namespace pm::win
