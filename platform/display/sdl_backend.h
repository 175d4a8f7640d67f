// The sdl backend: the PM desktop on the Linux desktop through SDL2, which lives in the SDL
// module (core/sdl_module.h) loaded when this backend starts, so a headless program maps none
// of it.
//
// Seamless mode ("sdl") shows each visible top-level PM window as a borderless host window at
// its place, the host screen being the PM desktop; desktop mode ("sdl-desktop") shows the whole
// PM desktop (PM_SCREEN) in one host window. SDL runs on the module's own thread, sleeping until
// there is work, and presents only the pels that changed, read from each window's own surface
// (desktop mode: the composed screen), through the window surfaces. Host input and window
// events go through display/input.h.
//
// What each host window shows is this side's record (display/shown_pels.h), so that the thread
// that painted finds out itself whether its paint changed anything for the host: the display
// composes there at the end of a paint, and a present off the SDL thread (that one's, or a
// snapshot's) wakes the SDL thread only when a pel of what it composed differs from what was
// handed on, the windows changed, or the host asked for pels again. The SDL thread then
// composes and presents, and the module sends the bands the record answers as changed.
//
// Contract: as every Backend. One sdl backend per process (SDL's video is process-wide). The
// records and the views last handed on are guarded by the display's compose lock (every
// present holds it).
#ifndef PM_DISPLAY_SDL_BACKEND_H
#define PM_DISPLAY_SDL_BACKEND_H

#include <atomic>
#include <map>
#include <vector>

#include "core/sdl_module.h"
#include "display/backend.h"
#include "display/shown_pels.h"

namespace pm::display {

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(bool desktopMode) : m_desktopMode(desktopMode) {}

  const char* name() const override { return m_desktopMode ? "sdl-desktop" : "sdl"; }
  SIZEL screenSize() const override { return m_screen; }
  bool start(std::string& whyNot) override;
  void damageNoted() override;
  bool composesWherePainted() const override;
  void present(const core::Surface* desktop, const core::Region& changed,
               const std::vector<TopLevelView>& views) override;
  int hostDpi() const override { return m_dpi; }
  bool showsBackground() const override { return m_desktopMode; }
  void pointerChanged(const PointerImage& pointer) override;
  bool setHostClipboardText(const std::string& cp850) override;
  std::optional<std::string> hostClipboardText() override;

  bool holdsChanges() const override;

  // Hands the module a window's pels (its place on the screen `window`) during a present on
  // the SDL thread, with the bands that differ from its record (those `changed` covers, and
  // those a composition on another thread found), which then holds them.
  void handOn(std::uint32_t id, const RECTL& window, const WindowPels& pels, const core::Region& changed,
              core::SdlPelUse use, void* useContext);
  RECTL screenRect() const { return RECTL{0, 0, m_screen.cx, m_screen.cy}; }

 private:
  // A host window's record: what it shows, and the bands found changed and not yet handed on.
  struct Record {
    ShownPels shown;
    std::vector<core::SdlPelBand> pending;
  };
  // The record of a window, made anew (nothing known) for one new to the host or of another size.
  Record& recordOf(std::uint32_t id, const RECTL& window);
  // Takes the bands of a window that `changed` covers and that differ from its record into the
  // record, and keeps them to hand on; answers whether there were any.
  bool noteChanges(std::uint32_t id, const RECTL& window, const WindowPels& pels,
                   const core::Region& changed);
  // The same for every shown window of a composition on another thread.
  bool takeChanges(const core::Surface* desktop, const core::Region& changed,
                   const std::vector<TopLevelView>& views);

  const bool m_desktopMode;
  const core::SdlModule* m_module = nullptr;  // set by start(), before any other thread sees this
  SIZEL m_screen{0, 0};
  int m_dpi = 0;
  std::map<std::uint32_t, Record> m_records;  // by window (0: the desktop window)
  std::vector<TopLevelView> m_handed;         // the views last handed on, without surfaces
};

}  // namespace pm::display

#endif
