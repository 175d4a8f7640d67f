// Where the focus goes when the window that has it is hidden, disabled or destroyed: in a
// dialog, to the next tab item after the item that goes (or, when none is left, to the
// dialog); in any other frame, to the frame, which hands it to its client.
#include "frame/focus_fallback.h"

#include "frame/dialog.h"
#include "frame/frame_data.h"
#include "win/focus_fallback.h"

namespace pm::frame {
namespace {

HWND fallbackFor(HWND top, HWND going) {
  if (!isFrame(top)) {
    return 0;
  }
  if ((frameFlagWord(top) & FF_DIALOGBOX) == 0) {
    // A frame with a client gives the focus to the client when it takes it; the window manager
    // gives it the frame.
    return 0;
  }
  const HWND item = dialogItemHolding(top, going);
  return item ? WinEnumDlgItem(top, item, EDI_NEXTTABITEM) : 0;
}

}  // namespace

void registerFocusFallback() {
  win::setFocusFallback(&fallbackFor);
}

}  // namespace pm::frame
