// The window core's own behaviour at the seams that the position, focus, input and paint
// modules take over (see win/window.h): each is a weak definition that those modules replace.
#include "core/wm_lock.h"
#include "win/window.h"

namespace pm::win {

__attribute__((weak)) void applyInitialPosition(HWND hwnd, const CREATESTRUCT& cs) {
  core::WmLock lock;
  if (Window* w = findWindow(hwnd); w && (cs.flStyle & WS_VISIBLE) != 0) {
    w->style |= WS_VISIBLE;
  }
}

__attribute__((weak)) void applyCreatePresParams(HWND /*hwnd*/, PVOID /*pPresParams*/) {}

__attribute__((weak)) void noteWindowDestroying(HWND /*hwnd*/) {}

__attribute__((weak)) void noteWindowDestroyed(HWND /*hwnd*/) {}

__attribute__((weak)) void noteParentChanged(HWND /*hwnd*/, HWND /*oldParent*/, BOOL /*fRedraw*/) {}

__attribute__((weak)) HWND nextWindowNeedingPaint(const MessageQueue& queue) {
  core::WmLock lock;
  // Only a window that shows (it and all its ancestors visible) is asked to paint.
  const auto shows = [](const Window* w) {
    for (; w; w = w->parent ? findWindow(w->parent) : nullptr) {
      if (!hasVisibleStyle(*w)) {
        return false;
      }
    }
    return true;
  };
  for (HWND hwnd : windowsOfQueue(&queue)) {
    if (const Window* w = findWindow(hwnd); w && !w->update.empty() && shows(w)) {
      return hwnd;
    }
  }
  return 0;
}

__attribute__((weak)) void defaultPaint(HWND hwnd) {
  core::WmLock lock;
  if (Window* w = findWindow(hwnd)) {
    w->update.clear();
  }
}

__attribute__((weak)) bool defaultWindowMessage(HWND /*hwnd*/, ULONG /*msg*/, MPARAM /*mp1*/, MPARAM /*mp2*/,
                                                MRESULT* /*result*/) {
  return false;
}

__attribute__((weak)) POINTL pointerPosition() {
  return POINTL{0, 0};
}

}  // namespace pm::win
