// DosBeep: the square wave, and a call that lasts its duration with and without a device.
#include "dos/beep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "pm/dos.h"

namespace pm::dos {
namespace {

TEST(SquareWaveTest, HalfPeriodsAlternateAtTheFrequencyAskedFor) {
  struct Case {
    unsigned frequency;
    unsigned rate;
  };
  // At 48000 samples a second 1000 Hz has periods of exactly 48 samples; 440 Hz at 44100 has about
  // 100.2 and 7000 Hz at 48000 about 6.9, so rounding each period to whole samples would drift
  // over the second.
  const Case cases[] = {{1000, 48000}, {440, 44100}, {37, 48000}, {7000, 48000}};
  for (const Case& c : cases) {
    std::vector<std::int16_t> samples(c.rate);  // one second
    // Carried from the first fill into the second, so that the two halves join as one wave.
    std::uint64_t phase = 0;
    fillSquareWave(samples.data(), samples.size() / 2, c.frequency, c.rate, 100, phase);
    fillSquareWave(samples.data() + samples.size() / 2, samples.size() - samples.size() / 2, c.frequency,
                   c.rate, 100, phase);
    EXPECT_EQ(samples.front(), 100);
    long rises = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      ASSERT_TRUE(samples[i] == 100 || samples[i] == -100);
      // The wave starts high, so 1000 Hz gives 999 rises in its second.
      rises += samples[i - 1] < 0 && samples[i] > 0 ? 1 : 0;
    }
    // One rise per period, the first period's start not counted.
    EXPECT_LE(std::labs(rises - (static_cast<long>(c.frequency) - 1)), 1)
        << c.frequency << " Hz at " << c.rate;
  }
}

// Only the lower bound is checked, since a busy machine may return later.
void expectBeepLasts(ULONG milliseconds) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DosBeep(880, milliseconds), NO_ERROR);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(milliseconds));
}

TEST(BeepTest, PlaysOnAnAudioDeviceForItsDuration) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // SDL reads the driver's name when its audio starts, so the variable is set before the reset.
  resetSpeaker();
  expectBeepLasts(10);
  EXPECT_TRUE(lastBeepPlayed()) << "the dummy driver opens a device";
  // No reset comes between, so this beep follows on the state the first one left.
  expectBeepLasts(5);
  resetSpeaker();
}

TEST(BeepTest, WaitsInSilenceWithoutADevice) {
  ::setenv("SDL_AUDIODRIVER", "plenora-no-such-driver", 1);
  resetSpeaker();
  expectBeepLasts(10);
  EXPECT_FALSE(lastBeepPlayed());
  resetSpeaker();
}

TEST(BeepTest, FrequenciesOutsideTheSpeakersRangeAreRefused) {
  ::setenv("SDL_AUDIODRIVER", "plenora-no-such-driver", 1);
  resetSpeaker();
  // Compared with later instead of a fixed value, as an earlier tone may still be recorded.
  const std::uint32_t before = lastTone().frequency;
  EXPECT_EQ(DosBeep(36, 10), ERROR_INVALID_FREQUENCY);
  EXPECT_EQ(DosBeep(32768, 10), ERROR_INVALID_FREQUENCY);
  // A duration of zero does not excuse a bad frequency.
  EXPECT_EQ(DosBeep(0, 0), ERROR_INVALID_FREQUENCY);
  EXPECT_EQ(lastTone().frequency, before) << "a refused beep does not sound";
  // The ends of the range themselves sound.
  EXPECT_EQ(DosBeep(37, 0), NO_ERROR);
  // The tone is recorded even with no device and no duration.
  EXPECT_EQ(lastTone().frequency, 37U);
  EXPECT_EQ(DosBeep(32767, 0), NO_ERROR);
  EXPECT_EQ(lastTone().frequency, 32767U);
  resetSpeaker();
}

}  // namespace
}  // namespace pm::dos
