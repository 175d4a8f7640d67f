// The help window: its state, painting, scrolling, links and keys.
#include "help/help_viewer.h"

#include <algorithm>

#include "core/startup.h"
#include "help/panel_layout.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"
#include "pm/help.h"
#include "pm/win.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"

namespace pm::help {

const char* const kHelpWindowClass = "PMHelpWindow";

namespace {

constexpr LONG kMargin = 4;  // between the frame and the text
constexpr LONG kScrollWidth = 8;

struct ViewerState {
  HWND instance = 0;
  HelpWindowSetup setup;
  std::vector<ShownPanel> history;  // the panel shown is the last
  std::vector<LayoutLine> lines;
  LONG layoutWidth = -1;  // the width the lines were laid out for
  LONG topLine = 0;
};

ViewerState* stateOf(HWND hwnd) {
  return static_cast<ViewerState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

struct FontBox {
  LONG height = 0;   // one line
  LONG descent = 0;  // below the baseline
};

FontBox fontBox(HPS hps) {
  FONTMETRICS fm{};
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  return FontBox{std::max<LONG>(1, fm.lMaxBaselineExt), fm.lMaxDescender};
}

LONG textWidth(HPS hps, std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  POINTL box[TXTBOX_COUNT]{};
  GpiQueryTextBox(hps, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box);
  return box[TXTBOX_CONCAT].x;
}

// The window's parts, from its size and the font's line height.
struct Parts {
  RECTL panelTitle;  // the panel's title band
  RECTL text;        // the area the panel's text is drawn in
  RECTL scroll;      // the scroll indicator at the right of the text
};

// The help window's frame, around the client that holds the state.
HWND frameOf(HWND client) {
  return WinQueryWindow(client, QW_PARENT);
}

// The client of a help window given by its frame (or by itself).
HWND clientOf(HWND hwnd) {
  const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
  return client != 0 ? client : hwnd;
}

// Under the frame's title bar: the panel's title, then its text, with the scroll track at the
// right.
Parts partsOf(HWND hwnd, LONG lineHeight) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  Parts p{};
  p.panelTitle = RECTL{0, r.yTop - lineHeight - 4, r.xRight, r.yTop};
  p.scroll = RECTL{r.xRight - kScrollWidth, 0, r.xRight, p.panelTitle.yBottom};
  p.text = RECTL{kMargin, kMargin, p.scroll.xLeft - kMargin, p.panelTitle.yBottom - kMargin};
  return p;
}

LONG visibleLines(const Parts& p, LONG lineHeight) {
  return std::max<LONG>(1, (p.text.yTop - p.text.yBottom) / lineHeight);
}

std::string panelHeading(const ViewerState& s) {
  const Panel* panel = s.history.back().panel;
  if (s.setup.showPanelIds && panel->res != 0) {
    return std::to_string(panel->res) + " " + panel->title;
  }
  return panel->title;
}

// Lays the panel out again when the text area's width changed (or the panel did).
void relayout(ViewerState& s, HPS hps, LONG width) {
  if (s.layoutWidth == width || s.history.empty()) {
    return;
  }
  s.lines =
      layoutPanel(*s.history.back().panel, width, [hps](std::string_view t) { return textWidth(hps, t); });
  s.layoutWidth = width;
}

void drawBand(HPS hps, const RECTL& band, const std::string& text, LONG colour, LONG textColour) {
  WinFillRect(hps, &band, colour);
  RECTL r = band;
  WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &r, textColour, colour,
              DT_CENTER | DT_VCENTER);
}

void drawText(HPS hps, const ViewerState& s, const Parts& p, const FontBox& font) {
  WinFillRect(hps, &p.text, SYSCLR_HELPBACKGROUND);
  const LONG shown = visibleLines(p, font.height);
  for (LONG i = 0; i < shown && s.topLine + i < static_cast<LONG>(s.lines.size()); ++i) {
    const LONG index = s.topLine + i;
    const LayoutLine& line = s.lines[static_cast<std::size_t>(index)];
    const LONG top = p.text.yTop - i * font.height;
    for (const LayoutRun& run : line.runs) {
      RECTL r{p.text.xLeft + run.x, top - font.height, p.text.xRight, top};
      const LONG colour = run.link != 0 || run.highlight ? SYSCLR_HELPHILITE : SYSCLR_HELPTEXT;
      const ULONG flags = DT_LEFT | DT_TOP | (run.link != 0 ? DT_UNDERSCORE : 0U);
      WinDrawText(hps, static_cast<LONG>(run.text.size()), run.text.c_str(), &r, colour,
                  SYSCLR_HELPBACKGROUND, flags);
    }
  }
}

// The scroll indicator is a track the height of the text area with a thumb for the part shown;
// nothing when everything is shown.
std::optional<RECTL> thumbOf(const ViewerState& s, const Parts& p, LONG shown) {
  const LONG total = static_cast<LONG>(s.lines.size());
  if (total <= shown) {
    return std::nullopt;
  }
  const LONG track = p.scroll.yTop - p.scroll.yBottom;
  const LONG thumb = std::max<LONG>(4, track * shown / total);
  const LONG top = p.scroll.yTop - (track - thumb) * s.topLine / std::max<LONG>(1, total - shown);
  return RECTL{p.scroll.xLeft + 1, top - thumb, p.scroll.xRight - 1, top};
}

void drawScroll(HPS hps, const ViewerState& s, const Parts& p, LONG shown) {
  WinFillRect(hps, &p.scroll, SYSCLR_SCROLLBAR);
  if (const std::optional<RECTL> thumb = thumbOf(s, p, shown)) {
    WinFillRect(hps, &*thumb, SYSCLR_BUTTONDARK);
  }
}

void onPaint(HWND hwnd) {
  RECTL update{};
  const HPS hps = WinBeginPaint(hwnd, 0, &update);
  ViewerState* s = stateOf(hwnd);
  RECTL all{};
  WinQueryWindowRect(hwnd, &all);
  WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);
  if (s && !s->history.empty()) {
    const FontBox font = fontBox(hps);
    const Parts p = partsOf(hwnd, font.height);
    relayout(*s, hps, p.text.xRight - p.text.xLeft);
    drawBand(hps, p.panelTitle, panelHeading(*s), SYSCLR_DIALOGBACKGROUND, SYSCLR_WINDOWTEXT);
    drawText(hps, *s, p, font);
    drawScroll(hps, *s, p, visibleLines(p, font.height));
  }
  WinEndPaint(hps);
}

// The line height and the parts, measured with the window's own font.
std::pair<FontBox, Parts> measure(HWND hwnd) {
  const HPS hps = WinGetPS(hwnd);
  const FontBox font = fontBox(hps);
  ViewerState* s = stateOf(hwnd);
  const Parts p = partsOf(hwnd, font.height);
  if (s) {
    relayout(*s, hps, p.text.xRight - p.text.xLeft);
  }
  WinReleasePS(hps);
  return {font, p};
}

void scrollTo(HWND hwnd, LONG line) {
  ViewerState* s = stateOf(hwnd);
  const auto [font, p] = measure(hwnd);
  const LONG last = std::max<LONG>(0, static_cast<LONG>(s->lines.size()) - visibleLines(p, font.height));
  line = std::clamp<LONG>(line, 0, last);
  if (line != s->topLine) {
    s->topLine = line;
    WinInvalidateRect(hwnd, nullptr, FALSE);
  }
}

void showCurrent(HWND hwnd) {
  ViewerState* s = stateOf(hwnd);
  s->layoutWidth = -1;
  s->topLine = 0;
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

// A link leads into the libraries the window was given.
void followLink(HWND hwnd, USHORT res) {
  ViewerState* s = stateOf(hwnd);
  for (const Library& library : s->setup.libraries) {
    if (const Panel* panel = library->findPanel(res)) {
      s->history.push_back(ShownPanel{library, panel});
      showCurrent(hwnd);
      return;
    }
  }
}

// Esc goes back one panel, and closes the window on the first.
void goBack(HWND hwnd) {
  ViewerState* s = stateOf(hwnd);
  if (s->history.size() <= 1) {
    dismissHelpWindow(hwnd);
    return;
  }
  s->history.pop_back();
  showCurrent(hwnd);
}

MRESULT onChar(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  if ((fs & KC_KEYUP) != 0 || (fs & KC_VIRTUALKEY) == 0) {
    return MRFROMLONG(FALSE);
  }
  ViewerState* s = stateOf(hwnd);
  if (!s || s->history.empty()) {
    return MRFROMLONG(FALSE);
  }
  const auto [font, p] = measure(hwnd);
  const LONG page = std::max<LONG>(1, visibleLines(p, font.height) - 1);
  switch (SHORT2FROMMP(mp2)) {
    case VK_ESC: goBack(hwnd); break;
    case VK_UP: scrollTo(hwnd, s->topLine - 1); break;
    case VK_DOWN: scrollTo(hwnd, s->topLine + 1); break;
    case VK_PAGEUP: scrollTo(hwnd, s->topLine - page); break;
    case VK_PAGEDOWN: scrollTo(hwnd, s->topLine + page); break;
    case VK_HOME: scrollTo(hwnd, 0); break;
    case VK_END: scrollTo(hwnd, static_cast<LONG>(s->lines.size())); break;
    default: return MRFROMLONG(FALSE);
  }
  return MRFROMLONG(TRUE);
}

// A click on a link's text follows it; a click on the scroll track above or below the part
// shown scrolls by a window.
MRESULT onButton1Down(HWND hwnd, MPARAM mp1) {
  WinSetActiveWindow(HWND_DESKTOP, frameOf(hwnd));
  ViewerState* s = stateOf(hwnd);
  if (!s || s->history.empty()) {
    return MRFROMLONG(TRUE);
  }
  const auto [font, p] = measure(hwnd);
  const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1)) - p.text.xLeft;
  const LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
  if (x + p.text.xLeft >= p.scroll.xLeft && y >= p.scroll.yBottom && y < p.scroll.yTop) {
    const LONG shown = visibleLines(p, font.height);
    if (const std::optional<RECTL> thumb = thumbOf(*s, p, shown);
        thumb && (y >= thumb->yTop || y < thumb->yBottom)) {
      scrollTo(hwnd, s->topLine + (y >= thumb->yTop ? 1 - shown : shown - 1));
    }
    return MRFROMLONG(TRUE);
  }
  if (y >= p.text.yTop || y < p.text.yBottom) {
    return MRFROMLONG(TRUE);
  }
  const LONG index = s->topLine + (p.text.yTop - 1 - y) / font.height;
  if (index >= static_cast<LONG>(s->lines.size())) {
    return MRFROMLONG(TRUE);
  }
  for (const LayoutRun& run : s->lines[static_cast<std::size_t>(index)].runs) {
    if (run.link != 0 && x >= run.x && x < run.x + run.width) {
      followLink(hwnd, run.link);
      break;
    }
  }
  return MRFROMLONG(TRUE);
}

MRESULT onDestroy(HWND hwnd) {
  delete stateOf(hwnd);
  WinSetWindowPtr(hwnd, QWL_USER, nullptr);
  return MRFROMLONG(0);
}

const core::StartupRegistration kRegisterClass(core::StartupStage::kServices, [] {
  WinRegisterClass(0, kHelpWindowClass, helpWindowProc, CS_SIZEREDRAW | CS_SAVEBITS, sizeof(void*));
});

}  // namespace

MRESULT helpWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: onPaint(hwnd); return MRFROMLONG(0);
    case WM_CHAR: return onChar(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: return onButton1Down(hwnd, mp1);
    case WM_SIZE: {
      if (ViewerState* s = stateOf(hwnd)) {
        s->layoutWidth = -1;
      }
      return MRFROMLONG(0);
    }
    case WM_CLOSE: dismissHelpWindow(hwnd); return MRFROMLONG(0);
    // Help asked for in the help window is help on using help.
    case WM_HELP: {
      if (const ViewerState* s = stateOf(hwnd)) {
        WinSendMsg(s->instance, HM_DISPLAY_HELP, MPVOID, MPVOID);
      }
      return MRFROMLONG(0);
    }
    case WM_DESTROY: return onDestroy(hwnd);
    default: break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND createHelpWindow(HWND hwndInstance) {
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // PM places its help window over the right part of the screen, beside the program's window.
  const LONG width = cx * 3 / 5;
  const LONG height = cy * 7 / 10;
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_NOBYTEALIGN;
  HWND client = 0;
  const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, &flags,
                                        kHelpWindowClass, "Help", 0, 0, 0, &client);
  if (frame == 0 || client == 0) {
    return 0;
  }
  auto* s = new ViewerState;
  s->instance = hwndInstance;
  WinSetWindowPtr(client, QWL_USER, s);
  WinSetWindowPos(frame, HWND_TOP, cx - width - cx / 20, (cy - height) / 2, width, height,
                  SWP_MOVE | SWP_SIZE);
  return frame;
}

void showHelpPanel(HWND hwndViewer, const HelpWindowSetup& setup, ShownPanel panel) {
  const HWND client = clientOf(hwndViewer);
  ViewerState* s = stateOf(client);
  if (!s || !panel.panel) {
    return;
  }
  s->setup = setup;
  s->history.push_back(std::move(panel));
  WinSetWindowText(frameOf(client), setup.title.c_str());
  showCurrent(client);
  WinSetWindowPos(frameOf(client), HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  WinSetFocus(HWND_DESKTOP, client);
}

void dismissHelpWindow(HWND hwndViewer) {
  const HWND client = clientOf(hwndViewer);
  ViewerState* s = stateOf(client);
  if (!s) {
    return;
  }
  s->history.clear();
  s->lines.clear();
  WinShowWindow(frameOf(client), FALSE);
}

std::optional<ShownPanel> shownHelpPanel(HWND hwndViewer) {
  const HWND client = clientOf(hwndViewer);
  const ViewerState* s = stateOf(client);
  if (!s || s->history.empty() || !WinIsWindowVisible(frameOf(client))) {
    return std::nullopt;
  }
  return s->history.back();
}

LONG helpWindowTopLine(HWND hwndViewer) {
  const ViewerState* s = stateOf(clientOf(hwndViewer));
  return s ? s->topLine : 0;
}

}  // namespace pm::help
