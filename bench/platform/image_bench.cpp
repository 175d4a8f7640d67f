// Loading a bitmap-array file whose entries all point at one block of bits, as a hostile file
// does: the time of one load and the process's peak memory after it (peak_rss_MiB; run this
// benchmark alone, with --benchmark_filter=SharedBlock, for a figure of its own).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "gpi/bitmap_store.h"
#include "pm/gpi.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8U);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFFU);
  put16(b, at + 2, v >> 16U);
}

// `entries` array entries, each a side x side bitmap of 1 bit per pel in the 12-byte header
// form, all of whose bits offsets point at one block at the end: 2 MiB of bits for 4096.
Bytes sharedBlockArray(std::uint32_t entries, std::uint32_t side) {
  constexpr std::size_t kEntry = 14 + 14 + 12 + 6;  // array header, file header, info, 2 colours
  Bytes file(entries * kEntry, 0);
  const auto block = static_cast<std::uint32_t>(file.size());
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t at = i * kEntry;
    put16(file, at, BFT_BITMAPARRAY);
    put32(file, at + 6, i + 1 < entries ? static_cast<std::uint32_t>(at + kEntry) : 0U);
    put16(file, at + 10, i + 1);
    put16(file, at + 12, i + 1);
    put16(file, at + 14, BFT_BMAP);
    put32(file, at + 24, block);
    put32(file, at + 28, 12);
    put16(file, at + 32, side);
    put16(file, at + 34, side);
    put16(file, at + 36, 1);
    put16(file, at + 38, 1);
    file[at + 43] = 0xFF;
    file[at + 44] = 0xFF;
    file[at + 45] = 0xFF;
  }
  file.resize(file.size() + static_cast<std::size_t>(side / 8) * side, 0x55);
  return file;
}

double peakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadSharedBlockArray(benchmark::State& state) {
  const Bytes file = sharedBlockArray(100, 4096);
  for (auto _ : state) {
    // The last entry is chosen: every other one is only looked at.
    const HBITMAP hbm = pm::gpi::loadBitmapData(file, 100, 100);
    if (hbm == 0) {
      state.SkipWithError("the load failed");
      return;
    }
    GpiDeleteBitmap(hbm);
  }
  state.counters["file_MiB"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_LoadSharedBlockArray)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
