// The window record, the table that maps window handles to records, the desktop and object
// windows, and the calls through which the position, focus, input and paint modules take part
// in creating, destroying and re-parenting windows.
//
// Contract. Every Window lives in the window table from WinCreateWindow until WinDestroyWindow
// frees its handle; the desktop (HWND_DESKTOP) and object (HWND_OBJECT) windows live for the
// whole process. All records, and every field in them, are guarded by the one window-manager
// lock (core::WmLock): a Window* or Window& is only valid while the caller holds that lock, and
// must not be kept after releasing it (keep the HWND instead and look it up again). Nothing here
// calls a window procedure or a hook; the functions that do (sendMessage, runOnOwnerThread and
// the public Win* calls) take and drop the lock themselves and must be called without it.
#ifndef PM_WIN_WINDOW_H
#define PM_WIN_WINDOW_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/region.h"
#include "core/shared_surface.h"
#include "pm/win.h"
#include "win/child_list.h"

namespace pm::display {
struct PointerImage;
}

namespace pm::win {

struct MessageQueue;  // win/queue.h

// A registered window class. Records are never freed (PM has no way to unregister a class), so
// a pointer to one stays valid for the process; re-registering a name updates the record, and
// windows made before keep the procedure and window-data size they were created with.
struct WindowClass {
  std::string name;
  ULONG style = 0;
  PFNWP proc = nullptr;
  ULONG cbWindowData = 0;
  bool isPublic = false;  // one of the WC_ classes the system registers
};

// One presentation parameter as set on a window (the presentation-parameter module owns their
// meaning and inheritance).
struct PresParam {
  ULONG id = 0;
  std::vector<BYTE> value;
};

// One window. Made by WinCreateWindow on the creating thread, freed by WinDestroyWindow or the
// end of that thread's queue; read and written by any thread, under the window-manager lock.
struct Window {
  HWND hwnd = 0;
  const WindowClass* windowClass = nullptr;  // null only for the desktop and object windows
  ULONG style = 0;                           // QWL_STYLE: WS_ bits, class bits and control bits
  USHORT id = 0;                             // QWS_ID; its parent's ChildList indexes it
  HWND parent = 0;                           // 0 only for the desktop and object windows
  HWND owner = 0;                            // changed only through setOwner, which keeps `owned`
  std::map<std::uint64_t, HWND> owned;       // the windows it owns, by their creation order
  // Relative to the parent's lower-left corner; once linked, changed only through setWindowRect.
  RECTL rect{0, 0, 0, 0};
  ChildList children;  // z-order among siblings: front (top) first
  // Its place among its siblings, kept by the parent's ChildList.
  HWND prevSibling = 0;         // the sibling in front of it
  HWND nextSibling = 0;         // the sibling behind it
  std::int64_t zKey = 0;        // grows from front to back
  bool listed = false;          // linked in its parent's list
  RECTL filedRect{0, 0, 0, 0};  // the rectangle the parent's grid has it under
  bool filedLarge = false;
  std::vector<BYTE> words;  // the class's window data (QWL_USER at 0, frame words, ...)
  PFNWP proc = nullptr;     // replaced by WinSubclassWindow
  std::string text;         // kept by WinDefWindowProc's WM_SETWINDOWPARAMS
  std::shared_ptr<const display::PointerImage> icon;  // a frame's icon, for its top-level view
  // While WM_CREATE runs: the text is still WinCreateWindow's. The WM_CREATE that reaches
  // WinDefWindowProc then takes the text of the CREATESTRUCT it carries, which a subclass may
  // have changed on the way, so the text stored is the one the creation ends with.
  bool textFromCreate = false;
  std::vector<PresParam> presParams;
  core::Region update;                  // the update region, window coordinates
  std::shared_ptr<MessageQueue> queue;  // the creating thread's queue; null for system windows
  TID tid = 0;                          // the creating thread; 0 for the system windows
  bool destroying = false;              // WinDestroyWindow has begun on it
  std::uint64_t created = 0;            // creation order: 1 for the first window, then up
  HWND helpInstance = 0;                // kept by WinDefWindowProc's WM_SETHELPINFO
  // The backing surface of a top-level window (a child of the desktop); the paint module makes
  // and resizes it.
  std::shared_ptr<core::SharedSurface> surface;
  // The accelerator table WinSetAccelTable gave this window (a frame) through WM_SETACCELTABLE,
  // 0 for none. The table belongs to the program; it is not destroyed with the window.
  HACCEL accelTable = 0;

  // State of the position, focus, input and paint modules goes below this line, each module in
  // a block of its own.

  // Presentation parameters: the last change that listed it among the windows seeing it.
  std::uint64_t presParamMark = 0;

  // Paint: where the window is filed in its queue's paintNeeded or paintHidden while its update
  // region is not empty (paintDepth -1 when it is not filed), with its place among its siblings
  // as it was when it was filed.
  std::int64_t paintZ = 0;
  int paintDepth = -1;
  bool paintParked = false;
};

// Visible and enabled state live in the style as PM keeps them.
inline bool hasVisibleStyle(const Window& w) {
  return (w.style & WS_VISIBLE) != 0;
}
inline bool hasEnabledStyle(const Window& w) {
  return (w.style & WS_DISABLED) == 0;
}

// ---- Lookup (the caller holds the window-manager lock) ----------------------------------------

// The record behind a handle (including HWND_DESKTOP and HWND_OBJECT), or null for a handle that
// is not, or no longer, a window.
Window* findWindow(HWND hwnd);
// As findWindow, but sets PMERR_INVALID_HWND as the thread's last error when it answers null.
Window* findWindowOrFail(HWND hwnd);
Window& desktopWindow();
Window& objectWindow();
// True when hwnd is ancestor itself or lies below it.
bool isSameOrDescendant(HWND hwnd, HWND ancestor);
// Appends w and every window below it, parent before children, each parent's children in list
// order. The caller holds the lock.
void collectPreorder(const Window& w, std::vector<HWND>& out);
// Every live window of a queue (records in the table, system windows not included), in the
// order they were created.
std::vector<HWND> windowsOfQueue(const MessageQueue* queue);

// Gives w a new owner (0 for none), keeping the owners' lists of owned windows. The owner is a
// live window or 0.
void setOwner(Window& w, HWND owner);

// Z-order edits on a parent's child list. insertChild puts child in front of all its siblings
// for HWND_TOP, behind all for HWND_BOTTOM, else right behind the sibling `behind` (or in front
// when that is not a sibling). unlinkChild takes it out again.
void insertChild(Window& parent, HWND child, HWND behind);
void unlinkChild(Window& parent, HWND child);
// Moves or sizes a window: its record and its place in its parent's grid.
void setWindowRect(Window& w, const RECTL& rect);

// The frame words: QWS_FLAGS and QWL_HWNDFOCUSSAVE for windows whose data holds them (frames);
// 0 and a no-op for windows whose data is too short.
USHORT frameFlags(const Window& w);
void setFrameFlags(Window& w, USHORT flags);
HWND focusSave(const Window& w);
void setFocusSave(Window& w, HWND hwnd);

// Table entry and exit, used by window creation and destruction only: add gives a new record
// its handle (0 when the table is full), remove frees a handle and hands back its record.
HWND addWindow(std::unique_ptr<Window> window);
std::unique_ptr<Window> removeWindow(HWND hwnd);

// WM_CREATE is over: whatever text the window has now is its own (defproc.cpp).
void endCreateText(HWND hwnd);

// Destroys every window of a queue that is ending. With notify, as WinDestroyWindow does (the
// queue's thread is still running); without, the records are dropped silently (the thread has
// ended and nothing can run on it). Called without the lock.
void destroyQueueWindows(MessageQueue* queue, bool notify);

// ---- Calling a window's thread (called without the lock) -------------------------------------

// WinSendMsg without the public call's checks: a direct call on the window's own thread (and for
// the system windows), otherwise a sent message the caller waits for while handling messages
// sent to its own thread. 0 when the window is gone or its thread ended.
MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Runs fn on the thread that owns hwnd, waiting for it as a send does; on the calling thread
// when that is the owner or hwnd is a system window. Answers what fn answers, or 0 (without
// running fn) when the window is gone or its thread ended first. This is how operations on
// another thread's window deliver their notifications on the owner thread.
MRESULT runOnOwnerThread(HWND hwnd, const std::function<MRESULT()>& fn);
// As runOnOwnerThread, but waits for the owner only until the deadline; nothing when it has not
// answered by then. fn may still run on the owner later (or never), so it must own or share
// everything it touches.
std::optional<MRESULT> runOnOwnerThreadUntil(HWND hwnd, std::function<MRESULT()> fn,
                                             std::chrono::steady_clock::time_point deadline);

// ---- What the window core asks of the position, focus, input and paint modules ---------------
//
// Each is defined once, in the module named beside it; the core calls it directly. None is
// called with the lock held.

// After WM_CREATE accepted a new window: give it its initial position and size (the record
// already holds cs's rectangle), with the notifications PM sends for it, and show it when
// cs.flStyle has WS_VISIBLE (the record is created without it). Runs on the creating thread.
// Defined in win/position.cpp.
void applyInitialPosition(HWND hwnd, const CREATESTRUCT& cs);
// The presentation parameters given to WinCreateWindow, before WM_CREATE. Defined in
// win/presparam.cpp.
void applyCreatePresParams(HWND hwnd, PVOID pPresParams);
// Once for the root of a subtree about to be destroyed, before any WM_DESTROY, while nothing
// has changed yet: the focus leaves the subtree for the place the focus fallback gives, as PM
// moves it first. Defined in win/focus.cpp.
void noteWindowDestroying(HWND hwnd);
// Once for every window being destroyed, the subtree's root first, after every WM_DESTROY was
// delivered and while all their handles still work: focus, activation, capture and painting
// let go of them here. Defined in win/position.cpp.
void noteWindowDestroyed(HWND hwnd);
// A window moved to another parent (WinSetParent), already linked at the top of the new
// parent's children. Defined in win/position.cpp.
void noteParentChanged(HWND hwnd, HWND oldParent, BOOL fRedraw);
// The next window of the queue's thread that needs a WM_PAINT, or 0. Asked only when the
// queue has no other work. Defined in win/paint.cpp.
HWND nextWindowNeedingPaint(const MessageQueue& queue);
// Whether a shown window of the queue's thread waits for its WM_PAINT. The caller holds the
// window-manager lock. Defined in win/paint.cpp.
bool shownWindowToPaint(const MessageQueue& queue);
// WinDefWindowProc's handling of WM_PAINT: validate what was invalid. Defined in win/paint.cpp.
void defaultPaint(HWND hwnd);
// WinDefWindowProc asks this first for every message: true (with *result set) when the
// position, focus or input side answered it (WM_HITTEST, mouse buttons, WM_ADJUSTWINDOWPOS...).
// Defined in win/input.cpp, which hands on to the others.
bool defaultWindowMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result);
// The pointer position for the ptl field of queue messages, in screen coordinates. Defined in
// win/input.cpp.
POINTL pointerPosition();

}  // namespace pm::win

#endif
