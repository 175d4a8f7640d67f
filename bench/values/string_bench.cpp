// Speed of GuiString's concatenation, comparison and search, the operations that labels, list
// texts and profile keys are built and matched with.
#include <benchmark/benchmark.h>

#include <string>

#include "values/gui_string.h"

namespace {

GuiString textOf(std::size_t length, char fill) {
  return GuiStrFromText(std::string(length, fill).c_str());
}

void BM_StrConcat(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const GuiString a = textOf(length, 'a');
  const GuiString b = textOf(length, 'b');
  for (auto _ : state) {
    GuiString joined = GuiStrConcat(a, b);
    benchmark::DoNotOptimize(GuiStrText(joined));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_StrConcat)->Arg(8)->Arg(64)->Arg(1024);

// A label grown piece by piece, as the drive column's "C: LABEL" text is.
void BM_StrConcatChain(benchmark::State& state) {
  const GuiString letter = GuiStrFromText("C");
  const GuiString colon = GuiStrFromText(": ");
  const GuiString label = GuiStrFromText("SYSTEM");
  for (auto _ : state) {
    GuiString s = GuiStrConcat(GuiStrConcat(letter, colon), label);
    benchmark::DoNotOptimize(GuiStrText(s));
  }
}
BENCHMARK(BM_StrConcatChain);

// Equal texts are the worst case: every byte is looked at.
void BM_StrCompareEqual(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const GuiString a = textOf(length, 'x');
  const GuiString b = textOf(length, 'x');
  for (auto _ : state) {
    benchmark::DoNotOptimize(GuiStrCompare(a, b));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StrCompareEqual)->Arg(8)->Arg(64)->Arg(1024);

void BM_StrCompareFirstByteDiffers(benchmark::State& state) {
  const GuiString a = textOf(1024, 'x');
  const GuiString b = textOf(1024, 'y');
  for (auto _ : state) {
    benchmark::DoNotOptimize(GuiStrLess(a, b));
  }
}
BENCHMARK(BM_StrCompareFirstByteDiffers);

// The needle sits at the end of the haystack, after many near matches.
void BM_StrFindNearMatches(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const GuiString haystack = GuiStrFromText((std::string(length, 'a') + "ab").c_str());
  const GuiString needle = GuiStrFromText("aaab");
  for (auto _ : state) {
    benchmark::DoNotOptimize(GuiStrFind(haystack, needle, 0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StrFindNearMatches)->Arg(64)->Arg(1024);

void BM_StrFindWord(benchmark::State& state) {
  const GuiString haystack = GuiStrFromText("10.System Proportional Bold Italic Underscore");
  const GuiString needle = GuiStrFromText("Underscore");
  for (auto _ : state) {
    benchmark::DoNotOptimize(GuiStrFind(haystack, needle, 0));
  }
}
BENCHMARK(BM_StrFindWord);

void BM_StrFindMissing(benchmark::State& state) {
  const GuiString haystack = textOf(1024, 'q');
  const GuiString needle = GuiStrFromText("z");
  for (auto _ : state) {
    benchmark::DoNotOptimize(GuiStrFind(haystack, needle, 0));
  }
}
BENCHMARK(BM_StrFindMissing);

}  // namespace
