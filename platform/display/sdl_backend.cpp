// The sdl backend's platform side: the SDL module does the host's part.
#include "display/sdl_backend.h"

#include <algorithm>

#include "core/cp850.h"
#include "core/shared_surface.h"
#include "display/display.h"
#include "display/input.h"

namespace pm::display {
namespace {

// Whether this thread composes for the host (the SDL thread, in its compose event).
thread_local bool t_composingForHost = false;

void composeEvent() {
  t_composingForHost = true;
  composeWhenPainted();
  t_composingForHost = false;
}

void redrawEvent(RECTL area) {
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

// What a present reads the host windows' pels from: the composed screen in desktop mode, each
// view's own surface in seamless mode, locked while the module reads it.
struct PelSource {
  const core::Surface* desktop;
  const std::vector<TopLevelView>* views;
};

void readPels(const void* context, std::uint32_t id, core::SdlPelUse use, void* useContext) {
  const auto& source = *static_cast<const PelSource*>(context);
  if (id == 0) {
    if (source.desktop != nullptr) {
      use(useContext, source.desktop->pixels.data(), source.desktop->width, source.desktop->height);
    } else {
      use(useContext, nullptr, 0, 0);
    }
    return;
  }
  for (const TopLevelView& view : *source.views) {
    if (view.hwnd == id && view.surface) {
      core::SurfaceLock lock(*view.surface);
      const core::Surface& pels = lock.surface();
      use(useContext, pels.pixels.empty() ? nullptr : pels.pixels.data(), pels.width, pels.height);
      return;
    }
  }
  use(useContext, nullptr, 0, 0);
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

void SdlBackend::present(const core::Surface* desktop, const core::Region& changed,
                         const std::vector<TopLevelView>& views) {
  // The module reads the pels only while it is called on its own thread; a composition on
  // another thread (a snapshot's) is composed and presented again there.
  if (!t_composingForHost) {
    noteDamage(RECTL{0, 0, m_screen.cx, m_screen.cy});
    return;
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
  const PelSource source{desktop, &views};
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
