// WinAlarm: each style plays the tone its system values give, silence when alarms are off, and
// bad arguments fail with a last error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/thread_state.h"
#include "dos/beep.h"
#include "pm/pmerr.h"
#include "pm/win.h"
#include "pm/winpos.h"
#include "win/sysvalues.h"

namespace {

class AlarmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No sound card in tests: the dummy driver takes the samples and the call still lasts.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    pm::win::resetSystemTables();
    pm::core::takeError();
  }
  void TearDown() override { pm::win::resetSystemTables(); }
};

struct AlarmCase {
  ULONG style;
  LONG frequencyValue;
  LONG durationValue;
  ULONG frequency;
};

TEST_F(AlarmTest, EachStylePlaysTheToneItsSystemValuesSet) {
  constexpr AlarmCase kCases[] = {
      {WA_WARNING, SV_WARNINGFREQ, SV_WARNINGDURATION, 1100},
      {WA_NOTE, SV_NOTEFREQ, SV_NOTEDURATION, 1300},
      {WA_ERROR, SV_ERRORFREQ, SV_ERRORDURATION, 300},
  };
  for (const AlarmCase& c : kCases) {
    // Durations are kept short: the call lasts as long as its tone.
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, c.frequencyValue, static_cast<LONG>(c.frequency)));
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, c.durationValue, 3));
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, c.style)) << c.style;
    const pm::dos::Tone tone = pm::dos::lastTone();
    EXPECT_EQ(tone.frequency, c.frequency) << c.style;
    EXPECT_EQ(tone.duration, 3U) << c.style;
  }
}

TEST_F(AlarmTest, SwitchedOffAlarmsSucceedInSilence) {
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_WARNINGDURATION, 2));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_WARNINGFREQ, 700));
  ASSERT_TRUE(WinAlarm(HWND_DESKTOP, WA_WARNING));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_ALARM, 0));
  ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_ERRORFREQ, 250));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
  EXPECT_EQ(pm::dos::lastTone().frequency, 700U) << "nothing was played";
}

TEST_F(AlarmTest, BadArgumentsFailWithALastError) {
  EXPECT_FALSE(WinAlarm(0x12345, WA_NOTE));
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_INVALID_HWND);
  EXPECT_FALSE(WinAlarm(HWND_DESKTOP, WA_CWINALARMS));
  EXPECT_EQ(ERRORIDERROR(pm::core::takeError()), PMERR_PARAMETER_OUT_OF_RANGE);
}

}  // namespace
