// Positions, sizes, z-order, visibility, minimise/maximise/restore and enabling of windows,
// and the window-tree queries that need positions (WinMapWindowPoints, WinWindowFromPoint).
//
// WinSetWindowPos runs in three steps: it plans the request under the window-manager lock,
// lets the window adjust it with WM_ADJUSTWINDOWPOS (without the lock: the window's procedure
// runs, on its own thread), and applies it under the lock; the notifications then go out with
// sendMessage, so a call from another thread waits for them as a send does and the window's
// procedure always runs on its own thread. WM_SIZE, WM_MOVE and WM_SHOW follow
// WM_WINDOWPOSCHANGED from here, so they arrive whatever the window's procedure does with it.
#include <algorithm>
#include <cstring>
#include <map>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/pmerr.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "win/geometry.h"

namespace pm::win {
namespace {

// Where a window goes back to when it is restored, and where its icon sits when minimised.
// Guarded by the window-manager lock; dropped when the window is destroyed.
struct Placement {
  RECTL restore{0, 0, 0, 0};
  bool hasRestore = false;
  bool restoreMaximized = false;  // minimised from the maximised state
  POINTL iconAt{0, 0};
  bool updateSuspended = false;
};

std::map<HWND, Placement>& placements() {
  static auto* table = new std::map<HWND, Placement>;
  return *table;
}

// Frames keep their restored place and icon position in their window words, where a program
// may read and change them; windows without such words keep them only in the Placement.
bool hasPlacementWords(const Window& w) {
  return w.words.size() >= static_cast<std::size_t>(QWS_YMINIMIZE) + sizeof(SHORT);
}

SHORT readShortWord(const Window& w, LONG offset) {
  SHORT v = 0;
  std::memcpy(&v, w.words.data() + offset, sizeof v);
  return v;
}

void writeShortWord(Window& w, LONG offset, LONG value) {
  const auto v = static_cast<SHORT>(value);
  std::memcpy(w.words.data() + offset, &v, sizeof v);
}

constexpr ULONG kStateChanges = SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE;
constexpr ULONG kPositionChanges = SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE | kStateChanges;

LONG width(const RECTL& r) {
  return r.xRight - r.xLeft;
}
LONG height(const RECTL& r) {
  return r.yTop - r.yBottom;
}

HWND insertBehindOf(const Window& w) {
  return w.listed && w.prevSibling != 0 ? w.prevSibling : HWND_TOP;
}

SWP positionOf(const Window& w) {
  SWP swp{};
  swp.fl = hasVisibleStyle(w) ? SWP_SHOW : SWP_HIDE;
  if ((w.style & WS_MINIMIZED) != 0) {
    swp.fl |= SWP_MINIMIZE;
  } else if ((w.style & WS_MAXIMIZED) != 0) {
    swp.fl |= SWP_MAXIMIZE;
  }
  swp.x = w.rect.xLeft;
  swp.y = w.rect.yBottom;
  swp.cx = width(w.rect);
  swp.cy = height(w.rect);
  swp.hwnd = w.hwnd;
  swp.hwndInsertBehind = insertBehindOf(w);
  return swp;
}

ULONG awpState(ULONG style) {
  if ((style & WS_MINIMIZED) != 0) {
    return AWP_MINIMIZED;
  }
  if ((style & WS_MAXIMIZED) != 0) {
    return AWP_MAXIMIZED;
  }
  return AWP_RESTORED;
}

void setTarget(SWP& swp, const RECTL& r) {
  swp.x = r.xLeft;
  swp.y = r.yBottom;
  swp.cx = width(r);
  swp.cy = height(r);
  swp.fl |= SWP_MOVE | SWP_SIZE;
}

// Turns SWP_MINIMIZE, SWP_MAXIMIZE and SWP_RESTORE into the rectangle they lead to, and drops
// the ones that change nothing (restoring a window that is neither minimised nor maximised).
void planStateChange(const Window& w, SWP& swp) {
  const bool minimized = (w.style & WS_MINIMIZED) != 0;
  const bool maximized = (w.style & WS_MAXIMIZED) != 0;
  Placement placement = placements().count(w.hwnd) ? placements()[w.hwnd] : Placement{};
  if (hasPlacementWords(w)) {
    placement.iconAt = POINTL{readShortWord(w, QWS_XMINIMIZE), readShortWord(w, QWS_YMINIMIZE)};
    if (placement.hasRestore) {
      const LONG x = readShortWord(w, QWS_XRESTORE);
      const LONG y = readShortWord(w, QWS_YRESTORE);
      placement.restore =
          RECTL{x, y, x + readShortWord(w, QWS_CXRESTORE), y + readShortWord(w, QWS_CYRESTORE)};
    }
  }
  const Window* parent = findWindow(w.parent);
  const RECTL full = parent ? sizeRect(*parent) : RECTL{0, 0, 0, 0};
  if ((swp.fl & SWP_MINIMIZE) != 0) {
    swp.fl &= ~(SWP_MAXIMIZE | SWP_RESTORE);
    if (minimized) {
      swp.fl &= ~SWP_MINIMIZE;
      return;
    }
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
    setTarget(
        swp, RECTL{placement.iconAt.x, placement.iconAt.y, placement.iconAt.x + cx, placement.iconAt.y + cy});
  } else if ((swp.fl & SWP_MAXIMIZE) != 0) {
    swp.fl &= ~SWP_RESTORE;
    if (maximized) {
      swp.fl &= ~SWP_MAXIMIZE;
      return;
    }
    setTarget(swp, full);
  } else if ((swp.fl & SWP_RESTORE) != 0) {
    if (!minimized && !maximized) {
      swp.fl &= ~SWP_RESTORE;
      return;
    }
    if (minimized && placement.restoreMaximized) {
      setTarget(swp, full);
    } else if (placement.hasRestore) {
      setTarget(swp, placement.restore);
    }
  }
}

// The request as the window will see it in WM_ADJUSTWINDOWPOS: every field filled in, the
// state changes turned into their rectangle.
SWP planRequest(const Window& w, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  const SWP current = positionOf(w);
  SWP swp{};
  swp.fl = fl;
  swp.hwnd = w.hwnd;
  swp.hwndInsertBehind = (fl & SWP_ZORDER) != 0 ? behind : current.hwndInsertBehind;
  swp.x = (fl & SWP_MOVE) != 0 ? x : current.x;
  swp.y = (fl & SWP_MOVE) != 0 ? y : current.y;
  swp.cx = (fl & SWP_SIZE) != 0 ? cx : current.cx;
  swp.cy = (fl & SWP_SIZE) != 0 ? cy : current.cy;
  planStateChange(w, swp);
  // Showing a shown window or hiding a hidden one is no change.
  if ((swp.fl & SWP_SHOW) != 0 && hasVisibleStyle(w)) {
    swp.fl &= ~SWP_SHOW;
  }
  if ((swp.fl & SWP_HIDE) != 0 && !hasVisibleStyle(w) && !placements()[w.hwnd].updateSuspended) {
    swp.fl &= ~SWP_HIDE;
  }
  return swp;
}

struct Outcome {
  SWP pair[2]{};  // new, old: what WM_WINDOWPOSCHANGED points to
  ULONG awp = 0;
  bool changed = false;
  bool sized = false;
  bool moved = false;
  bool visibilityChanged = false;
  bool nowVisible = false;
  bool moveNotify = false;
};

void rememberPlacement(Window& w, const SWP& swp, const SWP& old) {
  Placement& placement = placements()[w.hwnd];
  const bool wasNormal = (old.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) == 0;
  if ((swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) != 0 && wasNormal) {
    placement.restore = RECTL{old.x, old.y, old.x + old.cx, old.y + old.cy};
    placement.hasRestore = true;
    if (hasPlacementWords(w)) {
      writeShortWord(w, QWS_XRESTORE, old.x);
      writeShortWord(w, QWS_YRESTORE, old.y);
      writeShortWord(w, QWS_CXRESTORE, old.cx);
      writeShortWord(w, QWS_CYRESTORE, old.cy);
    }
  }
  if ((swp.fl & SWP_MINIMIZE) != 0) {
    placement.restoreMaximized = (old.fl & SWP_MAXIMIZE) != 0;
  }
}

void applyStyle(Window& w, const SWP& swp, bool restoreToMaximized) {
  if ((swp.fl & SWP_MINIMIZE) != 0) {
    w.style = (w.style & ~WS_MAXIMIZED) | WS_MINIMIZED;
  } else if ((swp.fl & SWP_MAXIMIZE) != 0 || ((swp.fl & SWP_RESTORE) != 0 && restoreToMaximized)) {
    w.style = (w.style & ~WS_MINIMIZED) | WS_MAXIMIZED;
  } else if ((swp.fl & SWP_RESTORE) != 0) {
    w.style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
  }
  if ((swp.fl & SWP_SHOW) != 0) {
    w.style |= WS_VISIBLE;
    noteWindowShown();
    placements()[w.hwnd].updateSuspended = false;
  } else if ((swp.fl & SWP_HIDE) != 0) {
    w.style &= ~WS_VISIBLE;
    placements()[w.hwnd].updateSuspended = false;
  }
}

bool applyZOrder(Window& w, HWND behind) {
  Window* parent = findWindow(w.parent);
  if (!parent || behind == w.hwnd) {
    return false;
  }
  // With the same sibling in front of it, a window is where it was.
  const HWND before = w.prevSibling;
  unlinkChild(*parent, w.hwnd);
  insertChild(*parent, w.hwnd, behind);
  return before != w.prevSibling;
}

// What the change uncovers and what needs drawing anew.
void redrawAfterChange(Window& w, const RECTL& oldRect, const RECTL& oldScreen, bool wasShown, bool restacked,
                       PaintBatch& batch) {
  const bool shown = visibleChain(w);
  const bool geometry = oldRect.xLeft != w.rect.xLeft || oldRect.yBottom != w.rect.yBottom ||
                        width(oldRect) != width(w.rect) || height(oldRect) != height(w.rect);
  if (!geometry && !restacked && wasShown == shown) {
    return;
  }
  if (w.parent == HWND_DESKTOP) {
    // A top-level window keeps its pels in its own surface: only what it did not show before
    // needs painting; the compositor restacks the rest.
    if (wasShown) {
      damageScreen(oldScreen);
    }
    if (!shown) {
      return;
    }
    damageScreen(screenRect(w));
    const bool sizeRedraw = w.windowClass && (w.windowClass->style & CS_SIZEREDRAW) != 0;
    core::Region fresh(sizeRect(w));
    if (wasShown && !(sizeRedraw && (width(oldRect) != width(w.rect) || height(oldRect) != height(w.rect)))) {
      fresh.subtract(RECTL{0, 0, width(oldRect), height(oldRect)});
    }
    invalidateArea(w, fresh, true, batch);
    return;
  }
  Window* parent = findWindow(w.parent);
  if (!parent) {
    return;
  }
  // A child draws into its top-level window's surface, so whatever it covered or now covers
  // is drawn again by everything there.
  if (wasShown) {
    exposeArea(*parent, oldRect, batch);
  }
  if (shown) {
    exposeArea(*parent, w.rect, batch);
  }
}

bool applyRequest(Window& w, SWP& swp, Outcome& out, PaintBatch& batch) {
  const SWP old = positionOf(w);
  const RECTL oldRect = w.rect;
  const RECTL oldScreen = screenRect(w);
  const bool wasShown = visibleChain(w) || placements()[w.hwnd].updateSuspended;
  const bool restoreToMaximized =
      (swp.fl & SWP_RESTORE) != 0 && (w.style & WS_MINIMIZED) != 0 && placements()[w.hwnd].restoreMaximized;
  rememberPlacement(w, swp, old);
  applyStyle(w, swp, restoreToMaximized);
  if ((swp.fl & (SWP_MOVE | SWP_SIZE)) != 0) {
    const LONG cx = std::max<LONG>(swp.cx, 0);
    const LONG cy = std::max<LONG>(swp.cy, 0);
    setWindowRect(w, RECTL{swp.x, swp.y, swp.x + cx, swp.y + cy});
  }
  const bool restacked = (swp.fl & SWP_ZORDER) != 0 && applyZOrder(w, swp.hwndInsertBehind);
  if (w.parent == HWND_DESKTOP) {
    syncSurface(w);
  }
  if ((swp.fl & SWP_NOREDRAW) == 0) {
    redrawAfterChange(w, oldRect, oldScreen, wasShown, restacked, batch);
  }
  out.pair[0] = positionOf(w);
  out.pair[0].fl = swp.fl;
  out.pair[1] = old;
  out.awp = awpState(w.style) | ((swp.fl & SWP_ACTIVATE) != 0 ? AWP_ACTIVATE : 0U) |
            ((swp.fl & SWP_DEACTIVATE) != 0 ? AWP_DEACTIVATE : 0U);
  out.changed = (swp.fl & kPositionChanges) != 0;
  out.sized = width(oldRect) != width(w.rect) || height(oldRect) != height(w.rect);
  out.moved = oldRect.xLeft != w.rect.xLeft || oldRect.yBottom != w.rect.yBottom;
  out.nowVisible = hasVisibleStyle(w);
  out.visibilityChanged = (old.fl & SWP_SHOW) != 0 ? !out.nowVisible : out.nowVisible;
  out.moveNotify = w.windowClass && (w.windowClass->style & CS_MOVENOTIFY) != 0;
  return true;
}

void notifyChange(HWND hwnd, Outcome& out) {
  if (out.changed) {
    sendMessage(hwnd, WM_WINDOWPOSCHANGED, MPFROMP(out.pair), MPFROMLONG(out.awp));
  }
  if (out.sized) {
    sendMessage(hwnd, WM_SIZE, MPFROM2SHORT(out.pair[1].cx, out.pair[1].cy),
                MPFROM2SHORT(out.pair[0].cx, out.pair[0].cy));
  }
  if (out.moved && out.moveNotify) {
    sendMessage(hwnd, WM_MOVE, MPVOID, MPVOID);
  }
  if (out.visibilityChanged) {
    sendMessage(hwnd, WM_SHOW, MPFROMLONG(out.nowVisible ? TRUE : FALSE), MPVOID);
  }
}

bool isSystemWindow(HWND hwnd) {
  return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT;
}

}  // namespace

bool updateSuspended(HWND hwnd) {
  auto it = placements().find(hwnd);
  return it != placements().end() && it->second.updateSuspended;
}

void forgetPlacement(HWND hwnd) {
  placements().erase(hwnd);
}

void applyInitialPosition(HWND hwnd, const CREATESTRUCT& cs) {
  {
    core::WmLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
      return;
    }
    // The window starts as an empty rectangle at its place, so creation reports its size as a
    // change from nothing, as PM does.
    setWindowRect(*w, RECTL{cs.x, cs.y, cs.x, cs.y});
    w->style &= ~WS_VISIBLE;
  }
  ULONG fl = 0;
  if (cs.cx != 0 || cs.cy != 0) {
    fl |= SWP_MOVE | SWP_SIZE;
  }
  if ((cs.flStyle & WS_VISIBLE) != 0) {
    fl |= SWP_SHOW;
  }
  if (fl == 0) {
    core::WmLock lock;
    if (Window* w = findWindow(hwnd); w && w->parent == HWND_DESKTOP) {
      syncSurface(*w);
    }
    return;
  }
  WinSetWindowPos(hwnd, 0, cs.x, cs.y, cs.cx, cs.cy, fl);
}

void noteParentChanged(HWND hwnd, HWND oldParent, BOOL fRedraw) {
  PaintBatch batch;
  {
    core::WmLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
      return;
    }
    syncSurface(*w);
    refileForPaint(*w);
    if (fRedraw) {
      if (Window* old = findWindow(oldParent)) {
        if (oldParent == HWND_DESKTOP) {
          damageScreen(w->rect);
        } else {
          exposeArea(*old, w->rect, batch);
        }
      }
      if (w->parent == HWND_DESKTOP && visibleChain(*w)) {
        damageScreen(screenRect(*w));
      }
      invalidateArea(*w, core::Region(sizeRect(*w)), true, batch);
    }
  }
  batch.finish();
}

void noteWindowDestroyed(HWND hwnd) {
  PaintBatch batch;
  bool wasActive = false;
  {
    core::WmLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
      return;
    }
    Window* parent = findWindow(w->parent);
    if (visibleChain(*w) && parent && !parent->destroying) {
      if (w->parent == HWND_DESKTOP) {
        damageScreen(screenRect(*w));
      } else {
        exposeArea(*parent, w->rect, batch);
      }
    }
    const HWND active = activeWindowLocked();
    wasActive = active != 0 && isSameOrDescendant(active, hwnd);
    forgetPlacement(hwnd);
    forgetFocus(hwnd);
    forgetInput(hwnd);
    forgetPaint(hwnd);
  }
  batch.finish();
  if (wasActive) {
    activateAfterDestroy(hwnd);
  }
}

}  // namespace pm::win

using pm::win::findWindowOrFail;
using pm::win::Window;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  SWP swp{};
  {
    pm::core::WmLock lock;
    Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    if (pm::win::isSystemWindow(hwnd)) {
      pm::core::setError(PMERR_INVALID_HWND);
      return FALSE;
    }
    // A restack behind a handle that is no window fails as PM's does, rather than quietly
    // bringing the window to the front.
    if ((fl & SWP_ZORDER) != 0 && hwndInsertBehind != 0 && hwndInsertBehind != HWND_TOP &&
        hwndInsertBehind != HWND_BOTTOM && !findWindowOrFail(hwndInsertBehind)) {
      return FALSE;
    }
    swp = pm::win::planRequest(*w, hwndInsertBehind, x, y, cx, cy, fl);
  }
  if ((swp.fl & SWP_NOADJUST) == 0 && (swp.fl & pm::win::kPositionChanges) != 0) {
    pm::win::sendMessage(hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), MPFROMLONG(0));
  }
  pm::win::Outcome outcome;
  pm::win::PaintBatch batch;
  {
    pm::core::WmLock lock;
    // The window's procedure ran in between; it may have destroyed the window.
    Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    pm::win::applyRequest(*w, swp, outcome, batch);
  }
  pm::win::notifyChange(hwnd, outcome);
  if ((swp.fl & (SWP_ACTIVATE | SWP_FOCUSACTIVATE)) != 0 && outcome.nowVisible) {
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
  } else if ((swp.fl & (SWP_DEACTIVATE | SWP_FOCUSDEACTIVATE)) != 0) {
    pm::win::deactivateWindow(hwnd);
  }
  if ((outcome.visibilityChanged && !outcome.nowVisible) || (swp.fl & SWP_MINIMIZE) != 0) {
    pm::win::moveFocusAway(hwnd);
  }
  batch.finish();
  return TRUE;
}

BOOL WinSetMultWindowPos(HAB /*hab*/, PSWP pswp, ULONG cswp) {
  if (pswp == nullptr && cswp != 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  for (ULONG i = 0; i < cswp; ++i) {
    const SWP& s = pswp[i];
    if (!WinSetWindowPos(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fl)) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  pm::core::WmLock lock;
  const Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (pswp == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  *pswp = pm::win::positionOf(*w);
  return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
  pm::core::WmLock lock;
  const Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (prclDest == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  *prclDest = pm::win::sizeRect(*w);
  return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
  return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd) {
  pm::core::WmLock lock;
  const Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  return pm::win::visibleChain(*w) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
  {
    pm::core::WmLock lock;
    Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    const bool enabled = pm::win::hasEnabledStyle(*w);
    if (enabled == (fEnable != FALSE)) {
      return TRUE;
    }
    if (fEnable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
  }
  pm::win::sendMessage(hwnd, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE), MPVOID);
  // A disabled window takes no keys: a focus on it moves on inside its top-level window.
  if (!fEnable) {
    pm::win::keepFocusInside(hwnd);
  }
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  pm::core::WmLock lock;
  const Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  return pm::win::hasEnabledStyle(*w) ? TRUE : FALSE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  {
    pm::core::WmLock lock;
    Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    if (!fEnable) {
      // Drawing stops and the window counts as hidden, but nothing under it is repainted: the
      // screen keeps showing it until it is shown or hidden for real.
      if (pm::win::hasVisibleStyle(*w)) {
        w->style &= ~WS_VISIBLE;
        pm::win::placements()[hwnd].updateSuspended = true;
      }
      return TRUE;
    }
    if (!pm::win::updateSuspended(hwnd)) {
      return TRUE;
    }
  }
  // Turning drawing back on shows the window and repaints it whole: what it drew while held
  // never reached its pels.
  if (!WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_SHOW)) {
    return FALSE;
  }
  return WinInvalidateRect(hwnd, nullptr, TRUE);
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
  pm::core::WmLock lock;
  const Window* from = findWindowOrFail(hwndFrom);
  const Window* to = from ? findWindowOrFail(hwndTo) : nullptr;
  if (!from || !to) {
    return FALSE;
  }
  if (cwpt < 0 || (cwpt > 0 && prgptl == nullptr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  const POINTL a = pm::win::screenOrigin(*from);
  const POINTL b = pm::win::screenOrigin(*to);
  for (LONG i = 0; i < cwpt; ++i) {
    prgptl[i].x += a.x - b.x;
    prgptl[i].y += a.y - b.y;
  }
  return TRUE;
}

HWND WinWindowFromPoint(HWND hwndParent, const POINTL* pptl, BOOL fChildren) {
  pm::core::WmLock lock;
  const Window* w = findWindowOrFail(hwndParent);
  if (!w) {
    return 0;
  }
  if (pptl == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  POINTL pt = *pptl;
  if (!pm::core::Region(pm::win::sizeRect(*w)).contains(pt.x, pt.y)) {
    return 0;
  }
  for (;;) {
    const Window* hit = pm::win::visibleChildAt(*w, pt);
    if (!hit) {
      return w->hwnd;
    }
    pt.x -= hit->rect.xLeft;
    pt.y -= hit->rect.yBottom;
    w = hit;
    if (!fChildren) {
      return w->hwnd;
    }
  }
}
