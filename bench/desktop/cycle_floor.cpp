// The floor of a sampling cycle: the least a program built as Plenora is built must do for one
// cycle, without any of the platform. A sampling thread sleeps for the interval, asks five
// paths for their figures (statvfs), then hands the window's thread a request and sleeps until
// it is answered; the window's thread, woken by it, paints a chart-sized surface as the chart
// is painted (the whole background, then five boxes) and answers. Nothing is shown: the figure
// is the processor time of those steps alone, read from outside as the driver reads Plenora's.
//
//   cycle_floor [INTERVAL_MS] [PATH ...]
//
// It runs until it is killed; it writes "ready" on standard output once its threads run.
#include <sys/statvfs.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// About the main window's client at five drives: 16 average characters a column.
constexpr int kWidth = 567;
constexpr int kHeight = 172;

struct Handoff {
  std::mutex mutex;
  std::condition_variable wake;
  bool asked = false;
  bool answered = false;
};

void fillRect(std::vector<std::uint32_t>& surface, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = surface.data() + static_cast<std::size_t>(y) * kWidth;
    for (int x = x0; x < x1; ++x) {
      row[x] = colour;
    }
  }
}

void paintChart(std::vector<std::uint32_t>& surface) {
  fillRect(surface, 0, 0, kWidth, kHeight, 0xFFFFFF);
  constexpr int kColumn = (kWidth - 7) / 5;
  for (int i = 0; i < 5; ++i) {
    fillRect(surface, i * kColumn + 7, 6, (i + 1) * kColumn - 7, kHeight - 40, 0xCCCCCC);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int intervalMs = argc > 1 ? std::atoi(argv[1]) : 1000;
  std::vector<std::string> paths;
  for (int i = 2; i < argc; ++i) {
    paths.emplace_back(argv[i]);
  }
  if (paths.empty()) {
    paths.assign(5, "/");
  }
  Handoff handoff;
  std::vector<std::uint32_t> surface(static_cast<std::size_t>(kWidth) * kHeight);
  std::thread window([&] {
    std::unique_lock lock(handoff.mutex);
    for (;;) {
      handoff.wake.wait(lock, [&] { return handoff.asked; });
      handoff.asked = false;
      lock.unlock();
      paintChart(surface);
      lock.lock();
      handoff.answered = true;
      handoff.wake.notify_all();
    }
  });
  std::thread sampler([&] {
    std::mutex pauseMutex;
    std::condition_variable pause;
    std::uint64_t total = 0;
    for (;;) {
      for (const std::string& path : paths) {
        struct statvfs figures {};
        if (statvfs(path.c_str(), &figures) == 0) {
          total += figures.f_bavail;
        }
      }
      {
        std::unique_lock lock(handoff.mutex);
        handoff.asked = true;
        handoff.answered = false;
        handoff.wake.notify_all();
        handoff.wake.wait(lock, [&] { return handoff.answered; });
      }
      std::unique_lock lock(pauseMutex);
      pause.wait_for(lock, std::chrono::milliseconds(intervalMs), [] { return false; });
      if (total == 1) {
        std::puts("");  // keeps the figures' use from being optimised away
      }
    }
  });
  std::puts("ready");
  std::fflush(stdout);
  window.join();
  sampler.join();
  return 0;
}
