// DosBeep: a square wave through SDL audio (in the SDL module, loaded at the first beep), or
// silence when the module or an audio device cannot be had; either way the call lasts the
// duration asked for.
#include "dos/beep.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/crit_sec.h"
#include "core/platform_lock.h"
#include "core/sdl_module.h"
#include "pm/dos.h"

namespace pm::dos {
namespace {

constexpr ULONG kLowestFrequency = 0x25;
constexpr ULONG kHighestFrequency = 0x7FFF;
constexpr std::int16_t kAmplitude = 6000;

// The one audio device of the process's beeps, opened on the first beep. Beeps follow one
// another as the system speaker's do, so one lock covers a whole beep.
class Speaker {
 public:
  void beep(ULONG frequency, ULONG duration) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(duration);
    core::PlatformLock lock(m_mutex);
    m_lastFrequency.store(frequency);
    m_lastDuration.store(duration);
    if (!m_tried) {
      m_tried = true;
      open();
    }
    m_played.store(m_device != 0);
    if (m_device != 0) {
      play(frequency, duration);
    }
    std::this_thread::sleep_until(deadline);
    if (m_device != 0) {
      m_audio->stopAudio(m_device);
    }
  }

  void reset() {
    core::PlatformLock lock(m_mutex);
    close();
    m_tried = false;
  }

  bool played() const { return m_played.load(); }
  Tone lastTone() const { return {m_lastFrequency.load(), m_lastDuration.load()}; }

 private:
  void open() {
    m_audio = core::sdlModule();
    if (m_audio != nullptr) {
      m_device = m_audio->openAudio(&m_rate);
    }
  }

  void close() {
    if (m_device != 0) {
      m_audio->closeAudio(m_device);
      m_device = 0;
    }
  }

  void play(ULONG frequency, ULONG duration) {
    const std::size_t count = static_cast<std::size_t>(std::uint64_t{m_rate} * duration / 1000U);
    std::vector<std::int16_t> samples(count);
    std::uint64_t phase = 0;
    fillSquareWave(samples.data(), samples.size(), frequency, m_rate, kAmplitude, phase);
    m_audio->playAudio(m_device, samples.data(), samples.size());
  }

  std::mutex m_mutex;
  bool m_tried = false;
  const core::SdlModule* m_audio = nullptr;
  std::uint32_t m_device = 0;
  unsigned m_rate = 48000;
  std::atomic<bool> m_played{false};
  std::atomic<ULONG> m_lastFrequency{0};
  std::atomic<ULONG> m_lastDuration{0};
};

Speaker& speaker() {
  static Speaker* instance = new Speaker;
  return *instance;
}

}  // namespace

void fillSquareWave(std::int16_t* out, std::size_t count, unsigned frequency, unsigned sampleRate,
                    std::int16_t amplitude, std::uint64_t& phase) {
  if (sampleRate == 0) {
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = phase * 2 < sampleRate ? amplitude : static_cast<std::int16_t>(-amplitude);
    phase = (phase + frequency) % sampleRate;
  }
}

Tone lastTone() {
  return speaker().lastTone();
}

bool lastBeepPlayed() {
  return speaker().played();
}

void resetSpeaker() {
  speaker().reset();
}

}  // namespace pm::dos

APIRET DosBeep(ULONG frequency, ULONG duration) {
  pm::core::critSecGate();
  if (frequency < pm::dos::kLowestFrequency || frequency > pm::dos::kHighestFrequency) {
    return ERROR_INVALID_FREQUENCY;
  }
  pm::dos::speaker().beep(frequency, duration);
  return NO_ERROR;
}
