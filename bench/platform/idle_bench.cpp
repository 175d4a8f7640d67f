// Idle cost: three windows on two threads, both asleep in WinGetMsg, for ten seconds. The
// context switches of those threads over that time are reported as "wakeups"; it should be 0.
#include <benchmark/benchmark.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <latch>
#include <string>
#include <thread>

#include "pm/win.h"
#include "win/queue.h"

namespace {

// Counts how often two sleeping message-loop threads are switched while nothing happens. Each
// thread creates its queue and windows, publishes its thread id and queue handle, and releases a
// latch; the benchmark waits for that and for idle queues, then compares the kernel's counters
// across the sleep. WM_QUIT ends each loop, without which the joins would hang.
long contextSwitches(long linuxTid) {
  std::ifstream status("/proc/self/task/" + std::to_string(linuxTid) + "/status");
  long total = 0;
  std::string line;
  while (std::getline(status, line)) {
    // Matches only at the start of the line; both counters are added, so 5 voluntary and 2
    // nonvoluntary switches give 7.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
      total += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return total;
}

struct IdleThread {
  std::thread thread;
  long linuxTid = 0;
  HMQ hmq = 0;
};

void startIdleThread(IdleThread& t, int windows) {
  std::latch ready{1};
  // The thread keeps a reference to t, so t must stay in place until the join.
  t.thread = std::thread([&t, &ready, windows] {
    t.linuxTid = static_cast<long>(::syscall(SYS_gettid));
    const HAB hab = WinInitialize(0);
    t.hmq = WinCreateMsgQueue(hab, 0);
    for (int i = 0; i < windows; ++i) {
      WinCreateWindow(HWND_DESKTOP, WC_STATIC, "idle", 0, 10 * i, 0, 50, 50, 0, HWND_TOP,
                      static_cast<ULONG>(i), nullptr, nullptr);
    }
    ready.count_down();
    QMSG qmsg{};
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyMsgQueue(t.hmq);
    WinTerminate(hab);
  });
  ready.wait();
}

void BM_IdleWakeups(benchmark::State& state) {
  for (auto _ : state) {
    IdleThread a;
    IdleThread b;
    startIdleThread(a, 2);
    startIdleThread(b, 1);
    pm::win::waitAllQueuesIdle(60000);
    const long before = contextSwitches(a.linuxTid) + contextSwitches(b.linuxTid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const long after = contextSwitches(a.linuxTid) + contextSwitches(b.linuxTid);
    state.counters["wakeups"] = static_cast<double>(after - before);
    WinPostQueueMsg(a.hmq, WM_QUIT, nullptr, nullptr);
    WinPostQueueMsg(b.hmq, WM_QUIT, nullptr, nullptr);
    a.thread.join();
    b.thread.join();
  }
}
// Fixed at one iteration, as a sleeping benchmark uses little processor time and the library would
// otherwise repeat it.
BENCHMARK(BM_IdleWakeups)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
