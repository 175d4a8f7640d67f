// The SDL module: everything the platform does through SDL2 lives in a shared object of its own
// (libpm-sdl.so), loaded with dlopen the first time something needs it: the sdl display backend,
// or a tone that DosBeep plays. A program that does neither, such as every headless program
// that does not beep, maps no part of SDL2.
//
// The module is looked for beside the executable, then in the lib folder next to the
// executable's folder (bin/../lib, where the build puts it), with no setting needed. It hands
// over one table of plain functions; the table's version must match the platform's.
//
// Contract: sdlModule() may be called from any thread; the first call loads the module (once
// per process, never unloaded) and every later call answers the same table, or null with the
// same reason. The table's functions are safe to call from any thread as SDL's are.
#ifndef PM_CORE_SDL_MODULE_H
#define PM_CORE_SDL_MODULE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace pm::core {

// Changed whenever SdlModule changes, so that a stale module is refused rather than called.
constexpr std::uint32_t kSdlModuleVersion = 1;

struct SdlModule {
  std::uint32_t version = kSdlModuleVersion;

  // The beep's audio output: a mono 16-bit device. openAudio answers the device (0 when none
  // opens) and the sample rate it plays at; playAudio queues samples and starts playing,
  // replacing what was queued; stopAudio pauses and drops what is queued; closeAudio gives the
  // device back and ends SDL's audio when no device is left.
  std::uint32_t (*openAudio)(unsigned* sampleRate) = nullptr;
  void (*playAudio)(std::uint32_t device, const std::int16_t* samples, std::size_t count) = nullptr;
  void (*stopAudio)(std::uint32_t device) = nullptr;
  void (*closeAudio)(std::uint32_t device) = nullptr;
};

// The name of the module's entry point: extern "C" const SdlModule* pm_sdl_module(void).
constexpr const char* kSdlModuleEntry = "pm_sdl_module";
// The module's file name.
constexpr const char* kSdlModuleFile = "libpm-sdl.so";

// The loaded module's table, or null (with why set) when it cannot be found or loaded.
const SdlModule* sdlModule(std::string* whyNot = nullptr);

// True once the module was loaded into this process.
bool sdlModuleLoaded();

}  // namespace pm::core

#endif
