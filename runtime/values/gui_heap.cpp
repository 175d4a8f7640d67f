// The value types' heap and its failure injection.
#include "values/gui_heap.h"

#include <atomic>
#include <cstdlib>

namespace {
// Allocations left before the injected failure; negative when none is armed.
std::atomic<long> g_countdown{-1};
std::atomic<bool> g_sticky{false};
// Set once a sticky countdown runs out; later allocations then fail without touching the
// countdown.
std::atomic<bool> g_failing{false};

bool injectedFailure() {
  if (g_failing.load(std::memory_order_relaxed)) {
    return true;
  }
  long left = g_countdown.load(std::memory_order_relaxed);
  while (left >= 0) {
    // A failed exchange reloads left, so racing threads each use up a count of their own.
    if (g_countdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
      // left is the count before the decrement: armed with 2, calls see 2, 1 and 0; the third
      // fails and leaves -1, which disarms the countdown.
      if (left == 0) {
        if (g_sticky.load(std::memory_order_relaxed)) {
          g_failing.store(true, std::memory_order_relaxed);
        }
        return true;
      }
      return false;
    }
  }
  return false;
}
}  // namespace

void* guiAlloc(std::size_t bytes) {
  if (injectedFailure()) {
    return nullptr;
  }
  return std::malloc(bytes);
}

void guiFree(void* block) {
  std::free(block);
}

// A negative after arms nothing and ends a sticky failure.
void guiHeapFailAfter(long after, bool sticky) {
  g_failing.store(false);
  g_sticky.store(sticky);
  g_countdown.store(after);
}

void guiHeapHeal() {
  g_countdown.store(-1);
  g_failing.store(false);
  g_sticky.store(false);
}
