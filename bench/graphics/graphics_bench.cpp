// Drawing speed: the disk-usage chart (five columns of box, texts, circle and pie slice) into a
// 300 by 200 window surface, 1,000 characters of text, and a fill of a 1024 by 768 surface.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/shared_surface.h"
#include "gpi/window_ps.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"

namespace {

// Times GPI drawing into an in-memory surface, with no message loop. Window holds the surface and
// the presentation space made over it; the benchmarks build one before their timed loops, so setup
// is not counted, and its destructor releases the space. The chart scene reads the font metrics
// once and lays out its columns from them.
struct Window {
  std::shared_ptr<pm::core::SharedSurface> surface = std::make_shared<pm::core::SharedSurface>();
  HPS hps = 0;

  Window(int width, int height, const char* font) {
    surface->surface = pm::core::Surface(width, height, 0xFFFFFF);
    pm::gpi::DrawTarget target;
    target.surface = surface;
    target.clip = pm::core::Region(RECTL{0, 0, width, height});
    target.size = SIZEL{width, height};
    target.fontNameSize = font;
    hps = pm::gpi::createWindowPS(target);
    // Puts the presentation space in RGB mode, so that values such as 0x000080 are taken as
    // colours and not as table indexes.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  }
  ~Window() { pm::gpi::releaseWindowPS(hps); }
};

void moveTo(HPS hps, LONG x, LONG y) {
  POINTL p{x, y};
  GpiMove(hps, &p);
}

void lineTo(HPS hps, LONG x, LONG y) {
  POINTL p{x, y};
  GpiLine(hps, &p);
}

// One column of the chart, drawn with the calls the main window makes, in a column 60 pels
// wide (the real window's columns are 16 characters, which would not fit five into 300 pels).
void paintColumn(HPS hps, LONG i, LONG charWidth, LONG emHeight, LONG percent, const std::string& label) {
  const LONG columnWidth = 60;
  const LONG chartHeight = 190;
  const LONG cx = columnWidth * i + columnWidth / 2;
  const LONG cy = chartHeight / 2;
  const LONG r = 24;
  GpiSetLineType(hps, LINETYPE_SOLID);
  GpiSetColor(hps, 0xCCCCCC);
  moveTo(hps, columnWidth * i + 4, emHeight / 2);
  POINTL corner{columnWidth * (i + 1) - 4, chartHeight};
  GpiBox(hps, DRO_OUTLINEFILL, &corner, 2, 2);
  GpiSetColor(hps, 0x000080);
  GpiSetBackColor(hps, 0xCCCCCC);
  const std::string percentText = std::to_string(percent) + "%";
  moveTo(hps, cx - charWidth * 3 / 2, emHeight * 2);
  GpiSetBackMix(hps, BM_OVERPAINT);
  GpiCharString(hps, static_cast<LONG>(percentText.size()), percentText.c_str());
  const std::string driveLine = "C: " + label;
  // The 3 counts the "C: " before the label: DATA makes 7 characters, so the line starts 3.5
  // character widths left of the centre.
  moveTo(hps, cx - (static_cast<LONG>(label.size()) + 3) * charWidth / 2, cy + emHeight + r);
  GpiCharString(hps, static_cast<LONG>(driveLine.size()), driveLine.c_str());
  GpiSetBackMix(hps, BM_LEAVEALONE);
  moveTo(hps, cx, cy);
  GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(r, 0));
  moveTo(hps, cx, cy);
  GpiBeginPath(hps, 1);
  moveTo(hps, cx, cy);
  POINTL centre{cx, cy};
  // The current position is the centre, so this call first draws the radius to the arc's start at
  // 90 degrees, the top, and then the arc; lineTo adds the radius back. The sweep is cut to whole
  // degrees: 37 percent gives 133.2, passed as 133.
  GpiPartialArc(hps, &centre, MAKEFIXED(r, 0), MAKEFIXED(90, 0),
                MAKEFIXED(static_cast<LONG>(percent * 3.6), 0));
  lineTo(hps, cx, cy);
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
}

void BM_ChartScene(benchmark::State& state) {
  Window window(300, 200, "10.System Monospaced");
  FONTMETRICS fm{};
  GpiQueryFontMetrics(window.hps, sizeof fm, &fm);
  const LONG charWidth = fm.lAveCharWidth;
  const LONG emHeight = fm.lEmHeight;
  const LONG percents[5] = {0, 37, 50, 75, 100};
  const std::string labels[5] = {"SYSTEM", "DATA", "HOME", "USB", "NET"};
  for (auto _ : state) {
    RECTL all{0, 0, 300, 200};
    WinFillRect(window.hps, &all, 0xFFFFFF);
    for (LONG i = 0; i < 5; ++i) {
      paintColumn(window.hps, i, charWidth, emHeight, percents[i], labels[i]);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChartScene)->Unit(benchmark::kMicrosecond);

void BM_Text1000Characters(benchmark::State& state) {
  Window window(1024, 200, "10.System Proportional");
  std::string line;
  for (int i = 0; i < 100; ++i) {
    // Runs from A (65) to z (122), with the punctuation between them, and starts over at the 59th
    // character.
    line.push_back(static_cast<char>('A' + i % 58));
  }
  for (auto _ : state) {
    for (LONG row = 0; row < 10; ++row) {
      POINTL at{0, 5 + row * 18};
      GpiCharStringAt(window.hps, &at, static_cast<LONG>(line.size()), line.c_str());
    }
    benchmark::ClobberMemory();
  }
  // Ten rows of 100 characters per iteration, so the item rate reads as characters per second.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Text1000Characters)->Unit(benchmark::kMicrosecond);

void BM_Fill1024x768(benchmark::State& state) {
  Window window(1024, 768, "");
  LONG colour = 0;
  for (auto _ : state) {
    RECTL all{0, 0, 1024, 768};
    WinFillRect(window.hps, &all, colour);
    // Alternates between 0 and 0x123456, so that each fill changes the colour the last one left.
    colour ^= 0x123456;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Fill1024x768)->Unit(benchmark::kMicrosecond);

}  // namespace
