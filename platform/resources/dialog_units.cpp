// Dialog units and WinMapDlgPoints.
#include "resources/dialog_units.h"

#include <algorithm>
#include <string>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/pmerr.h"
#include "pm/winframe.h"
#include "win/presparam.h"
#include "win/window.h"

namespace pm::res {

CharCell charCellOfFont(std::string_view fontText) {
  return fonts::fontTextSize(fontText.empty() ? std::string_view(fonts::kDialogFontText) : fontText);
}

CharCell charCellOfWindow(HWND hwnd) {
  std::string font;
  {
    // The font text is copied out while the lock is held, and measured only after it is released.
    // An unknown window leaves the text empty, which selects the default dialog font.
    core::WmLock lock;
    if (const win::Window* w = win::findWindow(hwnd)) {
      font = win::inheritedFontNameSize(*w);
    }
  }
  return charCellOfFont(font);
}

POINTL dialogToPels(POINTL units, const CharCell& cell) {
  // Multiplying first keeps the fraction until the end: 10 units at width 6 give 60 / 4 = 15 pels,
  // where 6 / 4 first would give 10.
  return {units.x * cell.averageCharWidth / 4, units.y * cell.height / 8};
}

// Not an exact inverse of dialogToPels: at width 6, 1 unit becomes 1 pel, which comes back as 4 /
// 6 = 0.
POINTL pelsToDialog(POINTL pels, const CharCell& cell) {
  // A font always has some width and height; the guard keeps a broken one from dividing by 0.
  return {pels.x * 4 / std::max(1, cell.averageCharWidth), pels.y * 8 / std::max(1, cell.height)};
}

}  // namespace pm::res

using namespace pm;

BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
  if (!WinIsWindow(0, hwndDlg)) {
    core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (!prgwptl && cwpt != 0) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  // Looked up once, so every point of the array is scaled by the same cell.
  const res::CharCell cell = res::charCellOfWindow(hwndDlg);
  for (ULONG i = 0; i < cwpt; ++i) {
    prgwptl[i] =
        fCalcWindowCoords ? res::dialogToPels(prgwptl[i], cell) : res::pelsToDialog(prgwptl[i], cell);
  }
  return TRUE;
}
