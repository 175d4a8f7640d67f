// The main window: one column per shown drive with its pie chart, the menu's three dialogs, the
// start of the sampling thread when the window has loaded, and the end of the program on close.
#include <cstring>

#include "plenora.h"
#include "plenora_ids.h"
#include "pm/gpifont.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "window/gui_common.h"
#include "window/gui_draw.h"
#include "window/gui_messages.h"
#include "window/gui_property.h"
#include "window/gui_window_ops.h"

namespace {

// Paints the drive chart and takes the main window through its life. MainWindowLoaded reads the
// profile, starts the sampler and derives the chart's measures from the window's font; from then
// on WM_PAINT leads through onPaint and PaintChart to one paintColumn for each shown slot. The
// figures come from driveTable, which the sampler rewrites meanwhile, so a paint shows what the
// slots hold at that moment. Menu commands open the modal dialogs, and WM_CLOSE dismisses the
// window once QueryClose agrees.
constexpr LONG kGrey = 0xCCCCCC;
constexpr LONG kNavy = 0x000080;
constexpr LONG kRed = 0xFF0000;

// The slice of the used share, from straight up counter-clockwise, as a filled path.
void paintSlice(HPS hps, POINTL centre, LONG r, LONG percent) {
  // One percent is 3.6 degrees: 25 sweeps 90, while 33 gives 118.8 and is cut to 118 below.
  const double sweep = percent * 3.6;
  GpiMove(hps, &centre);
  GpiBeginPath(hps, 1);
  GpiMove(hps, &centre);
  GpiSetLineType(hps, LINETYPE_SOLID);
  GpiPartialArc(hps, &centre, MAKEFIXED(r, 0), MAKEFIXED(90, 0), MAKEFIXED(static_cast<LONG>(sweep), 0));
  GpiLine(hps, &centre);
  GpiCloseFigure(hps);
  GpiEndPath(hps);
  GpiFillPath(hps, 1, FPATH_ALTERNATE);
}

void paintColumn(HPS hps, LONG i) {
  const DriveSlot& slot = driveTable[i];
  // With a columnWidth of 128 and a charWidth of 8, column 2 has its centre at 320 and its box
  // from 264 to 376.
  const LONG cx = columnWidth * i + columnWidth / 2;
  const LONG cy = chartHeight / 2;
  const LONG r = 3 * charWidth;
  const LONG left = columnWidth * i + charWidth;
  const LONG right = columnWidth * (i + 1) - charWidth;
  const auto bottom = static_cast<LONG>(emHeight * 0.5);
  GuiSetLineType(hps, LINETYPE_SOLID);
  GuiSetColor(hps, kGrey);
  GuiMoveTo(hps, left, bottom);
  GuiDrawBox(hps, right, chartHeight, 1, 1);
  GuiSetColor(hps, kNavy);
  GuiSetBackColor(hps, kGrey);
  // Read once, so that the test, the text and the slice agree even if the sampler stores a new
  // value in between.
  const LONG percent = slot.percentUsed;
  if (percent > -1) {
    GuiMoveTo(hps, cx - static_cast<LONG>(charWidth * 1.5), emHeight * 2);
    GuiDrawText(hps, GuiStrConcat(GuiStrFromLong(percent), GuiStrFromText("%")));
    const GuiString label = SlotLabel(slot);
    // The 3 counts the letter, the colon and the blank put before the label: with 5 label
    // characters of width 8, the text starts 32 left of the centre.
    GuiMoveTo(hps, cx - ((GuiStrLength(label) + 3) * charWidth) / 2, cy + emHeight + r);
    GuiDrawText(hps,
                GuiStrConcat(GuiStrConcat(GuiStrFromChar(slot.letter.load()), GuiStrFromText(": ")), label));
    // Free space and threshold compare in 64 bits: a threshold is a signed 32-bit count.
    const bool alarm = static_cast<std::int64_t>(slot.freeKb.load()) <= std::int64_t{slot.thresholdKb.load()};
    GuiSetColor(hps, alarm ? kRed : kNavy);
    POINTL centre{cx, cy};
    GpiMove(hps, &centre);
    GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(r, 0));
    paintSlice(hps, centre, r, percent);
    return;
  }
  // A percentage of -1 leaves the box crossed out in red, without figures or label.
  GuiSetColor(hps, kRed);
  GuiDrawLine(hps, left, bottom, right, chartHeight);
  GuiDrawLine(hps, right, bottom, left, chartHeight);
}

MRESULT onPaint(HWND hwnd) {
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  GuiEraseBackground(hwnd, hps);
  PaintChart(hps);
  WinEndPaint(hps);
  return nullptr;
}

MRESULT onCommand(MPARAM mp1) {
  switch (SHORT1FROMMP(mp1)) {
    case IDM_SETTINGS: ShowSetup(); break;
    case IDM_THRESHOLDS: ShowThresholds(); break;
    case IDM_ABOUT: ShowAbout(); break;
    default: break;
  }
  return nullptr;
}

void runDialog(GuiWindow& dialog, ULONG id, PFNWP proc) {
  GuiDefineWindow(dialog, id, "Dialog", proc, 0);
  GuiDoModal(dialog, mainWindow);
}

}  // namespace

void PaintChart(HPS hps) {
  for (LONG i = 0; i <= shownDriveCount - 1 && i < kDriveSlots; ++i) {
    paintColumn(hps, i);
  }
}

ULONG QueryClose() {
  return 1;
}

void ShowSetup() {
  runDialog(setupDialog, ID_SETUP_DIALOG, &SetupDialogProc);
}
void ShowThresholds() {
  runDialog(thresholdsDialog, ID_THRESHOLDS_DIALOG, &ThresholdsDialogProc);
}
void ShowAbout() {
  runDialog(aboutDialog, ID_ABOUT_DIALOG, &AboutDialogProc);
}

void MainWindowLoaded() {
  // The profile comes before the thread, which samples the letters it sets, and before the width
  // below, which is made from its drive count.
  ReadProfile();
  samplerThread = GuiThreadCreate(&SampleDrives, 0, *GuiForeignWindow());
  const HPS hps = GuiGetPS(mainWindow);
  FONTMETRICS metrics{};
  GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
  GuiReleasePS(hps);
  charWidth = metrics.lAveCharWidth;
  emHeight = metrics.lEmHeight;
  columnWidth = charWidth * 16;
  chartHeight = charWidth * 6 + emHeight * 6;
  // With a charWidth of 8, an emHeight of 13 and two drives, chartHeight is 126 and the window
  // becomes 178 high and 264 wide.
  GuiSetShort(mainWindow, PROP_HEIGHT, static_cast<SHORT>(chartHeight + 4 * emHeight));
  GuiSetShort(mainWindow, PROP_WIDTH, static_cast<SHORT>(columnWidth * shownDriveCount + charWidth));
}

MRESULT MainWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_GUIGETWINDOW) {
    std::memcpy(PVOIDFROMMP(mp2), &mainWindow, sizeof mainWindow);
    return nullptr;
  }
  if (mainWindow.hwndFrame == 0) {
    return GuiCommonProc(&WinDefWindowProc, hwnd, msg, mp1, mp2);
  }
  switch (msg) {
    case WM_COMMAND: return onCommand(mp1);
    case WM_PAINT: return onPaint(hwnd);
    case WM_CLOSE:
      // Only the low 16 bits of the answer count, so 0x10000 would keep the window open.
      if ((QueryClose() & 0xFFFFU) != 0) {
        GuiDismissWindow(mainWindow, 0);
      }
      return nullptr;
    // SampleOnce ends by setting the window's background colour; such a change is turned into a
    // repaint here, which brings the new figures to the screen.
    case WM_PRESPARAMCHANGED: WinInvalidateRect(hwnd, nullptr, TRUE); return nullptr;
    case WM_ERASEBACKGROUND: return nullptr;
    case WM_WINDOWPOSCHANGED:
      if ((static_cast<const SWP*>(PVOIDFROMMP(mp1))->fl & SWP_SIZE) != 0) {
        GuiBroadcast(hwnd, WM_GUIPARENTRESIZED, MPVOID, MPVOID);
      }
      break;
    case WM_CHAR:
      if (GuiDialogKeys(hwnd, msg, mp1, mp2) != 0) {
        return MRFROMLONG(1);
      }
      break;
    case WM_GUIGETPROPERTY:
    // Properties are handled on the frame, so its handle replaces the one the message came to.
    case WM_GUISETPROPERTY: return GuiCommonProc(&WinDefWindowProc, mainWindow.hwndFrame, msg, mp1, mp2);
    case WM_GUIWINDOWLOADED: MainWindowLoaded(); return nullptr;
    default: break;
  }
  return GuiCommonProc(&WinDefWindowProc, hwnd, msg, mp1, mp2);
}
