// Descriptors for any window handle.
#include <array>
#include <string_view>

#include "pm/winframe.h"
#include "window/gui_property.h"
#include "window/gui_runtime.h"

// The desktop and object windows are matched first, by real handle or by constant, before any
// process check.
void GuiIdentifyWindow(GuiWindow& out, HWND hwnd) {
  if (hwnd == GuiDesktopWindow()->hwndFrame || hwnd == HWND_DESKTOP) {
    out = *GuiDesktopWindow();
    return;
  }
  if (hwnd == GuiObjectWindow()->hwndFrame || hwnd == HWND_OBJECT) {
    out = *GuiObjectWindow();
    return;
  }
  PID pid = 0;
  TID tid = 0;
  // A handle whose process can't be queried also counts as foreign. The request below passes the
  // address of out, which means something only within this process.
  if (!WinQueryWindowProcess(hwnd, &pid, &tid) || pid != GuiRuntimeGet().pid) {
    out = *GuiForeignWindow();
    return;
  }
  // A system frame answers through its client.
  std::array<char, 10> name{};
  WinQueryClassName(hwnd, static_cast<LONG>(name.size()), name.data());
  if (std::string_view(name.data()) == WC_FRAME) {
    if (const HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
      hwnd = client;
    }
  }
  GuiSendMsg(hwnd, WM_GUIGETWINDOW, MPVOID, MPFROMP(&out));
}
