// The z-order list and the grid of a window's children.
#include "win/child_list.h"

#include <algorithm>

#include "core/region.h"
#include "win/window.h"

namespace pm::win {
namespace {

// With cells of 32 pels, 0 to 31 give cell 0, -1 and -32 both give -1, and -33 gives -2. Plain
// division would put -31 to 31 all in cell 0.
LONG cellOf(LONG v, LONG cell) {
  // Rounds towards minus infinity, so that negative coordinates get cells of their own.
  return v >= 0 ? v / cell : -((-v + cell - 1) / cell);
}

std::uint64_t cellKey(LONG cx, LONG cy) {
  // The inner casts stop a negative cy from sign-extending over the upper half that holds cx.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32U) | static_cast<std::uint32_t>(cy);
}

// Both ends are inclusive, so the default of 0 to -1 counts no cells. The count is computed in 64
// bits because a huge rectangle's product may not fit a LONG.
struct CellRange {
  LONG x0 = 0;
  LONG y0 = 0;
  LONG x1 = -1;
  LONG y1 = -1;
  long long count() const {
    return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1);
  }
};

// Right and top edges lie outside the rectangle, hence the - 1: xLeft 0 with xRight 32 touches
// column 0 alone, xRight 33 also column 1. Callers rule out empty rectangles first.
CellRange cellsOf(const RECTL& r, LONG cell) {
  return CellRange{cellOf(r.xLeft, cell), cellOf(r.yBottom, cell), cellOf(r.xRight - 1, cell),
                   cellOf(r.yTop - 1, cell)};
}

// Fills the gap with the last entry instead of shifting, so a cell's handles are in no particular
// order; intersecting sorts what it collects.
void eraseFrom(std::vector<HWND>& list, HWND hwnd) {
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

}  // namespace

ChildList::Iterator& ChildList::Iterator::operator++() {
  const Window* w = findWindow(m_at);
  m_at = w ? w->nextSibling : 0;
  return *this;
}

ChildList::Iterator& ChildList::Iterator::operator--() {
  // Stepping back from end() has no record to read, so it starts at m_back; the reversed walk
  // depends on this.
  if (m_at == 0) {
    m_at = m_list->m_back;
  } else {
    const Window* w = findWindow(m_at);
    m_at = w ? w->prevSibling : 0;
  }
  return *this;
}

std::vector<HWND> ChildList::toVector() const {
  std::vector<HWND> out;
  out.reserve(m_count);
  for (HWND child : *this) {
    out.push_back(child);
  }
  return out;
}

// The child must not be listed on entry, since nothing here takes it out of an earlier place. Its
// rect, id and parent must already be set, as they decide its cells, its index entry and which
// siblings count.
void ChildList::insert(Window& child, HWND behind) {
  Window* prev = nullptr;  // the sibling it goes behind, null for the front
  if (behind == HWND_BOTTOM) {
    prev = findWindow(m_back);
  } else if (behind != HWND_TOP && behind != child.hwnd) {
    // Only a sibling in this list counts; any other window puts the child in front of all.
    Window* sibling = findWindow(behind);
    if (sibling && sibling->parent == child.parent && sibling->listed) {
      prev = sibling;
    }
  }
  Window* next = prev ? findWindow(prev->nextSibling) : findWindow(m_front);
  // A new key needs an integer strictly between its neighbours. Each insertion at the same spot
  // halves the gap of 2^24, so after 24 of them it is 1 and the next one renumbers. This runs
  // before the child is linked, and the keys are read again below.
  if (prev && next && next->zKey - prev->zKey < 2) {
    renumber();
  }
  child.prevSibling = prev ? prev->hwnd : 0;
  child.nextSibling = next ? next->hwnd : 0;
  if (prev && next) {
    child.zKey = prev->zKey + (next->zKey - prev->zKey) / 2;
  } else if (prev) {
    child.zKey = prev->zKey + kKeyGap;
  } else if (next) {
    child.zKey = next->zKey - kKeyGap;
  } else {
    child.zKey = 0;
  }
  (prev ? prev->nextSibling : m_front) = child.hwnd;
  (next ? next->prevSibling : m_back) = child.hwnd;
  child.listed = true;
  ++m_count;
  file(child);
  m_byId.emplace(child.id, child.hwnd);
}

void ChildList::unlink(Window& child) {
  if (!child.listed) {
    return;
  }
  // The neighbours' keys stay as they are, because removing a child leaves the rest in ascending
  // order.
  unfile(child);
  forgetId(child.id, child.hwnd);
  Window* prev = findWindow(child.prevSibling);
  Window* next = findWindow(child.nextSibling);
  (prev ? prev->nextSibling : m_front) = child.nextSibling;
  (next ? next->prevSibling : m_back) = child.prevSibling;
  child.prevSibling = 0;
  child.nextSibling = 0;
  child.listed = false;
  --m_count;
}

void ChildList::refile(Window& child) {
  if (!child.listed) {
    return;
  }
  unfile(child);
  file(child);
}

void ChildList::renumber() {
  std::int64_t key = 0;
  for (HWND hwnd = m_front; hwnd != 0;) {
    Window* w = findWindow(hwnd);
    if (!w) {
      break;
    }
    w->zKey = key;
    key += kKeyGap;
    hwnd = w->nextSibling;
  }
}

void ChildList::file(Window& child) {
  // Remembers the rectangle the cells were chosen from. By the time refile runs, child.rect
  // already holds the new one, and unfile must visit the old cells.
  child.filedRect = child.rect;
  child.filedLarge = false;
  // An empty rectangle shares pels with nothing, so it is in no cell.
  if (core::rectEmpty(child.rect)) {
    return;
  }
  const CellRange cells = cellsOf(child.rect, kCell);
  // A 256 by 256 child aligned to the grid touches 8 x 8 = 64 cells and is still filed in them;
  // moved one pel both ways it touches 81 and goes to m_large.
  if (cells.count() > kMostCells) {
    child.filedLarge = true;
    m_large.push_back(child.hwnd);
    return;
  }
  for (LONG y = cells.y0; y <= cells.y1; ++y) {
    for (LONG x = cells.x0; x <= cells.x1; ++x) {
      m_cells[cellKey(x, y)].push_back(child.hwnd);
    }
  }
}

void ChildList::unfile(Window& child) {
  if (child.filedLarge) {
    eraseFrom(m_large, child.hwnd);
    child.filedLarge = false;
    return;
  }
  if (core::rectEmpty(child.filedRect)) {
    return;
  }
  const CellRange cells = cellsOf(child.filedRect, kCell);
  for (LONG y = cells.y0; y <= cells.y1; ++y) {
    for (LONG x = cells.x0; x <= cells.x1; ++x) {
      auto it = m_cells.find(cellKey(x, y));
      if (it == m_cells.end()) {
        continue;
      }
      eraseFrom(it->second, child.hwnd);
      // Dropping emptied cells keeps the map from growing with each place a child has ever been.
      if (it->second.empty()) {
        m_cells.erase(it);
      }
    }
  }
}

// Siblings may share an id and the index keeps no z-order among them, so the lowest key decides
// which is front-most.
Window* ChildList::withId(USHORT id) const {
  Window* found = nullptr;
  const auto [first, last] = m_byId.equal_range(id);
  for (auto it = first; it != last; ++it) {
    Window* w = findWindow(it->second);
    if (w && (!found || w->zKey < found->zKey)) {
      found = w;
    }
  }
  return found;
}

void ChildList::renumbered(Window& child, USHORT oldId) {
  if (!child.listed) {
    return;
  }
  forgetId(oldId, child.hwnd);
  m_byId.emplace(child.id, child.hwnd);
}

void ChildList::forgetId(USHORT id, HWND hwnd) {
  const auto [first, last] = m_byId.equal_range(id);
  for (auto it = first; it != last; ++it) {
    // Matches the handle as well as the id, so that siblings with the same id keep their entries.
    if (it->second == hwnd) {
      m_byId.erase(it);
      return;
    }
  }
}

std::vector<Window*> ChildList::intersecting(const RECTL& area) const {
  std::vector<Window*> out;
  if (core::rectEmpty(area) || m_count == 0) {
    return out;
  }
  const auto touches = [&area](const Window& w) {
    return !core::rectEmpty(core::rectIntersect(w.rect, area));
  };
  const CellRange cells = cellsOf(area, kCell);
  // An area of more cells than there are children, or whose cells list more entries than there
  // are children, is answered from the list itself, already in order.
  std::vector<const std::vector<HWND>*> filed;
  // Large children are in no cell and must be tested for any area, so they count towards the cost
  // from the start.
  std::size_t entries = m_large.size();
  // Bounds the grid walk by the number of children: with 10 children, a 1024 by 768 area at the
  // origin spans 32 x 24 = 768 cells, and none is looked up.
  if (cells.count() <= static_cast<long long>(m_count)) {
    for (LONG y = cells.y0; y <= cells.y1; ++y) {
      for (LONG x = cells.x0; x <= cells.x1; ++x) {
        if (auto it = m_cells.find(cellKey(x, y)); it != m_cells.end()) {
          filed.push_back(&it->second);
          entries += it->second.size();
        }
      }
    }
  }
  if (cells.count() > static_cast<long long>(m_count) || entries >= m_count) {
    for (HWND hwnd : *this) {
      if (Window* w = findWindow(hwnd); w && touches(*w)) {
        out.push_back(w);
      }
    }
    return out;
  }
  const auto take = [&](HWND hwnd) {
    if (Window* w = findWindow(hwnd); w && touches(*w)) {
      out.push_back(w);
    }
  };
  for (HWND hwnd : m_large) {
    take(hwnd);
  }
  for (const std::vector<HWND>* cell : filed) {
    for (HWND hwnd : *cell) {
      take(hwnd);
    }
  }
  // A child filed in several cells was taken once for each. Sibling keys are distinct, so sorting
  // by key both restores front-to-back order and puts the repeats side by side, as std::unique
  // needs.
  std::sort(out.begin(), out.end(), [](const Window* a, const Window* b) { return a->zKey < b->zKey; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace pm::win
