// The sampling thread's arithmetic: the used share from 64-bit byte counts, rounded halves up,
// and the pause after a cycle for every interval a profile or a user can give.
#include <gtest/gtest.h>

#include <cstdint>

#include "plenora.h"

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

TEST(UsedShare, RoundsToTheNearestHalvesUpInSixtyFourBits) {
  struct Case {
    std::uint64_t total;
    std::uint64_t free;
    LONG percent;
  };
  const Case cases[] = {
      {1000, 1000, 0},                         // empty
      {1000, 625, 38},                         // 37.5 % used: the half goes up
      {1000, 500, 50},                         //
      {1000, 250, 75},                         // a quarter free
      {1000, 0, 100},                          // full
      {1000, 996, 0},                          // 0.4 % stays 0
      {1000, 995, 1},                          // 0.5 % goes up
      {0, 0, 0},                               // an empty total is no division
      {100, 200, 0},                           // more free than total is read as all free
      {8 * 1024 * kGiB, 2 * 1024 * kGiB, 75},  // 8 TiB: far past what 32-bit products hold
      {UINT64_MAX, UINT64_MAX / 2, 50},        // the largest count does not overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UsedPercent(c.total, c.free), c.percent) << c.total << " " << c.free;
  }
}

TEST(SamplerPause, NegativeAndZeroIntervalsDoNotWaitAndLargeOnesDoNotWrap) {
  EXPECT_EQ(PauseMilliseconds(0), 0U);
  EXPECT_EQ(PauseMilliseconds(-1), 0U);
  EXPECT_EQ(PauseMilliseconds(-2147483647 - 1), 0U);
  EXPECT_EQ(PauseMilliseconds(30), 30000U);
  // More seconds than 32 bits of milliseconds hold wait the longest pause, not a wrapped short one.
  EXPECT_EQ(PauseMilliseconds(2147483647), 0xFFFFFFFFU);
}

}  // namespace
