// A clock that tests move by hand, for timers and anything else that waits for time to pass.
//
// Installed for the life of the object; advance() moves time on and wakes every queue so that
// timers that became due are made. Safe to advance from any thread.
#ifndef PM_TESTING_FAKE_CLOCK_H
#define PM_TESTING_FAKE_CLOCK_H

#include <atomic>
#include <cstdint>

#include "win/queue.h"

namespace pm::testing {

class FakeClock final : public win::TimeSource {
 public:
  explicit FakeClock(std::uint64_t startMs = 1000) : m_now(startMs) { win::setTimeSource(this); }
  ~FakeClock() override { win::setTimeSource(nullptr); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  std::uint64_t nowMs() override { return m_now.load(); }
  bool advancesByItself() const override { return false; }
  void advance(std::uint64_t ms) {
    m_now += ms;
    win::noteTimeChanged();
  }

 private:
  std::atomic<std::uint64_t> m_now;
};

}  // namespace pm::testing

#endif
