// The frame controls the FCF_ flags ask for: the system menu with its items, the title bar, the
// min/max buttons, the scroll bars, and the resources a frame loads by its FCF_ flags.
#ifndef PM_FRAME_FRAME_CONTROLS_H
#define PM_FRAME_FRAME_CONTROLS_H

#include "pm/os2.h"

namespace pm::frame {

// Makes the frame controls of flCreate that the frame does not have yet; the title bar shows
// title. Runs on the frame's thread, from WM_CREATE and WM_UPDATEFRAME.
void createFrameControls(HWND hwndFrame, ULONG flCreate, PCSZ title);
// Puts the system menu's items and the min/max buttons in line with the frame's state (the
// restore button of a maximised frame, Restore enabled only when minimised or maximised).
void syncFrameControls(HWND hwndFrame);
// The FCF_ style bits that become FS_ styles on the frame itself.
ULONG frameStyleOfFlags(ULONG flCreate);

}  // namespace pm::frame

#endif
