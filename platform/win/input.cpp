// The system input queue and input routing: the pointer position, mouse capture, hit testing,
// click-to-activate, double clicks, the keyboard's key states and the WM_CHAR messages PM makes
// of key events.
//
// Every injected event waits in one process-wide queue of raw events. The head is routed only
// once the event before it was handled (its thread came back for its next message, or the event
// was dropped), so the focus, capture and window under the pointer that it meets are those that
// handling the earlier events left. Routing is done by whichever thread with a queue finds the
// head ready in its WinGetMsg or WinPeekMsg; the routed message then waits for its window's
// thread, which takes it after its posted messages and before WM_PAINT and WM_TIMER.
//
// The state below is guarded by the window-manager lock. Routing never holds the lock while a
// window procedure runs: WM_HITTEST is sent, and activation done, without it.
#include "win/input.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "core/cp850.h"
#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "pm/gpibitmap.h"
#include "pm/pmerr.h"
#include "pm/winctl.h"
#include "pm/wininput.h"
#include "pm/winpos.h"
#include "win/geometry.h"
#include "win/queue.h"
#include "win/trace.h"

namespace pm::win {

namespace {

struct ClickMemory {
  HWND hwnd = 0;
  int button = 0;
  std::uint64_t time = 0;
  POINTL at{0, 0};
  bool armed = false;
};

// One event as the display backend, the harness or the automation channel reported it.
struct RawEvent {
  enum class Kind { Move, Button, Key, Wheel };
  Kind kind = Kind::Move;
  POINTL at{0, 0};  // the pointer, in screen coordinates, when it happened
  int button = 0;
  bool horizontal = false;  // a wheel event: the tilt rather than the turn
  USHORT scrollCode = 0;    // a wheel event: the SB_ code it asks the scroll bar's owner for
  bool down = false;
  USHORT virtualKey = 0;
  USHORT character = 0;
  UCHAR scanCode = 0;
  std::uint64_t time = 0;
};

// The keyboard as the events taken so far leave it: what WinGetKeyState answers, and what the
// flags of the next WM_CHAR are made from.
struct KeyboardState {
  std::array<USHORT, 256> keys{};    // per virtual key: 0x8000 down, 0x0001 toggled
  std::array<bool, 256> scanDown{};  // per scan code, for keys without a virtual key
  USHORT loneCandidate = 0;          // the key pressed last, while no other went down after it
};

// The routed head of the input queue: the message for its window's thread, and the keyboard
// state that taking it leaves. While `taken` is unset it waits for that thread; once set, the
// thread is handling it, until it comes back for its next message.
struct RoutedInput {
  QMSG qmsg{};
  std::shared_ptr<MessageQueue> queue;
  KeyboardState after;
  bool taken = false;
};

struct InputState {
  POINTL pointer{0, 0};                    // where the pointer is now (the injected position)
  std::array<USHORT, 256> physicalScan{};  // per scan code, as injected: 0x8000 down, 0x0001 toggled
  HWND capture = 0;
  KeyboardState keyboard;  // as taken
  ClickMemory lastClick;
  std::deque<RawEvent> waiting;  // injected, not yet routed
  std::optional<RoutedInput> current;
  bool routing = false;  // a thread is routing the head (without the lock)
};

InputState& input() {
  static auto* s = new InputState;
  return *s;
}

// True while the input queue holds anything (waiting, being routed or routed), so that fetching
// threads skip the lock when there is no input at all. Written under the lock.
std::atomic<bool> g_inputPending{false};
// The queue whose thread is handling the taken head, read without the lock for the same reason.
std::atomic<const MessageQueue*> g_takenBy{nullptr};

// Keeps the two flags above in step with the state; the caller holds the lock.
void noteInputChanged(const InputState& s) {
  g_inputPending.store(!s.waiting.empty() || s.current || s.routing, std::memory_order_release);
  g_takenBy.store(s.current && s.current->taken ? s.current->queue.get() : nullptr,
                  std::memory_order_release);
}

// The head can be routed: nothing routed is outstanding and no thread routes already. The caller
// holds the lock.
bool headReady(const InputState& s) {
  return !s.waiting.empty() && !s.current && !s.routing;
}

// Wakes every queue's thread so that one of them routes the head. Called without the lock, only
// when the head has just become ready: threads that are awake look at the head before they sleep.
void wakeRouters() {
  for (const auto& queue : allQueues()) {
    wakeQueue(*queue);
  }
}

constexpr USHORT kDown = 0x8000;
constexpr USHORT kToggled = 0x0001;
// The input queue holds at most this many events; a flood beyond it is dropped, as a full
// hardware queue drops them.
constexpr std::size_t kMaxWaiting = 65535;

USHORT modifierFlags(const KeyboardState& k) {
  USHORT fs = 0;
  if ((k.keys[VK_SHIFT] & kDown) != 0) {
    fs |= KC_SHIFT;
  }
  if ((k.keys[VK_CTRL] & kDown) != 0) {
    fs |= KC_CTRL;
  }
  if ((k.keys[VK_ALT] & kDown) != 0) {
    fs |= KC_ALT;
  }
  return fs;
}

USHORT pressed(USHORT state, bool wasDown) {
  return static_cast<USHORT>((state | kDown) ^ (wasDown ? 0 : kToggled));
}

USHORT released(USHORT state) {
  return static_cast<USHORT>(state & ~kDown);
}

// The deepest visible window under a screen point, skipping the windows that answered
// HT_TRANSPARENT (and everything below them).
HWND windowUnder(POINTL pt, const std::vector<HWND>& skip) {
  const Window* w = &desktopWindow();
  HWND found = 0;
  for (;;) {
    const Window* hit = visibleChildAt(*w, pt, skip);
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

// Finds the window a mouse event at screen point pt goes to, asking WM_HITTEST as PM does: the
// capture window when there is one, unless it is to be passed over (the wheel works what is
// under the pointer). Called without the lock.
MouseTarget routeMouse(POINTL pt, bool overCapture = false) {
  MouseTarget target;
  std::vector<HWND> transparent;
  for (;;) {
    bool enabled = true;
    {
      core::WmLock lock;
      if (const HWND capture = overCapture ? 0 : input().capture; capture != 0) {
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

bool refused(const MouseTarget& target) {
  return target.hwnd == 0 || target.hit == HT_DISCARD || target.hit == HT_ERROR;
}

ULONG buttonMessage(int button, bool down, bool doubleClick) {
  const ULONG base = WM_BUTTON1DOWN + static_cast<ULONG>(button - 1) * 3U;
  if (!down) {
    return base + 1;
  }
  return doubleClick ? base + 2 : base;
}

// A second press of the same button on the same window, soon and near enough, is a double
// click; a third press starts over. Times are those of the events, not of their routing.
bool isDoubleClick(InputState& s, HWND hwnd, int button, POINTL pt, std::uint64_t time) {
  const auto dblTime = static_cast<std::uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
  ClickMemory& last = s.lastClick;
  const bool dbl = last.armed && last.hwnd == hwnd && last.button == button && time - last.time <= dblTime &&
                   std::abs(pt.x - last.at.x) <= cx && std::abs(pt.y - last.at.y) <= cy;
  if (dbl) {
    last.armed = false;
  } else {
    last = ClickMemory{hwnd, button, time, pt, true};
  }
  return dbl;
}

// What routing one event came to: the message and its thread (none when the event goes
// nowhere), and the keyboard state once it is taken or dropped.
struct Routing {
  QMSG qmsg{};
  std::shared_ptr<MessageQueue> queue;
  KeyboardState after;
};

// Addresses a routed message to its window's thread; the caller holds the lock.
void address(Routing& r, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, const RawEvent& ev) {
  const Window* w = findWindow(hwnd);
  if (!w || !w->queue) {
    return;
  }
  r.qmsg = QMSG{hwnd, msg, mp1, mp2, static_cast<ULONG>(ev.time), ev.at, 0};
  r.queue = w->queue;
}

Routing routeMove(const RawEvent& ev) {
  const MouseTarget target = routeMouse(ev.at);
  core::WmLock lock;
  Routing r;
  r.after = input().keyboard;
  if (!refused(target)) {
    address(r, target.hwnd, WM_MOUSEMOVE, MPFROM2SHORT(target.local.x, target.local.y),
            MPFROM2SHORT(static_cast<USHORT>(target.hit), modifierFlags(r.after)), ev);
  }
  return r;
}

Routing routeButton(const RawEvent& ev) {
  const MouseTarget target = routeMouse(ev.at);
  if (ev.down && !refused(target)) {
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
    }
    if (top != 0) {
      WinSetActiveWindow(HWND_DESKTOP, top);
    }
  }
  core::WmLock lock;
  InputState& s = input();
  Routing r;
  r.after = s.keyboard;
  USHORT& state = r.after.keys[static_cast<std::size_t>(VK_BUTTON1 + ev.button - 1)];
  state = ev.down ? pressed(state, false) : released(state);
  if (!refused(target)) {
    const bool dbl = ev.down && isDoubleClick(s, target.hwnd, ev.button, ev.at, ev.time);
    address(r, target.hwnd, buttonMessage(ev.button, ev.down, dbl),
            MPFROM2SHORT(target.local.x, target.local.y),
            MPFROM2SHORT(static_cast<USHORT>(target.hit), modifierFlags(r.after)), ev);
  }
  return r;
}

// Makes the WM_CHAR of a key event from the keyboard state the events before it left.
Routing routeKey(const RawEvent& ev) {
  const HWND focus = WinQueryFocus(HWND_DESKTOP);
  core::WmLock lock;
  Routing r;
  KeyboardState& k = r.after;
  k = input().keyboard;
  USHORT virtualKey = ev.virtualKey;
  const UCHAR scanCode = ev.scanCode;
  // The keyboard reports Tab with Shift held as its own key, as PM's does.
  if (virtualKey == VK_TAB && (k.keys[VK_SHIFT] & kDown) != 0) {
    virtualKey = VK_BACKTAB;
  }
  const std::size_t vk = virtualKey & 0xFFU;
  const bool wasDown = virtualKey != 0 ? (k.keys[vk] & kDown) != 0 : k.scanDown[scanCode];
  if (virtualKey == 0 && scanCode != 0) {
    k.scanDown[scanCode] = ev.down;
  }
  if (virtualKey != 0) {
    k.keys[vk] = ev.down ? pressed(k.keys[vk], wasDown) : released(k.keys[vk]);
  }
  USHORT fs = modifierFlags(k);
  if (scanCode != 0) {
    fs |= KC_SCANCODE;
  }
  if (virtualKey != 0) {
    fs |= KC_VIRTUALKEY;
  }
  if (ev.character != 0) {
    fs |= KC_CHAR;
  }
  // A key already down is a repeat; a release always follows a press.
  if (wasDown || !ev.down) {
    fs |= KC_PREVDOWN;
  }
  const USHORT id = virtualKey != 0 ? virtualKey : static_cast<USHORT>(0x200U | scanCode);
  if (ev.down) {
    if (!wasDown) {
      k.loneCandidate = id;
    }
  } else {
    fs |= KC_KEYUP;
    if (k.loneCandidate == id) {
      fs |= KC_LONEKEY;
    }
    k.loneCandidate = 0;
  }
  if (focus != 0) {
    address(r, focus, WM_CHAR, MPFROMSH2CH(fs, 1, scanCode), MPFROM2SHORT(ev.character, virtualKey), ev);
  }
  return r;
}

bool isScrollBar(const Window& w, bool horizontal) {
  return w.windowClass != nullptr && w.windowClass->name == WC_SCROLLBAR &&
         ((w.style & SBS_VERT) != 0) != horizontal;
}

// The scroll bar that the wheel works at a window: the window itself when it is one, else a
// child scroll bar of the orientation of it or of the nearest window above it (up to its
// top-level window) that has one, such as a frame's FID_VERTSCROLL or a list box's bar. 0 when
// there is none or the one found is hidden or disabled. The caller holds the lock.
HWND wheelBarLocked(HWND hwnd, bool horizontal) {
  const Window* w = findWindow(hwnd);
  if (w != nullptr && isScrollBar(*w, horizontal)) {
    return (w->style & WS_VISIBLE) != 0 && hasEnabledStyle(*w) ? w->hwnd : 0;
  }
  for (; w != nullptr && w->parent != 0; w = w->parent == HWND_DESKTOP ? nullptr : findWindow(w->parent)) {
    for (const HWND child : w->children) {
      const Window* c = findWindow(child);
      if (c != nullptr && isScrollBar(*c, horizontal)) {
        return (c->style & WS_VISIBLE) != 0 && hasEnabledStyle(*c) ? c->hwnd : 0;
      }
    }
  }
  return 0;
}

// A wheel step comes to the owner of the scroll bar under the pointer as that bar's own arrow
// would tell it: WM_VSCROLL or WM_HSCROLL with the bar's id and (position, SB_ code).
Routing routeWheel(const RawEvent& ev) {
  // What is under the pointer, even while a window holds the mouse (a combo box holds it while
  // its list is dropped, and the wheel scrolls that list).
  const MouseTarget target = routeMouse(ev.at, true);
  HWND bar = 0;
  if (!refused(target)) {
    core::WmLock lock;
    bar = wheelBarLocked(target.hwnd, ev.horizontal);
  }
  const USHORT pos = bar != 0 ? SHORT1FROMMR(sendMessage(bar, SBM_QUERYPOS, 0, 0)) : USHORT{0};
  core::WmLock lock;
  Routing r;
  r.after = input().keyboard;
  const Window* w = bar != 0 ? findWindow(bar) : nullptr;
  if (w != nullptr && w->owner != 0) {
    address(r, w->owner, ev.horizontal ? WM_HSCROLL : WM_VSCROLL, MPFROMSHORT(w->id),
            MPFROM2SHORT(pos, ev.scrollCode), ev);
  }
  return r;
}

Routing route(const RawEvent& ev) {
  switch (ev.kind) {
    case RawEvent::Kind::Move: return routeMove(ev);
    case RawEvent::Kind::Button: return routeButton(ev);
    case RawEvent::Kind::Key: return routeKey(ev);
    case RawEvent::Kind::Wheel: return routeWheel(ev);
  }
  return Routing{};
}

// Routes the head of the input queue when it is ready, and the events after it as long as each
// goes nowhere, until one is addressed to a thread (which is woken) or the queue is empty.
void routeReadyInput(const MessageQueue& self) {
  for (;;) {
    RawEvent ev;
    {
      core::WmLock lock;
      InputState& s = input();
      if (!headReady(s)) {
        return;
      }
      ev = s.waiting.front();
      s.waiting.pop_front();
      s.routing = true;
      noteInputChanged(s);
    }
    // The flag must not outlive a procedure that leaves by an exception, or input would stop.
    struct RoutingFlag {
      bool done = false;
      ~RoutingFlag() {
        if (!done) {
          core::WmLock lock;
          input().routing = false;
          noteInputChanged(input());
        }
      }
    } flag;
    Routing r = route(ev);
    std::shared_ptr<MessageQueue> target;
    {
      core::WmLock lock;
      InputState& s = input();
      s.routing = false;
      flag.done = true;
      if (r.queue) {
        target = r.queue;
        s.current = RoutedInput{r.qmsg, std::move(r.queue), r.after, false};
      } else {
        s.keyboard = r.after;  // dropped: it goes nowhere, but the keys did move
      }
      noteInputChanged(s);
    }
    if (target) {
      trace(TraceChannel::Input, "input %08x %04x %p %p", target->hmq, r.qmsg.msg, r.qmsg.mp1, r.qmsg.mp2);
      if (target.get() != &self) {
        wakeQueue(*target);
      }
      return;
    }
  }
}

// Ends the routed head when the given queue's thread took it (it came back for more) or, with
// orWaiting, also when it still waits for that thread (the queue is ending). Called without the
// lock.
void finishRouted(const MessageQueue& queue, bool orWaiting) {
  bool ready = false;
  {
    core::WmLock lock;
    InputState& s = input();
    if (!s.current || s.current->queue.get() != &queue || (!s.current->taken && !orWaiting)) {
      return;
    }
    if (!s.current->taken) {
      s.keyboard = s.current->after;
    }
    s.current.reset();
    ready = headReady(s);
    noteInputChanged(s);
  }
  if (ready) {
    wakeRouters();
  }
}

void enqueue(const RawEvent& ev) {
  bool ready = false;
  {
    core::WmLock lock;
    InputState& s = input();
    if (s.waiting.size() >= kMaxWaiting) {
      trace(TraceChannel::Input, "input queue full: event dropped");
      return;
    }
    s.waiting.push_back(ev);
    ready = headReady(s);
    noteInputChanged(s);
  }
  if (ready) {
    wakeRouters();
  }
}

}  // namespace

void finishTakenInput(const MessageQueue& queue) {
  if (g_takenBy.load(std::memory_order_acquire) == &queue) {
    finishRouted(queue, false);
  }
}

bool takeInput(const MessageQueue& queue, const std::function<bool(HWND, ULONG)>& accepts, bool remove,
               QMSG& out) {
  if (!g_inputPending.load(std::memory_order_acquire)) {
    return false;
  }
  finishTakenInput(queue);
  for (;;) {
    routeReadyInput(queue);
    core::WmLock lock;
    InputState& s = input();
    if (!s.current || s.current->taken || s.current->queue.get() != &queue) {
      return false;
    }
    RoutedInput& routed = *s.current;
    if (!findWindow(routed.qmsg.hwnd)) {
      // Its window went while the message waited: the event is dropped and the next one routed.
      s.keyboard = routed.after;
      s.current.reset();
      noteInputChanged(s);
      continue;
    }
    if (!accepts(routed.qmsg.hwnd, routed.qmsg.msg)) {
      return false;
    }
    out = routed.qmsg;
    if (remove) {
      routed.taken = true;
      s.keyboard = routed.after;
      noteInputChanged(s);
    }
    return true;
  }
}

void noteInputQueueEnded(const MessageQueue& queue) {
  finishRouted(queue, true);
}

bool systemInputIdle() {
  if (!g_inputPending.load(std::memory_order_acquire)) {
    return true;
  }
  core::WmLock lock;
  const InputState& s = input();
  return s.waiting.empty() && !s.current && !s.routing;
}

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

void resetInputState() {
  core::WmLock lock;
  InputState& s = input();
  const POINTL pointer = s.pointer;
  const bool routing = s.routing;  // a thread routing now still clears it when done
  s = InputState{};
  s.pointer = pointer;
  s.routing = routing;
  noteInputChanged(s);
}

MRESULT defaultMouseMove(HWND hwnd, MPARAM /*mp1*/, MPARAM /*mp2*/) {
  HWND owner = 0;
  USHORT id = 0;
  {
    core::WmLock lock;
    const Window* w = findWindow(hwnd);
    if (!w) {
      return MRFROMLONG(FALSE);
    }
    owner = w->owner;
    id = w->id;
  }
  // The owner is offered the system's pointer and answers the one to show (WinDefWindowProc
  // answers what it was offered); an answer that is no pointer leaves the system's.
  const HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
  HPOINTER shape = arrow;
  if (owner != 0) {
    shape = LONGFROMMR(sendMessage(owner, WM_CONTROLPOINTER, MPFROMSHORT(id), MPFROMLONG(arrow)));
  }
  if (!WinSetPointer(HWND_DESKTOP, shape)) {
    WinSetPointer(HWND_DESKTOP, arrow);
  }
  return MRFROMLONG(TRUE);
}

void injectMouseMove(LONG x, LONG y) {
  RawEvent ev;
  ev.kind = RawEvent::Kind::Move;
  ev.at = POINTL{x, y};
  ev.time = nowMs();
  {
    core::WmLock lock;
    input().pointer = ev.at;
  }
  enqueue(ev);
}

void injectMouseButton(int button, bool down, LONG x, LONG y) {
  if (button < 1 || button > 3) {
    return;
  }
  RawEvent ev;
  ev.kind = RawEvent::Kind::Button;
  ev.at = POINTL{x, y};
  ev.button = button;
  ev.down = down;
  ev.time = nowMs();
  {
    core::WmLock lock;
    input().pointer = ev.at;
  }
  enqueue(ev);
}

void injectWheel(LONG x, LONG y, int steps, bool horizontal) {
  if (steps == 0) {
    return;
  }
  RawEvent ev;
  ev.kind = RawEvent::Kind::Wheel;
  ev.at = POINTL{x, y};
  ev.horizontal = horizontal;
  ev.time = nowMs();
  {
    core::WmLock lock;
    input().pointer = ev.at;
  }
  // Up (or left) for a positive count, one line a step, then the end of the scroll, as the
  // bar's arrow gives them while it is held and when it is let go.
  ev.scrollCode = steps > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = 0; i < std::abs(steps); ++i) {
    enqueue(ev);
  }
  ev.scrollCode = SB_ENDSCROLL;
  enqueue(ev);
}

void injectKey(USHORT virtualKey, USHORT character, UCHAR scanCode, bool down) {
  RawEvent ev;
  ev.kind = RawEvent::Kind::Key;
  ev.virtualKey = virtualKey;
  ev.character = character;
  ev.scanCode = scanCode;
  ev.down = down;
  ev.time = nowMs();
  {
    core::WmLock lock;
    InputState& s = input();
    ev.at = s.pointer;
    if (scanCode != 0) {
      USHORT& state = s.physicalScan[scanCode];
      state = down ? pressed(state, (state & kDown) != 0) : released(state);
    }
  }
  enqueue(ev);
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
  return pm::win::input().keyboard.keys[static_cast<std::size_t>(vkey)];
}

LONG WinGetPhysKeyState(HWND hwndDesktop, LONG sc) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  if (sc <= 0 || sc > 0xFF) {
    pm::core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  pm::core::WmLock lock;
  return pm::win::input().physicalScan[static_cast<std::size_t>(sc)];
}
