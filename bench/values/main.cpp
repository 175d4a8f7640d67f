// Runs the value benchmarks and then prints, for each decimal operation, its time beside the
// reference library's and the ratio, with the limit that the operation must stay within.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the CPU time per iteration of every run (less disturbed than wall time on a shared
// machine) while the console reporter prints as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median stands for the benchmark; it comes after the
    // single runs and replaces them.
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (single || median) {
        m_nanoseconds[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& nanoseconds() const { return m_nanoseconds; }

 private:
  std::map<std::string, double> m_nanoseconds;
};

struct Limit {
  const char* ours;
  const char* reference;  // null: an absolute limit in nanoseconds
  double limit;
};

constexpr Limit kLimits[] = {
    {"BM_DecParseToLong/0", "BM_RefParseToLong/0", 0},
    {"BM_DecParseToLong/1", "BM_RefParseToLong/1", 0},
    {"BM_DecParseToLong/2", "BM_RefParseToLong/2", 0},
    {"BM_DecParseToLongDigits/1", nullptr, 150},
    {"BM_DecParseToLongDigits/2", nullptr, 150},
    {"BM_DecParseToLongDigits/3", nullptr, 150},
    {"BM_DecParseToLongDigits/4", nullptr, 150},
    {"BM_DecParseToLongDigits/5", nullptr, 150},
    {"BM_DecParseToLongDigits/6", nullptr, 150},
    {"BM_DecAdd", "BM_RefAdd", 4},
    {"BM_DecSub", "BM_RefSub", 4},
    {"BM_DecMul", "BM_RefMul", 4},
    {"BM_DecDiv", "BM_RefDiv", 8},
};

void printComparison(const std::map<std::string, double>& ns) {
  std::printf("\nGuiDecimal against cpp_dec_float_50 (ratio = ours / reference)\n");
  std::printf("%-28s %12s %12s %8s %8s\n", "operation", "ours ns", "ref ns", "ratio", "limit");
  for (const Limit& l : kLimits) {
    const auto ours = ns.find(l.ours);
    if (ours == ns.end()) {
      continue;  // filtered out
    }
    if (l.reference == nullptr) {
      std::printf("%-28s %12.1f %12s %8s %7.0fns %s\n", l.ours, ours->second, "-", "-", l.limit,
                  ours->second < l.limit ? "ok" : "TOO SLOW");
      continue;
    }
    const auto ref = ns.find(l.reference);
    if (ref == ns.end()) {
      continue;
    }
    const double ratio = ours->second / ref->second;
    if (l.limit > 0) {
      std::printf("%-28s %12.1f %12.1f %8.2f %7.0fx %s\n", l.ours, ours->second, ref->second, ratio, l.limit,
                  ratio <= l.limit ? "ok" : "TOO SLOW");
    } else {
      std::printf("%-28s %12.1f %12.1f %8.2f %8s\n", l.ours, ours->second, ref->second, ratio, "-");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printComparison(reporter.nanoseconds());
  return 0;
}
