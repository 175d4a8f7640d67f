// The frame's system commands (WM_SYSCOMMAND), the system's accelerator keys the frame
// translates (Alt+F4 close, Alt+F5 restore, Alt+F7 move, Alt+F8 size, Alt+F9 minimise, Alt+F10
// maximise, Alt+Space and F10 for the menus, F1 for help), and the tracking loops that move or
// size a frame by keys (Move, Size) or by the mouse (WM_TRACKFRAME).
//
// All of it runs on the frame's thread. The tracking loops are modal loops: every message they
// take passes the message-filter hook with MSGF_TRACK, and a WM_QUIT ends them as every modal
// loop ends.
#ifndef PM_FRAME_FRAME_SYSCMD_H
#define PM_FRAME_FRAME_SYSCMD_H

#include "pm/os2.h"

namespace pm::frame {

// WM_SYSCOMMAND with command cmd.
void onSysCommand(HWND hwndFrame, USHORT cmd);
// WM_TRANSLATEACCEL: the frame's accelerator table, the queue's, then the system's keys. TRUE
// when *pqmsg was turned into the command it stands for.
BOOL translateFrameAccel(HWND hwndFrame, PQMSG pqmsg);
// WM_TRACKFRAME: follows the mouse, moving (TF_MOVE) or sizing (edge flags) the frame until the
// button is released; Esc puts it back. from is where the press was on the screen (null: where
// the pointer is). TRUE when the frame was tracked.
BOOL trackFrameByMouse(HWND hwndFrame, ULONG flTrack, const POINTL* from);
// The thread's anchor block, for the modal loops.
HAB currentAnchorBlock();

}  // namespace pm::frame

#endif
