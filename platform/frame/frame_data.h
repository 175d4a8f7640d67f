// The frame window's private state, and where it lives.
//
// Every WC_FRAME window keeps a FrameData, made by the frame procedure at WM_CREATE (or on
// first use, for a frame whose WM_CREATE a subclass kept from it) and freed at WM_DESTROY. The
// pointer sits in the frame's window data right after the frame words (QWL_USER and the
// frame words belong to the program and the system). Only the frame's own thread touches the
// record: the frame procedure, and the dialog calls, which run there.
#ifndef PM_FRAME_FRAME_DATA_H
#define PM_FRAME_FRAME_DATA_H

#include "pm/os2.h"

namespace pm::frame {

// Where the pointer to the FrameData sits in a frame's window data.
constexpr LONG kFrameDataOffset = 0x60;
constexpr ULONG kFrameClassData = kFrameDataOffset + sizeof(void*);

struct FrameData {
  ULONG createFlags = 0;  // the FCF_ flags the frame was made with (and WM_UPDATEFRAME added)
  HMODULE hmodResources = 0;
  ULONG idResources = 0;
  HPOINTER icon = 0;        // WM_SETICON
  HACCEL accel = 0;         // WM_SETACCELTABLE
  HWND systemPullDown = 0;  // the system menu's pull-down, below the object window
  // Dialogs: made by WinCreateDlg, their modal state and result.
  bool dialog = false;
  bool inModalLoop = false;
  ULONG result = 0;
  HWND disabledOwner = 0;  // the frame WinProcessDlg disabled, enabled again at dismissal
  // The window that last had the focus inside a dialog, so a focus that falls can go to the
  // next tab item after it.
  HWND lastFocus = 0;
};

// The frame's record, made when it is missing; null for a window that is no frame.
FrameData* frameData(HWND hwnd);
// Frees the record of a frame that is being destroyed.
void dropFrameData(HWND hwnd);
// True for a window of the frame class.
bool isFrame(HWND hwnd);

// The frame words (QWS_FLAGS) as the program reads them.
USHORT frameFlagWord(HWND hwnd);
void setFrameFlagBits(HWND hwnd, USHORT set, USHORT clear);

}  // namespace pm::frame

#endif
