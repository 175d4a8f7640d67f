// The message step of a modal loop (dialogs, message boxes, menu tracking, window tracking):
// what every such loop does with a message before it dispatches it.
#ifndef PM_WIN_MODAL_H
#define PM_WIN_MODAL_H

#include "pm/win.h"

namespace pm::win {

// Gets the next message for a modal loop of the calling thread. Each message goes to the
// message-filter hooks with msgf first; one they swallow is dropped and the next is taken. A
// WM_QUIT they let pass ends the loop: it is posted again (so every enclosing loop, and finally
// the thread's own WinGetMsg loop, ends too) and the answer is FALSE. Otherwise TRUE, with the
// message in qmsg for the loop to dispatch. FALSE also when the thread has no queue.
BOOL modalGetMsg(HAB hab, QMSG& qmsg, ULONG msgf);

}  // namespace pm::win

#endif
