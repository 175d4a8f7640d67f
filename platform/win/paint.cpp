// Painting: visible regions, update regions, WM_PAINT synthesis, the presentation spaces that
// WinBeginPaint and WinGetPS hand out, and the backing surfaces of top-level windows.
//
// Every top-level window draws into its own surface; a descendant draws into its top-level
// window's surface at its offset, clipped to its visible region. Top-level windows do not clip
// each other: the compositor stacks their surfaces, so a window moved or uncovered on the
// screen needs no repaint. What a presentation space drew is reported to the display as damage
// when the space is given back.
#include <algorithm>
#include <map>
#include <memory>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "display/display.h"
#include "gpi/region_object.h"
#include "gpi/window_ps.h"
#include "pm/pmerr.h"
#include "pm/winframe.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "win/composition.h"
#include "win/geometry.h"
#include "win/presparam.h"
#include "win/queue.h"
#include "win/sysvalues.h"

namespace pm::win {
namespace {

// How many times a window was shown; hidden windows set aside from their queue's paint list
// are looked at again once it moved. Guarded by the window-manager lock.
std::uint64_t g_windowsShown = 0;

int depthOf(const Window& w) {
  int depth = 0;
  for (const Window* p = &w; p && p->parent != 0; p = findWindow(p->parent)) {
    ++depth;
  }
  return depth;
}

void unfile(Window& w) {
  if (w.paintDepth < 0) {
    return;
  }
  if (w.queue) {
    const PaintKey key{w.paintDepth, w.paintZ, w.created, w.hwnd};
    (w.paintParked ? w.queue->paintHidden : w.queue->paintNeeded).erase(key);
  }
  w.paintDepth = -1;
  w.paintParked = false;
}

enum class PsKind { Paint, Window, Screen };

// A presentation space the window manager handed out, until it is given back. Guarded by the
// window-manager lock.
struct HandedOutPs {
  HWND hwnd = 0;
  PsKind kind = PsKind::Window;
  RECTL damage{0, 0, 0, 0};  // screen pels the space may have drawn
  bool borrowed = false;     // a WinGetPS space that WinBeginPaint retargeted
  gpi::DrawTarget saved;     // its target before, given back at WinEndPaint
};

std::map<HPS, HandedOutPs>& handedOut() {
  static auto* spaces = new std::map<HPS, HandedOutPs>;
  return *spaces;
}

// Makes a space drawing into target and records it as handed out; 0 with the error set when
// no space could be made.
HPS handOutPS(const gpi::DrawTarget& target, const HandedOutPs& record) {
  const HPS made = gpi::createWindowPS(target);
  if (made == 0) {
    core::setError(PMERR_NO_HANDLE_ALLOC);
    return 0;
  }
  handedOut()[made] = record;
  return made;
}

// The target for drawing into w, clipped to clip (w's coordinates).
gpi::DrawTarget targetFor(Window& w, core::Region clip) {
  gpi::DrawTarget target;
  target.hwnd = w.hwnd;
  target.size = SIZEL{w.rect.xRight - w.rect.xLeft, w.rect.yTop - w.rect.yBottom};
  target.fontNameSize = inheritedFontNameSize(w);
  if (Window* top = topLevelOf(w)) {
    target.surface = top->surface;
    const POINTL o = screenOrigin(w);
    const POINTL t = screenOrigin(*top);
    target.origin = POINTL{o.x - t.x, o.y - t.y};
  } else {
    clip.clear();
  }
  target.clip = std::move(clip);
  return target;
}

RECTL damageOf(const Window& w, const core::Region& clip) {
  const POINTL o = screenOrigin(w);
  return core::rectOffset(clip.bounds(), o.x, o.y);
}

void validateTree(Window& w, const core::Region* area, bool includeChildren) {
  if (area) {
    w.update.subtract(*area);
  } else {
    w.update.clear();
  }
  fileForPaint(w);
  if (!includeChildren) {
    return;
  }
  if (area) {
    for (Window* c : w.children.intersecting(area->bounds())) {
      core::Region part = *area;
      part.intersect(c->rect);
      part.offset(-c->rect.xLeft, -c->rect.yBottom);
      validateTree(*c, &part, true);
    }
    return;
  }
  for (HWND child : w.children) {
    if (Window* c = findWindow(child)) {
      validateTree(*c, nullptr, true);
    }
  }
}

void collectNeedingPaint(const Window& w, std::vector<HWND>& out) {
  if (!w.update.empty()) {
    out.push_back(w.hwnd);
  }
  for (HWND child : w.children) {
    if (const Window* c = findWindow(child)) {
      collectNeedingPaint(*c, out);
    }
  }
}

}  // namespace

void fileForPaint(Window& w) {
  if (w.update.empty()) {
    unfile(w);
    return;
  }
  // The system windows have no queue and never paint.
  if (w.paintDepth >= 0 || !w.queue) {
    return;
  }
  w.paintDepth = depthOf(w);
  w.paintZ = w.zKey;
  w.paintParked = false;
  w.queue->paintNeeded.insert(PaintKey{w.paintDepth, w.paintZ, w.created, w.hwnd});
}

void refileForPaint(Window& root) {
  std::vector<HWND> subtree;
  collectPreorder(root, subtree);
  for (HWND hwnd : subtree) {
    if (Window* w = findWindow(hwnd); w && w->paintDepth >= 0) {
      unfile(*w);
      fileForPaint(*w);
    }
  }
  noteWindowShown();
}

void noteWindowShown() {
  ++g_windowsShown;
}

core::Region visibleRegion(const Window& w, const RECTL* within) {
  if (!visibleChain(w)) {
    return core::Region();
  }
  // Only what lies within the asked-for part is worked out, so the siblings and children
  // looked at are those there, not all of them.
  const RECTL bound = within ? core::rectIntersect(sizeRect(w), *within) : sizeRect(w);
  core::Region visible(bound);
  if (visible.empty()) {
    return visible;
  }
  // Walk up to the top-level window: each ancestor's rectangle clips, and so do the visible
  // siblings above each window on the way that clips its siblings.
  LONG dx = 0;
  LONG dy = 0;
  const Window* cur = &w;
  while (cur->parent != 0 && cur->parent != HWND_DESKTOP) {
    const Window* parent = findWindow(cur->parent);
    if (!parent) {
      return core::Region();
    }
    dx += cur->rect.xLeft;
    dy += cur->rect.yBottom;
    if (clipsSiblings(*cur)) {
      for (const Window* s : parent->children.intersecting(core::rectOffset(bound, dx, dy))) {
        if (s->zKey >= cur->zKey) {
          break;  // front to back: the rest lie behind it
        }
        if (hasVisibleStyle(*s)) {
          visible.subtract(core::rectOffset(s->rect, -dx, -dy));
        }
      }
    }
    visible.intersect(core::rectOffset(sizeRect(*parent), -dx, -dy));
    cur = parent;
  }
  if (clipsChildren(w)) {
    for (const Window* c : w.children.intersecting(bound)) {
      if (hasVisibleStyle(*c)) {
        visible.subtract(c->rect);
      }
    }
  }
  return visible;
}

void invalidateArea(Window& w, const core::Region& area, bool includeChildren, PaintBatch& batch) {
  // A window being destroyed paints no more, whatever uncovering its siblings' going causes.
  if (area.empty() || w.destroying || !visibleChain(w)) {
    return;
  }
  // The desktop paints nothing itself: the compositor draws its background.
  if (w.hwnd != HWND_DESKTOP) {
    core::Region own = area;
    const RECTL bounds = area.bounds();
    own.intersect(visibleRegion(w, &bounds));
    if (!own.empty()) {
      w.update.unite(own);
      fileForPaint(w);
      batch.noteInvalidated(w);
    }
  }
  // A parent that does not clip its children paints under them, so they must paint again over
  // it; one that clips them leaves them alone unless asked.
  if (!includeChildren && clipsChildren(w) && w.hwnd != HWND_DESKTOP) {
    return;
  }
  for (Window* c : w.children.intersecting(area.bounds())) {
    if (!hasVisibleStyle(*c)) {
      continue;
    }
    core::Region part = area;
    part.intersect(c->rect);
    if (part.empty()) {
      continue;
    }
    part.offset(-c->rect.xLeft, -c->rect.yBottom);
    invalidateArea(*c, part, includeChildren, batch);
  }
}

void exposeArea(Window& parent, const RECTL& area, PaintBatch& batch) {
  invalidateArea(parent, core::Region(area), true, batch);
}

void syncSurface(Window& w) {
  if (w.parent != HWND_DESKTOP) {
    w.surface.reset();
    return;
  }
  const RECTL size = sizeRect(w);
  const int cx = std::max<LONG>(size.xRight, 0);
  const int cy = std::max<LONG>(size.yTop, 0);
  const auto fill = sysColorRgb(SYSCLR_WINDOW);
  if (!w.surface) {
    w.surface = std::make_shared<core::SharedSurface>();
    w.surface->surface.resize(cx, cy, fill);
    return;
  }
  core::SurfaceLock lock(*w.surface);
  core::Surface& surface = lock.surface();
  if (surface.width == cx && surface.height == cy) {
    return;
  }
  core::Surface resized(cx, cy, fill);
  const int keepX = std::min(cx, surface.width);
  const int keepY = std::min(cy, surface.height);
  for (int y = 0; y < keepY; ++y) {
    for (int x = 0; x < keepX; ++x) {
      resized.at(x, y) = surface.at(x, y);
    }
  }
  surface = std::move(resized);
}

void damageScreen(const RECTL& screen) {
  if (!core::rectEmpty(screen)) {
    display::noteDamage(screen);
  }
}

void endPainting(const RECTL& screen, bool morePaintComing) {
  // Even a paint that changed nothing ends its thread's burst, which a composition may await.
  if (!core::rectEmpty(screen) || !morePaintComing) {
    display::noteDamage(screen, morePaintComing);
  }
}

void forgetPaint(HWND hwnd) {
  if (Window* w = findWindow(hwnd)) {
    unfile(*w);
  }
  // Spaces still out keep their surface alive but draw for a window that is gone; they stay
  // valid handles until given back, and report no damage then.
  for (auto& [hps, record] : handedOut()) {
    if (record.hwnd == hwnd) {
      record.damage = RECTL{0, 0, 0, 0};
    }
  }
}

bool shownWindowToPaint(const MessageQueue& queue) {
  return std::any_of(queue.paintNeeded.begin(), queue.paintNeeded.end(), [](const PaintKey& key) {
    const Window* w = findWindow(key.hwnd);
    return w != nullptr && visibleChain(*w);
  });
}

HWND nextWindowNeedingPaint(const MessageQueue& queue) {
  core::WmLock lock;
  // Windows set aside as hidden may show now that something was shown.
  if (queue.paintHiddenSince != g_windowsShown) {
    queue.paintHiddenSince = g_windowsShown;
    for (const PaintKey& key : queue.paintHidden) {
      if (Window* w = findWindow(key.hwnd)) {
        w->paintParked = false;
      }
    }
    queue.paintNeeded.merge(queue.paintHidden);
    queue.paintHidden.clear();
  }
  // Parents first: they paint under their children. Only a window that shows (it and all its
  // ancestors visible) is asked to paint; the others wait aside until a window is shown.
  for (auto it = queue.paintNeeded.begin(); it != queue.paintNeeded.end();) {
    Window* w = findWindow(it->hwnd);
    if (w && visibleChain(*w)) {
      return w->hwnd;
    }
    if (w) {
      w->paintParked = true;
      queue.paintHidden.insert(*it);
    }
    it = queue.paintNeeded.erase(it);
  }
  return 0;
}

void defaultPaint(HWND hwnd) {
  core::WmLock lock;
  if (Window* w = findWindow(hwnd)) {
    w->update.clear();
    fileForPaint(*w);
  }
}

namespace {

// A top-level frame's title bar (FID_TITLEBAR) on the screen, empty when it shows none. The
// caller holds the lock.
RECTL titleBarArea(const Window& frame) {
  for (const HWND child : frame.children) {
    const Window* c = findWindow(child);
    if (c != nullptr && c->id == FID_TITLEBAR && hasVisibleStyle(*c)) {
      return RECTL{frame.rect.xLeft + c->rect.xLeft, frame.rect.yBottom + c->rect.yBottom,
                   frame.rect.xLeft + c->rect.xRight, frame.rect.yBottom + c->rect.yTop};
    }
  }
  return RECTL{0, 0, 0, 0};
}

}  // namespace

std::vector<display::TopLevelView> topLevelViews() {
  core::WmLock lock;
  std::vector<display::TopLevelView> views;
  const Window& desktop = desktopWindow();
  for (auto i = desktop.children.rbegin(); i != desktop.children.rend(); ++i) {
    const Window* w = findWindow(*i);
    // A window whose drawing WinEnableWindowUpdate holds still shows what it showed.
    if (!w || !w->surface || !(hasVisibleStyle(*w) || updateSuspended(w->hwnd))) {
      continue;
    }
    display::TopLevelView view;
    view.hwnd = w->hwnd;
    view.screenRect = w->rect;
    view.surface = w->surface;
    // A frame draws its own icon into its surface when it is minimised (its procedure paints
    // what WM_QUERYICON gives); other windows are shown by the compositor's stand-in icon.
    const bool drawsOwnIcon = w->windowClass && (w->windowClass->style & CS_FRAME) != 0;
    view.minimized = (w->style & WS_MINIMIZED) != 0 && !drawsOwnIcon;
    view.iconic = (w->style & WS_MINIMIZED) != 0;
    view.popup = w->owner != 0;
    if (drawsOwnIcon) {
      view.title = w->text;
      view.icon = w->icon;
      if (!view.iconic) {
        view.dragArea = titleBarArea(*w);
      }
    }
    view.active = w->hwnd == activeWindowLocked();
    views.push_back(std::move(view));
  }
  return views;
}

void setFrameIcon(HWND frame, std::shared_ptr<const display::PointerImage> icon) {
  RECTL shown{0, 0, 0, 0};
  {
    core::WmLock lock;
    Window* w = findWindow(frame);
    if (!w) {
      return;
    }
    w->icon = std::move(icon);
    if (w->parent == HWND_DESKTOP && hasVisibleStyle(*w)) {
      shown = w->rect;
    }
  }
  // The display hands the views on as it composes: damage makes it compose.
  if (shown.xRight > shown.xLeft) {
    damageScreen(shown);
  }
}

namespace {

// Whether w or a shown window below it has an update region over the area. The caller holds
// the lock.
bool updatePendingIn(const Window& w, const RECTL& screenArea) {
  if (!w.update.empty()) {
    const POINTL origin = screenOrigin(w);
    if (!core::rectEmpty(
            core::rectIntersect(core::rectOffset(w.update.bounds(), origin.x, origin.y), screenArea))) {
      return true;
    }
  }
  for (const HWND child : w.children) {
    const Window* c = findWindow(child);
    if (c != nullptr && hasVisibleStyle(*c) && updatePendingIn(*c, screenArea)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool paintPending(const RECTL& screenArea) {
  core::WmLock lock;
  for (const auto& [hps, record] : handedOut()) {
    if ((record.kind == PsKind::Paint || record.borrowed) &&
        !core::rectEmpty(core::rectIntersect(record.damage, screenArea))) {
      return true;
    }
  }
  for (const HWND top : desktopWindow().children) {
    const Window* w = findWindow(top);
    if (w != nullptr && hasVisibleStyle(*w) && !core::rectEmpty(core::rectIntersect(w->rect, screenArea)) &&
        updatePendingIn(*w, screenArea)) {
      return true;
    }
  }
  return false;
}

std::uint32_t desktopBackground() {
  return sysColorRgb(SYSCLR_BACKGROUND);
}

}  // namespace pm::win

using pm::win::findWindow;
using pm::win::findWindowOrFail;
using pm::win::HandedOutPs;
using pm::win::PsKind;
using pm::win::Window;

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  pm::core::WmLock lock;
  Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return 0;
  }
  const RECTL updateBounds = w->update.bounds();
  pm::core::Region clip = pm::win::visibleRegion(*w, &updateBounds);
  clip.intersect(w->update);
  // Beginning to paint validates: what is not drawn now stays as it is until invalidated again.
  w->update.clear();
  pm::win::fileForPaint(*w);
  if (prclPaint) {
    *prclPaint = clip.bounds();
  }
  const RECTL damage = pm::win::damageOf(*w, clip);
  pm::gpi::DrawTarget target = pm::win::targetFor(*w, std::move(clip));
  auto& spaces = pm::win::handedOut();
  if (hps != 0) {
    auto found = spaces.find(hps);
    if (found != spaces.end() && found->second.kind == PsKind::Window && found->second.hwnd == hwnd &&
        !found->second.borrowed) {
      // The window's own space paints this time; WinEndPaint gives it its old target back.
      HandedOutPs& record = found->second;
      record.borrowed = true;
      record.damage = damage;
      pm::gpi::retargetWindowPS(hps, target);
      return hps;
    }
  }
  return pm::win::handOutPS(target, HandedOutPs{hwnd, PsKind::Paint, damage, false, {}});
}

BOOL WinEndPaint(HPS hps) {
  RECTL damage{0, 0, 0, 0};
  bool morePaintComing = false;
  {
    pm::core::WmLock lock;
    auto& spaces = pm::win::handedOut();
    auto found = spaces.find(hps);
    if (found == spaces.end() || (found->second.kind != PsKind::Paint && !found->second.borrowed)) {
      pm::core::setError(PMERR_INVALID_HPS);
      return FALSE;
    }
    HandedOutPs& record = found->second;
    damage = record.damage;
    if (record.borrowed) {
      pm::gpi::retargetWindowPS(hps, record.saved);
      record.borrowed = false;
    } else {
      pm::gpi::releaseWindowPS(hps);
      spaces.erase(found);
    }
    // The thread paints its next window at once: the display waits for the last one.
    const std::shared_ptr<pm::win::MessageQueue> queue = pm::win::currentQueue();
    morePaintComing = queue && pm::win::shownWindowToPaint(*queue);
  }
  pm::win::endPainting(damage, morePaintComing);
  return TRUE;
}

HPS WinGetPS(HWND hwnd) {
  pm::core::WmLock lock;
  Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return 0;
  }
  pm::core::Region clip = pm::win::visibleRegion(*w);
  const RECTL damage = pm::win::damageOf(*w, clip);
  pm::gpi::DrawTarget target = pm::win::targetFor(*w, std::move(clip));
  return pm::win::handOutPS(target, HandedOutPs{hwnd, PsKind::Window, damage, false, target});
}

HPS WinGetScreenPS(HWND hwndDesktop) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  pm::gpi::DrawTarget target;
  target.hwnd = HWND_DESKTOP;
  pm::core::WmLock lock;
  return pm::win::handOutPS(target,
                            HandedOutPs{HWND_DESKTOP, PsKind::Screen, RECTL{0, 0, 0, 0}, false, target});
}

BOOL WinReleasePS(HPS hps) {
  RECTL damage{0, 0, 0, 0};
  {
    pm::core::WmLock lock;
    auto& spaces = pm::win::handedOut();
    auto found = spaces.find(hps);
    if (found == spaces.end() || found->second.kind == PsKind::Paint) {
      pm::core::setError(PMERR_INVALID_HPS);
      return FALSE;
    }
    if (found->second.borrowed) {
      pm::gpi::retargetWindowPS(hps, found->second.saved);
    }
    // A space that drew nothing (one got to ask for a colour or a font) changed no pel.
    if (pm::gpi::windowPSDrew(hps)) {
      damage = found->second.damage;
    }
    pm::gpi::releaseWindowPS(hps);
    spaces.erase(found);
  }
  pm::win::damageScreen(damage);
  return TRUE;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
  pm::win::PaintBatch batch;
  {
    pm::core::WmLock lock;
    Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    const RECTL area = prcl ? *prcl : pm::win::sizeRect(*w);
    pm::win::invalidateArea(*w, pm::core::Region(area), fIncludeChildren != FALSE, batch);
    if (hwnd == HWND_DESKTOP) {
      pm::win::damageScreen(area);
    }
  }
  batch.finish();
  return TRUE;
}

BOOL WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren) {
  // The region's area is copied before the window manager's lock is taken, so the two locks are
  // never held together.
  pm::core::Region area;
  if (hrgn != 0 && !pm::gpi::regionArea(hrgn, area)) {
    return FALSE;
  }
  pm::win::PaintBatch batch;
  {
    pm::core::WmLock lock;
    Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    if (hrgn == 0) {
      area = pm::core::Region(pm::win::sizeRect(*w));
    }
    if (area.empty()) {
      return TRUE;
    }
    pm::win::invalidateArea(*w, area, fIncludeChildren != FALSE, batch);
    if (hwnd == HWND_DESKTOP) {
      pm::win::damageScreen(area.bounds());
    }
  }
  batch.finish();
  return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
  pm::core::WmLock lock;
  Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (prcl) {
    const pm::core::Region area(*prcl);
    pm::win::validateTree(*w, &area, fIncludeChildren != FALSE);
  } else {
    pm::win::validateTree(*w, nullptr, fIncludeChildren != FALSE);
  }
  return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
  pm::core::WmLock lock;
  const Window* w = findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (prcl) {
    *prcl = w->update.bounds();
  }
  return w->update.empty() ? FALSE : TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
  std::vector<HWND> needing;
  {
    pm::core::WmLock lock;
    const Window* w = findWindowOrFail(hwnd);
    if (!w) {
      return FALSE;
    }
    pm::win::collectNeedingPaint(*w, needing);
  }
  for (HWND target : needing) {
    bool stillNeeds = false;
    {
      pm::core::WmLock lock;
      const Window* w = findWindow(target);
      stillNeeds = w && !w->update.empty() && pm::win::visibleChain(*w);
    }
    if (stillNeeds) {
      pm::win::sendMessage(target, WM_PAINT, MPVOID, MPVOID);
    }
  }
  return TRUE;
}
