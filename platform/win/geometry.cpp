// Window geometry helpers and the paint batch that operations carry out after the lock.
#include "win/geometry.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/queue.h"

namespace pm::win {
namespace {

ULONG classStyle(const Window& w) {
  return w.windowClass ? w.windowClass->style : 0U;
}

// Whether an ancestor that paints under its children still has to paint where w needs painting:
// w paints after it then, or the ancestor would cover what w drew.
bool awaitsAncestorPaint(const Window& w) {
  core::Region need = w.update;
  for (const Window* cur = &w; cur->parent != 0 && cur->parent != HWND_DESKTOP;) {
    const Window* parent = findWindow(cur->parent);
    if (!parent) {
      return false;
    }
    need.offset(cur->rect.xLeft, cur->rect.yBottom);
    if (!clipsChildren(*parent) && !parent->update.empty()) {
      core::Region overlap = parent->update;
      overlap.intersect(need);
      if (!overlap.empty()) {
        return true;
      }
    }
    cur = parent;
  }
  return false;
}

}  // namespace

RECTL sizeRect(const Window& w) {
  return RECTL{0, 0, w.rect.xRight - w.rect.xLeft, w.rect.yTop - w.rect.yBottom};
}

POINTL screenOrigin(const Window& w) {
  POINTL origin{0, 0};
  for (const Window* p = &w; p && p->parent != 0; p = findWindow(p->parent)) {
    origin.x += p->rect.xLeft;
    origin.y += p->rect.yBottom;
  }
  return origin;
}

RECTL screenRect(const Window& w) {
  const POINTL o = screenOrigin(w);
  return core::rectOffset(sizeRect(w), o.x, o.y);
}

Window* topLevelOf(Window& w) {
  Window* p = &w;
  while (p && p->parent != 0 && p->parent != HWND_DESKTOP) {
    p = findWindow(p->parent);
  }
  if (!p || p->parent != HWND_DESKTOP) {
    return nullptr;
  }
  return p;
}

bool visibleChain(const Window& w) {
  for (const Window* p = &w; p; p = p->parent ? findWindow(p->parent) : nullptr) {
    if (!hasVisibleStyle(*p)) {
      return false;
    }
    if (p->hwnd == HWND_OBJECT) {
      return false;
    }
  }
  return true;
}

const Window* visibleChildAt(const Window& parent, POINTL pt, const std::vector<HWND>& skip) {
  // Lower-left corner in, upper-right out, as everywhere in the window tree: the pel at pt.
  for (const Window* c : parent.children.intersecting(RECTL{pt.x, pt.y, pt.x + 1, pt.y + 1})) {
    if (hasVisibleStyle(*c) && std::find(skip.begin(), skip.end(), c->hwnd) == skip.end()) {
      return c;
    }
  }
  return nullptr;
}

bool clipsChildren(const Window& w) {
  return ((w.style & WS_CLIPCHILDREN) | (classStyle(w) & CS_CLIPCHILDREN)) != 0;
}

bool clipsSiblings(const Window& w) {
  return ((w.style & WS_CLIPSIBLINGS) | (classStyle(w) & CS_CLIPSIBLINGS)) != 0;
}

bool paintsSynchronously(const Window& w) {
  return ((w.style & WS_SYNCPAINT) | (classStyle(w) & CS_SYNCPAINT)) != 0;
}

void PaintBatch::noteInvalidated(const Window& w) {
  if (w.tid == core::currentTid()) {
    if (paintsSynchronously(w) && m_syncNoted.insert(w.hwnd).second) {
      m_sync.push_back(w.hwnd);
    }
  } else if (w.tid != 0 && w.queue && std::find(m_wake.begin(), m_wake.end(), w.queue) == m_wake.end()) {
    // One wake-up per thread: it looks for every window it has to paint.
    m_wake.push_back(w.queue);
  }
}

void PaintBatch::finish() {
  core::assertWmLockFree();
  for (const auto& queue : m_wake) {
    wakeQueue(*queue);
  }
  m_wake.clear();
  // In the order the queue hands them out, parents first and siblings back to front, so a
  // parent paints before the children over it and a sibling in front shows. One whose ancestor
  // paints later, from its queue, waits in its own queue too.
  std::vector<HWND> sync;
  sync.swap(m_sync);
  m_syncNoted.clear();
  if (sync.size() > 1) {
    core::WmLock lock;
    std::vector<std::pair<PaintKey, HWND>> keyed;
    keyed.reserve(sync.size());
    for (HWND hwnd : sync) {
      if (const Window* w = findWindow(hwnd)) {
        // A window not filed (it has no queue) keeps its place after the filed ones.
        keyed.emplace_back(w->paintDepth >= 0
                               ? PaintKey{w->paintDepth, w->paintZ, w->created, hwnd}
                               : PaintKey{std::numeric_limits<int>::max(), 0, keyed.size(), hwnd},
                           hwnd);
      }
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sync.clear();
    for (const auto& entry : keyed) {
      sync.push_back(entry.second);
    }
  }
  for (HWND hwnd : sync) {
    bool needsPaint = false;
    {
      core::WmLock lock;
      const Window* w = findWindow(hwnd);
      needsPaint = w && !w->update.empty() && !awaitsAncestorPaint(*w);
    }
    if (needsPaint) {
      sendMessage(hwnd, WM_PAINT, MPVOID, MPVOID);
    }
  }
}

}  // namespace pm::win
