// The window tree: WinIsWindow, WinQueryWindow, WinSetParent, WinSetOwner, enumeration,
// WinWindowFromID, WinQueryWindowProcess and the system windows.
#include <unistd.h>

#include <algorithm>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/window.h"

namespace pm::win {
namespace {

// A snapshot of a window's children taken by WinBeginEnumWindows; windows destroyed since are
// skipped when they come up.
struct Enumeration {
  // Handles rather than Window pointers, so an entry may outlive its window and is looked up again
  // before it is handed out.
  std::vector<HWND> windows;
  // Index of the next handle to try; it only moves forward, and equals windows.size() once the
  // enumeration is used up.
  std::size_t next = 0;
};

// The table is allocated once and never deleted, so it stays usable while static objects are
// destroyed at exit.
core::HandleTable<Enumeration>& enumerations() {
  static auto* table = new core::HandleTable<Enumeration>(core::HandleKind::Enumeration);
  return *table;
}

// Only the sign of step counts. The sibling links are consulted only while the window is listed;
// otherwise the answer is 0.
HWND sibling(const Window& w, int step) {
  if (!w.listed) {
    return 0;
  }
  return step > 0 ? w.nextSibling : w.prevSibling;
}

// The owner, raised along its parents until it is a sibling of w (PM's frame owner).
HWND frameOwner(const Window& w) {
  const Window* owner = findWindow(w.owner);
  while (owner && owner->parent != w.parent) {
    owner = findWindow(owner->parent);
  }
  return owner ? owner->hwnd : 0;
}

// The next or previous top-level window (child of the desktop) from w's own top-level window,
// going round the desktop's children.
HWND nextTopLevel(const Window& w, int step) {
  const Window* top = &w;
  // Stops at a child of the desktop or at a root without a parent; the root is turned away by the
  // check below.
  while (top->parent && top->parent != HWND_DESKTOP) {
    top = findWindow(top->parent);
    if (!top) {
      return 0;
    }
  }
  const ChildList& list = desktopWindow().children;
  // With fewer than two children, going round would lead back to the same window, so the answer is
  // 0.
  if (!top->listed || top->parent != HWND_DESKTOP || list.size() < 2) {
    return 0;
  }
  // With children A, B, C, a step forward from C gives A and a step back from A gives C.
  if (step > 0) {
    return top->nextSibling != 0 ? top->nextSibling : list.front();
  }
  return top->prevSibling != 0 ? top->prevSibling : list.back();
}

}  // namespace
}  // namespace pm::win

using namespace pm;

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) {
  core::WmLock lock;
  return win::findWindowOrFail(hwnd) ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
  core::WmLock lock;
  const win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return 0;
  }
  switch (cmd) {
    case QW_NEXT: return win::sibling(*w, 1);
    case QW_PREV: return win::sibling(*w, -1);
    case QW_TOP: return w->children.empty() ? 0 : w->children.front();
    case QW_BOTTOM: return w->children.empty() ? 0 : w->children.back();
    case QW_OWNER: return w->owner;
    case QW_PARENT: return w->parent;
    case QW_NEXTTOP: return win::nextTopLevel(*w, 1);
    case QW_PREVTOP: return win::nextTopLevel(*w, -1);
    case QW_FRAMEOWNER: return win::frameOwner(*w);
    default: core::setError(PMERR_PARAMETER_OUT_OF_RANGE); return 0;
  }
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
  HWND oldParent = 0;
  {
    core::WmLock lock;
    win::Window* w = win::findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    win::Window* newParent = win::findWindowOrFail(hwndNewParent);
    if (!newParent) {
      return FALSE;
    }
    // The system windows stay roots, and a window cannot go below itself.
    if (!w->parent || win::isSameOrDescendant(hwndNewParent, hwnd)) {
      core::setError(PMERR_INVALID_PARAMETERS);
      return FALSE;
    }
    oldParent = w->parent;
    // Naming the current parent succeeds without relinking, so the window keeps its place among
    // its siblings and no change is noted.
    if (oldParent == hwndNewParent) {
      return TRUE;
    }
    if (win::Window* old = win::findWindow(oldParent)) {
      win::unlinkChild(*old, hwnd);
    }
    w->parent = hwndNewParent;
    win::insertChild(*newParent, hwnd, HWND_TOP);
  }
  // Called once the lock's block has closed; the old parent is passed along because w->parent
  // already names the new one.
  win::noteParentChanged(hwnd, oldParent, fRedraw);
  return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  // Zero is a valid new owner, meaning none, and so skips the lookup.
  if (hwndNewOwner != 0 && !win::findWindowOrFail(hwndNewOwner)) {
    return FALSE;
  }
  if (!w->parent || hwndNewOwner == hwnd) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  win::setOwner(*w, hwndNewOwner);
  return TRUE;
}

BOOL WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid) {
  TID tid = 0;
  {
    core::WmLock lock;
    const win::Window* w = win::findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    tid = w->tid;
  }
  // Either result pointer may be null when the caller does not want that value.
  if (ppid) {
    *ppid = static_cast<PID>(::getpid());
  }
  if (ptid) {
    *ptid = tid;
  }
  return TRUE;
}

HENUM WinBeginEnumWindows(HWND hwnd) {
  auto e = std::make_shared<win::Enumeration>();
  {
    core::WmLock lock;
    const win::Window* w = win::findWindowOrFail(hwnd);
    if (!w) {
      return 0;
    }
    // Later changes to the child list do not alter this enumeration.
    e->windows = w->children.toVector();
  }
  const HENUM henum = win::enumerations().add(std::move(e));
  if (!henum) {
    core::setError(PMERR_NO_HANDLE_ALLOC);
  }
  return henum;
}

HWND WinGetNextWindow(HENUM henum) {
  std::shared_ptr<win::Enumeration> e = win::enumerations().find(henum);
  if (!e) {
    core::setError(PMERR_INVALID_HENUM);
    return 0;
  }
  // The lock also guards e->next, so threads sharing one enumeration do not take the same entry.
  core::WmLock lock;
  while (e->next < e->windows.size()) {
    // If B of A, B, C has been destroyed, successive calls return A, C and then 0.
    const HWND hwnd = e->windows[e->next++];
    if (win::findWindow(hwnd)) {
      return hwnd;
    }
  }
  // Reaching the end sets no error here, unlike an invalid enumeration handle.
  return 0;
}

BOOL WinEndEnumWindows(HENUM henum) {
  if (!win::enumerations().remove(henum)) {
    core::setError(PMERR_INVALID_HENUM);
    return FALSE;
  }
  return TRUE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  core::WmLock lock;
  const win::Window* parent = win::findWindowOrFail(hwndParent);
  if (!parent) {
    return 0;
  }
  // Only the low 16 bits of id are compared: 0x10005 looks for 5.
  const win::Window* child = parent->children.withId(static_cast<USHORT>(id));
  return child ? child->hwnd : 0;
}

HWND WinQueryDesktopWindow(HAB /*hab*/, HDC /*hdc*/) {
  return HWND_DESKTOP;
}

HWND WinQueryObjectWindow(HWND hwndDesktop) {
  if (hwndDesktop != HWND_DESKTOP) {
    core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  return HWND_OBJECT;
}
