// Input routing: the pointer position, mouse capture, hit testing, click-to-activate, double
// clicks, the keyboard's key states and the WM_CHAR messages PM makes of key events.
//
// The state below is guarded by the window-manager lock. Routing never holds the lock while a
// window procedure runs: WM_HITTEST is sent and activation done without it, and the input
// message itself is posted to the target's queue.
#include "win/input.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "core/cp850.h"
#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/pmerr.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "win/geometry.h"
#include "win/queue.h"

namespace pm::win {

namespace {

struct ClickMemory {
  HWND hwnd = 0;
  int button = 0;
  std::uint64_t time = 0;
  POINTL at{0, 0};
  bool armed = false;
};

struct InputState {
  POINTL pointer{0, 0};
  HWND capture = 0;
  std::array<USHORT, 256> keys{};    // per virtual key: 0x8000 down, 0x0001 toggled
  std::array<bool, 256> scanDown{};  // per scan code, for keys without a virtual key
  USHORT loneCandidate = 0;          // the key pressed last, while no other went down after it
  ClickMemory lastClick;
  ULONG pointerShape = 0;
};

InputState& input() {
  static auto* s = new InputState;
  return *s;
}

constexpr USHORT kDown = 0x8000;
constexpr USHORT kToggled = 0x0001;

USHORT modifierFlags(const InputState& s) {
  USHORT fs = 0;
  if ((s.keys[VK_SHIFT] & kDown) != 0) {
    fs |= KC_SHIFT;
  }
  if ((s.keys[VK_CTRL] & kDown) != 0) {
    fs |= KC_CTRL;
  }
  if ((s.keys[VK_ALT] & kDown) != 0) {
    fs |= KC_ALT;
  }
  return fs;
}

// The deepest visible window under a screen point, skipping the windows that answered
// HT_TRANSPARENT (and everything below them).
HWND windowUnder(POINTL pt, const std::vector<HWND>& skip) {
  const Window* w = &desktopWindow();
  HWND found = 0;
  for (;;) {
    const Window* hit = nullptr;
    for (HWND child : w->children) {
      const Window* c = findWindow(child);
      if (!c || !hasVisibleStyle(*c) || std::find(skip.begin(), skip.end(), child) != skip.end()) {
        continue;
      }
      if (core::Region(c->rect).contains(pt.x, pt.y)) {
        hit = c;
        break;
      }
    }
    if (!hit) {
      return found;
    }
    pt.x -= hit->rect.xLeft;
    pt.y -= hit->rect.yBottom;
    w = hit;
    found = hit->hwnd;
  }
}

POINTL toWindow(const Window& w, POINTL screen) {
  const POINTL o = screenOrigin(w);
  return POINTL{screen.x - o.x, screen.y - o.y};
}

struct MouseTarget {
  HWND hwnd = 0;
  LONG hit = HT_NORMAL;
  POINTL local{0, 0};
};

// Finds the window a mouse event at screen point pt goes to, asking WM_HITTEST as PM does.
// Called without the lock.
MouseTarget routeMouse(POINTL pt) {
  MouseTarget target;
  std::vector<HWND> transparent;
  for (;;) {
    bool enabled = true;
    {
      core::WmLock lock;
      if (const HWND capture = input().capture; capture != 0) {
        if (const Window* w = findWindow(capture)) {
          target.hwnd = capture;
          target.local = toWindow(*w, pt);
          return target;
        }
      }
      target.hwnd = windowUnder(pt, transparent);
      const Window* w = findWindow(target.hwnd);
      if (!w) {
        target.hwnd = 0;
        return target;
      }
      target.local = toWindow(*w, pt);
      enabled = hasEnabledStyle(*w);
    }
    MRESULT answer = sendMessage(target.hwnd, WM_HITTEST, MPFROM2SHORT(target.local.x, target.local.y),
                                 MPFROM2SHORT(HT_NORMAL, 0));
    target.hit = static_cast<SHORT>(SHORT1FROMMR(answer));
    // The default answer of a disabled window refuses the input.
    if (!enabled && target.hit == HT_NORMAL) {
      target.hit = HT_ERROR;
    }
    if (target.hit != HT_TRANSPARENT) {
      return target;
    }
    transparent.push_back(target.hwnd);
  }
}

void postMouse(const MouseTarget& target, ULONG msg) {
  USHORT fs = 0;
  {
    core::WmLock lock;
    fs = modifierFlags(input());
  }
  WinPostMsg(target.hwnd, msg, MPFROM2SHORT(target.local.x, target.local.y),
             MPFROM2SHORT(static_cast<USHORT>(target.hit), fs));
}

ULONG buttonMessage(int button, bool down, bool doubleClick) {
  const ULONG base = WM_BUTTON1DOWN + static_cast<ULONG>(button - 1) * 3U;
  if (!down) {
    return base + 1;
  }
  return doubleClick ? base + 2 : base;
}

// A second press of the same button on the same window, soon and near enough, is a double
// click; a third press starts over.
bool isDoubleClick(InputState& s, HWND hwnd, int button, POINTL pt) {
  const std::uint64_t now = nowMs();
  const auto dblTime = static_cast<std::uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
  ClickMemory& last = s.lastClick;
  const bool dbl = last.armed && last.hwnd == hwnd && last.button == button && now - last.time <= dblTime &&
                   std::abs(pt.x - last.at.x) <= cx && std::abs(pt.y - last.at.y) <= cy;
  if (dbl) {
    last.armed = false;
  } else {
    last = ClickMemory{hwnd, button, now, pt, true};
  }
  return dbl;
}

HWND keyTarget() {
  return WinQueryFocus(HWND_DESKTOP);
}

}  // namespace

void forgetInput(HWND hwnd) {
  InputState& s = input();
  if (s.capture != 0 && isSameOrDescendant(s.capture, hwnd)) {
    s.capture = 0;
  }
  if (s.lastClick.hwnd == hwnd) {
    s.lastClick.armed = false;
  }
}

POINTL pointerPosition() {
  core::WmLock lock;
  return input().pointer;
}

ULONG currentPointerShape() {
  core::WmLock lock;
  return input().pointerShape;
}

void resetInputState() {
  core::WmLock lock;
  InputState& s = input();
  const POINTL pointer = s.pointer;
  s = InputState{};
  s.pointer = pointer;
}

MRESULT defaultMouseMove(HWND hwnd, MPARAM /*mp1*/, MPARAM /*mp2*/) {
  HWND owner = 0;
  USHORT id = 0;
  ULONG shape = 0;
  {
    core::WmLock lock;
    const Window* w = findWindow(hwnd);
    if (!w) {
      return MRFROMLONG(FALSE);
    }
    owner = w->owner;
    id = w->id;
  }
  if (owner != 0) {
    shape = LONGFROMMR(sendMessage(owner, WM_CONTROLPOINTER, MPFROMSHORT(id), MPFROMLONG(0)));
  }
  core::WmLock lock;
  input().pointerShape = shape;
  return MRFROMLONG(TRUE);
}

void injectMouseMove(LONG x, LONG y) {
  {
    core::WmLock lock;
    input().pointer = POINTL{x, y};
  }
  const MouseTarget target = routeMouse(POINTL{x, y});
  if (target.hwnd == 0 || target.hit == HT_DISCARD || target.hit == HT_ERROR) {
    return;
  }
  postMouse(target, WM_MOUSEMOVE);
}

void injectMouseButton(int button, bool down, LONG x, LONG y) {
  if (button < 1 || button > 3) {
    return;
  }
  {
    core::WmLock lock;
    InputState& s = input();
    s.pointer = POINTL{x, y};
    USHORT& state = s.keys[static_cast<std::size_t>(VK_BUTTON1 + button - 1)];
    if (down) {
      state = static_cast<USHORT>((state | kDown) ^ kToggled);
    } else {
      state = static_cast<USHORT>(state & ~kDown);
    }
  }
  const MouseTarget target = routeMouse(POINTL{x, y});
  if (target.hwnd == 0 || target.hit == HT_DISCARD || target.hit == HT_ERROR) {
    return;
  }
  bool dbl = false;
  if (down) {
    // Clicking a window of an inactive top-level window activates it first, so the click
    // lands in an active window.
    HWND top = 0;
    {
      core::WmLock lock;
      Window* w = findWindow(target.hwnd);
      Window* t = w ? topLevelOf(*w) : nullptr;
      if (t && t->hwnd != activeWindowLocked()) {
        top = t->hwnd;
      }
      dbl = isDoubleClick(input(), target.hwnd, button, POINTL{x, y});
    }
    if (top != 0) {
      WinSetActiveWindow(HWND_DESKTOP, top);
    }
  }
  postMouse(target, buttonMessage(button, down, dbl));
}

void injectKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down) {
  USHORT fs = 0;
  {
    core::WmLock lock;
    InputState& s = input();
    // The keyboard reports Tab with Shift held as its own key, as PM's does.
    if (virtualKey == VK_TAB && (s.keys[VK_SHIFT] & kDown) != 0) {
      virtualKey = VK_BACKTAB;
    }
    const std::size_t vk = virtualKey & 0xFFU;
    const bool wasDown = virtualKey != 0 ? (s.keys[vk] & kDown) != 0 : s.scanDown[scanCode];
    if (virtualKey == 0 && scanCode != 0) {
      s.scanDown[scanCode] = down;
    }
    if (virtualKey != 0) {
      if (down) {
        s.keys[vk] = static_cast<USHORT>((s.keys[vk] | kDown) ^ (wasDown ? 0 : kToggled));
      } else {
        s.keys[vk] = static_cast<USHORT>(s.keys[vk] & ~kDown);
      }
    }
    fs = modifierFlags(s);
    if (scanCode != 0) {
      fs |= KC_SCANCODE;
    }
    if (virtualKey != 0) {
      fs |= KC_VIRTUALKEY;
    }
    if (character != 0) {
      fs |= KC_CHAR;
    }
    // A key already down is a repeat; a release always follows a press.
    if (wasDown || !down) {
      fs |= KC_PREVDOWN;
    }
    const USHORT id = virtualKey != 0 ? virtualKey : static_cast<USHORT>(0x200U | scanCode);
    if (down) {
      if (!wasDown) {
        s.loneCandidate = id;
      }
    } else {
      fs |= KC_KEYUP;
      if (s.loneCandidate == id) {
        fs |= KC_LONEKEY;
      }
      s.loneCandidate = 0;
    }
  }
  const HWND target = keyTarget();
  if (target == 0) {
    return;
  }
  WinPostMsg(target, WM_CHAR, MPFROMSH2CH(fs, 1, scanCode), MPFROM2SHORT(character, virtualKey));
}

void injectText(std::string_view utf8) {
  for (const char byte : core::cp850FromUtf8(utf8)) {
    const auto ch = static_cast<USHORT>(static_cast<UCHAR>(byte));
    const USHORT vk = ch == ' ' ? VK_SPACE : 0;
    injectKey(vk, ch, 0, true);
    injectKey(vk, ch, 0, false);
  }
}

bool waitIdle(ULONG timeoutMs) {
  return waitAllQueuesIdle(timeoutMs);
}

bool defaultWindowMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result) {
  switch (msg) {
    case WM_HITTEST: {
      // A disabled window refuses the pointer: the click beeps and goes nowhere.
      core::WmLock lock;
      const Window* w = findWindow(hwnd);
      *result = MRFROMSHORT(w && !hasEnabledStyle(*w) ? HT_ERROR : HT_NORMAL);
      return true;
    }
    case WM_MOUSEMOVE: *result = defaultMouseMove(hwnd, mp1, mp2); return true;
    default: return false;
  }
}

}  // namespace pm::win

BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  pm::core::WmLock lock;
  if (hwnd == 0 || hwnd == HWND_DESKTOP) {
    pm::win::input().capture = 0;
    return TRUE;
  }
  if (!pm::win::findWindowOrFail(hwnd)) {
    return FALSE;
  }
  pm::win::input().capture = hwnd;
  return TRUE;
}

HWND WinQueryCapture(HWND hwndDesktop) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  pm::core::WmLock lock;
  return pm::win::input().capture;
}

BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (pptl == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  pm::core::WmLock lock;
  *pptl = pm::win::input().pointer;
  return TRUE;
}

BOOL WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  pm::win::injectMouseMove(x, y);
  return TRUE;
}

LONG WinGetKeyState(HWND hwndDesktop, LONG vkey) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  if (vkey <= 0 || vkey > 0xFF) {
    pm::core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  pm::core::WmLock lock;
  return pm::win::input().keys[static_cast<std::size_t>(vkey)];
}
