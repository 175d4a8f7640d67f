// One sampling cycle of five drives (the drive calls, the labels, the table) followed by the
// repaint of the five columns it asks for, on the headless display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "app/chart_window.h"
#include "plenora.h"
#include "pm/gpi.h"
#include "pm/os2.h"
#include "testing/session.h"

namespace {

void BM_SamplingCycleWithRepaint(benchmark::State& state) {
  setenv("PM_DRIVES", "C=/;D=/tmp;E=/;F=/tmp;G=/", 1);
  pm::testing::Session session;
  ClearDriveTable();
  const char letters[] = "CDEFG";
  for (int i = 0; i < kDriveSlots; ++i) {
    driveTable[i].letter = letters[i];
    driveTable[i].thresholdKb = 10000;
  }
  shownDriveCount = kDriveSlots;
  charWidth = 8;
  emHeight = 13;
  columnWidth = charWidth * 16;
  chartHeight = charWidth * 6 + emHeight * 6;
  WinRegisterClass(session.hab(), "BenchChart", &ChartWindowProc, 0, 0);
  const HWND chart =
      WinCreateWindow(HWND_DESKTOP, "BenchChart", "", WS_VISIBLE, 0, 0, columnWidth * 5 + charWidth,
                      chartHeight + 4 * emHeight, 0, HWND_TOP, 1, nullptr, nullptr);
  // The sampler pops up and recolours the main window: here the chart window stands for it.
  std::strcpy(mainWindow.szType, "Frame");
  mainWindow.hwndFrame = chart;
  mainWindow.hwndClient = chart;
  SampleOnce();  // the first cycle sees every percentage change
  session.waitIdle();
  for (auto _ : state) {
    SampleOnce();
    WinInvalidateRect(chart, nullptr, FALSE);
    session.waitIdle();
  }
  mainWindow = GuiWindow{};
  WinDestroyWindow(chart);
}
BENCHMARK(BM_SamplingCycleWithRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
