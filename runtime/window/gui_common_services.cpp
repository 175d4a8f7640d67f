// The resize broadcast, the event guard, the immediate pointer change and the background.
#include "pm/gpibitmap.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"
#include "services/runtime_error.h"
#include "window/gui_common.h"
#include "window/gui_runtime.h"

BOOL GuiBroadcast(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinBroadcastMsg(hwnd, msg, mp1, mp2, BMSG_SEND | BMSG_DESCENDANTS);
}

ULONG GuiEventGuard(ULONG subcode) {
  LONG& depth = GuiEventDepth();
  if (subcode == 0) {
    --depth;
    return 1;
  }
  // A refused entry is not counted: the caller skips its handler and never leaves it, so
  // counting it would refuse every later event of the program as well.
  if (depth >= kGuiEventDepthLimit) {
    return GuiRuntimeError(GUIERR_RECURSIVE_LOOP, static_cast<LONG>(subcode), nullptr);
  }
  ++depth;
  return 1;
}

void GuiSetPointerIfOver(HWND hwnd, HPOINTER hptr) {
  POINTL at{};
  WinQueryPointerPos(HWND_DESKTOP, &at);
  if (WinWindowFromPoint(HWND_DESKTOP, &at, FALSE) == hwnd) {
    WinSetPointer(HWND_DESKTOP, hptr);
  }
}

LONG GuiQueryPresColor(HWND hwnd, ULONG id1, ULONG id2, LONG colour) {
  ULONG found = 0;
  LONG value = 0;
  if (WinQueryPresParam(hwnd, id1, id2, &found, sizeof value, &value, QPF_ID2COLORINDEX) != 0) {
    return value;
  }
  if (colour >= SYSCLR_SHADOWHILITEBGND && colour <= SYSCLR_HELPHILITE) {
    return WinQuerySysColor(HWND_DESKTOP, colour, 0);
  }
  const HPS hps = WinGetPS(hwnd);
  const LONG rgb = GpiQueryRGBColor(hps, 1, colour);
  WinReleasePS(hps);
  return rgb == GPI_ALTERROR ? colour : rgb;
}

BOOL GuiEraseBackground(HWND hwnd, HPS hps) {
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  const LONG colour =
      GuiQueryPresColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, SYSCLR_DIALOGBACKGROUND);
  RECTL rect{};
  WinQueryWindowRect(hwnd, &rect);
  return WinFillRect(hps, &rect, colour);
}
