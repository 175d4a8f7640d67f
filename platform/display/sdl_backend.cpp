// The sdl backend's platform side: the SDL module does the host's part.
#include "display/sdl_backend.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/cp850.h"
#include "core/shared_surface.h"
#include "display/display.h"
#include "display/input.h"

namespace pm::display {
namespace {

// Whether this thread composes for the host (the SDL thread, in its compose event), and
// whether it is the SDL thread, which leaves its compositions to its compose event.
thread_local bool t_composingForHost = false;
thread_local bool t_hostThread = false;

// The host asked for pels again (an exposure): the next composition is presented on the SDL
// thread even if no pel changed, since the module sends those windows whole.
std::atomic<bool> g_hostAsked{false};

void composeEvent() {
  t_hostThread = true;
  t_composingForHost = true;
  composeWhenPainted();
  t_composingForHost = false;
}

void redrawEvent(RECTL area) {
  t_hostThread = true;
  g_hostAsked.store(true);
  noteDamage(area);
}

void activatedEvent(std::uint32_t id) {
  inputHostActivated(id);
}

void closeEvent(std::uint32_t id) {
  inputHostClose(id);
}

void minimizeEvent(std::uint32_t id, bool minimized) {
  inputHostMinimize(id, minimized);
}

void movedEvent(std::uint32_t id, POINTL lowerLeft) {
  inputHostMoved(id, lowerLeft);
}

// The part of a host window that a present's changed area covers, in window pels (x right and
// y down from its top-left pel).
std::vector<RECTL> windowAreas(const core::Region& changed, const RECTL& window) {
  std::vector<RECTL> areas;
  for (const RECTL& c : changed.rects()) {
    const RECTL r = core::rectIntersect(c, window);
    if (!core::rectEmpty(r)) {
      areas.push_back(RECTL{r.xLeft - window.xLeft, window.yTop - r.yTop, r.xRight - window.xLeft,
                            window.yTop - r.yBottom});
    }
  }
  return areas;
}

LONG heightOf(const RECTL& r) {
  return r.yTop - r.yBottom;
}

LONG widthOf(const RECTL& r) {
  return r.xRight - r.xLeft;
}

// Whether two views show a host window alike: what the module is handed of them.
bool sameHostView(const TopLevelView& a, const TopLevelView& b) {
  const auto same = [](const RECTL& x, const RECTL& y) {
    return x.xLeft == y.xLeft && x.yBottom == y.yBottom && x.xRight == y.xRight && x.yTop == y.yTop;
  };
  return a.hwnd == b.hwnd && same(a.screenRect, b.screenRect) && a.iconic == b.iconic && a.popup == b.popup &&
         a.active == b.active && same(a.dragArea, b.dragArea) && a.icon == b.icon && a.title == b.title;
}

// What a present reads the host windows' pels from: the composed screen in desktop mode, each
// view's own surface in seamless mode, locked while the module reads it, with the part that
// changed and the records of what the windows show.
struct PelSource {
  const core::Surface* desktop;
  const std::vector<TopLevelView>* views;
  const core::Region* changed;
  SdlBackend* backend;
  SIZEL screen;
};

// Hands the module a window's pels and the bands of them that differ from its record, which
// then holds them.
void usePels(const PelSource& source, std::uint32_t id, const RECTL& window, const WindowPels& pels,
             core::SdlPelUse use, void* useContext) {
  const LONG width = widthOf(window);
  const LONG height = heightOf(window);
  ShownPels& shown = source.backend->shownOf(id, width, height);
  std::vector<core::SdlPelBand> bands;
  shown.update(pels, height, windowAreas(*source.changed, window), bands);
  use(useContext, pels.pels, pels.width, pels.height, bands.data(), bands.size());
}

void readPels(const void* context, std::uint32_t id, core::SdlPelUse use, void* useContext) {
  const auto& source = *static_cast<const PelSource*>(context);
  if (id == 0) {
    const RECTL screen{0, 0, source.screen.cx, source.screen.cy};
    if (source.desktop != nullptr) {
      usePels(source, id, screen,
              WindowPels{source.desktop->pixels.data(), source.desktop->width, source.desktop->height}, use,
              useContext);
    } else {
      usePels(source, id, screen, WindowPels{}, use, useContext);
    }
    return;
  }
  for (const TopLevelView& view : *source.views) {
    if (view.hwnd == id && view.surface) {
      core::SurfaceLock lock(*view.surface);
      const core::Surface& pels = lock.surface();
      usePels(source, id, view.screenRect,
              WindowPels{pels.pixels.empty() ? nullptr : pels.pixels.data(), pels.width, pels.height}, use,
              useContext);
      return;
    }
  }
  use(useContext, nullptr, 0, 0, nullptr, 0);
}

constexpr core::SdlDisplayEvents kEvents{&composeEvent, &inputMouseMove, &inputMouseButton, &inputKey,
                                         &inputWheel,   &activatedEvent, &closeEvent,       &minimizeEvent,
                                         &movedEvent,   &redrawEvent};

}  // namespace

bool SdlBackend::start(std::string& whyNot) {
  m_module = core::sdlModule(&whyNot);
  if (m_module == nullptr) {
    return false;
  }
  char why[256] = {};
  SIZEL screen{0, 0};
  int dpi = 0;
  if (!m_module->startDisplay(&kEvents, m_desktopMode, screenSizeFromEnvironment(), &screen, &dpi, why,
                              sizeof why)) {
    whyNot = why;
    return false;
  }
  m_screen = screen;
  m_dpi = dpi;
  return true;
}

void SdlBackend::damageNoted() {
  m_module->wakeDisplay();
}

bool SdlBackend::composesWherePainted() const {
  return !t_hostThread;
}

ShownPels& SdlBackend::shownOf(std::uint32_t id, int width, int height) {
  ShownPels& shown = m_shown[id];
  if (shown.width() != width || shown.height() != height) {
    shown.reset(width, height);
  }
  return shown;
}

bool SdlBackend::hostNeedsPresent(const core::Surface* desktop, const core::Region& changed,
                                  const std::vector<TopLevelView>& views) {
  if (g_hostAsked.load() ||
      !std::equal(views.begin(), views.end(), m_handed.begin(), m_handed.end(), &sameHostView)) {
    return true;
  }
  // Only the part of each window that changed is hashed, and only until a chunk differs.
  const auto differs = [&](std::uint32_t id, const RECTL& window, const WindowPels& pels) {
    const std::vector<RECTL> areas = windowAreas(changed, window);
    if (areas.empty()) {
      return false;
    }
    const auto shown = m_shown.find(id);
    return shown == m_shown.end() || shown->second.width() != widthOf(window) ||
           shown->second.height() != heightOf(window) || shown->second.differs(pels, heightOf(window), areas);
  };
  if (m_desktopMode) {
    const WindowPels pels = desktop != nullptr
                                ? WindowPels{desktop->pixels.data(), desktop->width, desktop->height}
                                : WindowPels{};
    return differs(0, RECTL{0, 0, m_screen.cx, m_screen.cy}, pels);
  }
  for (const TopLevelView& view : views) {
    // A minimised window's host window shows nothing of it; it is sent whole when restored.
    if (view.iconic || core::rectEmpty(core::rectIntersect(changed.bounds(), view.screenRect))) {
      continue;
    }
    WindowPels pels;
    std::optional<core::SurfaceLock> lock;
    if (view.surface) {
      lock.emplace(*view.surface);
      const core::Surface& surface = lock->surface();
      pels =
          WindowPels{surface.pixels.empty() ? nullptr : surface.pixels.data(), surface.width, surface.height};
    }
    if (differs(view.hwnd, view.screenRect, pels)) {
      return true;
    }
  }
  return false;
}

void SdlBackend::present(const core::Surface* desktop, const core::Region& changed,
                         const std::vector<TopLevelView>& views) {
  // The module reads the pels only while it is called on its own thread. A composition on
  // another thread (at the end of a paint, or a snapshot's) wakes it only when the host is to
  // show something else: the SDL thread then composes that part again and presents it.
  if (!t_composingForHost) {
    if (hostNeedsPresent(desktop, changed, views)) {
      if (changed.empty()) {
        noteDamage(RECTL{0, 0, m_screen.cx, m_screen.cy});
      }
      for (const RECTL& r : changed.rects()) {
        noteDamage(r);
      }
    }
    return;
  }
  g_hostAsked.store(false);
  m_handed.clear();
  for (const TopLevelView& view : views) {
    TopLevelView handed = view;
    handed.surface.reset();
    m_handed.push_back(std::move(handed));
  }
  // The records of windows that went are dropped.
  for (auto it = m_shown.begin(); it != m_shown.end();) {
    const bool shown =
        m_desktopMode ? it->first == 0 : std::any_of(views.begin(), views.end(), [&](const TopLevelView& v) {
          return v.hwnd == it->first;
        });
    it = shown ? std::next(it) : m_shown.erase(it);
  }
  std::vector<core::SdlHostView> hostViews;
  hostViews.reserve(views.size());
  for (const TopLevelView& view : views) {
    core::SdlHostView host;
    host.id = view.hwnd;
    host.rect = view.screenRect;
    host.popup = view.popup;
    host.active = view.active;
    host.minimized = view.iconic;
    host.dragArea = view.dragArea;
    host.title = view.title.c_str();
    const PointerImage* icon = view.icon.get();
    const std::size_t pels = icon != nullptr ? static_cast<std::size_t>(std::max(icon->width, 0)) *
                                                   static_cast<std::size_t>(std::max(icon->height, 0))
                                             : 0;
    if (pels != 0 && icon->andMask.size() == pels && icon->xorMask.size() == pels) {
      host.iconKey = reinterpret_cast<std::uintptr_t>(icon);
      host.iconWidth = icon->width;
      host.iconHeight = icon->height;
      host.iconAnd = icon->andMask.data();
      host.iconXor = icon->xorMask.data();
    }
    hostViews.push_back(host);
  }
  const std::vector<RECTL>& rects = changed.rects();
  const PelSource source{desktop, &views, &changed, this, m_screen};
  const core::SdlPelReader reader{&readPels, &source};
  m_module->presentDisplay(&reader, rects.data(), rects.size(), hostViews.data(), hostViews.size());
}

bool SdlBackend::setHostClipboardText(const std::string& cp850) {
  return m_module->setClipboardText(core::cp850ToUtf8(cp850).c_str());
}

std::optional<std::string> SdlBackend::hostClipboardText() {
  std::string utf8;
  const auto take = [](const char* text, void* context) { *static_cast<std::string*>(context) = text; };
  if (!m_module->clipboardText(take, &utf8)) {
    return std::nullopt;
  }
  return core::cp850FromUtf8(utf8);
}

void SdlBackend::pointerChanged(const PointerImage& pointer) {
  const std::size_t pels = static_cast<std::size_t>(std::max(pointer.width, 0)) *
                           static_cast<std::size_t>(std::max(pointer.height, 0));
  const bool whole = pointer.andMask.size() == pels && pointer.xorMask.size() == pels;
  m_module->setPointer(pointer.systemId, whole ? pointer.width : 0, whole ? pointer.height : 0,
                       pointer.hotspot, pointer.andMask.data(), pointer.xorMask.data());
}

}  // namespace pm::display
