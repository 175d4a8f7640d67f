// The frame class's window procedure, which WinDefDlgProc hands on to.
#ifndef PM_FRAME_FRAME_PROC_H
#define PM_FRAME_FRAME_PROC_H

#include "pm/os2.h"

namespace pm::frame {

MRESULT EXPENTRY frameWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace pm::frame

#endif
