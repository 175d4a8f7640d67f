// How the window manager's costs grow with the number of windows: one top-level window with 10,
// 100, 1,000 and 10,000 children, headless, and for each operation the median of five runs and
// the growth from one tenfold step to the next. A per-call operation should stay flat; one that
// reaches every window should grow about tenfold (at most about twelvefold) per step.
//
// PM_BENCH_RUNS sets the number of runs per figure (5 by default); PM_BENCH_MAX the largest
// window count (10000 by default).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pm/gpi.h"
#include "pm/win.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr LONG kChildSide = 8;
constexpr LONG kColumns = 100;
constexpr LONG kParentSide = kChildSide * kColumns;

int settingOr(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// A child paints itself whole, as a control does.
MRESULT leafProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_PAINT) {
    RECTL rcl{};
    const HPS hps = WinBeginPaint(hwnd, 0, &rcl);
    WinFillRect(hps, &rcl, CLR_BLUE);
    WinEndPaint(hps);
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HAB g_hab = 0;

// Handles everything the queue has, paints included.
void drain() {
  QMSG qmsg{};
  while (WinPeekMsg(g_hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
    WinDispatchMsg(g_hab, &qmsg);
  }
}

// A visible top-level window that clips its children, as a dialog does, with n children in a
// grid, each owned by the parent (so that presentation parameters reach them), all painted.
struct Scene {
  HWND parent = 0;
  std::vector<HWND> children;

  explicit Scene(int n, bool create = true) {
    parent = WinCreateWindow(HWND_DESKTOP, "Leaf", "", WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, kParentSide,
                             kParentSide, 0, HWND_TOP, 1, nullptr, nullptr);
    if (create) {
      addChildren(n);
      drain();
    }
  }
  ~Scene() {
    WinDestroyWindow(parent);
    drain();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void addChildren(int n) {
    for (int i = 0; i < n; ++i) {
      const LONG x = (i % kColumns) * kChildSide;
      const LONG y = (i / kColumns) * kChildSide;
      children.push_back(WinCreateWindow(parent, "Leaf", "", WS_VISIBLE, x, y, kChildSide, kChildSide, parent,
                                         HWND_TOP, static_cast<ULONG>(i + 2), nullptr, nullptr));
    }
  }
  HWND middle() const { return children[children.size() / 2]; }
};

double secondsOf(const std::function<void()>& fn) {
  const auto start = Clock::now();
  fn();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One row of the table: the operation's cost in seconds for a window count.
struct Row {
  const char* name;
  std::function<double(int)> measure;
};

// Repeats a per-call operation enough times to time it (200 calls, or fewer once they took 50 ms
// together), answering the cost of one call. `between` runs untimed after each call.
double perCall(const std::function<void()>& call, const std::function<void()>& between = {}) {
  constexpr int kMostCalls = 200;
  constexpr double kEnough = 0.05;
  double total = 0;
  int calls = 0;
  while (calls < kMostCalls && (calls < 3 || total < kEnough)) {
    total += secondsOf(call);
    ++calls;
    if (between) {
      between();
    }
  }
  return total / calls;
}

double emptyFetch(int n) {
  Scene scene(n);
  QMSG qmsg{};
  return perCall([&] { WinPeekMsg(g_hab, &qmsg, 0, 0, 0, PM_NOREMOVE); });
}

double moveOneChild(int n) {
  Scene scene(n);
  const HWND child = scene.middle();
  SWP swp{};
  WinQueryWindowPos(child, &swp);
  LONG step = 1;
  return perCall([&] { WinSetWindowPos(child, 0, swp.x + step, swp.y, 0, 0, SWP_MOVE); },
                 [&] {
                   step = -step;
                   drain();
                 });
}

double focusChange(int n) {
  Scene scene(n);
  const HWND a = scene.children.front();
  const HWND b = scene.middle();
  bool toA = true;
  return perCall([&] { WinSetFocus(HWND_DESKTOP, toA ? a : b); }, [&] {
    toA = !toA;
    drain();
  });
}

double paintAll(int n) {
  Scene scene(n);
  return secondsOf([&] {
    WinInvalidateRect(scene.parent, nullptr, TRUE);
    drain();
  });
}

double createAll(int n) {
  Scene scene(n, false);
  return secondsOf([&] { scene.addChildren(n); });
}

double presParamToAll(int n) {
  Scene scene(n);
  ULONG colour = 0x102030;
  return perCall(
      [&] {
        ++colour;
        WinSetPresParam(scene.parent, PP_BACKGROUNDCOLOR, sizeof colour, &colour);
      },
      drain);
}

std::string formatSeconds(double s) {
  char text[32];
  if (s < 1e-6) {
    std::snprintf(text, sizeof text, "%.0f ns", s * 1e9);
  } else if (s < 1e-3) {
    std::snprintf(text, sizeof text, "%.2f us", s * 1e6);
  } else if (s < 1) {
    std::snprintf(text, sizeof text, "%.2f ms", s * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.2f s", s);
  }
  return text;
}

}  // namespace

int main() {
  g_hab = WinInitialize(0);
  WinCreateMsgQueue(g_hab, 0);
  WinRegisterClass(g_hab, "Leaf", leafProc, 0, 0);
  const int runs = settingOr("PM_BENCH_RUNS", 5);
  const int most = settingOr("PM_BENCH_MAX", 10000);
  std::vector<int> counts;
  for (int n = 10; n <= most; n *= 10) {
    counts.push_back(n);
  }
  const std::vector<Row> rows = {
      {"WinPeekMsg on an empty queue", emptyFetch},
      {"WinSetWindowPos, moving one child", moveOneChild},
      {"WinSetFocus between two children", focusChange},
      {"invalidate and paint all children", paintAll},
      {"create N children (total)", createAll},
      {"WinSetPresParam reaching every child", presParamToAll},
  };
  std::printf("%-40s", "operation (median of runs)");
  for (int n : counts) {
    std::printf(" %12d", n);
  }
  std::printf("   growth per tenfold step\n");
  for (const Row& row : rows) {
    std::vector<double> figures;
    for (int n : counts) {
      std::vector<double> samples;
      samples.reserve(static_cast<std::size_t>(runs));
      for (int r = 0; r < runs; ++r) {
        samples.push_back(row.measure(n));
      }
      figures.push_back(median(samples));
    }
    std::printf("%-40s", row.name);
    for (double f : figures) {
      std::printf(" %12s", formatSeconds(f).c_str());
    }
    std::printf("  ");
    for (std::size_t i = 1; i < figures.size(); ++i) {
      std::printf(" x%.1f", figures[i] / figures[i - 1]);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  WinTerminate(g_hab);
  return 0;
}
