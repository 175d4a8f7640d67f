// Window geometry shared by the position, focus, paint and input modules: where a window lies on
// the screen, which top-level window holds it, whether it can be seen, and the batch of paint
// work that an operation collects under the window-manager lock and carries out after it.
//
// Every function taking a Window is called with the window-manager lock held; the batch's
// finish() is called without it.
#ifndef PM_WIN_GEOMETRY_H
#define PM_WIN_GEOMETRY_H

#include <memory>
#include <unordered_set>
#include <vector>

#include "core/region.h"
#include "win/window.h"

namespace pm::win {

// The window's own rectangle: (0, 0) to its width and height.
RECTL sizeRect(const Window& w);
// The window's lower-left corner in screen coordinates (for windows below the object window,
// relative to the object window, which is never shown).
POINTL screenOrigin(const Window& w);
RECTL screenRect(const Window& w);
// The child of the desktop that holds w (w itself when it is one), or null when w is the
// desktop or lies below the object window.
Window* topLevelOf(Window& w);
// WS_VISIBLE on the window and every ancestor up to the desktop.
bool visibleChain(const Window& w);
// The topmost WS_VISIBLE child of parent whose rectangle holds pt (parent's coordinates),
// passing over the windows in skip; null when there is none.
const Window* visibleChildAt(const Window& parent, POINTL pt, const std::vector<HWND>& skip = {});
// The WS_ and CS_ bits that clipping and painting look at: the window's style plus its class's
// CS_CLIPCHILDREN, CS_CLIPSIBLINGS and CS_SYNCPAINT.
bool clipsChildren(const Window& w);
bool clipsSiblings(const Window& w);
bool paintsSynchronously(const Window& w);

// Paint work an operation found while holding the lock: windows of the calling thread that
// paint synchronously, and windows of other threads whose threads must look for WM_PAINT.
class PaintBatch {
 public:
  void noteInvalidated(const Window& w);
  // Paints the synchronous windows (WM_PAINT sent, parents first) and wakes the other threads.
  // Called without the lock.
  void finish();

 private:
  std::vector<HWND> m_sync;  // in the order noted, each once
  std::unordered_set<HWND> m_syncNoted;
  std::vector<std::shared_ptr<MessageQueue>> m_wake;  // each queue once
};

// ---- Paint module (lock held) -----------------------------------------------------------------

// The pels of w that it may draw, in its own coordinates: its rectangle within every ancestor,
// less visible siblings above it where clipping asks for it, less its visible children for
// WS_CLIPCHILDREN. Empty when w or an ancestor is hidden.
// With within, only the part of it there (w's coordinates) is worked out and answered, at a
// cost that depends on the windows there rather than on every sibling and child.
core::Region visibleRegion(const Window& w, const RECTL* within = nullptr);
// Adds area (w's coordinates) to w's update region, and to its children's when includeChildren
// is set or w does not clip its children.
void invalidateArea(Window& w, const core::Region& area, bool includeChildren, PaintBatch& batch);
// A part of a parent (its coordinates) was uncovered or changed: everything drawn there,
// the parent and every descendant, is repainted.
void exposeArea(Window& parent, const RECTL& area, PaintBatch& batch);
// Makes, resizes or drops the backing surface of a top-level window to match its size and
// visibility; resizing keeps the pels that still fit, anchored at the lower-left corner.
void syncSurface(Window& w);
// Tells the display a part of the screen changed.
void damageScreen(const RECTL& screen);
// The damage of a WinEndPaint: `morePaintComing` when its thread has more windows to paint.
void endPainting(const RECTL& screen, bool morePaintComing);
// Files w in its queue's list of windows to paint, or takes it out, after its update region
// changed. Every change of an update region goes through here.
void fileForPaint(Window& w);
// A subtree moved in the window tree (WinSetParent): its windows to paint are filed again at
// their new depth.
void refileForPaint(Window& root);
// A window was shown: windows set aside as hidden are looked at again at the next fetch.
void noteWindowShown();

// ---- Position module (lock held) --------------------------------------------------------------

// True while WinEnableWindowUpdate(FALSE) holds the window's drawing: it is not WS_VISIBLE, but
// what it showed stays on the screen.
bool updateSuspended(HWND hwnd);

// ---- Focus module ------------------------------------------------------------------------------

// The active window (lock held).
HWND activeWindowLocked();

// Called without the lock:

// A window was hidden or minimised: when it held the focus or was active, the focus goes
// elsewhere (the next visible top-level window, or none) as PM moves it.
void moveFocusAway(HWND hwnd);
// The active window was destroyed: the next visible top-level window becomes active, as PM
// passes activation on.
void activateAfterDestroy(HWND destroyed);
// SWP_DEACTIVATE: when hwnd is active, the next visible top-level window is activated.
void deactivateWindow(HWND hwnd);
// A window below a top-level window is hidden, disabled or about to be destroyed: when the
// focus is on it or inside it while its top-level window is active, the focus moves to the
// window the registered focus fallback names (win/focus_fallback.h), else to the top-level
// window itself, so it never falls nowhere.
void keepFocusInside(HWND going);

// ---- Cleanups when a window goes (lock held) --------------------------------------------------

void forgetPlacement(HWND hwnd);
void forgetFocus(HWND hwnd);
void forgetInput(HWND hwnd);
void forgetPaint(HWND hwnd);

}  // namespace pm::win

#endif
