// The frame's layout: border, title row, menu bar, scroll bars and client.
#include "frame/frame_layout.h"

#include <algorithm>

#include "frame/frame_data.h"

namespace pm::frame {
namespace {

LONG sysValue(LONG id) {
  return WinQuerySysValue(HWND_DESKTOP, id);
}

// The frame controls, in the order the frame formats them; the client comes last.
constexpr ULONG kFrameControlIds[] = {FID_SYSMENU, FID_TITLEBAR,   FID_MINMAX,
                                      FID_MENU,    FID_VERTSCROLL, FID_HORZSCROLL};

HWND control(HWND frame, ULONG id) {
  return WinWindowFromID(frame, id);
}

// How many buttons the min/max control shows: the flags the frame was made with decide, so the
// row is right before the menu control has its items.
LONG minMaxButtons(HWND frame) {
  const FrameData* data = frameData(frame);
  const ULONG fl = data ? data->createFlags : 0;
  LONG n = 0;
  n += (fl & FCF_MINBUTTON) != 0 ? 1 : 0;
  n += (fl & FCF_MAXBUTTON) != 0 ? 1 : 0;
  n += (fl & FCF_HIDEBUTTON & ~FCF_MAXBUTTON) != 0 ? 1 : 0;
  return std::max<LONG>(n, 1);
}

bool hasTitleRow(HWND frame) {
  return control(frame, FID_SYSMENU) || control(frame, FID_TITLEBAR) || control(frame, FID_MINMAX);
}

}  // namespace

SIZEL borderSize(ULONG style) {
  if ((style & FS_SIZEBORDER) != 0) {
    return SIZEL{sysValue(SV_CXSIZEBORDER), sysValue(SV_CYSIZEBORDER)};
  }
  if ((style & FS_DLGBORDER) != 0) {
    return SIZEL{sysValue(SV_CXDLGFRAME), sysValue(SV_CYDLGFRAME)};
  }
  if ((style & FS_BORDER) != 0) {
    return SIZEL{sysValue(SV_CXBORDER), sysValue(SV_CYBORDER)};
  }
  return SIZEL{0, 0};
}

std::vector<PlacedControl> layoutFrame(HWND frame, const RECTL& frameRect, RECTL* client) {
  std::vector<PlacedControl> placed;
  const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
  const SIZEL border = borderSize(style);
  RECTL inner{frameRect.xLeft + border.cx, frameRect.yBottom + border.cy, frameRect.xRight - border.cx,
              frameRect.yTop - border.cy};
  if (hasTitleRow(frame)) {
    const LONG rowTop = inner.yTop;
    const LONG rowBottom = rowTop - sysValue(SV_CYTITLEBAR);
    LONG left = inner.xLeft;
    LONG right = inner.xRight;
    if (HWND sys = control(frame, FID_SYSMENU)) {
      placed.push_back({sys, RECTL{left, rowBottom, left + sysValue(SV_CXMINMAXBUTTON), rowTop}});
      left += sysValue(SV_CXMINMAXBUTTON);
    }
    HWND minmax = control(frame, FID_MINMAX);
    const LONG minmaxWidth = minmax ? minMaxButtons(frame) * sysValue(SV_CXMINMAXBUTTON) : 0;
    if (HWND title = control(frame, FID_TITLEBAR)) {
      placed.push_back({title, RECTL{left, rowBottom, std::max(left, right - minmaxWidth), rowTop}});
    }
    if (minmax) {
      placed.push_back({minmax, RECTL{std::max(left, right - minmaxWidth), rowBottom, right, rowTop}});
      right -= minmaxWidth;
    }
    inner.yTop = rowBottom;
  }
  if (HWND menu = control(frame, FID_MENU)) {
    const LONG bottom = inner.yTop - sysValue(SV_CYMENU);
    placed.push_back({menu, RECTL{inner.xLeft, bottom, inner.xRight, inner.yTop}});
    inner.yTop = bottom;
  }
  HWND vert = control(frame, FID_VERTSCROLL);
  HWND horz = control(frame, FID_HORZSCROLL);
  if (vert) {
    const LONG left = inner.xRight - sysValue(SV_CXVSCROLL);
    placed.push_back(
        {vert, RECTL{left, inner.yBottom + (horz ? sysValue(SV_CYHSCROLL) : 0), inner.xRight, inner.yTop}});
    inner.xRight = left;
  }
  if (horz) {
    const LONG top = inner.yBottom + sysValue(SV_CYHSCROLL);
    placed.push_back({horz, RECTL{inner.xLeft, inner.yBottom, inner.xRight, top}});
    inner.yBottom = top;
  }
  inner.xRight = std::max(inner.xRight, inner.xLeft);
  inner.yTop = std::max(inner.yTop, inner.yBottom);
  if (HWND cl = control(frame, FID_CLIENT)) {
    placed.push_back({cl, inner});
  }
  if (client) {
    *client = inner;
  }
  return placed;
}

void calcFrameRect(HWND frame, RECTL& rect, bool toClient) {
  if (toClient) {
    RECTL client{};
    layoutFrame(frame, rect, &client);
    rect = client;
    return;
  }
  // The frame around a client: the layout of a frame of the client's size tells how much the
  // frame adds on each side.
  RECTL probe{0, 0, 10000, 10000};
  RECTL client{};
  layoutFrame(frame, probe, &client);
  rect.xLeft -= client.xLeft;
  rect.yBottom -= client.yBottom;
  rect.xRight += probe.xRight - client.xRight;
  rect.yTop += probe.yTop - client.yTop;
}

ULONG frameControlCount(HWND frame) {
  ULONG n = 0;
  for (ULONG id : kFrameControlIds) {
    n += control(frame, id) != 0 ? 1U : 0U;
  }
  return n + (control(frame, FID_CLIENT) != 0 ? 1U : 0U);
}

ULONG formatFrame(HWND frame, PSWP swps, PRECTL pClient) {
  RECTL rect{};
  WinQueryWindowRect(frame, &rect);
  RECTL client{};
  const std::vector<PlacedControl> placed = layoutFrame(frame, rect, &client);
  if (swps) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const RECTL& r = placed[i].rect;
      SWP& swp = swps[i];
      swp = SWP{};
      swp.fl = SWP_MOVE | SWP_SIZE | SWP_NOADJUST;
      swp.hwnd = placed[i].hwnd;
      swp.x = r.xLeft;
      swp.y = r.yBottom;
      swp.cx = r.xRight - r.xLeft;
      swp.cy = r.yTop - r.yBottom;
    }
  }
  if (pClient) {
    *pClient = client;
  }
  return static_cast<ULONG>(placed.size());
}

void updateFrameLayout(HWND frame) {
  // Asked through the messages, so a subclass that adds frame controls of its own takes part.
  const auto count = static_cast<ULONG>(LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)));
  // Room for every frame control of ours besides what the count says, so a subclass that
  // answers too few cannot make the format write past the array.
  std::vector<SWP> swps(count + std::size(kFrameControlIds) + 1U);
  RECTL client{};
  const auto made = static_cast<ULONG>(
      LONGFROMMR(WinSendMsg(frame, WM_FORMATFRAME, MPFROMP(swps.data()), MPFROMP(&client))));
  for (ULONG i = 0; i < std::min<ULONG>(made, static_cast<ULONG>(swps.size())); ++i) {
    const SWP& s = swps[i];
    if (s.hwnd != 0) {
      WinSetWindowPos(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fl);
    }
  }
}

}  // namespace pm::frame
