// Composition of a 1024x768 desktop with ten overlapping top-level windows: the whole screen,
// one window's worth of damage, and a small repaint.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/shared_surface.h"
#include "display/compositor.h"

namespace {

using pm::core::Region;

constexpr SIZEL kScreen{1024, 768};

// Ten windows of 300x200 pels, stepped across the screen so that each overlaps its neighbours.
std::vector<pm::display::TopLevelView> tenWindows() {
  std::vector<pm::display::TopLevelView> views;
  for (int i = 0; i < 10; ++i) {
    const LONG x = 40 + 64 * i;
    const LONG y = 40 + 44 * i;
    auto surface = std::make_shared<pm::core::SharedSurface>();
    surface->surface = pm::core::Surface(300, 200, 0x101010U * static_cast<std::uint32_t>(i + 1));
    views.push_back(pm::display::TopLevelView{static_cast<HWND>(0x80000000U + static_cast<unsigned>(i)),
                                              RECTL{x, y, x + 300, y + 200}, surface, false});
  }
  return views;
}

void composite(benchmark::State& state, RECTL damage) {
  pm::display::Compositor compositor(kScreen);
  const std::vector<pm::display::TopLevelView> views = tenWindows();
  const Region area(damage);
  for (auto _ : state) {
    benchmark::DoNotOptimize(compositor.compose(area, views, 0x808080));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * area.area());
  state.counters["pels"] = static_cast<double>(area.area());
}

void BM_CompositeFullDesktopTenWindows(benchmark::State& state) {
  composite(state, RECTL{0, 0, kScreen.cx, kScreen.cy});
}
BENCHMARK(BM_CompositeFullDesktopTenWindows)->Unit(benchmark::kMicrosecond);

void BM_CompositeOneWindowOfDamage(benchmark::State& state) {
  composite(state, RECTL{296, 216, 596, 416});
}
BENCHMARK(BM_CompositeOneWindowOfDamage)->Unit(benchmark::kMicrosecond);

void BM_CompositeSmallRepaint(benchmark::State& state) {
  composite(state, RECTL{300, 300, 332, 316});
}
BENCHMARK(BM_CompositeSmallRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
