// The speaker behind DosBeep: a square-wave generator and the SDL audio device it plays on.
#ifndef PM_DOS_BEEP_H
#define PM_DOS_BEEP_H

#include <cstddef>
#include <cstdint>

namespace pm::dos {

// Writes count samples of a square wave of the frequency at the sample rate: the first half of
// each period +amplitude, the second -amplitude. phase carries the position within the period
// from one call to the next (in units of 1/sampleRate periods), so the frequency holds exactly
// on average.
void fillSquareWave(std::int16_t* out, std::size_t count, unsigned frequency, unsigned sampleRate,
                    std::int16_t amplitude, std::uint64_t& phase);

// The frequency (Hz) and duration (ms) of the last tone asked for, played or not.
struct Tone {
  std::uint32_t frequency = 0;
  std::uint32_t duration = 0;
};
Tone lastTone();

// True when the last beep played on an audio device rather than waiting in silence.
bool lastBeepPlayed();
// Closes the audio device, so that the next beep tries to open one again.
void resetSpeaker();

}  // namespace pm::dos

#endif
