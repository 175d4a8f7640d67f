// The window list: its window, painting and keys, and the Ctrl+Esc input hook that shows it.
#include "shell/window_list.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/startup.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"
#include "pm/win.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "shell/switch_list.h"

namespace pm::shell {
namespace {

// Keeps one window that lists the programs to switch to and brings it up on Ctrl+Esc. The hook
// calls showWindowList, which creates the window or finds it again through g_list and sends it
// kWmRefreshList. The refresh copies the task list into the window's ListState, and painting, keys
// and clicks work on that copy until the next refresh. Choosing a row or closing only hides the
// frame, so the same window serves the next time.
constexpr PCSZ kWindowListClass = "PMWindowList";
constexpr PCSZ kTitle = "Window List";
// Fills the list with the task list's entries as they are now and shows it (sent to the list,
// so that it happens on its thread). Platform-private, below WM_USER.
constexpr ULONG kWmRefreshList = 0x0EE0;

constexpr LONG kMargin = 4;
constexpr LONG kMinWidth = 160;

// The client window, not its frame, or 0 while there is none. Atomic because it is read and
// written without a lock.
std::atomic<HWND> g_list{0};

// Owned by the client window through its QWL_USER pointer, from WM_CREATE to WM_DESTROY.
struct ListState {
  std::vector<SWENTRY> entries;
  // An index into entries, or -1 when there are none.
  LONG selected = -1;
};

// Places the list, its client width by height pels, in the middle of the screen: the frame
// around it takes what its border and title bar need.
void placeCentred(HWND client, LONG width, LONG height) {
  const HWND frame = WinQueryWindow(client, QW_PARENT);
  RECTL r{0, 0, width, height};
  // FALSE asks for the frame that goes around the given client rectangle. Its left and bottom may
  // come out negative, so only the differences are used below.
  WinCalcFrameRect(frame, &r, FALSE);
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  const LONG w = r.xRight - r.xLeft;
  const LONG h = r.yTop - r.yBottom;
  // Neither shows the window nor changes its order, as those flags are not given; a frame 224 wide
  // on a screen of 1024 starts at 400.
  WinSetWindowPos(frame, HWND_TOP, (cx - w) / 2, (cy - h) / 2, w, h, SWP_MOVE | SWP_SIZE);
}

ListState* stateOf(HWND hwnd) {
  return static_cast<ListState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// The height of one row. Painting, sizing and hit testing must all use it, or clicks would land on
// the wrong row.
LONG lineHeight(HPS hps) {
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  return std::max<LONG>(1, fm.lMaxBaselineExt) + 2;
}

LONG textWidth(HPS hps, PCSZ text) {
  POINTL box[TXTBOX_COUNT]{};
  GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
  // The concatenation point is where a following character would start, so it measures the advance
  // of the whole text.
  return box[TXTBOX_CONCAT].x;
}

// The list's frame, around the client that holds the state.
HWND frameOf(HWND client) {
  return WinQueryWindow(client, QW_PARENT);
}

// The list's own window, given it or the frame around it.
HWND clientOf(HWND hwnd) {
  const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
  return client != 0 ? client : hwnd;
}

// The row of an entry, from the top of the client.
RECTL rowRect(HWND hwnd, LONG line, LONG index) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  // Window coordinates grow upwards, so later rows have smaller y. With a client 62 high and rows
  // of 18, row 1 has its top at 62 - 4 - 18 = 40 and its bottom at 22.
  const LONG top = r.yTop - kMargin - index * line;
  return RECTL{kMargin, top - line, r.xRight - kMargin, top};
}

void onPaint(HWND hwnd) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  RECTL all{};
  WinQueryWindowRect(hwnd, &all);
  const LONG line = lineHeight(hps);
  WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);
  if (const ListState* s = stateOf(hwnd)) {
    for (std::size_t i = 0; i < s->entries.size(); ++i) {
      RECTL row = rowRect(hwnd, line, static_cast<LONG>(i));
      const bool selected = static_cast<LONG>(i) == s->selected;
      const LONG back = selected ? SYSCLR_HILITEBACKGROUND : SYSCLR_DIALOGBACKGROUND;
      const LONG fore = selected ? SYSCLR_HILITEFOREGROUND : SYSCLR_WINDOWTEXT;
      WinFillRect(hps, &row, back);
      RECTL text = row;
      text.xLeft += 2;
      WinDrawText(hps, -1, s->entries[i].swctl.szSwtitle, &text, fore, back, DT_LEFT | DT_VCENTER);
    }
  }
  WinEndPaint(hps);
}

// Sizes the window to its entries and centres it on the screen.
void fitToEntries(HWND hwnd, const ListState& s) {
  const HPS hps = WinGetPS(hwnd);
  const LONG line = lineHeight(hps);
  LONG width = std::max(kMinWidth, textWidth(hps, kTitle) + 4 * kMargin);
  for (const SWENTRY& e : s.entries) {
    // Besides the margins this allows 4 pels: onPaint insets the text by 2, and 2 remain on the
    // right.
    width = std::max(width, textWidth(hps, e.swctl.szSwtitle) + 2 * kMargin + 4);
  }
  WinReleasePS(hps);
  // An empty list still gets the height of one row.
  const LONG rows = std::max<LONG>(1, static_cast<LONG>(s.entries.size()));
  placeCentred(hwnd, width, 2 * kMargin + rows * line);
}

// Order matters: the size depends on the new entries, and the frame is shown only after it has
// been sized and placed. The focus goes to the client, whose procedure handles the keys.
MRESULT onRefresh(HWND hwnd) {
  ListState* s = stateOf(hwnd);
  s->entries = jumpableEntries();
  s->selected = s->entries.empty() ? -1 : 0;
  fitToEntries(hwnd, *s);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  WinSetWindowPos(frameOf(hwnd), HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  WinSetFocus(HWND_DESKTOP, hwnd);
  return MRFROMLONG(TRUE);
}

// The list closes first, so that the window switched to is the one left active.
void switchToSelected(HWND hwnd) {
  const ListState* s = stateOf(hwnd);
  // Covers Enter on an empty list, where the selection is -1; the list then stays open.
  if (!s || s->selected < 0 || s->selected >= static_cast<LONG>(s->entries.size())) {
    return;
  }
  // The entry may have left the task list since the refresh; WinSwitchToProgram then returns an
  // error, and the list just closes.
  const HSWITCH target = s->entries[static_cast<std::size_t>(s->selected)].hswitch;
  WinShowWindow(frameOf(hwnd), FALSE);
  WinSwitchToProgram(target);
}

void select(HWND hwnd, LONG index) {
  ListState* s = stateOf(hwnd);
  if (s->entries.empty()) {
    return;
  }
  // Moving past either end stays on the last row reached, without wrapping. The empty list had to
  // leave above, since the upper bound would be -1, below the lower one.
  index = std::clamp<LONG>(index, 0, static_cast<LONG>(s->entries.size()) - 1);
  if (index != s->selected) {
    s->selected = index;
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
}

MRESULT onChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  // Only presses of virtual keys count; releases and plain characters are reported as not handled.
  if ((fs & KC_KEYUP) != 0 || (fs & KC_VIRTUALKEY) == 0) {
    return MRFROMLONG(FALSE);
  }
  const ListState* s = stateOf(hwnd);
  switch (SHORT2FROMMP(mp2)) {
    case VK_ESC: WinShowWindow(frameOf(hwnd), FALSE); break;
    case VK_UP: select(hwnd, s->selected - 1); break;
    case VK_DOWN: select(hwnd, s->selected + 1); break;
    case VK_HOME: select(hwnd, 0); break;
    case VK_END: select(hwnd, static_cast<LONG>(s->entries.size()) - 1); break;
    case VK_ENTER:
    case VK_NEWLINE: switchToSelected(hwnd); break;
    default: return MRFROMLONG(FALSE);
  }
  return MRFROMLONG(TRUE);
}

MRESULT onButton1Down(HWND hwnd, MPARAM mp1) {
  const HPS hps = WinGetPS(hwnd);
  const LONG line = lineHeight(hps);
  WinReleasePS(hps);
  const ListState* s = stateOf(hwnd);
  // The casts keep the sign of the 16-bit coordinates.
  const POINTL at{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  for (std::size_t i = 0; s && i < s->entries.size(); ++i) {
    const RECTL row = rowRect(hwnd, line, static_cast<LONG>(i));
    // The top and right edges are excluded, so neighbouring rows never both match: with rows from
    // 4 to 22 and 22 to 40, y = 22 belongs to the upper one.
    if (at.x >= row.xLeft && at.x < row.xRight && at.y >= row.yBottom && at.y < row.yTop) {
      select(hwnd, static_cast<LONG>(i));
      switchToSelected(hwnd);
      break;
    }
  }
  return MRFROMLONG(TRUE);
}

MRESULT windowListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: WinSetWindowPtr(hwnd, QWL_USER, new ListState); return MRFROMLONG(FALSE);
    case kWmRefreshList: return onRefresh(hwnd);
    case WM_PAINT: onPaint(hwnd); return MRFROMLONG(0);
    case WM_CHAR: return onChar(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: return onButton1Down(hwnd, mp1);
    // Answered here instead of by WinDefWindowProc, so that closing hides the window and keeps it
    // for reuse.
    case WM_CLOSE: WinShowWindow(frameOf(hwnd), FALSE); return MRFROMLONG(0);
    case WM_DESTROY: {
      HWND self = hwnd;
      // Clears g_list only if it still names this window, so a newer list stored meanwhile is not
      // forgotten.
      g_list.compare_exchange_strong(self, 0);
      delete stateOf(hwnd);
      // Later calls to stateOf then get null instead of a deleted state.
      WinSetWindowPtr(hwnd, QWL_USER, nullptr);
      return MRFROMLONG(0);
    }
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Ctrl+Esc, pressed anywhere, brings up the window list; the key goes no further, neither its
// press nor its release.
BOOL ctrlEscHook(HAB /*hab*/, PQMSG pqmsg, ULONG /*fs*/) {
  if (pqmsg->msg != WM_CHAR) {
    return FALSE;
  }
  const USHORT flags = SHORT1FROMMP(pqmsg->mp1);
  const bool ctrlEsc = (flags & KC_VIRTUALKEY) != 0 && SHORT2FROMMP(pqmsg->mp2) == VK_ESC &&
                       (flags & KC_CTRL) != 0 && (flags & (KC_ALT | KC_SHIFT)) == 0;
  if (!ctrlEsc) {
    return FALSE;
  }
  // Only the press brings up the list; a matching release is swallowed without showing it again.
  if ((flags & KC_KEYUP) == 0) {
    showWindowList();
  }
  return TRUE;
}

const core::StartupRegistration kStart(core::StartupStage::kServices, [] {
  // The extra window bytes hold the ListState pointer that WM_CREATE stores.
  WinRegisterClass(0, kWindowListClass, windowListProc, CS_SAVEBITS, sizeof(void*));
  WinSetHook(0, 0, HK_INPUT, reinterpret_cast<PFN>(ctrlEscHook), 0);
});

}  // namespace

void showWindowList() {
  HWND client = g_list.load();
  // A remembered handle may belong to a window that is gone, so it is checked before reuse.
  if (client == 0 || !WinIsWindow(0, client)) {
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_NOBYTEALIGN;
    client = 0;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SAVEBITS,
                                          &flags, kWindowListClass, kTitle, 0, 0, 0, &client);
    // Nothing is stored on failure, so the next call tries again.
    if (frame == 0 || client == 0) {
      return;
    }
    g_list.store(client);
  }
  // The frame was created without being visible; handling this message fills and shows it before
  // the call returns.
  WinSendMsg(client, kWmRefreshList, MPVOID, MPVOID);
}

HWND windowListWindow() {
  const HWND hwnd = g_list.load();
  return hwnd != 0 && WinIsWindow(0, hwnd) ? frameOf(hwnd) : 0;
}

// Takes the frame or the client and returns a copy of the entries, empty when the window has no
// state.
std::vector<SWENTRY> windowListEntries(HWND hwnd) {
  const ListState* s = stateOf(clientOf(hwnd));
  return s ? s->entries : std::vector<SWENTRY>{};
}

LONG windowListSelection(HWND hwnd) {
  const ListState* s = stateOf(clientOf(hwnd));
  return s ? s->selected : -1;
}

}  // namespace pm::shell
