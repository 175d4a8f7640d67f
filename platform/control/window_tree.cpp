// Reading the window tree through the window manager's public calls.
//
// Each window is read with the calls any program could make that need no answer from the
// window's thread, so the tree shows exactly what the window manager says. Only the text needs
// the window itself (a control keeps its own): it is asked for on the window's thread, but the
// whole tree waits for that no longer than kTextWait, and a thread that has not answered in
// time is busy: its windows show the text the window manager keeps in their records. A window
// destroyed while the tree is read answers failure and is left out (with everything below it).
#include "control/window_tree.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/wm_lock.h"
#include "display/display.h"
#include "pm/os2.h"
#include "win/window.h"

namespace pm::control {
namespace {

// A tree deeper than this is cut off; the bound only keeps a damaged tree from exhausting the
// stack.
constexpr int kMaxDepth = 256;
constexpr LONG kMaxClassName = 256;

std::string classNameOf(HWND hwnd) {
  char name[kMaxClassName] = {};
  const LONG length = WinQueryClassName(hwnd, kMaxClassName, name);
  return std::string(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

// How long one tree waits, in all, for windows' threads to tell their texts.
constexpr auto kTextWait = std::chrono::milliseconds(250);

// Asks windows for their texts on their own threads, within one deadline, and remembers the
// threads that were too busy to answer.
class TextReader {
 public:
  TextReader() : m_deadline(std::chrono::steady_clock::now() + kTextWait) {}

  std::string textOf(HWND hwnd) {
    TID tid = 0;
    std::string recorded;
    {
      core::WmLock lock;
      const win::Window* w = win::findWindow(hwnd);
      if (!w) {
        return {};
      }
      tid = w->tid;
      recorded = w->text;
    }
    if (m_busy.count(tid) != 0) {
      return recorded;
    }
    // The answer lives on the heap, shared with the call: a call the tree stops waiting for may
    // still run on the owner later.
    auto answer = std::make_shared<std::string>();
    const std::optional<MRESULT> done = win::runOnOwnerThreadUntil(
        hwnd,
        [hwnd, answer]() -> MRESULT {
          *answer = queriedText(hwnd);
          return MRFROMLONG(1);
        },
        m_deadline);
    if (!done) {
      m_busy.insert(tid);
      return recorded;
    }
    return std::move(*answer);
  }

 private:
  static std::string queriedText(HWND hwnd) {
    const LONG length = WinQueryWindowTextLength(hwnd);
    if (length <= 0) {
      return {};
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    const LONG got = WinQueryWindowText(hwnd, length + 1, text.data());
    return std::string(text.data(), static_cast<std::size_t>(got > 0 ? got : 0));
  }

  const std::chrono::steady_clock::time_point m_deadline;
  std::set<TID> m_busy;
};

bool describe(HWND hwnd, HWND focus, HWND active, int depth, TextReader& texts, WindowNode& node) {
  node.hwnd = hwnd;
  const std::optional<RECTL> rect = screenRectOf(hwnd);
  if (!rect) {
    return false;
  }
  node.rect = *rect;
  node.className = classNameOf(hwnd);
  node.id = WinQueryWindowUShort(hwnd, QWS_ID);
  node.text = texts.textOf(hwnd);
  node.style = WinQueryWindowULong(hwnd, QWL_STYLE);
  node.visible = WinIsWindowVisible(hwnd) != FALSE;
  node.enabled = WinIsWindowEnabled(hwnd) != FALSE;
  node.focus = hwnd == focus;
  node.active = hwnd == active;
  if (depth >= kMaxDepth) {
    return true;
  }
  for (const HWND child : childrenOf(hwnd)) {
    WindowNode childNode;
    if (describe(child, focus, active, depth + 1, texts, childNode)) {
      node.children.push_back(std::move(childNode));
    }
  }
  return true;
}

}  // namespace

std::optional<RECTL> screenRectOf(HWND hwnd) {
  RECTL rect{0, 0, 0, 0};
  if (!WinQueryWindowRect(hwnd, &rect)) {
    return std::nullopt;
  }
  POINTL corners[2] = {{rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, corners, 2);
  return RECTL{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

std::vector<HWND> childrenOf(HWND hwnd) {
  std::vector<HWND> children;
  const HENUM henum = WinBeginEnumWindows(hwnd);
  if (henum == 0) {
    return children;
  }
  for (HWND child = WinGetNextWindow(henum); child != 0; child = WinGetNextWindow(henum)) {
    children.push_back(child);
  }
  WinEndEnumWindows(henum);
  return children;
}

WindowNode collectWindowTree() {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  WindowNode desktop;
  TextReader texts;
  if (!describe(HWND_DESKTOP, focus, active, 0, texts, desktop)) {
    // The desktop always exists; should its rectangle not be known, the screen is its size.
    const SIZEL size = display::screenSize();
    desktop.rect = RECTL{0, 0, size.cx, size.cy};
    desktop.visible = true;
    desktop.enabled = true;
  }
  return desktop;
}

}  // namespace pm::control
