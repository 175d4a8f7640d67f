// The frame's private record in its window data.
#include "frame/frame_data.h"

#include <cstring>

namespace pm::frame {
namespace {

// What the word holds once the frame let go of its record: the frame is being destroyed, and
// the messages that still reach it must not make a new one.
FrameData* released() {
  static FrameData marker;
  return &marker;
}

}  // namespace

bool isFrame(HWND hwnd) {
  char name[8] = {};
  return WinQueryClassName(hwnd, sizeof name, name) > 0 && std::strcmp(name, WC_FRAME) == 0;
}

FrameData* frameData(HWND hwnd) {
  if (!isFrame(hwnd)) {
    return nullptr;
  }
  auto* data = static_cast<FrameData*>(WinQueryWindowPtr(hwnd, kFrameDataOffset));
  if (data == released()) {
    return nullptr;
  }
  if (!data) {
    data = new FrameData;
    WinSetWindowPtr(hwnd, kFrameDataOffset, data);
  }
  return data;
}

void dropFrameData(HWND hwnd) {
  auto* data = static_cast<FrameData*>(WinQueryWindowPtr(hwnd, kFrameDataOffset));
  if (data != released()) {
    delete data;
  }
  WinSetWindowPtr(hwnd, kFrameDataOffset, released());
}

USHORT frameFlagWord(HWND hwnd) {
  return WinQueryWindowUShort(hwnd, QWS_FLAGS);
}

void setFrameFlagBits(HWND hwnd, USHORT set, USHORT clear) {
  const USHORT flags = WinQueryWindowUShort(hwnd, QWS_FLAGS);
  WinSetWindowUShort(hwnd, QWS_FLAGS, static_cast<USHORT>((flags & ~clear) | set));
}

}  // namespace pm::frame
