// An in-process headless session for a test: a fixed headless screen (320 by 240 pels), a font
// resolution of 96 dpi, the test thread's anchor block and message queue, and the harness's
// operations on windows: waiting for idle, snapshots, clicks on windows, the window tree.
//
// Contract: made and destroyed on the test's thread, which owns the test's windows; one session
// at a time. A session starts with no key or button held and the arrow pointer. The display is
// fixed for the whole process by the first session, so every session of a test binary asks for
// the same screen. Destroying the session destroys every window the thread still owns, then its
// queue and its anchor block, so the next test starts clean.
#ifndef PM_TESTING_SESSION_H
#define PM_TESTING_SESSION_H

#include <optional>

#include "control/window_tree.h"
#include "core/surface.h"
#include "pm/types.h"

namespace pm::testing {

class Session {
 public:
  static constexpr SIZEL kScreen{320, 240};
  static constexpr LONG kFontDpi = 96;
  // How long waitIdle() lets the system get idle before it calls it a hang, in milliseconds.
  static constexpr ULONG kIdleGuardMs = 10000;
  // The grid visiblePoint() looks over, per side.
  static constexpr LONG kClickGrid = 16;

  explicit Session(SIZEL screen = kScreen);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  HAB hab() const { return m_hab; }
  HMQ hmq() const { return m_hmq; }

  // Handles the test thread's messages, and waits for the other threads', until every queue is
  // empty and no window needs painting. False when that does not happen within kIdleGuardMs:
  // a hang, which the test reports instead of getting stuck.
  bool waitIdle();

  // The desktop as it looks after the last composition, optionally with the pointer.
  core::Surface snapshot(bool withPointer = false);
  // The part of the desktop that a window covers (its rectangle on the screen).
  core::Surface snapshotOf(HWND hwnd);
  // A window's rectangle in screen pels; empty when it is no window.
  std::optional<RECTL> screenRect(HWND hwnd);

  // A screen point where the window itself is what the pointer would hit: its middle when that
  // is not covered, else the first uncovered point of a grid over it. Empty when it is no
  // window, hidden, or covered all over.
  std::optional<POINTL> visiblePoint(HWND hwnd);
  // Moves the pointer to visiblePoint() and clicks there; false, and nothing sent, without one.
  bool click(HWND hwnd, int button = 1);

  // The window tree below the desktop.
  control::WindowNode tree();

 private:
  void destroyOwnWindows();

  HAB m_hab = 0;
  HMQ m_hmq = 0;
};

// The node of the window with the id below a node (depth first), or null.
const control::WindowNode* findWindowNode(const control::WindowNode& root, USHORT id);

}  // namespace pm::testing

#endif
