// Drawing a frame: its border by its FS_ style and active state, the area its controls leave
// free, the client's background when the client asks for it (WM_ERASEBACKGROUND), and the
// icon of a minimised frame.
#ifndef PM_FRAME_FRAME_PAINT_H
#define PM_FRAME_FRAME_PAINT_H

#include "pm/os2.h"

namespace pm::frame {

// WM_PAINT of a frame.
void paintFrame(HWND hwndFrame);
// The border of a frame rectangle in a presentation space, as the style and state draw it.
void drawFrameBorder(HPS hps, const RECTL& rect, ULONG frameStyle, bool active);

}  // namespace pm::frame

#endif
