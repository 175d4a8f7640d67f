// The sdl backend: the PM desktop on the Linux desktop through SDL2, which lives in the SDL
// module (core/sdl_module.h) loaded when this backend starts, so a headless program maps none
// of it.
//
// Seamless mode ("sdl") shows each visible top-level PM window as a borderless host window at
// its place, the host screen being the PM desktop; desktop mode ("sdl-desktop") shows the whole
// PM desktop (PM_SCREEN) in one host window. SDL runs on the module's own thread, sleeping until
// there is work: damage wakes it, it composes, and it presents only the pels that changed,
// read from each window's own surface (desktop mode: the composed screen), through the window
// surfaces. Host input and window events go through display/input.h.
//
// Contract: as every Backend. One sdl backend per process (SDL's video is process-wide).
#ifndef PM_DISPLAY_SDL_BACKEND_H
#define PM_DISPLAY_SDL_BACKEND_H

#include <atomic>

#include "core/sdl_module.h"
#include "display/backend.h"

namespace pm::display {

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(bool desktopMode) : m_desktopMode(desktopMode) {}

  const char* name() const override { return m_desktopMode ? "sdl-desktop" : "sdl"; }
  SIZEL screenSize() const override { return m_screen; }
  bool start(std::string& whyNot) override;
  void damageNoted() override;
  void present(const core::Surface* desktop, const core::Region& changed,
               const std::vector<TopLevelView>& views) override;
  int hostDpi() const override { return m_dpi; }
  bool showsBackground() const override { return m_desktopMode; }
  void pointerChanged(const PointerImage& pointer) override;
  bool setHostClipboardText(const std::string& cp850) override;
  std::optional<std::string> hostClipboardText() override;

 private:
  const bool m_desktopMode;
  const core::SdlModule* m_module = nullptr;  // set by start(), before any other thread sees this
  SIZEL m_screen{0, 0};
  int m_dpi = 0;
};

}  // namespace pm::display

#endif
