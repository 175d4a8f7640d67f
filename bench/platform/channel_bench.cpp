// The automation channel's round trip: connect, send one command, read the answer, as pmctl
// does. With an executor that does nothing, the figure is the channel's own cost: alone, and
// with sixteen clients connected that never send or never read. With the real executor and a
// program whose window thread is stopped, tree and wait-idle 100 show that the channel still
// answers, and how soon.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "control/channel.h"
#include "control/client.h"
#include "pm/win.h"

namespace {

// A temporary folder for the channel's socket, removed with everything in it at the end.
class BenchFolder {
 public:
  BenchFolder() : m_path((std::filesystem::temp_directory_path() / "pm-bench-XXXXXX").string()) {
    m_made = ::mkdtemp(m_path.data()) != nullptr;
  }
  ~BenchFolder() {
    if (m_made) {
      std::error_code ignored;
      std::filesystem::remove_all(m_path, ignored);
    }
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  bool made() const { return m_made; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  bool m_made = false;
};

// The channel in the folder, with the executor given (null: the real one); null, with the
// benchmark skipped, when it cannot start.
std::unique_ptr<pm::control::Channel> startChannel(benchmark::State& state, const BenchFolder& folder,
                                                   pm::control::Executor executor) {
  std::string why = "no temporary folder";
  auto channel =
      folder.made() ? pm::control::Channel::start(folder.path() + "/ctl", std::move(executor), why) : nullptr;
  if (!channel) {
    state.SkipWithError(why.c_str());
  }
  return channel;
}

void BM_ChannelRoundTrip(benchmark::State& state) {
  const BenchFolder folder;
  const auto channel =
      startChannel(state, folder, [](const pm::control::Command&) { return pm::control::Reply{}; });
  std::string why;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pm::control::exchange(channel->path(), "tree\n", why));
  }
}
BENCHMARK(BM_ChannelRoundTrip)->Unit(benchmark::kMicrosecond);

// A client that connects and, at `flood`, sends a flood of commands it never reads the answers
// of; otherwise it sends nothing.
int connectIdle(const std::string& path, bool flood) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return -1;
  }
  if (flood) {
    std::string lines;
    for (int i = 0; i < 20000; ++i) {
      lines += "tree\n";
    }
    ::send(fd, lines.data(), lines.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  return fd;
}

void BM_ChannelRoundTripWithSixteenIdleClients(benchmark::State& state) {
  const BenchFolder folder;
  const auto channel = startChannel(state, folder, [](const pm::control::Command&) {
    return pm::control::Reply{"x\n", {}};
  });
  std::vector<int> idle;
  std::string why;
  for (auto _ : state) {
    // Every round meets sixteen clients that do nothing; one of them makes room for it.
    state.PauseTiming();
    for (const int fd : idle) {
      ::close(fd);
    }
    idle.clear();
    while (idle.size() < pm::control::kMaxClients) {
      idle.push_back(connectIdle(channel->path(), idle.size() % 2 == 1));
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(pm::control::exchange(channel->path(), "boxes\n", why));
  }
  for (const int fd : idle) {
    ::close(fd);
  }
}
BENCHMARK(BM_ChannelRoundTripWithSixteenIdleClients)->Unit(benchmark::kMicrosecond);

// A program whose window thread holds one window and then stops in its own work, until let go.
class StoppedProgram {
 public:
  StoppedProgram() {
    m_thread = std::thread([this] {
      const HAB hab = WinInitialize(0);
      const HMQ hmq = WinCreateMsgQueue(hab, 0);
      const HWND hwnd = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "stopped", WS_VISIBLE, 0, 0, 50, 50, 0,
                                        HWND_TOP, 1, nullptr, nullptr);
      m_created.count_down();
      m_release.wait();
      WinDestroyWindow(hwnd);
      WinDestroyMsgQueue(hmq);
      WinTerminate(hab);
    });
    m_created.wait();
  }
  ~StoppedProgram() {
    m_release.count_down();
    m_thread.join();
  }
  StoppedProgram(const StoppedProgram&) = delete;
  StoppedProgram& operator=(const StoppedProgram&) = delete;

 private:
  std::latch m_created{1};
  std::latch m_release{1};
  std::thread m_thread;
};

void BM_ChannelWithTheWindowThreadStopped(benchmark::State& state, const char* line) {
  const StoppedProgram program;
  const BenchFolder folder;
  const auto channel = startChannel(state, folder, nullptr);
  std::string why;
  for (auto _ : state) {
    if (!pm::control::exchange(channel->path(), line, why)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}
BENCHMARK_CAPTURE(BM_ChannelWithTheWindowThreadStopped, tree, "tree\n")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChannelWithTheWindowThreadStopped, wait_idle_100, "wait-idle 100\n")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
