// The sdl display backend's host side: SDL's video on a thread of its own, sleeping until the
// host or the platform has something for it, showing the PM windows through window surfaces
// (never an accelerated renderer) and turning the host's input and window events into the
// platform's.
//
// Threads: the SDL thread owns every SDL window. The platform composes on it (the compose event)
// and presentDisplay, called there, converts the changed pels straight from each window's own
// surface (desktop mode: the composed screen) into its host window's surface, through the
// platform's pel reader: the module keeps no screen of its own, and sends only the bands that
// the reader says differ from what the platform last handed on (sdl/pel_update.h). A present
// from another thread only hands on the views and has the SDL thread ask for the pels again
// (the redraw event), as do exposures; wakeDisplay pushes one wake event until the thread took
// it.
//
// On X11 the thread sleeps in a poll of its X connection and an event file that other threads
// write when they queue an event (SDL_WaitEvent would have each such event sent through the X
// server); before the first host window, and on Wayland, it sleeps in SDL_WaitEvent.
//
// PM_TRACE=frame writes a line each time pels reach a host window, once SDL has handed them to
// the display server: "frame: window HWND (WxH) shown at SECONDS", the time by the monotonic
// clock, so that a program's start can be timed to its first frame on screen. PM_TRACE=wake
// writes "wake: display thread woke (N)" each time the SDL thread wakes from its sleep, N
// counting the wakes, so that what wakes it (and what does not) can be seen.
#include "sdl/sdl_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/cp850.h"
#include "core/region.h"
#include "core/surface.h"
#include "core/trace_setting.h"
#include "sdl/pel_update.h"
#include "sdl/sdl_keys.h"

namespace pm::sdl {
namespace {

using core::SdlDisplayEvents;
using core::SdlHostView;

RECTL intersect(const RECTL& a, const RECTL& b) {
  RECTL r{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
          std::min(a.yTop, b.yTop)};
  if (r.xLeft >= r.xRight || r.yBottom >= r.yTop) {
    return RECTL{0, 0, 0, 0};
  }
  return r;
}

bool emptyRect(const RECTL& r) {
  return r.xLeft >= r.xRight || r.yBottom >= r.yTop;
}

// The pointer to show, as setPointer gives it.
struct PointerShape {
  LONG systemId = 0;
  int width = 0;
  int height = 0;
  POINTL hotspot{0, 0};
  std::vector<std::uint32_t> andMask;
  std::vector<std::uint32_t> xorMask;
};

// The host's cursor for a system pointer; nullopt for those the host has none for (the icons,
// the file and folder pointers), which show as their image.
std::optional<SDL_SystemCursor> hostCursorOf(LONG systemId) {
  switch (systemId) {
    case 1: return SDL_SYSTEM_CURSOR_ARROW;     // SPTR_ARROW
    case 2: return SDL_SYSTEM_CURSOR_IBEAM;     // SPTR_TEXT
    case 3: return SDL_SYSTEM_CURSOR_WAIT;      // SPTR_WAIT
    case 4: return SDL_SYSTEM_CURSOR_SIZEALL;   // SPTR_SIZE
    case 5: return SDL_SYSTEM_CURSOR_SIZEALL;   // SPTR_MOVE
    case 6: return SDL_SYSTEM_CURSOR_SIZENWSE;  // SPTR_SIZENWSE
    case 7: return SDL_SYSTEM_CURSOR_SIZENESW;  // SPTR_SIZENESW
    case 8: return SDL_SYSTEM_CURSOR_SIZEWE;    // SPTR_SIZEWE
    case 9: return SDL_SYSTEM_CURSOR_SIZENS;    // SPTR_SIZENS
    case 18: return SDL_SYSTEM_CURSOR_NO;       // SPTR_ILLEGAL
    default: return std::nullopt;
  }
}

// A pointer image as a colour cursor's pels (ARGB, top row first): opaque where the AND mask
// is 0, clear where it leaves the screen. The host cannot invert what is under its cursor, so
// inverting pels show black, which keeps them seen on the light backgrounds PM draws.
std::vector<std::uint32_t> cursorPels(const PointerShape& shape) {
  std::vector<std::uint32_t> argb(shape.andMask.size(), 0);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const std::uint32_t a = shape.andMask[i] & 0xFFFFFFU;
    const std::uint32_t x = shape.xorMask[i] & 0xFFFFFFU;
    if (a == 0) {
      argb[i] = 0xFF000000U | x;
    } else if (x != 0) {
      argb[i] = 0xFF000000U;
    }
  }
  return argb;
}

// How long after the last frame the host windows' images give their memory back.
constexpr auto kReleaseAfter = std::chrono::milliseconds(200);

// A clipboard call handed to the SDL thread, shared with the caller, who may give up waiting.
struct ClipboardCall {
  bool set = false;
  std::string text;  // UTF-8: what to put, or what was found
  bool done = false;
  bool ok = false;
};

// How long a caller waits for the host's clipboard: the X server asks the program that holds
// it, which may be slow or gone; SDL itself gives up on it after about a second.
constexpr auto kClipboardWait = std::chrono::seconds(3);

// A presented view with its title and icon kept, since the platform's lives only for the call.
struct View {
  SdlHostView view;
  std::string title;  // UTF-8
  std::shared_ptr<const PointerShape> icon;
};

// Whether two views show a host window alike: same window, place, state, title and icon. A
// field added to SdlHostView must be compared here, and in the display's sameHostView.
bool sameView(const View& a, const View& b) {
  const SdlHostView& x = a.view;
  const SdlHostView& y = b.view;
  return x.id == y.id && core::rectEqual(x.rect, y.rect) && x.popup == y.popup && x.active == y.active &&
         x.minimized == y.minimized && core::rectEqual(x.dragArea, y.dragArea) && x.iconKey == y.iconKey &&
         x.iconWidth == y.iconWidth && x.iconHeight == y.iconHeight && a.icon == b.icon && a.title == b.title;
}

struct HostWindow {
  SDL_Window* window = nullptr;
  SdlHostView view;
  std::string title;
  std::uintptr_t iconKey = 0;  // the icon shown
  bool shownMinimized = false;
  bool hiding = false;     // an SDL_HideWindow of this side's whose event is still to come
  bool holdsPels = false;  // its surface was written since its memory last went back
  // The surface last drawn into and its size (SDL makes a new one when the window's size
  // changes), and whether the window is to be sent whole at its next frame: it shows nothing
  // yet, or the server lost what it showed (the platform keeps the record of what it handed
  // on, and answers only what changed since).
  SDL_Surface* surface = nullptr;
  SIZEL surfaceSize{0, 0};
  bool sendWhole = true;
};

class HostDisplay {
 public:
  bool start(const SdlDisplayEvents* events, bool desktopMode, SIZEL desktopScreen, SIZEL* screen, int* dpi,
             std::string& whyNot) {
    m_events = events;
    m_desktopMode = desktopMode;
    std::mutex startMutex;
    std::condition_variable started;
    bool done = false;
    bool ok = false;
    m_thread = std::thread([&] {
      const bool up = init(desktopScreen, whyNot);
      {
        // Notified under the lock: the starter's condition variable goes as soon as it wakes.
        std::lock_guard lock(startMutex);
        ok = up;
        done = true;
        started.notify_one();
      }
      if (up) {
        run();
      }
    });
    {
      std::unique_lock lock(startMutex);
      started.wait(lock, [&] { return done; });
    }
    if (!ok) {
      m_thread.join();
      return false;
    }
    m_thread.detach();  // lives as long as the process; the display is never destroyed
    *screen = m_screen;
    *dpi = m_dpi;
    return true;
  }

  void wake() {
    if (m_wakePending.exchange(true)) {
      return;
    }
    SDL_Event event{};
    event.type = m_wakeEvent;
    pushEvent(event);
  }

  void setPointer(PointerShape shape) {
    {
      std::lock_guard lock(m_mutex);
      m_pointer = std::move(shape);
      m_pointerChanged = true;
    }
    if (std::this_thread::get_id() != m_threadId) {
      wake();
    }
  }

  // Runs a clipboard call on the SDL thread (which SDL's clipboard needs: it answers other
  // programs' requests there) and waits for it: the text found, or the text put, or nullopt
  // when the host did not answer in time.
  std::optional<std::string> clipboard(bool set, std::string text) {
    auto call = std::make_shared<ClipboardCall>();
    call->set = set;
    call->text = std::move(text);
    if (std::this_thread::get_id() == m_threadId) {
      serve(*call);
    } else {
      std::unique_lock lock(m_mutex);
      m_clipboardCalls.push_back(call);
      SDL_Event event{};
      event.type = m_clipboardEvent;
      pushEvent(event);
      if (!m_clipboardDone.wait_for(lock, kClipboardWait, [&] { return call->done; })) {
        return std::nullopt;
      }
    }
    return call->ok ? std::optional<std::string>(call->text) : std::nullopt;
  }

  void present(const core::SdlPelReader* pels, const RECTL* changed, std::size_t changedCount,
               const SdlHostView* views, std::size_t viewCount) {
    const bool here = std::this_thread::get_id() == m_threadId && pels != nullptr;
    std::vector<RECTL> dirty;
    {
      std::lock_guard lock(m_mutex);
      const RECTL screenRect{0, 0, m_screen.cx, m_screen.cy};
      for (std::size_t i = 0; i < changedCount; ++i) {
        const RECTL r = intersect(changed[i], screenRect);
        if (!emptyRect(r)) {
          dirty.push_back(r);
        }
      }
      // The pels are only read during the call: another thread's are asked for again on this one.
      m_redrawAll = m_redrawAll || !here;
      std::vector<View> before = std::move(m_views);
      m_views.clear();
      for (std::size_t i = 0; i < viewCount; ++i) {
        const SdlHostView& v = views[i];
        View kept{v, core::cp850ToUtf8(v.title != nullptr ? v.title : ""), nullptr};
        kept.view.title = nullptr;
        kept.view.iconAnd = kept.view.iconXor = nullptr;
        // An icon's pels are copied only when it is new to this window.
        const auto shown = m_iconsKept.find(v.id);
        if (v.iconKey != 0 && shown != m_iconsKept.end() && shown->second.first == v.iconKey) {
          kept.icon = shown->second.second;
        } else if (v.iconKey != 0 && v.iconAnd != nullptr && v.iconXor != nullptr && v.iconWidth > 0 &&
                   v.iconHeight > 0) {
          auto icon = std::make_shared<PointerShape>();
          const std::size_t iconPels =
              static_cast<std::size_t>(v.iconWidth) * static_cast<std::size_t>(v.iconHeight);
          icon->width = v.iconWidth;
          icon->height = v.iconHeight;
          icon->andMask.assign(v.iconAnd, v.iconAnd + iconPels);
          icon->xorMask.assign(v.iconXor, v.iconXor + iconPels);
          kept.icon = icon;
        }
        m_views.push_back(std::move(kept));
      }
      // Most presents (a repaint) hand on the same windows as the last: the host windows are
      // reconciled only when something of them changed.
      if (!std::equal(m_views.begin(), m_views.end(), before.begin(), before.end(), &sameView)) {
        m_iconsKept.clear();
        for (const View& v : m_views) {
          if (v.icon) {
            m_iconsKept[v.view.id] = {v.view.iconKey, v.icon};
          }
        }
        m_viewsChanged = true;
      }
    }
    if (here) {
      show(pels, std::move(dirty));
    } else {
      wake();
    }
  }

 private:
  bool init(SIZEL desktopScreen, std::string& whyNot) {
    m_threadId = std::this_thread::get_id();
    m_traceFrames = core::traceChannelOn("frame");
    m_traceWakes = core::traceChannelOn("wake");
    // The program's signals stay its own: SDL would turn SIGTERM and SIGINT into an event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The screen saver is the desktop's: a PM program never held it off, and a monitor that
    // sits open all day must not keep the screen lit. SDL would otherwise suspend it from its
    // start (an X screen-saver request, and an inhibit call on the session bus).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only a desktop's display server will do: none of SDL's off-screen or console drivers.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      whyNot = std::string("SDL cannot open the host display: ") + SDL_GetError();
      return false;
    }
    m_wakeFile = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_wakeEvent = SDL_RegisterEvents(2);
    m_clipboardEvent = m_wakeEvent + 1;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
      whyNot = std::string("the host display has no size: ") + SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    m_screen = m_desktopMode ? desktopScreen : SIZEL{bounds.w, bounds.h};
    float ddpi = 0;
    m_dpi = SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 ? static_cast<int>(ddpi + 0.5F) : 96;
    SDL_StartTextInput();
    if (m_desktopMode) {
      SDL_Window* window = SDL_CreateWindow("Presentation Manager", SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, m_screen.cx, m_screen.cy, 0);
      if (window == nullptr) {
        whyNot = std::string("SDL cannot make a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
      }
      HostWindow host;
      host.window = window;
      host.view.rect = RECTL{0, 0, m_screen.cx, m_screen.cy};
      m_windows[0] = host;
    }
    return true;
  }

  // Queues an event for the SDL thread from any thread and wakes it. SDL wakes a thread in
  // SDL_WaitEvent with a message sent through the X server to itself, which costs the server
  // a request and an event each time; once the thread sleeps in its own poll of the X
  // connection (sleep()), the event file wakes it instead.
  void pushEvent(SDL_Event& event) {
    SDL_PushEvent(&event);
    if (m_wakeFile >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = ::write(m_wakeFile, &one, sizeof one);
    }
  }

  void run() {
    SDL_Event event;
    for (;;) {
      if (m_xConnection >= 0) {
        // SDL's pump reads the X connection (a read of the socket at least, and SDL's own
        // bookkeeping); a wake from the event file alone brings nothing from the host, and the
        // events other threads queued are in SDL's queue already.
        if (sleep()) {
          SDL_PumpEvents();
        }
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
          handle(event);
        }
      } else if (SDL_WaitEvent(&event) != 0) {
        tellWake();
        handle(event);
        // Everything queued is handled before the screen is brought up to date.
        while (SDL_PollEvent(&event) != 0) {
          handle(event);
        }
      } else {
        return;
      }
      show(nullptr, {});
    }
  }

  // Sleeps until the X connection or the event file has something, unless SDL or Xlib already
  // holds an event (the thread's own requests read events into Xlib's queue). True when the
  // host may have events for SDL to pump: Xlib holds some, or the connection has something to
  // read.
  bool sleep() {
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      return false;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (XEventsQueued(m_xDisplay, QueuedAfterFlush) > 0) {
      return true;
    }
#endif
    // The windows' images go back once no frame came for a while: a burst of frames (a drag,
    // an animation) keeps them, and an idle program holds none.
    int timeout = -1;
    if (m_releaseAt) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*m_releaseAt - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    pollfd files[2] = {{m_xConnection, POLLIN, 0}, {m_wakeFile, POLLIN, 0}};
    const int ready = ::poll(files, 2, timeout);
    tellWake();
    if (ready > 0 && (files[1].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = ::read(m_wakeFile, &count, sizeof count);
    }
    const bool hostHasMore = ready != 0 && (ready < 0 || (files[0].revents & ~POLLOUT) != 0);
    if (ready == 0 && m_releaseAt) {
      m_releaseAt.reset();
      for (auto& [id, host] : m_windows) {
        if (host.holdsPels) {
          host.holdsPels = false;
          if (SDL_Surface* surface = SDL_GetWindowSurface(host.window)) {
            release(*surface);
          }
        }
      }
    }
    return hostHasMore;
  }

  void tellWake() {
    if (m_traceWakes) {
      std::fprintf(stderr, "wake: display thread woke (%llu)\n", ++m_wakes);
    }
  }

  // Takes the X connection to sleep on from the first host window (SDL says which only through
  // a window); elsewhere (Wayland) the thread keeps sleeping in SDL_WaitEvent.
  void watchConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (m_xConnection >= 0 || m_wakeFile < 0) {
      return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      m_xDisplay = info.info.x11.display;
      m_xConnection = ConnectionNumber(m_xDisplay);
    }
#else
    (void)window;
#endif
  }

  void handle(const SDL_Event& event) {
    if (event.type == m_wakeEvent) {
      m_wakePending.store(false);
      m_events->compose();
      return;
    }
    if (event.type == m_clipboardEvent) {
      serveClipboardCalls();
      return;
    }
    switch (event.type) {
      case SDL_MOUSEMOTION:
        pointerAt(event.motion.windowID, event.motion.x, event.motion.y,
                  [this](POINTL at) { m_events->mouseMove(at); });
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = event.button.button == SDL_BUTTON_LEFT     ? 1
                           : event.button.button == SDL_BUTTON_RIGHT  ? 2
                           : event.button.button == SDL_BUTTON_MIDDLE ? 3
                                                                      : 0;
        if (button != 0) {
          m_focusAsked.clear();  // what the user clicks decides from now on
          const bool down = event.type == SDL_MOUSEBUTTONDOWN;
          pointerAt(event.button.windowID, event.button.x, event.button.y, [&](POINTL at) {
            m_events->mouseMove(at);
            m_events->mouseButton(button, down, at);
          });
          holdMouse(button, down);
        }
        break;
      }
      case SDL_MOUSEWHEEL: wheel(event.wheel); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: key(event.key); break;
      case SDL_TEXTINPUT: text(event.text.text); break;
      case SDL_WINDOWEVENT: windowEvent(event.window); break;
      default: break;
    }
  }

  HostWindow* hostOf(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    for (auto& [id, host] : m_windows) {
      if (host.window == window) {
        return &host;
      }
    }
    return nullptr;
  }

  template <typename F>
  void pointerAt(Uint32 windowId, int x, int y, F&& f) {
    // While a button is held the mouse is the pressed window's wherever it goes, and that
    // window may be moving under it (a frame dragged by its title bar, which moves its host
    // window where no window manager does): the pointer is then taken from the screen, which
    // in seamless mode is PM's.
    if (m_buttonsHeld != 0 && !m_desktopMode) {
      int gx = 0;
      int gy = 0;
      SDL_GetGlobalMouseState(&gx, &gy);
      f(POINTL{gx, m_screen.cy - 1 - gy});
      return;
    }
    HostWindow* host = hostOf(windowId);
    if (host == nullptr) {
      return;
    }
    // The host's y runs down from the window's top; PM's up from the screen's bottom.
    const RECTL& r = host->view.rect;
    f(POINTL{r.xLeft + x, r.yTop - 1 - y});
  }

  // Which buttons are down: SDL keeps reporting the mouse to the window a button went down in
  // (it captures the mouse) until the last one comes up.
  void holdMouse(int button, bool down) {
    const unsigned bit = 1U << button;
    m_buttonsHeld = down ? (m_buttonsHeld | bit) : (m_buttonsHeld & ~bit);
  }

  // SDL counts a turn away from the user and a tilt to the right as positive (unless the
  // device is flipped); PM's wheel counts away from the user and to the left.
  void wheel(const SDL_MouseWheelEvent& event) {
    const int flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    pointerAt(event.windowID, x, y, [&](POINTL at) {
      if (event.y != 0) {
        m_events->wheel(at, flip * event.y, false);
      }
      if (event.x != 0) {
        m_events->wheel(at, -flip * event.x, true);
      }
    });
  }

  void key(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const KeyStroke stroke = strokeOf(event.keysym.scancode, event.keysym.sym);
    const bool chord = (event.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
    if (stroke.virtualKey != 0) {
      // Space also comes as text input, which then is not typed twice.
      m_textGiven = down && stroke.character >= 0x20 ? stroke.character : 0;
      m_events->key(stroke.virtualKey, stroke.character, stroke.scanCode, down);
      return;
    }
    // A character key: its character comes with the text input that follows, unless Ctrl or
    // Alt is held, when the host types nothing and the key's own character goes with it.
    if (down && chord && stroke.character != 0) {
      m_events->key(0, stroke.character, stroke.scanCode, true);
      m_typed[event.keysym.scancode] = stroke.character;
      return;
    }
    if (down) {
      m_lastScan = stroke.scanCode;
      m_lastScancode = event.keysym.scancode;
      return;
    }
    const auto typed = m_typed.find(event.keysym.scancode);
    const USHORT character = typed == m_typed.end() ? 0 : typed->second;
    if (typed != m_typed.end()) {
      m_typed.erase(typed);
    }
    m_events->key(0, character, stroke.scanCode, false);
  }

  void text(const char* utf8) {
    if ((SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0) {
      return;  // already given with the key
    }
    const std::vector<USHORT> typed = cp850OfText(utf8);
    if (typed.size() == 1 && typed[0] == m_textGiven) {
      m_textGiven = 0;
      return;
    }
    for (const USHORT character : typed) {
      m_events->key(0, character, m_lastScan, true);
      m_typed[m_lastScancode] = character;
    }
  }

  void windowEvent(const SDL_WindowEvent& event) {
    HostWindow* host = hostOf(event.windowID);
    if (host == nullptr || host->view.id == 0) {
      return;
    }
    const std::uint32_t id = host->view.id;
    switch (event.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The focus that this side's raises give comes back as events of its own, maybe
        // after later changes: those echoes are not the user's choice.
        if (const auto echo = std::find(m_focusAsked.begin(), m_focusAsked.end(), id);
            echo != m_focusAsked.end()) {
          m_focusAsked.erase(m_focusAsked.begin(), echo + 1);
          break;
        }
        if (!host->view.active && !host->view.popup) {
          m_events->activated(id);
        }
        break;
      case SDL_WINDOWEVENT_CLOSE: m_events->closeAsked(id); break;
      case SDL_WINDOWEVENT_HIDDEN:
        // Where a window manager iconifies by unmapping without saying so, hiding that this
        // side did not ask for is minimising.
        if (host->hiding) {
          host->hiding = false;
          break;
        }
        [[fallthrough]];
      case SDL_WINDOWEVENT_MINIMIZED:
        host->shownMinimized = true;
        m_hostDiverged = true;
        if (!host->view.minimized) {
          m_events->minimizeChanged(id, true);
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
        if (host->shownMinimized && (SDL_GetWindowFlags(host->window) & SDL_WINDOW_MINIMIZED) == 0 &&
            event.event != SDL_WINDOWEVENT_EXPOSED) {
          host->shownMinimized = false;
          m_hostDiverged = true;
          if (host->view.minimized) {
            m_events->minimizeChanged(id, false);
          }
        }
        if (event.event == SDL_WINDOWEVENT_EXPOSED) {
          // The server lost what the window showed: it is sent whole when asked for again.
          host->sendWhole = true;
          m_exposed.push_back(id);
        }
        break;
      case SDL_WINDOWEVENT_MOVED: {
        const RECTL& r = host->view.rect;
        const POINTL lowerLeft{event.data1, m_screen.cy - (event.data2 + (r.yTop - r.yBottom))};
        if (lowerLeft.x != r.xLeft || lowerLeft.y != r.yBottom) {
          m_hostDiverged = true;
          m_events->moved(id, lowerLeft);
        }
        break;
      }
      default: break;
    }
  }

  // Brings the host windows to what the platform last presented: made, moved, stacked,
  // minimised or gone, then the changed pels converted into their surfaces. `pels` reads the
  // windows' pels during the platform's present (on this thread, with its composition held);
  // without it (an event woke the thread) what the host lost is asked of the platform, which
  // composes and presents it again.
  void show(const core::SdlPelReader* pels, std::vector<RECTL> dirty) {
    std::vector<View> views;
    bool viewsChanged = false;
    bool redrawAll = false;
    std::optional<PointerShape> pointer;
    {
      std::lock_guard lock(m_mutex);
      if (m_pointerChanged) {
        pointer = std::move(m_pointer);
        m_pointerChanged = false;
      }
      if (pels != nullptr) {
        viewsChanged = m_viewsChanged || m_hostDiverged;
        m_viewsChanged = false;
        m_hostDiverged = false;
        if (viewsChanged) {
          views = m_views;
        }
      } else {
        redrawAll = m_redrawAll;
        m_redrawAll = false;
      }
    }
    if (pointer) {
      showPointer(*pointer);
    }
    if (pels == nullptr) {
      if (redrawAll) {
        m_events->redraw(RECTL{0, 0, m_screen.cx, m_screen.cy});
      } else {
        for (const std::uint32_t id : m_exposed) {
          auto found = m_windows.find(id);
          if (found != m_windows.end()) {
            m_events->redraw(found->second.view.rect);
          }
        }
      }
      m_exposed.clear();
      return;
    }
    if (viewsChanged && !m_desktopMode) {
      reconcile(views, dirty);
    }
    for (const std::uint32_t id : m_exposed) {
      auto found = m_windows.find(id);
      if (found != m_windows.end()) {
        dirty.push_back(found->second.view.rect);
      }
    }
    m_exposed.clear();
    for (auto& [id, host] : m_windows) {
      blit(host, dirty, *pels);
    }
  }

  void reconcile(const std::vector<View>& titled, std::vector<RECTL>& dirty) {
    std::map<std::uint32_t, bool> wanted;
    for (const View& v : titled) {
      wanted[v.view.id] = true;
    }
    for (auto i = m_windows.begin(); i != m_windows.end();) {
      if (wanted.count(i->first) == 0) {
        SDL_DestroyWindow(i->second.window);
        i = m_windows.erase(i);
      } else {
        ++i;
      }
    }
    // The stacking is asked of the host again only when the platform's changed (a window
    // made, gone, moved in z-order or activated): every present hands the views on, and a raise
    // for each would cost the display server a restack and this side its echoes.
    std::vector<std::uint32_t> stacking;
    stacking.reserve(titled.size() + 1);
    for (const View& v : titled) {
      stacking.push_back(v.view.id);
      if (v.view.active) {
        stacking.push_back(0);  // marks the one before as active
      }
    }
    const bool restack = stacking != m_stackingShown;
    m_stackingShown = std::move(stacking);
    const SdlHostView* active = nullptr;
    for (const View& titledView : titled) {  // bottom first
      const SdlHostView& view = titledView.view;
      auto found = m_windows.find(view.id);
      const LONG w = view.rect.xRight - view.rect.xLeft;
      const LONG h = view.rect.yTop - view.rect.yBottom;
      const int hostX = view.rect.xLeft;
      const int hostY = m_screen.cy - view.rect.yTop;
      if (w <= 0 || h <= 0) {
        continue;
      }
      if (found == m_windows.end()) {
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
        if (view.popup) {
          flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        }
        SDL_Window* window = SDL_CreateWindow("", hostX, hostY, w, h, flags);
        if (window == nullptr) {
          std::fprintf(stderr, "pm: sdl: cannot make a host window: %s\n", SDL_GetError());
          m_hostDiverged = true;  // tried again at the next present
          continue;
        }
        HostWindow host;
        host.window = window;
        host.view = view;
        host.title = titledView.title;
        watchConnection(window);
        if (windowManagerRuns(window)) {
          SDL_SetWindowHitTest(window, &HostDisplay::hitTest, this);
        }
        SDL_SetWindowTitle(window, host.title.c_str());
        found = m_windows.emplace(view.id, host).first;
        showIcon(found->second, titledView);
        SDL_ShowWindow(window);
        if (view.active) {
          m_focusAsked.push_back(view.id);  // mapping an active window focuses it
        }
        if (view.minimized) {
          SDL_MinimizeWindow(window);
          found->second.shownMinimized = true;
        }
        dirty.push_back(view.rect);
        if (view.active) {
          active = &view;
        }
        continue;
      }
      HostWindow& host = found->second;
      const SdlHostView before = host.view;
      host.view = view;
      if (host.title != titledView.title) {
        host.title = titledView.title;
        SDL_SetWindowTitle(host.window, host.title.c_str());
      }
      showIcon(host, titledView);
      if (before.rect.xLeft != view.rect.xLeft || before.rect.yTop != view.rect.yTop) {
        SDL_SetWindowPosition(host.window, hostX, hostY);
      }
      if (before.rect.xRight - before.rect.xLeft != w || before.rect.yTop - before.rect.yBottom != h) {
        SDL_SetWindowSize(host.window, w, h);
        dirty.push_back(view.rect);
      }
      if (view.minimized && !host.shownMinimized) {
        SDL_MinimizeWindow(host.window);
        host.shownMinimized = true;
      } else if (!view.minimized && host.shownMinimized) {
        SDL_ShowWindow(host.window);
        SDL_RestoreWindow(host.window);
        host.shownMinimized = false;
        host.sendWhole = true;  // what was handed on while it was minimised never reached it
        dirty.push_back(view.rect);
      }
      if (view.active && (!before.active || (view.popup && restack))) {
        active = &view;
      }
    }
    // Activating a PM frame raises and focuses its host window; pop-ups stay above it.
    if (active != nullptr) {
      HostWindow& host = m_windows[active->id];
      SDL_RaiseWindow(host.window);
      m_focusAsked.push_back(active->id);
    }
    for (const View& v : titled) {
      if (v.view.popup && restack) {
        auto found = m_windows.find(v.view.id);
        if (found != m_windows.end()) {
          SDL_RaiseWindow(found->second.window);
        }
      }
    }
  }

  void serveClipboardCalls() {
    for (;;) {
      std::shared_ptr<ClipboardCall> call;
      {
        std::lock_guard lock(m_mutex);
        if (m_clipboardCalls.empty()) {
          return;
        }
        call = m_clipboardCalls.front();
        m_clipboardCalls.pop_front();
      }
      ClipboardCall served = *call;  // SDL may take its time: not under the lock
      serve(served);
      {
        std::lock_guard lock(m_mutex);
        *call = std::move(served);
      }
      m_clipboardDone.notify_all();
    }
  }

  static void serve(ClipboardCall& call) {
    if (call.set) {
      call.ok = SDL_SetClipboardText(call.text.c_str()) == 0;
    } else {
      char* text = SDL_GetClipboardText();  // an empty text when it holds none
      call.ok = text != nullptr;
      call.text = text != nullptr ? text : "";
      SDL_free(text);
    }
    call.done = true;
  }

  // Whether a window manager runs, which moves a host window when SDL's hit test says a press
  // is on a title bar. Where none does (a bare X server), SDL's move request would do nothing
  // and swallow the press, so PM's own drag moves the frame instead. Asked once, of the first
  // host window: X11 says it through the root window's _NET_SUPPORTING_WM_CHECK; a Wayland
  // compositor always moves its windows.
  bool windowManagerRuns(SDL_Window* window) {
    if (m_windowManager) {
      return *m_windowManager;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    bool runs = false;
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
      runs = runs || info.subsystem == SDL_SYSWM_WAYLAND;
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
      if (info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (check != None &&
            XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &items, &after, &data) == Success) {
          runs = type == XA_WINDOW && items == 1;
        }
        if (data != nullptr) {
          XFree(data);
        }
      }
#endif
    }
    m_windowManager = runs;
    return runs;
  }

  // SDL's hit test: a press on a frame's title bar is the window manager's to move the window.
  static SDL_HitTestResult hitTest(SDL_Window* window, const SDL_Point* at, void* data) {
    auto* self = static_cast<HostDisplay*>(data);
    for (const auto& [id, host] : self->m_windows) {
      if (host.window != window) {
        continue;
      }
      const RECTL& r = host.view.rect;
      const POINTL pm{r.xLeft + at->x, r.yTop - 1 - at->y};
      const RECTL& drag = host.view.dragArea;
      const bool inside =
          pm.x >= drag.xLeft && pm.x < drag.xRight && pm.y >= drag.yBottom && pm.y < drag.yTop;
      return inside ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
    }
    return SDL_HITTEST_NORMAL;
  }

  // Gives a host window the icon of its view when that changed (a window manager shows it in
  // the task bar). A window whose icon went keeps the last one: SDL cannot take it away.
  static void showIcon(HostWindow& host, const View& view) {
    const std::uintptr_t key = view.icon ? view.view.iconKey : 0;
    const bool changed = key != host.iconKey;
    host.iconKey = key;
    if (!changed || !view.icon) {
      return;
    }
    std::vector<std::uint32_t> argb = cursorPels(*view.icon);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        argb.data(), view.icon->width, view.icon->height, 32, view.icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
      SDL_SetWindowIcon(host.window, surface);
      SDL_FreeSurface(surface);
    }
  }

  // Sets the host's cursor, which it shows over every host window of the program.
  void showPointer(const PointerShape& shape) {
    SDL_Cursor* cursor = nullptr;
    SDL_Cursor* own = nullptr;
    if (const std::optional<SDL_SystemCursor> system = hostCursorOf(shape.systemId)) {
      SDL_Cursor*& cached = m_systemCursors[*system];
      if (cached == nullptr) {
        cached = SDL_CreateSystemCursor(*system);
      }
      cursor = cached;
    }
    if (cursor == nullptr && shape.width > 0 && shape.height > 0) {
      std::vector<std::uint32_t> argb = cursorPels(shape);
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), shape.width, shape.height, 32,
                                                                shape.width * 4, SDL_PIXELFORMAT_ARGB8888);
      if (surface != nullptr) {
        // PM counts the hot spot from the lower-left pel, the host from the top-left one.
        const int hotX = std::clamp(static_cast<int>(shape.hotspot.x), 0, shape.width - 1);
        const int hotY =
            std::clamp(shape.height - 1 - static_cast<int>(shape.hotspot.y), 0, shape.height - 1);
        own = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
      }
      cursor = own;
    }
    if (cursor == nullptr) {
      SDL_ShowCursor(SDL_DISABLE);
    } else {
      SDL_SetCursor(cursor);
      SDL_ShowCursor(SDL_ENABLE);
    }
    if (m_ownCursor != nullptr) {
      SDL_FreeCursor(m_ownCursor);  // no longer shown
    }
    m_ownCursor = own;
  }

  // Converts the changed part of a host window from the pels it shows into its surface and
  // presents only the bands that the platform says changed since it last handed them on (all
  // of it when the window is to be sent whole): a repaint that changed nothing sends nothing.
  // The platform keeps the record of what the window shows, so the surface's memory can go
  // back between bursts of frames (sleep()).
  void blit(HostWindow& host, const std::vector<RECTL>& dirty, const core::SdlPelReader& pels) {
    if ((SDL_GetWindowFlags(host.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
      return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (surface == nullptr) {
      return;
    }
    if (surface != host.surface || surface->w != host.surfaceSize.cx || surface->h != host.surfaceSize.cy) {
      // SDL made the surface anew (its first use, or the window's size changed): the window
      // shows none of it yet.
      host.surface = surface;
      host.surfaceSize = SIZEL{surface->w, surface->h};
      host.sendWhole = true;
    }
    const RECTL& at = host.view.rect;
    if (std::none_of(dirty.begin(), dirty.end(),
                     [&](const RECTL& d) { return !emptyRect(intersect(d, at)); })) {
      return;
    }
    Blit job{surface, layoutOf(*surface->format), static_cast<int>(at.yTop - at.yBottom), host.sendWhole, {}};
    // The pels are read (their surface locked) only while they are converted; SDL sends them
    // after.
    pels.read(pels.context, host.view.id, &HostDisplay::convert, &job);
    host.sendWhole = false;
    send(host, job.bands);
    // Where the thread sleeps on the X connection, the image's pels are the server's once SDL
    // sent them (it waits for the server), so its memory can go back a while after the last
    // frame. Elsewhere (Wayland) the compositor reads the image in its own time: it stays.
    if (!job.bands.empty() && m_xConnection >= 0) {
      host.holdsPels = true;
      m_releaseAt = std::chrono::steady_clock::now() + kReleaseAfter;
    }
  }

  // A host window's changed part on its way into its surface.
  struct Blit {
    SDL_Surface* surface;
    std::optional<PelLayout> layout;
    int height;                  // the window's
    bool whole;                  // sent whole, whatever changed
    std::vector<PelBand> bands;  // what is sent
  };

  // Converts a blit's changed bands from the pels the window shows.
  static void convert(void* context, const std::uint32_t* source, LONG width, LONG height,
                      const PelBand* changed, std::size_t changedCount) {
    auto& job = *static_cast<Blit*>(context);
    SDL_Surface& surface = *job.surface;
    if (job.whole) {
      job.bands.push_back(PelBand{0, 0, surface.w, surface.h});
    } else {
      // Cut to the surface, which may lag its window's size.
      for (std::size_t i = 0; i < changedCount; ++i) {
        const PelBand& b = changed[i];
        const int x0 = std::max(b.x, 0);
        const int y0 = std::max(b.y, 0);
        const int x1 = std::min(b.x + b.w, surface.w);
        const int y1 = std::min(b.y + b.h, surface.h);
        if (x0 < x1 && y0 < y1) {
          job.bands.push_back(PelBand{x0, y0, x1 - x0, y1 - y0});
        }
      }
    }
    if (job.bands.empty()) {
      return;
    }
    const WindowPels window{source, static_cast<int>(width), static_cast<int>(height)};
    if (job.layout) {
      const WindowImage image{static_cast<std::uint32_t*>(surface.pixels),
                              static_cast<std::size_t>(surface.pitch) / sizeof(std::uint32_t), surface.w,
                              surface.h, *job.layout};
      convertBands(window, job.height, image, job.bands);
      return;
    }
    // A layout of the host's that is not 32 bits of 8-bit channels: the bands go through an
    // image in the platform's order, which SDL converts; the rest is not sent, as above.
    std::vector<std::uint32_t> pels(static_cast<std::size_t>(surface.w) *
                                    static_cast<std::size_t>(surface.h));
    const WindowImage image{pels.data(), static_cast<std::size_t>(surface.w), surface.w, surface.h,
                            PelLayout{}};
    convertBands(window, job.height, image, job.bands);
    for (const PelBand& b : job.bands) {
      SDL_ConvertPixels(b.w, b.h, SDL_PIXELFORMAT_RGB888,
                        pels.data() + static_cast<std::size_t>(b.y) * static_cast<std::size_t>(surface.w) +
                            static_cast<std::size_t>(b.x),
                        surface.w * static_cast<int>(sizeof(std::uint32_t)), surface.format->format,
                        static_cast<std::uint8_t*>(surface.pixels) +
                            static_cast<std::ptrdiff_t>(b.y) * surface.pitch +
                            static_cast<std::ptrdiff_t>(b.x) * surface.format->BytesPerPixel,
                        surface.pitch);
    }
  }

  // Gives the pages of a sent surface back: SDL's image shared with the X server, which has
  // taken its pels (SDL waits for it), and which is written again before anything of it is
  // sent. Memory that is not shared (a remote server's image) stays.
  static void release(SDL_Surface& surface) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(surface.pixels);
    const std::uintptr_t end =
        start + static_cast<std::uintptr_t>(surface.pitch) * static_cast<std::uintptr_t>(surface.h);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last > first) {
      ::madvise(reinterpret_cast<void*>(first), last - first, MADV_REMOVE);
    }
  }

  // Hands the changed bands of a host window's surface to the display server.
  void send(const HostWindow& host, const std::vector<PelBand>& bands) {
    if (bands.empty()) {
      return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(bands.size());
    for (const PelBand& b : bands) {
      rects.push_back(SDL_Rect{b.x, b.y, b.w, b.h});
    }
    SDL_UpdateWindowSurfaceRects(host.window, rects.data(), static_cast<int>(rects.size()));
    if (m_traceFrames) {
      const double now =
          std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      std::fprintf(stderr, "frame: window 0x%x (%dx%d) shown at %.6f\n", static_cast<unsigned>(host.view.id),
                   static_cast<int>(host.surfaceSize.cx), static_cast<int>(host.surfaceSize.cy), now);
    }
  }

  // A window surface's layout as ShownPels writes it; nullopt for one it does not.
  static std::optional<PelLayout> layoutOf(const SDL_PixelFormat& format) {
    const auto byteAt = [](Uint32 mask, Uint8 shift) { return mask == (0xFFU << shift); };
    if (format.BytesPerPixel != 4 || !byteAt(format.Rmask, format.Rshift) ||
        !byteAt(format.Gmask, format.Gshift) || !byteAt(format.Bmask, format.Bshift)) {
      return std::nullopt;
    }
    return PelLayout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
  }

  const SdlDisplayEvents* m_events = nullptr;
  bool m_desktopMode = false;
  SIZEL m_screen{0, 0};
  int m_dpi = 96;
  Uint32 m_wakeEvent = 0;
  Uint32 m_clipboardEvent = 0;
  int m_wakeFile = -1;  // an eventfd, made before the display is started
  // The X connection the SDL thread sleeps on once it is known, and its display, and when the
  // windows' images go back if no frame comes first: the SDL thread's own.
  int m_xConnection = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* m_xDisplay = nullptr;
#endif
  std::optional<std::chrono::steady_clock::time_point> m_releaseAt;
  std::atomic<bool> m_wakePending{false};
  std::thread m_thread;
  std::thread::id m_threadId;
  bool m_traceFrames = false;
  bool m_traceWakes = false;
  unsigned long long m_wakes = 0;  // told with the wake trace

  std::mutex m_mutex;        // guards m_views, m_viewsChanged, m_redrawAll, m_pointer
  bool m_redrawAll = false;  // a present came from another thread: its pels are to be asked again
  std::vector<View> m_views;
  bool m_viewsChanged = false;
  // The host moved, minimised or restored a window of its own accord (or one could not be
  // made): the next present reconciles the host windows with the views even if those stayed
  // the same, so that what the platform kept wins. The SDL thread's alone.
  bool m_hostDiverged = false;
  std::map<std::uint32_t, std::pair<std::uintptr_t, std::shared_ptr<const PointerShape>>> m_iconsKept;
  PointerShape m_pointer;  // and m_pointerChanged
  bool m_pointerChanged = false;
  std::deque<std::shared_ptr<ClipboardCall>> m_clipboardCalls;  // and the calls' contents
  std::condition_variable m_clipboardDone;

  // The SDL thread's own.
  std::map<std::uint32_t, HostWindow> m_windows;
  std::vector<std::uint32_t> m_exposed;
  std::map<SDL_Scancode, USHORT> m_typed;
  std::map<SDL_SystemCursor, SDL_Cursor*> m_systemCursors;  // made on first use, kept
  SDL_Cursor* m_ownCursor = nullptr;                        // the colour cursor shown, if one is
  UCHAR m_lastScan = 0;
  USHORT m_textGiven = 0;
  SDL_Scancode m_lastScancode = SDL_SCANCODE_UNKNOWN;
  unsigned m_buttonsHeld = 0;                  // bit n for PM button n
  std::optional<bool> m_windowManager;         // known once the first host window is made
  std::deque<std::uint32_t> m_focusAsked;      // the windows raised whose focus events are to come
  std::vector<std::uint32_t> m_stackingShown;  // the stacking last asked of the host
};

HostDisplay& hostDisplay() {
  static auto* display = new HostDisplay;  // never destroyed: its thread runs to the process's end
  return *display;
}

std::atomic<bool> g_started{false};

}  // namespace

bool startDisplay(const core::SdlDisplayEvents* events, bool desktopMode, SIZEL desktopScreen, SIZEL* screen,
                  int* dpi, char* whyNot, std::size_t whyNotSize) {
  if (g_started.exchange(true)) {
    std::snprintf(whyNot, whyNotSize, "%s", "the sdl display is already started");
    return false;
  }
  std::string why;
  if (!hostDisplay().start(events, desktopMode, desktopScreen, screen, dpi, why)) {
    std::snprintf(whyNot, whyNotSize, "%s", why.c_str());
    g_started.store(false);
    return false;
  }
  return true;
}

void wakeDisplay() {
  if (g_started.load()) {
    hostDisplay().wake();
  }
}

void presentDisplay(const core::SdlPelReader* pels, const RECTL* changed, std::size_t changedCount,
                    const core::SdlHostView* views, std::size_t viewCount) {
  if (g_started.load()) {
    hostDisplay().present(pels, changed, changedCount, views, viewCount);
  }
}

bool setClipboardText(const char* utf8) {
  return g_started.load() && hostDisplay().clipboard(true, utf8 != nullptr ? utf8 : "").has_value();
}

bool clipboardText(void (*take)(const char* utf8, void* context), void* context) {
  if (!g_started.load()) {
    return false;
  }
  const std::optional<std::string> text = hostDisplay().clipboard(false, {});
  if (text) {
    take(text->c_str(), context);
  }
  return text.has_value();
}

void setPointer(LONG systemId, int width, int height, POINTL hotspot, const std::uint32_t* andMask,
                const std::uint32_t* xorMask) {
  if (g_started.load()) {
    PointerShape shape;
    shape.systemId = systemId;
    if (width > 0 && height > 0 && andMask != nullptr && xorMask != nullptr) {
      const std::size_t pels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
      shape.width = width;
      shape.height = height;
      shape.hotspot = hotspot;
      shape.andMask.assign(andMask, andMask + pels);
      shape.xorMask.assign(xorMask, xorMask + pels);
    }
    hostDisplay().setPointer(std::move(shape));
  }
}

}  // namespace pm::sdl
