// The frame window's private state, and where it lives.
//
// Every WC_FRAME window keeps a FrameData in its window data, right after the frame words
// (QWL_USER and the frame words belong to the program and the system). It is part of the
// window: there from creation (all zero), gone with the window, whatever procedure the frame
// has. A pointer to it stays good while the window lives. Only the frame's own thread touches
// the record: the frame procedure, and the dialog calls, which run there.
#ifndef PM_FRAME_FRAME_DATA_H
#define PM_FRAME_FRAME_DATA_H

#include "pm/os2.h"

namespace pm::frame {

// Where the FrameData sits in a frame's window data.
constexpr LONG kFrameDataOffset = 0x60;

struct FrameData {
  ULONG createFlags = 0;  // the FCF_ flags the frame was made with (and WM_UPDATEFRAME added)
  HMODULE hmodResources = 0;
  ULONG idResources = 0;
  HPOINTER icon = 0;        // WM_SETICON
  HACCEL accel = 0;         // WM_SETACCELTABLE
  HWND systemPullDown = 0;  // the system menu's pull-down, below the object window
  // Where a press on the sizing border was (screen), for the WM_TRACKFRAME it sends.
  POINTL trackFrom{0, 0};
  bool hasTrackFrom = false;
  // Dialogs: made by WinCreateDlg, their modal state and result.
  bool dialog = false;
  ULONG result = 0;
  HWND disabledOwner = 0;  // the frame WinProcessDlg disabled, enabled again at dismissal
};

constexpr ULONG kFrameClassData = kFrameDataOffset + sizeof(FrameData);

// The frame's record; null for a window that is no frame.
FrameData* frameData(HWND hwnd);
// True for a window of the frame class.
bool isFrame(HWND hwnd);

// The frame words (QWS_FLAGS) as the program reads them.
USHORT frameFlagWord(HWND hwnd);
void setFrameFlagBits(HWND hwnd, USHORT set, USHORT clear);

}  // namespace pm::frame

#endif
