// Where a frame puts its frame controls and its client: the border its FS_ style draws, the row
// of system menu, title bar and min/max buttons, the menu bar, the scroll bars, and the client
// rectangle that is left (WM_FORMATFRAME, WM_CALCFRAMERECT, WinCalcFrameRect).
//
// Everything here is asked on the frame's own thread, without the window-manager lock.
#ifndef PM_FRAME_FRAME_LAYOUT_H
#define PM_FRAME_FRAME_LAYOUT_H

#include <vector>

#include "pm/os2.h"

namespace pm::frame {

// The width and height of the border the style draws (FS_DLGBORDER, FS_SIZEBORDER, FS_BORDER).
SIZEL borderSize(ULONG frameStyle);

// One frame control as WM_FORMATFRAME places it.
struct PlacedControl {
  HWND hwnd = 0;
  RECTL rect{0, 0, 0, 0};  // the frame's coordinates
};

// Lays the frame's controls out in a frame rectangle of its own coordinates: every frame
// control that exists, then the client last; *client gets the client rectangle.
std::vector<PlacedControl> layoutFrame(HWND hwndFrame, const RECTL& frameRect, RECTL* client);

// The client rectangle of a frame rectangle (fClient TRUE) or the frame rectangle around a
// client rectangle (FALSE), by the frame controls the frame has now.
void calcFrameRect(HWND hwndFrame, RECTL& rect, bool toClient);

// WM_FORMATFRAME: fills the SWP array (when given) for the frame controls and the client, puts
// the client rectangle in *pClient (when given), and answers the count.
ULONG formatFrame(HWND hwndFrame, PSWP swps, PRECTL pClient);
// The number of frame controls the frame has (WM_QUERYFRAMECTLCOUNT), client included.
ULONG frameControlCount(HWND hwndFrame);
// WM_UPDATEFRAME and resizing: formats the frame and moves its controls.
void updateFrameLayout(HWND hwndFrame);

}  // namespace pm::frame

#endif
