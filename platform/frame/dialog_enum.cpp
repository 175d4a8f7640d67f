// WinEnumDlgItem: the tab and group order of a dialog's items.
//
// A dialog's items are its direct children in z-order, the first topmost (a template's order).
// A window that starts a group has WS_GROUP; the group runs to the next such window. Tab stops
// have WS_TABSTOP. Only items that are visible and enabled are found, and the next and
// previous items go round at the ends, as PM's do.
#include <algorithm>
#include <vector>

#include "core/thread_state.h"
#include "frame/dialog.h"
#include "pm/os2.h"

namespace {

ULONG styleOf(HWND hwnd) {
  return WinQueryWindowULong(hwnd, QWL_STYLE);
}

// An item's own style decides, so a dialog that is still hidden has its items in order too.
bool usable(HWND hwnd) {
  return (styleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

bool isTabStop(HWND hwnd) {
  return (styleOf(hwnd) & WS_TABSTOP) != 0 && usable(hwnd);
}

// The first and one-past-last index of the group that holds index i.
std::pair<std::size_t, std::size_t> groupAround(const std::vector<HWND>& items, std::size_t i) {
  std::size_t first = i;
  while (first > 0 && (styleOf(items[first]) & WS_GROUP) == 0) {
    --first;
  }
  std::size_t end = i + 1;
  while (end < items.size() && (styleOf(items[end]) & WS_GROUP) == 0) {
    ++end;
  }
  return {first, end};
}

// Steps from index `from` by `step` round the range [first, end) to the first item that
// qualifies; `from` itself comes last. 0 when none does.
template <typename Pred>
HWND stepRound(const std::vector<HWND>& items, std::size_t first, std::size_t end, std::size_t from, int step,
               Pred ok) {
  const std::size_t n = end - first;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t offset = (from - first + (step > 0 ? k : n * k - k)) % n;
    const HWND h = items[first + offset];
    if (ok(h)) {
      return h;
    }
  }
  return 0;
}

HWND enumTab(const std::vector<HWND>& items, long index, ULONG code) {
  const bool forward = code == EDI_NEXTTABITEM || code == EDI_FIRSTTABITEM;
  if (code == EDI_FIRSTTABITEM || code == EDI_LASTTABITEM || index < 0) {
    // Start just outside the list, so the first (or last) tab stop is found.
    const auto from = forward ? items.size() - 1 : 0;
    return stepRound(items, 0, items.size(), from, forward ? 1 : -1, isTabStop);
  }
  return stepRound(items, 0, items.size(), static_cast<std::size_t>(index), forward ? 1 : -1, isTabStop);
}

HWND enumGroup(const std::vector<HWND>& items, long index, ULONG code) {
  if (index < 0) {
    return 0;
  }
  const auto [first, end] = groupAround(items, static_cast<std::size_t>(index));
  switch (code) {
    case EDI_FIRSTGROUPITEM: return stepRound(items, first, end, end - 1, 1, usable);
    case EDI_LASTGROUPITEM: return stepRound(items, first, end, first, -1, usable);
    case EDI_NEXTGROUPITEM: return stepRound(items, first, end, static_cast<std::size_t>(index), 1, usable);
    default: return stepRound(items, first, end, static_cast<std::size_t>(index), -1, usable);
  }
}

}  // namespace

namespace pm::frame {

std::vector<HWND> dialogItems(HWND dlg) {
  std::vector<HWND> items;
  HENUM henum = WinBeginEnumWindows(dlg);
  for (HWND child = WinGetNextWindow(henum); child; child = WinGetNextWindow(henum)) {
    items.push_back(child);
  }
  WinEndEnumWindows(henum);
  return items;
}

HWND dialogItemHolding(HWND dlg, HWND hwnd) {
  while (hwnd != 0 && WinQueryWindow(hwnd, QW_PARENT) != dlg) {
    hwnd = WinQueryWindow(hwnd, QW_PARENT);
  }
  return hwnd;
}

}  // namespace pm::frame

HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
  if (!WinIsWindow(0, hwndDlg)) {
    return 0;
  }
  if (code > EDI_PREVGROUPITEM) {
    pm::core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  const std::vector<HWND> items = pm::frame::dialogItems(hwndDlg);
  if (items.empty()) {
    return 0;
  }
  const HWND item = hwnd ? pm::frame::dialogItemHolding(hwndDlg, hwnd) : 0;
  const auto it = std::find(items.begin(), items.end(), item);
  const long index = it == items.end() ? -1 : static_cast<long>(it - items.begin());
  if (code <= EDI_PREVTABITEM) {
    return enumTab(items, index, code);
  }
  return enumGroup(items, index, code);
}
