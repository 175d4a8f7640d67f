// Speed of GuiDecimal on what dialogs read (parse and integer conversion of short texts) and
// on 20-digit arithmetic, each beside the same operation on Boost.Multiprecision's
// cpp_dec_float (50 digits), the reference that main.cpp compares with.
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_dec_float.hpp>

#include "values/gui_decimal.h"

namespace {
using Reference = boost::multiprecision::cpp_dec_float_50;

// Texts typed into the Setup and Thresholds dialogs.
constexpr const char* kDialogTexts[] = {"30", "10000", "  -12.50"};

// Operands of 20 digits, with and without a fraction.
constexpr const char* kLeft = "1234567890.1234567891";
constexpr const char* kRight = "9876543210.9876543211";

void BM_DecParseToLong(benchmark::State& state) {
  const char* text = kDialogTexts[state.range(0)];
  for (auto _ : state) {
    const GuiDecimal d = GuiDecFromText(text);
    benchmark::DoNotOptimize(GuiDecToLong(d));
  }
}
BENCHMARK(BM_DecParseToLong)->DenseRange(0, 2);

void BM_RefParseToLong(benchmark::State& state) {
  // The reference takes no leading blanks: it is given the text behind them.
  const char* text = kDialogTexts[state.range(0)];
  while (*text == ' ') {
    ++text;
  }
  for (auto _ : state) {
    const Reference d(text);
    benchmark::DoNotOptimize(d.convert_to<long>());
  }
}
BENCHMARK(BM_RefParseToLong)->DenseRange(0, 2);

// One to six digits, as a threshold or an interval is typed.
void BM_DecParseToLongDigits(benchmark::State& state) {
  static constexpr const char* kTexts[] = {"7", "42", "512", "1024", "65535", "999999"};
  const char* text = kTexts[state.range(0) - 1];
  for (auto _ : state) {
    const GuiDecimal d = GuiDecFromText(text);
    benchmark::DoNotOptimize(GuiDecToLong(d));
  }
}
BENCHMARK(BM_DecParseToLongDigits)->DenseRange(1, 6);

template <typename Op>
void decimalBinary(benchmark::State& state, Op op) {
  const GuiDecimal a = GuiDecFromText(kLeft);
  const GuiDecimal b = GuiDecFromText(kRight);
  for (auto _ : state) {
    GuiDecimal r = op(a, b);
    benchmark::DoNotOptimize(r.pDigits);
  }
}

template <typename Op>
void referenceBinary(benchmark::State& state, Op op) {
  const Reference a(kLeft);
  const Reference b(kRight);
  for (auto _ : state) {
    Reference r = op(a, b);
    benchmark::DoNotOptimize(r);
  }
}

void BM_DecAdd(benchmark::State& state) {
  decimalBinary(state, GuiDecAdd);
}
void BM_RefAdd(benchmark::State& state) {
  referenceBinary(state, [](const Reference& a, const Reference& b) { return Reference(a + b); });
}
void BM_DecSub(benchmark::State& state) {
  decimalBinary(state, GuiDecSub);
}
void BM_RefSub(benchmark::State& state) {
  referenceBinary(state, [](const Reference& a, const Reference& b) { return Reference(a - b); });
}
void BM_DecMul(benchmark::State& state) {
  decimalBinary(state, GuiDecMul);
}
void BM_RefMul(benchmark::State& state) {
  referenceBinary(state, [](const Reference& a, const Reference& b) { return Reference(a * b); });
}
void BM_DecDiv(benchmark::State& state) {
  decimalBinary(state, GuiDecDiv);
}
void BM_RefDiv(benchmark::State& state) {
  referenceBinary(state, [](const Reference& a, const Reference& b) { return Reference(a / b); });
}
BENCHMARK(BM_DecAdd);
BENCHMARK(BM_RefAdd);
BENCHMARK(BM_DecSub);
BENCHMARK(BM_RefSub);
BENCHMARK(BM_DecMul);
BENCHMARK(BM_RefMul);
BENCHMARK(BM_DecDiv);
BENCHMARK(BM_RefDiv);

}  // namespace
