// The per-drive calls of a sampling cycle against the system calls under them: DosQueryFSInfo
// with FSIL_ALLOC against a bare statvfs, and with FSIL_VOLSER against the bare label ioctl
// (open, FS_IOC_GETFSLABEL, close), on drive C (the root); and the pair a sampling cycle asks
// of each drive.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>

#include "pm/dos.h"

namespace {

void BM_RawStatvfs(benchmark::State& state) {
  struct statvfs info {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(::statvfs("/", &info));
  }
}
BENCHMARK(BM_RawStatvfs);

void BM_QueryFsInfoAlloc(benchmark::State& state) {
  FSALLOCATE allocation{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(DosQueryFSInfo(3, FSIL_ALLOC, &allocation, sizeof allocation));
  }
}
BENCHMARK(BM_QueryFsInfoAlloc);

void BM_RawLabelIoctl(benchmark::State& state) {
  std::array<char, FSLABEL_MAX + 1> label{};
  for (auto _ : state) {
    const int fd = ::open("/", O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NONBLOCK);
    benchmark::DoNotOptimize(::ioctl(fd, FS_IOC_GETFSLABEL, label.data()));
    ::close(fd);
  }
}
BENCHMARK(BM_RawLabelIoctl);

void BM_QueryFsInfoVolser(benchmark::State& state) {
  FSINFO info{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(DosQueryFSInfo(3, FSIL_VOLSER, &info, sizeof info));
  }
}
BENCHMARK(BM_QueryFsInfoVolser);

// One drive of a sampling cycle: its figures, then its label.
void BM_QueryFsInfoAllocThenVolser(benchmark::State& state) {
  FSALLOCATE allocation{};
  FSINFO info{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(DosQueryFSInfo(3, FSIL_ALLOC, &allocation, sizeof allocation));
    benchmark::DoNotOptimize(DosQueryFSInfo(3, FSIL_VOLSER, &info, sizeof info));
  }
}
BENCHMARK(BM_QueryFsInfoAllocThenVolser);

}  // namespace
