// The SDL module's table: the functions the platform reaches SDL2 through (see
// core/sdl_module.h). Built as libpm-sdl.so and loaded at run time.
#include "core/sdl_module.h"

#include <SDL.h>

#include "sdl/sdl_display.h"

namespace {

// Plays 16-bit mono sound through SDL's audio queue and publishes these functions, together with
// the display ones, as one constant table behind a single exported function. The device number
// from opening is what the later audio calls take.
std::uint32_t openAudio(unsigned* sampleRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  // Only the frequency may differ from the request; SDL converts the rest, so the caller needs the
  // rate in have.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    // SDL counts subsystem starts, so a failed open must give its own back.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  if (sampleRate != nullptr) {
    *sampleRate = static_cast<unsigned>(have.freq);
  }
  return device;
}

void playAudio(std::uint32_t device, const std::int16_t* samples, std::size_t count) {
  // Clearing first makes new samples replace queued ones instead of following them.
  SDL_ClearQueuedAudio(device);
  SDL_QueueAudio(device, samples, static_cast<Uint32>(count * sizeof(std::int16_t)));
  // SDL opens devices paused, and stopAudio pauses them again.
  SDL_PauseAudioDevice(device, 0);
}

void stopAudio(std::uint32_t device) {
  SDL_PauseAudioDevice(device, 1);
  SDL_ClearQueuedAudio(device);
}

void closeAudio(std::uint32_t device) {
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

const pm::core::SdlModule kModule = [] {
  pm::core::SdlModule m;
  m.openAudio = openAudio;
  m.playAudio = playAudio;
  m.stopAudio = stopAudio;
  m.closeAudio = closeAudio;
  m.startDisplay = pm::sdl::startDisplay;
  m.wakeDisplay = pm::sdl::wakeDisplay;
  m.presentDisplay = pm::sdl::presentDisplay;
  m.setPointer = pm::sdl::setPointer;
  m.setClipboardText = pm::sdl::setClipboardText;
  m.clipboardText = pm::sdl::clipboardText;
  return m;
}();

}  // namespace

extern "C" __attribute__((visibility("default"))) const pm::core::SdlModule* pm_sdl_module() {
  return &kModule;
}
