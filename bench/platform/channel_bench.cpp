// The automation channel's round trip: connect, send one command, read the answer, as pmctl
// does, with an executor that does nothing, so the figure is the channel's own cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "control/channel.h"
#include "control/client.h"

namespace {

void BM_ChannelRoundTrip(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "pm-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string why;
  {
    auto channel = pm::control::Channel::start(
        folder + "/ctl", [](const pm::control::Command&) { return pm::control::Reply{}; }, why);
    if (!channel) {
      state.SkipWithError(why.c_str());
      return;
    }
    for (auto _ : state) {
      benchmark::DoNotOptimize(pm::control::exchange(channel->path(), "tree\n", why));
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChannelRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
