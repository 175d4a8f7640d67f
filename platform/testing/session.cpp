// The harness's session: the fixed screen, the test thread's queue, idle and snapshots.
#include "testing/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "control/idle.h"
#include "core/thread_state.h"
#include "display/display.h"
#include "pm/os2.h"
#include "testing/image.h"
#include "testing/input.h"
#include "win/input.h"

namespace pm::testing {
namespace {

using control::childrenOf;

bool ownedByThisThread(HWND hwnd) {
  PID pid = 0;
  TID tid = 0;
  return WinQueryWindowProcess(hwnd, &pid, &tid) && tid == core::currentTid();
}

}  // namespace

Session::Session(SIZEL screen) {
  if (!display::configure("headless", screen)) {
    ADD_FAILURE() << "the display was already made with another screen than " << screen.cx << "x"
                  << screen.cy;
  }
  // Fonts turn point sizes into pels at this resolution; it is read when fonts are first used.
  ::setenv("PM_FONT_DPI", std::to_string(kFontDpi).c_str(), 1);
  // Nothing held down and the system's pointer, whatever an earlier test left behind.
  win::resetInputState();
  display::setPointerImage(display::arrowPointer());
  m_hab = WinInitialize(0);
  m_hmq = WinCreateMsgQueue(m_hab, 0);
  if (m_hab == 0 || m_hmq == 0) {
    ADD_FAILURE() << "the session's thread got no anchor block or message queue";
  }
}

Session::~Session() {
  destroyOwnWindows();
  control::waitForIdle(kIdleGuardMs);
  if (m_hmq != 0) {
    WinDestroyMsgQueue(m_hmq);
  }
  if (m_hab != 0) {
    WinTerminate(m_hab);
  }
}

void Session::destroyOwnWindows() {
  for (const HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
    for (const HWND hwnd : childrenOf(root)) {
      if (ownedByThisThread(hwnd)) {
        WinDestroyWindow(hwnd);
      }
    }
  }
}

bool Session::waitIdle() {
  // The test thread's own queue is emptied along the way (the window manager makes WM_PAINT
  // for its windows when nothing else is queued).
  return control::waitForIdle(kIdleGuardMs);
}

core::Surface Session::snapshot(bool withPointer) {
  return display::snapshot(withPointer);
}

std::optional<RECTL> Session::screenRect(HWND hwnd) {
  return control::screenRectOf(hwnd);
}

core::Surface Session::snapshotOf(HWND hwnd) {
  const std::optional<RECTL> rect = screenRect(hwnd);
  return rect ? crop(snapshot(), *rect) : core::Surface();
}

std::optional<POINTL> Session::visiblePoint(HWND hwnd) {
  const std::optional<RECTL> rect = screenRect(hwnd);
  if (!rect || rect->xRight <= rect->xLeft || rect->yTop <= rect->yBottom) {
    return std::nullopt;
  }
  auto hits = [hwnd](POINTL p) { return WinWindowFromPoint(HWND_DESKTOP, &p, TRUE) == hwnd; };
  const POINTL middle{(rect->xLeft + rect->xRight) / 2, (rect->yBottom + rect->yTop) / 2};
  if (hits(middle)) {
    return middle;
  }
  // The middle is covered (by a child, or a window in front): look over a grid of the rest.
  const LONG stepX = std::max<LONG>(1, (rect->xRight - rect->xLeft) / kClickGrid);
  const LONG stepY = std::max<LONG>(1, (rect->yTop - rect->yBottom) / kClickGrid);
  for (LONG y = rect->yBottom; y < rect->yTop; y += stepY) {
    for (LONG x = rect->xLeft; x < rect->xRight; x += stepX) {
      if (hits(POINTL{x, y})) {
        return POINTL{x, y};
      }
    }
  }
  return std::nullopt;
}

bool Session::click(HWND hwnd, int button) {
  const std::optional<POINTL> at = visiblePoint(hwnd);
  if (!at) {
    return false;
  }
  testing::click(*at, button);
  return true;
}

control::WindowNode Session::tree() {
  return control::collectWindowTree();
}

const control::WindowNode* findWindowNode(const control::WindowNode& root, USHORT id) {
  if (root.id == id && root.hwnd != HWND_DESKTOP) {
    return &root;
  }
  for (const control::WindowNode& child : root.children) {
    if (const control::WindowNode* found = findWindowNode(child, id)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace pm::testing
