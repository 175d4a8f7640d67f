// Calls into another thread with a time limit (runOnOwnerThreadUntil): an owner that answers
// gives its answer, one that is stopped makes the call give up on time, and a call given up
// before the owner took it never runs, even once the owner goes on.
#include <atomic>
#include <chrono>
#include <memory>

#include "testing/stopped_thread.h"
#include "testing/window_thread.h"
#include "win/window.h"
#include "win_fixture.h"

namespace pm::testing {
namespace {

using TimedCallTest = WinTest;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST_F(TimedCallTest, StoppedOwnerMakesTheCallGiveUpAndTheCallNeverRuns) {
  StoppedWindowThread owner(HWND_OBJECT, "owner", 0);
  auto ran = std::make_shared<std::atomic<bool>>(false);
  const auto start = steady_clock::now();
  const std::optional<MRESULT> answer = win::runOnOwnerThreadUntil(
      owner.hwnd(),
      [ran]() -> MRESULT {
        ran->store(true);
        return MRFROMLONG(1);
      },
      start + milliseconds(50));
  EXPECT_FALSE(answer.has_value());
  EXPECT_GE(steady_clock::now() - start, milliseconds(50));
  owner.letGo();
  EXPECT_FALSE(ran->load()) << "a call given up was still carried out";
}

TEST_F(TimedCallTest, AnsweringOwnersAndOwnWindowsGiveTheAnswer) {
  const HWND own = create("own");
  const std::optional<MRESULT> here = win::runOnOwnerThreadUntil(
      own, [] { return MRFROMLONG(7); }, steady_clock::now());
  ASSERT_TRUE(here.has_value());
  EXPECT_EQ(LONGFROMMR(*here), 7);

  HWND other = 0;
  {
    WindowThread owner([](HAB) {
      return WinCreateWindow(HWND_OBJECT, WC_STATIC, "other", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr,
                             nullptr);
    });
    other = owner.hwnd();
    const std::optional<MRESULT> there = win::runOnOwnerThreadUntil(
        other, [] { return MRFROMLONG(9); }, steady_clock::now() + std::chrono::seconds(30));
    ASSERT_TRUE(there.has_value());
    EXPECT_EQ(LONGFROMMR(*there), 9);
  }
  // A window that is gone answers 0 at once.
  const std::optional<MRESULT> gone = win::runOnOwnerThreadUntil(
      other, [] { return MRFROMLONG(5); }, steady_clock::now());
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(*gone, nullptr);
}

}  // namespace
}  // namespace pm::testing
