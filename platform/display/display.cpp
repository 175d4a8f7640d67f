// The process-wide display: its backend, its compositor and the damage waiting to be composed.
#include "display/display.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "core/wm_lock.h"
#include "display/backend.h"
#include "display/compositor.h"
#include "win/composition.h"

namespace pm::display {
namespace {

// A platform lock other than the window-manager lock: held, the thread is never suspended.
class NotedLock {
 public:
  explicit NotedLock(std::mutex& mutex) : m_lock(mutex) { core::noteLockTaken(); }
  ~NotedLock() {
    m_lock.unlock();
    core::noteLockReleased();
  }
  NotedLock(const NotedLock&) = delete;
  NotedLock& operator=(const NotedLock&) = delete;

 private:
  std::unique_lock<std::mutex> m_lock;
};

// The screen: one per process, made on first use and never destroyed (windows of other
// threads may still report damage while the process exits).
//
// Lock order: m_composeMutex, then the window-manager lock (inside topLevelViews), then
// surface locks. m_damageMutex is a leaf, so noteDamage() is safe under the window-manager lock.
class Display {
 public:
  Display() : m_backend(chooseBackend()), m_compositor(m_backend->screenSize()) {
    m_damage = core::Region(m_compositor.screenRect());
  }

  Backend& backend() { return *m_backend; }

  void noteDamage(const RECTL& rect) {
    {
      NotedLock lock(m_damageMutex);
      m_damage.unite(core::rectIntersect(rect, m_compositor.screenRect()));
    }
    m_backend->damageNoted();
  }

  core::Region compose() {
    core::assertWmLockFree();
    NotedLock lock(m_composeMutex);
    return composeLocked();
  }

  core::Surface snapshot() {
    core::assertWmLockFree();
    NotedLock lock(m_composeMutex);
    composeLocked();
    return m_compositor.desktop();
  }

 private:
  static std::unique_ptr<Backend> chooseBackend();

  core::Region composeLocked() {
    core::Region damage;
    {
      NotedLock lock(m_damageMutex);
      damage.unite(m_damage);
      m_damage.clear();
    }
    if (damage.empty()) {
      return damage;
    }
    // The damage is taken before the windows are asked where they are, so a change that
    // lands in between leaves its own damage for the next composition.
    const std::vector<win::TopLevelView> views = win::topLevelViews();
    core::Region done = m_compositor.compose(damage, views, win::desktopBackground());
    m_backend->present(m_compositor.desktop(), done);
    return done;
  }

  std::unique_ptr<Backend> m_backend;
  std::mutex m_composeMutex;  // guards m_compositor
  Compositor m_compositor;
  std::mutex m_damageMutex;  // guards m_damage
  core::Region m_damage;
};

std::unique_ptr<Backend> Display::chooseBackend() {
  const char* asked = std::getenv("PM_DISPLAY");
  std::string whyNot;
  if (asked != nullptr && *asked != '\0') {
    if (auto backend = createBackend(asked, whyNot)) {
      if (backend->start(whyNot)) {
        return backend;
      }
    }
    std::fprintf(stderr, "pm: PM_DISPLAY=%s: %s; using the headless display\n", asked, whyNot.c_str());
  }
  auto backend = createBackend("headless", whyNot);
  backend->start(whyNot);
  return backend;
}

Display& theDisplay() {
  static Display* display = new Display;
  return *display;
}

}  // namespace

SIZEL screenSize() { return theDisplay().backend().screenSize(); }

void noteDamage(const RECTL& screenRect) { theDisplay().noteDamage(screenRect); }

core::Region composeNow() { return theDisplay().compose(); }

core::Surface snapshot() { return theDisplay().snapshot(); }

std::string backendName() { return theDisplay().backend().name(); }

}  // namespace pm::display
