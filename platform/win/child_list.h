// The children of a window: their z-order and where they lie, so that the window manager's
// per-call work stays independent of how many siblings a window has.
//
// The order is a list linked through the children's own records (Window::prevSibling and
// nextSibling), front (top) first, with a key per child that grows from front to back, so that
// "is a above b" is a comparison. Where the children lie is a grid of cells over the parent's
// coordinates: each child is filed in the cells its rectangle touches (a child too large for
// that is kept in a short list of its own), so the children under a point or a small
// rectangle are found without looking at the others. An index by id answers WinWindowFromID.
//
// Contract: a ChildList is a member of its parent's Window and, like every record, guarded by
// the window-manager lock. Children enter through insert and leave through unlink; a child's
// rectangle changes only through setWindowRect (win/window.h), which refiles it.
#ifndef PM_WIN_CHILD_LIST_H
#define PM_WIN_CHILD_LIST_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "pm/types.h"

namespace pm::win {

struct Window;

class ChildList {
 public:
  // Walks the children front to back (or back to front, reversed). Valid while the list does
  // not change.
  class Iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = HWND;
    using difference_type = std::ptrdiff_t;
    using pointer = const HWND*;
    using reference = HWND;

    Iterator() = default;
    Iterator(const ChildList* list, HWND at) : m_list(list), m_at(at) {}
    HWND operator*() const { return m_at; }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    Iterator& operator--();
    Iterator operator--(int) {
      Iterator before = *this;
      --*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return m_at == other.m_at; }

   private:
    const ChildList* m_list = nullptr;
    HWND m_at = 0;  // 0 past the back
  };

  Iterator begin() const { return Iterator(this, m_front); }
  Iterator end() const { return Iterator(this, 0); }
  std::reverse_iterator<Iterator> rbegin() const { return std::reverse_iterator<Iterator>(end()); }
  std::reverse_iterator<Iterator> rend() const { return std::reverse_iterator<Iterator>(begin()); }
  HWND front() const { return m_front; }
  HWND back() const { return m_back; }
  bool empty() const { return m_count == 0; }
  std::size_t size() const { return m_count; }
  // The handles front to back, for a copy that outlives the lock.
  std::vector<HWND> toVector() const;

  // Links child in front of all its siblings for HWND_TOP, behind all for HWND_BOTTOM, else
  // right behind `behind` when that is one of them (in front of all when it is not).
  void insert(Window& child, HWND behind);
  void unlink(Window& child);
  // A child's rectangle changed (already set in its record).
  void refile(Window& child);

  // The children whose rectangles share pels with area (parent coordinates), front to back.
  std::vector<Window*> intersecting(const RECTL& area) const;
  // The front-most child with the id, or null.
  Window* withId(USHORT id) const;
  // A child's id changed from oldId (already set in its record).
  void renumbered(Window& child, USHORT oldId);

 private:
  // Cells are kCell pels square; a child that would touch more than kMostCells of them is kept
  // in m_large instead.
  static constexpr LONG kCell = 32;
  static constexpr long long kMostCells = 64;
  static constexpr std::int64_t kKeyGap = std::int64_t{1} << 24;

  void file(Window& child);
  void unfile(Window& child);
  void renumber();
  void forgetId(USHORT id, HWND hwnd);

  HWND m_front = 0;
  HWND m_back = 0;
  std::size_t m_count = 0;
  std::unordered_map<std::uint64_t, std::vector<HWND>> m_cells;
  std::vector<HWND> m_large;
  std::unordered_multimap<USHORT, HWND> m_byId;
};

}  // namespace pm::win

#endif
