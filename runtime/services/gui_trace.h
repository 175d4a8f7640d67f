// The message trace: one line on standard error per message a window procedure hands over.
#ifndef GUI_TRACE_H
#define GUI_TRACE_H

#include "pm/win.h"

// Writes at most one line: the label, a colon, a blank and the message's name, or its number in
// eight hexadecimal digits. Messages that come with every mouse move are left out.
ULONG GuiTraceMessage(const char* label, ULONG msg, MPARAM mp1);
// Formats into a 256-character buffer (longer text is cut there) and writes it with a line end.
ULONG GuiTracePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
