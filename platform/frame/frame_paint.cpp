// Painting the frame.
#include "frame/frame_paint.h"

#include "controls/control_common.h"
#include "frame/frame_data.h"
#include "frame/frame_layout.h"

namespace pm::frame {
namespace {

void paintMinimized(HWND frame, HPS hps, const RECTL& rect) {
  WinFillRect(hps, &rect, SYSCLR_BACKGROUND);
  const FrameData* data = frameData(frame);
  HPOINTER icon = data ? data->icon : 0;
  if (!icon) {
    icon = WinQuerySysPointer(HWND_DESKTOP, SPTR_APPICON, FALSE);
  }
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYPOINTER);
  WinDrawPointer(hps, rect.xLeft + (rect.xRight - rect.xLeft - cx) / 2,
                 rect.yBottom + (rect.yTop - rect.yBottom - cy) / 2, icon, DP_NORMAL);
}

}  // namespace

void drawFrameBorder(HPS hps, const RECTL& rect, ULONG style, bool active) {
  const LONG fill = active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER;
  // The sizing and dialog borders are raised rings with the border colour between them; only
  // their widths differ.
  if ((style & (FS_SIZEBORDER | FS_DLGBORDER)) != 0) {
    const SIZEL b = borderSize(style);
    controls::drawEdge(hps, rect, SYSCLR_BUTTONLIGHT, SYSCLR_BUTTONDARK);
    for (LONG i = 1; i + 1 < b.cx; ++i) {
      controls::drawEdge(hps, controls::inflated(rect, -i), fill, fill);
    }
    controls::drawEdge(hps, controls::inflated(rect, -(b.cx - 1)), SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
  } else if ((style & FS_BORDER) != 0) {
    controls::drawFrame(hps, rect, SYSCLR_WINDOWFRAME);
  }
}

void paintFrame(HWND frame) {
  HPS hps = WinBeginPaint(frame, 0, nullptr);
  if (!hps) {
    return;
  }
  RECTL rect{};
  WinQueryWindowRect(frame, &rect);
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  if ((style & WS_MINIMIZED) != 0) {
    paintMinimized(frame, hps, rect);
    WinEndPaint(hps);
    return;
  }
  // The frame controls draw themselves, often before the frame gets to paint (they paint at
  // once): the frame leaves their pels alone.
  for (ULONG id = FID_SYSMENU; id < FID_CLIENT; ++id) {
    const HWND control = WinWindowFromID(frame, id);
    SWP swp{};
    if (control && WinIsWindowVisible(control) && WinQueryWindowPos(control, &swp)) {
      RECTL r{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
      GpiExcludeClipRectangle(hps, &r);
    }
  }
  const bool active = (frameFlagWord(frame) & FF_ACTIVE) != 0;
  drawFrameBorder(hps, rect, style, active);
  const SIZEL b = borderSize(style);
  const RECTL inner{rect.xLeft + b.cx, rect.yBottom + b.cy, rect.xRight - b.cx, rect.yTop - b.cy};
  RECTL client{};
  layoutFrame(frame, rect, &client);
  const HWND hwndClient = WinWindowFromID(frame, FID_CLIENT);
  if (!hwndClient) {
    WinFillRect(hps, &inner, SYSCLR_DIALOGBACKGROUND);
    WinEndPaint(hps);
    return;
  }
  // The parts the frame controls leave free take the dialog colour; the client's own area is
  // erased only when the client asks for it.
  const RECTL bands[] = {{inner.xLeft, client.yTop, inner.xRight, inner.yTop},
                         {inner.xLeft, inner.yBottom, inner.xRight, client.yBottom},
                         {inner.xLeft, client.yBottom, client.xLeft, client.yTop},
                         {client.xRight, client.yBottom, inner.xRight, client.yTop}};
  for (const RECTL& band : bands) {
    if (band.xRight > band.xLeft && band.yTop > band.yBottom) {
      WinFillRect(hps, &band, SYSCLR_DIALOGBACKGROUND);
    }
  }
  RECTL erase = client;
  if (LONGFROMMR(WinSendMsg(hwndClient, WM_ERASEBACKGROUND, MPFROMLONG(hps), MPFROMP(&erase))) != 0) {
    WinFillRect(hps, &client, SYSCLR_WINDOW);
  }
  WinEndPaint(hps);
}

}  // namespace pm::frame
