// A window that paints Plenora's chart on white, as the main window's client does, for the
// chart's tests and benchmark.
#ifndef TESTS_APP_CHART_WINDOW_H
#define TESTS_APP_CHART_WINDOW_H

#include "plenora.h"
#include "pm/gpi.h"
#include "pm/os2.h"

inline MRESULT EXPENTRY ChartWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(hps, &rect, 0xFFFFFF);
    PaintChart(hps);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

#endif
