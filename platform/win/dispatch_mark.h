// Tells a recording procedure whether the call it is in came from WinDispatchMsg (a posted or
// queue-made message) rather than from a send.
//
// WinDispatchMsg sets the mark on its thread (for the window and message it dispatches) right
// before it calls the procedure; the first procedure of that window that asks about that message
// takes it, so whatever is sent on from there counts as sent.
#ifndef PM_WIN_DISPATCH_MARK_H
#define PM_WIN_DISPATCH_MARK_H

#include "pm/types.h"

namespace pm::win {

void setDispatchMark(HWND hwnd, ULONG msg);
bool takeDispatchMark(HWND hwnd, ULONG msg);
void clearDispatchMark();

}  // namespace pm::win

#endif
