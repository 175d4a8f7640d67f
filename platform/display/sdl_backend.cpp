// The sdl backend's platform side: the SDL module does the host's part.
#include "display/sdl_backend.h"

#include <algorithm>
#include <optional>

#include "core/cp850.h"
#include "core/region.h"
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
// A field that present() hands the module must be compared here too, and in the module's
// sameView.
bool sameHostView(const TopLevelView& a, const TopLevelView& b) {
  return a.hwnd == b.hwnd && core::rectEqual(a.screenRect, b.screenRect) && a.iconic == b.iconic &&
         a.popup == b.popup && a.active == b.active && core::rectEqual(a.dragArea, b.dragArea) &&
         a.icon == b.icon && a.title == b.title;
}

WindowPels pelsOf(const core::Surface* surface) {
  return surface != nullptr && !surface->pixels.empty()
             ? WindowPels{surface->pixels.data(), surface->width, surface->height}
             : WindowPels{};
}

// What a present reads the host windows' pels from: the composed screen in desktop mode, each
// view's own surface in seamless mode, locked while the module reads it, with the part that
// changed.
struct PelSource {
  const core::Surface* desktop;
  const std::vector<TopLevelView>* views;
  const core::Region* changed;
  SdlBackend* backend;
};

void readPels(const void* context, std::uint32_t id, core::SdlPelUse use, void* useContext) {
  const auto& source = *static_cast<const PelSource*>(context);
  if (id == 0) {
    source.backend->handOn(id, source.backend->screenRect(), pelsOf(source.desktop), *source.changed, use,
                           useContext);
    return;
  }
  for (const TopLevelView& view : *source.views) {
    if (view.hwnd == id && view.surface) {
      core::SurfaceLock lock(*view.surface);
      source.backend->handOn(id, view.screenRect, pelsOf(&lock.surface()), *source.changed, use, useContext);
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

SdlBackend::Record& SdlBackend::recordOf(std::uint32_t id, const RECTL& window) {
  Record& record = m_records[id];
  const int width = static_cast<int>(widthOf(window));
  const int height = static_cast<int>(heightOf(window));
  if (record.shown.width() != width || record.shown.height() != height) {
    // A window new to the host or of another size: its host window is sent whole.
    record.shown.reset(width, height);
    record.pending.clear();
  }
  return record;
}

bool SdlBackend::noteChanges(std::uint32_t id, const RECTL& window, const WindowPels& pels,
                             const core::Region& changed) {
  const std::vector<RECTL> areas = windowAreas(changed, window);
  if (areas.empty()) {
    return false;
  }
  Record& record = recordOf(id, window);
  return record.shown.update(pels, static_cast<int>(heightOf(window)), areas, record.pending);
}

void SdlBackend::handOn(std::uint32_t id, const RECTL& window, const WindowPels& pels,
                        const core::Region& changed, core::SdlPelUse use, void* useContext) {
  // The bands found changed before are hashed again with the pels now handed on, so that the
  // record holds what the host is sent, whatever was drawn there since.
  Record& record = recordOf(id, window);
  std::vector<RECTL> areas = windowAreas(changed, window);
  for (const core::SdlPelBand& b : record.pending) {
    areas.push_back(RECTL{b.x, b.y, b.x + b.w, b.y + b.h});
  }
  record.shown.forget(record.pending);
  record.pending.clear();
  std::vector<core::SdlPelBand> bands;
  record.shown.update(pels, static_cast<int>(heightOf(window)), areas, bands);
  use(useContext, pels.pels, pels.width, pels.height, bands.data(), bands.size());
}

bool SdlBackend::takeChanges(const core::Surface* desktop, const core::Region& changed,
                             const std::vector<TopLevelView>& views) {
  if (m_desktopMode) {
    return noteChanges(0, screenRect(), pelsOf(desktop), changed);
  }
  bool any = false;
  for (const TopLevelView& view : views) {
    // A minimised window's host window shows nothing of it; it is sent whole when restored.
    if (view.iconic || core::rectEmpty(core::rectIntersect(changed.bounds(), view.screenRect))) {
      continue;
    }
    if (view.surface) {
      core::SurfaceLock lock(*view.surface);
      any = noteChanges(view.hwnd, view.screenRect, pelsOf(&lock.surface()), changed) || any;
    } else {
      any = noteChanges(view.hwnd, view.screenRect, WindowPels{}, changed) || any;
    }
  }
  return any;
}

bool SdlBackend::holdsChanges() const {
  return std::any_of(m_records.begin(), m_records.end(),
                     [](const auto& r) { return !r.second.pending.empty(); });
}

void SdlBackend::present(const core::Surface* desktop, const core::Region& changed,
                         const std::vector<TopLevelView>& views) {
  // The module reads the pels only while it is called on its own thread. A composition on
  // another thread (at the end of a paint, or a snapshot's) wakes it only when the host is to
  // show something else. Bands that changed are kept for the SDL thread's next composition; a
  // change of the windows, or the host asking for pels again, has that composition take the
  // area again.
  if (!t_composingForHost) {
    if (g_hostAsked.load() ||
        !std::equal(views.begin(), views.end(), m_handed.begin(), m_handed.end(), &sameHostView)) {
      if (changed.empty()) {
        noteDamage(screenRect());
      }
      for (const RECTL& r : changed.rects()) {
        noteDamage(r);
      }
    } else if (takeChanges(desktop, changed, views)) {
      m_module->wakeDisplay();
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
  // The records of windows that went are dropped; the module reads the windows whose bands
  // changed before.
  core::Region touched = changed;
  for (auto it = m_records.begin(); it != m_records.end();) {
    const auto view =
        std::find_if(views.begin(), views.end(), [&](const TopLevelView& v) { return v.hwnd == it->first; });
    if (m_desktopMode ? it->first != 0 : view == views.end()) {
      it = m_records.erase(it);
      continue;
    }
    if (!it->second.pending.empty()) {
      touched.unite(m_desktopMode ? screenRect() : view->screenRect);
    }
    ++it;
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
  const std::vector<RECTL>& rects = touched.rects();
  const PelSource source{desktop, &views, &changed, this};
  const core::SdlPelReader reader{&readPels, &source};
  m_module->presentDisplay(&reader, rects.data(), rects.size(), hostViews.data(), hostViews.size());
  // What was not read is of a window the host does not show now (minimised, which is sent
  // whole when it shows again): those chunks are not known to be shown.
  for (auto& [id, record] : m_records) {
    record.shown.forget(record.pending);
    record.pending.clear();
  }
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
