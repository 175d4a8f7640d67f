// The frame's private record in its window data.
#include "frame/frame_data.h"

#include <cstring>
#include <type_traits>

#include "core/wm_lock.h"
#include "win/window.h"

namespace pm::frame {

// The record lives in the window data itself, which the window manager frees with the window,
// whatever procedure the frame has by then: zero bytes are a record with nothing set.
static_assert(std::is_trivially_copyable_v<FrameData>);

bool isFrame(HWND hwnd) {
  char name[8] = {};
  return WinQueryClassName(hwnd, sizeof name, name) > 0 && std::strcmp(name, WC_FRAME) == 0;
}

FrameData* frameData(HWND hwnd) {
  core::WmLock lock;
  win::Window* w = win::findWindow(hwnd);
  if (!w || !w->windowClass || w->windowClass->name != WC_FRAME ||
      w->words.size() < kFrameDataOffset + sizeof(FrameData)) {
    return nullptr;
  }
  // The data never moves while the window lives (its size is fixed at creation), and only the
  // frame's own thread touches these bytes.
  return reinterpret_cast<FrameData*>(w->words.data() + kFrameDataOffset);
}

USHORT frameFlagWord(HWND hwnd) {
  return WinQueryWindowUShort(hwnd, QWS_FLAGS);
}

void setFrameFlagBits(HWND hwnd, USHORT set, USHORT clear) {
  const USHORT flags = WinQueryWindowUShort(hwnd, QWS_FLAGS);
  WinSetWindowUShort(hwnd, QWS_FLAGS, static_cast<USHORT>((flags & ~clear) | set));
}

}  // namespace pm::frame
