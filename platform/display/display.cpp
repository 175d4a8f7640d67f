// The process-wide display: its backend, its compositor and the damage waiting to be composed.
#include "display/display.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "core/platform_lock.h"
#include "core/wm_lock.h"
#include "display/backend.h"
#include "display/compositor.h"
#include "display/headless_backend.h"
#include "display/window_source.h"

namespace pm::display {
namespace {

// How long a composition waits at most for the painting over its damage to end.
constexpr auto kPaintSettle = std::chrono::milliseconds(20);

// The screen: one per process, made on first use and never destroyed (windows of other
// threads may still report damage while the process exits).
//
// Lock order: m_composeMutex, then the window-manager lock (inside the window source), then
// surface locks. m_damageMutex and m_pointerMutex are leaves, so noteDamage() is safe under the
// window-manager lock. The screen's size never changes, so it is read without a lock.
class Display {
 public:
  explicit Display(std::unique_ptr<Backend> backend)
      : m_backend(std::move(backend)),
        m_compositor(m_backend->screenSize(), !m_backend->showsBackground()),
        m_pointer(arrowPointer()) {
    m_damage = core::Region(m_compositor.screenRect());
  }

  Backend& backend() { return *m_backend; }

  void noteDamage(const RECTL& rect, bool morePaintComing) {
    const RECTL onScreen = core::rectIntersect(rect, m_compositor.screenRect());
    {
      core::PlatformLock lock(m_damageMutex);
      m_damage.unite(onScreen);
      if (!morePaintComing) {
        ++m_settleCount;
      }
    }
    if (!morePaintComing) {
      m_settled.notify_all();
    }
    // A backend that composes where painted has the end of a burst composed here, unless a
    // window over the damage still has painting to do, so that a paint that changed nothing
    // the host shows wakes nobody. A burst of several windows wakes its thread as before: the
    // thread may be kept from the rest of its painting (posted messages come first, a window
    // may be validated unpainted), and what was painted must not wait for that. Not under a
    // lock: the composition takes the window manager's.
    if (m_backend->composesWherePainted() && !core::wmLockHeldByThisThread() &&
        core::platformLocksHeld() == 0) {
      if (morePaintComing) {
        if (!core::rectEmpty(onScreen)) {
          m_backend->damageNoted();
        }
        return;
      }
      RECTL area{0, 0, 0, 0};
      {
        core::PlatformLock lock(m_damageMutex);
        area = m_damage.bounds();
      }
      if (core::rectEmpty(area)) {
        return;
      }
      if (windowSource().paintPending(area)) {
        m_backend->damageNoted();  // its thread composes once that painting is done, or soon
      } else {
        compose();
      }
      return;
    }
    // Nothing changed on the screen (a paint that drew nothing): only a waiting composition
    // needed to know.
    if (core::rectEmpty(onScreen)) {
      return;
    }
    m_backend->damageNoted();
  }

  // Composes once the painting over the damaged area is done: while a window there still has
  // painting to do, its end brings more damage, and composing before it would convert and send
  // the same pels twice. The wait sleeps until damage comes that ends a burst of painting (so a
  // burst wakes it once, not at every window) and is bounded, so a window that never paints
  // holds the screen back no longer than kPaintSettle.
  core::Region composeWhenPainted() {
    core::assertWmLockFree();
    const auto deadline = std::chrono::steady_clock::now() + kPaintSettle;
    for (;;) {
      RECTL area{0, 0, 0, 0};
      std::uint64_t seen = 0;
      {
        core::PlatformLock lock(m_damageMutex);
        area = m_damage.bounds();
        seen = m_settleCount;
      }
      // Asked with no display lock held: the window source takes the window-manager lock.
      if (core::rectEmpty(area) || !windowSource().paintPending(area)) {
        break;
      }
      core::PlatformLock lock(m_damageMutex);
      if (!m_settled.wait_until(lock.raw(), deadline, [&] { return m_settleCount != seen; })) {
        break;
      }
    }
    return compose();
  }

  core::Region compose() {
    core::assertWmLockFree();
    core::PlatformLock lock(m_composeMutex);
    return composeLocked();
  }

  core::Surface snapshot(bool withPointer) {
    core::assertWmLockFree();
    // The window manager keeps the pointer's position, whoever moved it.
    const POINTL pointerAt = withPointer ? pointerPosition() : POINTL{0, 0};
    core::PlatformLock lock(m_composeMutex);
    composeLocked();
    // A backend that shows only windows keeps no screen: the image is composed from them now.
    const WindowSource& windows = windowSource();
    const std::vector<TopLevelView> views =
        m_backend->showsBackground() ? std::vector<TopLevelView>{} : windows.topLevelViews();
    core::Surface shot = m_compositor.image(views, windows.desktopBackground());
    if (withPointer) {
      core::PlatformLock pointerLock(m_pointerMutex);
      drawPointer(shot, m_pointer, pointerAt);
    }
    return shot;
  }

  void setPointerImage(PointerImage image) {
    m_backend->pointerChanged(image);
    core::PlatformLock lock(m_pointerMutex);
    m_pointer = std::move(image);
  }

 private:
  core::Region composeLocked() {
    core::Region damage;
    {
      core::PlatformLock lock(m_damageMutex);
      damage.unite(m_damage);
      m_damage.clear();
    }
    if (damage.empty() && !m_backend->holdsChanges()) {
      return damage;
    }
    // The damage is taken before the windows are asked where they are, so a change that
    // lands in between leaves its own damage for the next composition.
    const WindowSource& windows = windowSource();
    const std::vector<TopLevelView> views = windows.topLevelViews();
    core::Region done = m_compositor.compose(damage, views, windows.desktopBackground());
    const core::Surface& desktop = m_compositor.desktop();
    m_backend->present(desktop.pixels.empty() ? nullptr : &desktop, done, views);
    return done;
  }

  std::unique_ptr<Backend> m_backend;
  std::mutex m_composeMutex;  // guards m_compositor
  Compositor m_compositor;
  std::mutex m_damageMutex;  // guards m_damage and m_settleCount
  core::Region m_damage;
  std::uint64_t m_settleCount = 0;    // damage noted that ends what its thread had to paint
  std::condition_variable m_settled;  // notified with each such damage
  std::mutex m_pointerMutex;          // guards the pointer; a leaf
  PointerImage m_pointer;
};

std::unique_ptr<Backend> startedBackend(std::string_view name, std::string& whyNot) {
  std::unique_ptr<Backend> backend = createBackend(name, whyNot);
  if (backend && !backend->start(whyNot)) {
    backend.reset();
  }
  return backend;
}

// The backend the environment asks for. A backend that cannot work says why, and the program
// goes on with the headless display.
std::unique_ptr<Backend> backendFromEnvironment() {
  std::string whyNot;
  const char* asked = std::getenv("PM_DISPLAY");
  if (asked != nullptr && *asked != '\0') {
    if (auto backend = startedBackend(asked, whyNot)) {
      return backend;
    }
    std::fprintf(stderr, "pm: PM_DISPLAY=%s: %s; using the headless display\n", asked, whyNot.c_str());
  } else if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
    if (auto backend = startedBackend("sdl", whyNot)) {
      return backend;
    }
    std::fprintf(stderr, "pm: sdl display: %s; using the headless display\n", whyNot.c_str());
  }
  return startedBackend("headless", whyNot);
}

// The process's display, made on first use and never destroyed; configure() may make it
// first.
std::mutex& displayMutex() {
  static std::mutex mutex;
  return mutex;
}
std::atomic<Display*> displayInstance{nullptr};

Display& theDisplay() {
  Display* display = displayInstance.load(std::memory_order_acquire);
  if (display != nullptr) {
    return *display;
  }
  std::lock_guard lock(displayMutex());
  display = displayInstance.load(std::memory_order_relaxed);
  if (display == nullptr) {
    display = new Display(backendFromEnvironment());
    displayInstance.store(display, std::memory_order_release);
  }
  return *display;
}

}  // namespace

bool configure(std::string_view backend, SIZEL screen) {
  std::lock_guard lock(displayMutex());
  if (Display* display = displayInstance.load(std::memory_order_relaxed)) {
    const SIZEL size = display->backend().screenSize();
    return backend == display->backend().name() && size.cx == screen.cx && size.cy == screen.cy;
  }
  std::string whyNot;
  std::unique_ptr<Backend> made;
  if (backend == "headless") {
    if (screen.cx <= 0 || screen.cy <= 0 || screen.cx > kMaxScreenSide || screen.cy > kMaxScreenSide) {
      return false;
    }
    made = std::make_unique<HeadlessBackend>(screen);
  } else {
    made = startedBackend(backend, whyNot);
  }
  if (!made) {
    return false;
  }
  displayInstance.store(new Display(std::move(made)), std::memory_order_release);
  return true;
}

SIZEL screenSize() {
  return theDisplay().backend().screenSize();
}

void noteDamage(const RECTL& screenRect, bool morePaintComing) {
  theDisplay().noteDamage(screenRect, morePaintComing);
}

core::Region composeNow() {
  return theDisplay().compose();
}

core::Region composeWhenPainted() {
  return theDisplay().composeWhenPainted();
}

core::Surface snapshot(bool withPointer) {
  return theDisplay().snapshot(withPointer);
}

POINTL pointerPosition() {
  return windowSource().pointerPosition();
}

void setPointerImage(PointerImage image) {
  theDisplay().setPointerImage(std::move(image));
}

bool setHostClipboardText(const std::string& cp850) {
  Display* display = displayInstance.load(std::memory_order_acquire);
  return display != nullptr && display->backend().setHostClipboardText(cp850);
}

std::optional<std::string> hostClipboardText() {
  Display* display = displayInstance.load(std::memory_order_acquire);
  return display != nullptr ? display->backend().hostClipboardText() : std::nullopt;
}

int fontDpi() {
  // Only a display already made is asked: fonts opened before any window are at 96 dpi.
  Display* display = displayInstance.load(std::memory_order_acquire);
  const int host = display != nullptr ? display->backend().hostDpi() : 0;
  int best = 96;
  for (const int step : {120, 144, 192}) {
    if (host > 96 && std::abs(host - step) < std::abs(host - best)) {
      best = step;
    }
  }
  return best;
}

std::string backendName() {
  return theDisplay().backend().name();
}

}  // namespace pm::display
