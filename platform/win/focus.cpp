// The input focus and the active window, and the messages that tell windows about them.
//
// There is one focus window and one active window for the whole desktop, guarded by the
// window-manager lock. The active window is always the top-level ancestor of the focus window
// (or none). A change is made under the lock first, so WinQueryFocus answers the new window
// inside every notification; the notifications then go out one by one with sendMessage, each
// on its window's own thread. A change made from inside one of them (a frame passing the focus
// on to its client) supersedes the rest of the outer change's notifications.
#include <atomic>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/pmerr.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "win/focus_fallback.h"
#include "win/geometry.h"

namespace pm::win {
namespace {

struct FocusState {
  HWND focus = 0;
  HWND active = 0;
  unsigned long generation = 0;  // counts changes, so a superseded change stops notifying
};

FocusState& state() {
  static auto* s = new FocusState;
  return *s;
}

// The front-most visible, not minimised top-level window other than except, or 0.
HWND nextActivatable(HWND except) {
  for (HWND hwnd : desktopWindow().children) {
    const Window* w = findWindow(hwnd);
    if (w && hwnd != except && w->tid != 0 && !w->destroying && hasVisibleStyle(*w) &&
        (w->style & WS_MINIMIZED) == 0) {
      return hwnd;
    }
  }
  return 0;
}

// One focus change as planned under the lock, and the messages it owes.
struct FocusChange {
  HWND oldFocus = 0;
  HWND newFocus = 0;
  HWND oldActive = 0;
  HWND newActive = 0;
  ULONG flags = 0;
  bool bringToTop = false;
  unsigned long generation = 0;
};

bool planChange(HWND target, ULONG fl, FocusChange& change) {
  FocusState& s = state();
  change.flags = fl;
  change.oldFocus = s.focus;
  change.oldActive = s.active;
  Window* top = nullptr;
  if (target != 0) {
    Window* w = findWindowOrFail(target);
    if (!w) {
      return false;
    }
    top = topLevelOf(*w);
    if (!top) {
      // Windows below the object window are never shown and cannot take the keyboard.
      core::setError(PMERR_CANNOT_SET_FOCUS);
      return false;
    }
    // Activating a top-level window gives the focus back to the window that had it when the
    // window was last deactivated.
    if (target == top->hwnd && top->hwnd != s.active) {
      const HWND saved = focusSave(*top);
      if (saved != 0 && saved != target && findWindow(saved) && isSameOrDescendant(saved, target)) {
        target = saved;
      }
    }
  }
  change.newFocus = target;
  change.newActive = top ? top->hwnd : 0;
  if (change.newFocus == change.oldFocus && change.newActive == change.oldActive) {
    return true;
  }
  if (change.newActive != change.oldActive) {
    if (Window* old = findWindow(change.oldActive)) {
      const bool inside = change.oldFocus != 0 && isSameOrDescendant(change.oldFocus, old->hwnd);
      setFocusSave(*old, inside ? change.oldFocus : 0);
      setFrameFlags(*old, static_cast<USHORT>(frameFlags(*old) & ~FF_ACTIVE));
    }
    if (top) {
      setFrameFlags(*top, static_cast<USHORT>(frameFlags(*top) | FF_ACTIVE));
      const Window& desktop = desktopWindow();
      change.bringToTop =
          (fl & FC_NOBRINGTOTOP) == 0 && !desktop.children.empty() && desktop.children.front() != top->hwnd;
    }
  }
  s.focus = change.newFocus;
  s.active = change.newActive;
  change.generation = ++s.generation;
  return true;
}

std::atomic<FocusFallback>& fallback() {
  static std::atomic<FocusFallback> f{nullptr};
  return f;
}

bool stillCurrent(const FocusChange& change) {
  core::WmLock lock;
  return state().generation == change.generation;
}

// PM's order: the losing window hears of it first, then its frame is deactivated, then the
// gaining side is told, its frame activated before the window itself takes the focus.
void notifyChange(const FocusChange& c) {
  const bool activeChanges = c.newActive != c.oldActive;
  const ULONG fl = c.flags;
  auto send = [&c](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (hwnd != 0 && stillCurrent(c)) {
      sendMessage(hwnd, msg, mp1, mp2);
    }
  };
  if (c.oldFocus != 0) {
    send(c.oldFocus, WM_FOCUSCHANGE, MPFROMHWND(c.newFocus), MPFROM2SHORT(FALSE, fl));
    if (activeChanges && (fl & FC_NOLOSESELECTION) == 0) {
      send(c.oldFocus, WM_SETSELECTION, MPFROMSHORT(FALSE), MPVOID);
    }
  }
  if (activeChanges && (fl & FC_NOLOSEACTIVE) == 0) {
    send(c.oldActive, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(c.oldActive));
  }
  if (c.oldFocus != 0 && (fl & FC_NOLOSEFOCUS) == 0) {
    send(c.oldFocus, WM_SETFOCUS, MPFROMHWND(c.newFocus), MPFROMSHORT(FALSE));
  }
  if (c.bringToTop && stillCurrent(c)) {
    WinSetWindowPos(c.newActive, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  }
  if (c.newFocus == 0) {
    return;
  }
  send(c.newFocus, WM_FOCUSCHANGE, MPFROMHWND(c.oldFocus), MPFROM2SHORT(TRUE, fl));
  if (activeChanges && (fl & FC_NOSETACTIVE) == 0) {
    send(c.newActive, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(c.newActive));
  }
  if (activeChanges && (fl & FC_NOSETSELECTION) == 0) {
    send(c.newFocus, WM_SETSELECTION, MPFROMSHORT(TRUE), MPVOID);
  }
  if ((fl & FC_NOSETFOCUS) == 0) {
    send(c.newFocus, WM_SETFOCUS, MPFROMHWND(c.oldFocus), MPFROMSHORT(TRUE));
  }
}

}  // namespace

HWND activeWindowLocked() {
  return state().active;
}

void forgetFocus(HWND hwnd) {
  FocusState& s = state();
  if (s.focus != 0 && isSameOrDescendant(s.focus, hwnd)) {
    s.focus = 0;
    ++s.generation;
  }
  if (s.active != 0 && isSameOrDescendant(s.active, hwnd)) {
    s.active = 0;
    ++s.generation;
  }
}

void setFocusFallback(FocusFallback f) {
  fallback().store(f);
}

void keepFocusInside(HWND going) {
  HWND top = 0;
  {
    core::WmLock lock;
    const FocusState& s = state();
    Window* w = findWindow(going);
    if (!w || s.focus == 0 || !isSameOrDescendant(s.focus, going)) {
      return;
    }
    Window* t = topLevelOf(*w);
    if (!t || t->hwnd == going || s.active != t->hwnd || t->destroying) {
      return;
    }
    top = t->hwnd;
  }
  HWND target = top;
  if (FocusFallback pick = fallback().load()) {
    const HWND chosen = pick(top, going);
    core::WmLock lock;
    const Window* c = findWindow(chosen);
    // Only a window that can take the keyboard, inside the active window and outside the one
    // that goes, is taken.
    if (c && !c->destroying && isSameOrDescendant(chosen, top) && !isSameOrDescendant(chosen, going) &&
        visibleChain(*c) && hasEnabledStyle(*c)) {
      target = chosen;
    }
  }
  WinSetFocus(HWND_DESKTOP, target);
}

void noteWindowDestroying(HWND hwnd) {
  keepFocusInside(hwnd);
}

void moveFocusAway(HWND hwnd) {
  HWND next = 0;
  bool inside = false;
  {
    core::WmLock lock;
    const FocusState& s = state();
    Window* w = findWindow(hwnd);
    if (!w) {
      return;
    }
    // Below a top-level window the focus stays inside that window; a top-level window passes
    // the activation on.
    inside = w->parent != HWND_DESKTOP && w->parent != 0;
    if (!inside) {
      if (w->parent != HWND_DESKTOP || s.active != hwnd) {
        return;
      }
      next = nextActivatable(hwnd);
    }
  }
  if (inside) {
    keepFocusInside(hwnd);
    return;
  }
  WinFocusChange(HWND_DESKTOP, next, 0);
}

void activateAfterDestroy(HWND destroyed) {
  HWND next = 0;
  {
    core::WmLock lock;
    if (state().active != 0) {
      return;  // something else was activated meanwhile
    }
    next = nextActivatable(destroyed);
  }
  if (next != 0) {
    WinSetActiveWindow(HWND_DESKTOP, next);
  }
}

void deactivateWindow(HWND hwnd) {
  HWND next = 0;
  {
    core::WmLock lock;
    Window* w = findWindow(hwnd);
    Window* top = w ? topLevelOf(*w) : nullptr;
    if (!top || state().active != top->hwnd) {
      return;
    }
    next = nextActivatable(top->hwnd);
  }
  WinFocusChange(HWND_DESKTOP, next, 0);
}

}  // namespace pm::win

BOOL WinFocusChange(HWND hwndDesktop, HWND hwndSetFocus, ULONG flFocusChange) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  pm::win::FocusChange change;
  {
    pm::core::WmLock lock;
    const HWND target = hwndSetFocus == HWND_DESKTOP ? 0 : hwndSetFocus;
    if (!pm::win::planChange(target, flFocusChange, change)) {
      return FALSE;
    }
    if (change.generation == 0) {
      return TRUE;  // nothing changes
    }
  }
  pm::win::notifyChange(change);
  return TRUE;
}

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus) {
  return WinFocusChange(hwndDesktop, hwndSetFocus, 0);
}

HWND WinQueryFocus(HWND hwndDesktop) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  pm::core::WmLock lock;
  return pm::win::state().focus;
}

BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  HWND top = 0;
  {
    pm::core::WmLock lock;
    pm::win::Window* w = pm::win::findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    pm::win::Window* t = pm::win::topLevelOf(*w);
    if (!t) {
      pm::core::setError(PMERR_CANNOT_SET_FOCUS);
      return FALSE;
    }
    if (t->hwnd == pm::win::state().active) {
      return TRUE;
    }
    top = t->hwnd;
  }
  return WinFocusChange(HWND_DESKTOP, top, 0);
}

HWND WinQueryActiveWindow(HWND hwndDesktop) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  pm::core::WmLock lock;
  return pm::win::state().active;
}
