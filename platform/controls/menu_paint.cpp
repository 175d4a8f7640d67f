// Layout and painting of menus: action bars laid out in rows, pull-downs in a column with a
// raised border, text items with their mnemonic, check mark, accelerator text and submenu
// arrow, bitmap items, separators, and the selected, disabled and framed looks.
#include <algorithm>

#include "controls/menu.h"
#include "pm/gpi.h"
#include "pm/gpibitmap.h"
#include "pm/gpifont.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"

namespace pm::controls::menu {
namespace {

constexpr LONG kBarPadX = 6;            // on either side of an action-bar text
constexpr LONG kItemPadY = 2;           // above and below a text
constexpr LONG kBorder = 2;             // a pull-down's raised edge
constexpr LONG kCheckColumn = 15;       // left of a pull-down's texts, for the check mark
constexpr LONG kArrowColumn = 12;       // right of the texts when an item opens a submenu
constexpr LONG kRightMargin = 6;        // right of a pull-down's texts
constexpr LONG kAccelGap = 12;          // between a text and its accelerator text
constexpr LONG kSeparatorHeight = 6;    // a separator line in a pull-down
constexpr LONG kBarSeparatorWidth = 8;  // a separator in an action bar

LONG rgb(LONG sysclr) {
  return WinQuerySysColor(HWND_DESKTOP, sysclr, 0);
}

struct Colours {
  LONG back, text, hiliteBack, hiliteText, disabledText, light, dark;
};

Colours coloursOf(HWND hwnd) {
  return Colours{presColour(hwnd, PP_MENUBACKGROUNDCOLOR, PP_MENUBACKGROUNDCOLORINDEX, SYSCLR_MENU),
                 presColour(hwnd, PP_MENUFOREGROUNDCOLOR, PP_MENUFOREGROUNDCOLORINDEX, SYSCLR_MENUTEXT),
                 presColour(hwnd, PP_MENUHILITEBGNDCOLOR, PP_MENUHILITEBGNDCOLORINDEX, SYSCLR_MENUHILITEBGND),
                 presColour(hwnd, PP_MENUHILITEFGNDCOLOR, PP_MENUHILITEFGNDCOLORINDEX, SYSCLR_MENUHILITE),
                 presColour(hwnd, PP_MENUDISABLEDFGNDCOLOR, PP_MENUDISABLEDFGNDCOLORINDEX, SYSCLR_MENUTEXT),
                 rgb(SYSCLR_BUTTONLIGHT),
                 rgb(SYSCLR_BUTTONDARK)};
}

// The check mark and the submenu arrow, made once per process and kept.
HBITMAP checkMark() {
  static const HBITMAP bitmap = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUCHECK);
  return bitmap;
}
HBITMAP submenuArrow() {
  static const HBITMAP bitmap = WinGetSysBitmap(HWND_DESKTOP, SBMP_MENUATTACHED);
  return bitmap;
}

SIZEL bitmapSize(ULONG hbm) {
  BITMAPINFOHEADER info{};
  info.cbFix = sizeof info;
  if (hbm == 0 || !GpiQueryBitmapParameters(hbm, &info)) {
    return SIZEL{0, 0};
  }
  return SIZEL{info.cx, info.cy};
}

// The parts of a text item: what shows in the menu, and the accelerator text after a "\t".
struct ItemText {
  std::string label;
  std::string accel;
};
ItemText splitText(const std::string& text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) {
    return ItemText{text, {}};
  }
  return ItemText{text.substr(0, tab), text.substr(tab + 1)};
}

// Text measures of the menu's font.
class Measure {
 public:
  explicit Measure(HWND hwnd) : m_hps(WinGetPS(hwnd)) {
    FONTMETRICS fm{};
    if (m_hps != 0 && GpiQueryFontMetrics(m_hps, sizeof fm, &fm)) {
      m_textHeight = fm.lMaxBaselineExt;
    }
  }
  ~Measure() {
    if (m_hps != 0) {
      WinReleasePS(m_hps);
    }
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  LONG textHeight() const { return m_textHeight; }
  LONG width(const std::string& text) const {
    if (m_hps == 0 || text.empty()) {
      return 0;
    }
    RECTL r{0, 0, 0x7FFF, 0x7FFF};
    WinDrawText(m_hps, static_cast<LONG>(text.size()), text.c_str(), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
    return r.xRight - r.xLeft;
  }

 private:
  HPS m_hps = 0;
  LONG m_textHeight = 16;
};

bool isSeparator(const Item& item) {
  return (item.style & MIS_SEPARATOR) != 0;
}
bool isBitmap(const Item& item) {
  return (item.style & MIS_BITMAP) != 0;
}

LONG textRowHeight(const Measure& measure) {
  return measure.textHeight() + 2 * kItemPadY;
}

// The row height of an action bar: the text row at least as high as the system's menu height,
// or the tallest bitmap of a bar that has only bitmaps (the system menu, the min/max buttons).
LONG barRowHeight(const Menu& m, const Measure& measure) {
  LONG bitmapHeight = 0;
  bool anyText = false;
  for (const Item& item : m.items) {
    if (isBitmap(item)) {
      bitmapHeight = std::max(bitmapHeight, bitmapSize(item.hItem).cy);
    } else if (!isSeparator(item)) {
      anyText = true;
    }
  }
  if (!anyText && bitmapHeight > 0) {
    return bitmapHeight;
  }
  return std::max({textRowHeight(measure), WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), bitmapHeight});
}

LONG barItemWidth(const Item& item, const Measure& measure) {
  if (isSeparator(item)) {
    return kBarSeparatorWidth;
  }
  if (isBitmap(item)) {
    return bitmapSize(item.hItem).cx;
  }
  return measure.width(splitText(item.text).label) + 2 * kBarPadX;
}

// Lays an action bar out from the top-left corner in rows of rowHeight; answers the rows used.
LONG layoutBar(Menu& m, const Measure& measure, LONG width, LONG top) {
  const LONG rowHeight = barRowHeight(m, measure);
  LONG x = 0;
  LONG rows = m.items.empty() ? 0 : 1;
  for (Item& item : m.items) {
    const LONG w = barItemWidth(item, measure);
    if (x > 0 && ((item.style & (MIS_BREAK | MIS_BREAKSEPARATOR)) != 0 || x + w > width)) {
      x = 0;
      ++rows;
    }
    const LONG rowTop = top - (rows - 1) * rowHeight;
    item.rect = RECTL{x, rowTop - rowHeight, x + w, rowTop};
    x += w;
  }
  return rows;
}

struct ColumnWidths {
  LONG label = 0;
  LONG accel = 0;
  bool arrows = false;
};

ColumnWidths columnsOf(const Menu& m, const Measure& measure) {
  ColumnWidths c;
  for (const Item& item : m.items) {
    if (isBitmap(item)) {
      c.label = std::max(c.label, bitmapSize(item.hItem).cx);
    } else if (!isSeparator(item)) {
      const ItemText t = splitText(item.text);
      c.label = std::max(c.label, measure.width(t.label));
      c.accel = std::max(c.accel, measure.width(t.accel));
    }
    c.arrows = c.arrows || (item.style & MIS_SUBMENU) != 0;
  }
  return c;
}

LONG pulldownItemHeight(const Item& item, const Measure& measure) {
  if (isSeparator(item)) {
    return kSeparatorHeight;
  }
  if (isBitmap(item)) {
    return bitmapSize(item.hItem).cy + 2 * kItemPadY;
  }
  return textRowHeight(measure);
}

SIZEL measurePulldown(const Menu& m, const Measure& measure) {
  const ColumnWidths c = columnsOf(m, measure);
  LONG cx = 2 * kBorder + kCheckColumn + c.label + kRightMargin;
  if (c.accel > 0) {
    cx += kAccelGap + c.accel;
  }
  if (c.arrows) {
    cx += kArrowColumn;
  }
  LONG cy = 2 * kBorder;
  for (const Item& item : m.items) {
    cy += pulldownItemHeight(item, measure);
  }
  return SIZEL{cx, cy};
}

void layoutPulldown(Menu& m, const Measure& measure, LONG width, LONG height) {
  LONG y = height - kBorder;
  for (Item& item : m.items) {
    const LONG h = pulldownItemHeight(item, measure);
    item.rect = RECTL{kBorder, y - h, width - kBorder, y};
    y -= h;
  }
}

RECTL windowRect(HWND hwnd) {
  RECTL r{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &r);
  return r;
}

// ---- painting --------------------------------------------------------------------------------

// A line between two points, both included.
void line(HPS hps, POINTL a, POINTL b, LONG colour) {
  GpiSetColor(hps, colour);
  GpiMove(hps, &a);
  GpiLine(hps, &b);
}
void hline(HPS hps, LONG x0, LONG x1, LONG y, LONG colour) {
  line(hps, POINTL{x0, y}, POINTL{x1, y}, colour);
}
void vline(HPS hps, LONG x, LONG y0, LONG y1, LONG colour) {
  line(hps, POINTL{x, y0}, POINTL{x, y1}, colour);
}

// A raised edge: light along the top and left, dark along the bottom and right; the outer ring
// ends in the text colour at the bottom and right, as a pull-down stands out from what is
// under it.
void drawPulldownBorder(HPS hps, const RECTL& r, const Colours& c) {
  const LONG l = r.xLeft;
  const LONG b = r.yBottom;
  const LONG rt = r.xRight - 1;
  const LONG t = r.yTop - 1;
  hline(hps, l, rt, t, c.light);
  vline(hps, l, b, t, c.light);
  hline(hps, l, rt, b, c.text);
  vline(hps, rt, b, t, c.text);
  hline(hps, l + 1, rt - 1, t - 1, c.light);
  vline(hps, l + 1, b + 1, t - 1, c.light);
  hline(hps, l + 1, rt - 1, b + 1, c.dark);
  vline(hps, rt - 1, b + 1, t - 1, c.dark);
}

void drawSeparator(HPS hps, const Item& item, bool horizontal, const Colours& c) {
  const RECTL& r = item.rect;
  if (horizontal) {
    const LONG x = (r.xLeft + r.xRight) / 2 - 1;
    vline(hps, x, r.yBottom + 2, r.yTop - 3, c.dark);
    vline(hps, x + 1, r.yBottom + 2, r.yTop - 3, c.light);
    return;
  }
  const LONG y = (r.yBottom + r.yTop) / 2;
  hline(hps, r.xLeft + 2, r.xRight - 3, y, c.dark);
  hline(hps, r.xLeft + 2, r.xRight - 3, y - 1, c.light);
}

// A monochrome system bitmap in the given colours, centred vertically in the rectangle at x.
void drawMark(HPS hps, HBITMAP hbm, LONG x, const RECTL& r, LONG fore, LONG back) {
  const SIZEL s = bitmapSize(hbm);
  POINTL at{x, r.yBottom + (r.yTop - r.yBottom - s.cy) / 2};
  WinDrawBitmap(hps, hbm, nullptr, &at, fore, back, DBM_NORMAL);
}

// A selected bitmap item of a row looks pressed: its face one pel down and to the right, under
// a dark edge at the top and left.
void drawBarBitmapItem(HPS hps, const Item& item, const Colours& c) {
  const RECTL& r = item.rect;
  const bool hilited = (item.attribute & MIA_HILITED) != 0;
  RECTL dest = r;
  if (hilited) {
    WinOffsetRect(0, &dest, 1, -1);
  }
  const ULONG fl = DBM_STRETCH | ((item.attribute & MIA_DISABLED) != 0 ? DBM_HALFTONE : 0);
  WinDrawBitmap(hps, item.hItem, nullptr, reinterpret_cast<PPOINTL>(&dest), c.text, c.back, fl);
  if (hilited) {
    hline(hps, r.xLeft, r.xRight - 1, r.yTop - 1, c.dark);
    vline(hps, r.xLeft, r.yBottom, r.yTop - 1, c.dark);
  }
}

// In a pull-down a bitmap sits where a text would, on the selection colour when selected (a
// monochrome bitmap takes the text colours), with the check mark before it.
void drawPulldownBitmapItem(HPS hps, const Item& item, const Colours& c) {
  const RECTL& r = item.rect;
  const bool hilited = (item.attribute & MIA_HILITED) != 0;
  const LONG back = hilited ? c.hiliteBack : c.back;
  const LONG fore = hilited ? c.hiliteText : c.text;
  if (hilited) {
    WinFillRect(hps, &r, back);
  }
  if ((item.attribute & MIA_CHECKED) != 0) {
    drawMark(hps, checkMark(), r.xLeft + 3, r, fore, back);
  }
  const SIZEL s = bitmapSize(item.hItem);
  const POINTL at{r.xLeft + kCheckColumn, r.yBottom + kItemPadY};
  const ULONG fl = (item.attribute & MIA_DISABLED) != 0 ? DBM_HALFTONE : DBM_NORMAL;
  RECTL dest{at.x, at.y, at.x + s.cx, at.y + s.cy};
  WinDrawBitmap(hps, item.hItem, nullptr, reinterpret_cast<PPOINTL>(&dest), fore, back, fl | DBM_STRETCH);
}

void drawTextItem(HPS hps, const Item& item, bool horizontal, const Colours& c) {
  const RECTL& r = item.rect;
  const bool hilited = (item.attribute & MIA_HILITED) != 0;
  const LONG back = hilited ? c.hiliteBack : c.back;
  const LONG fore = hilited ? c.hiliteText : ((item.attribute & MIA_DISABLED) != 0 ? c.disabledText : c.text);
  if (hilited) {
    WinFillRect(hps, &r, back);
  }
  ULONG flags = DT_MNEMONIC | DT_VCENTER;
  if ((item.attribute & MIA_DISABLED) != 0) {
    flags |= DT_HALFTONE;
  }
  const ItemText t = splitText(item.text);
  if (horizontal) {
    RECTL box = r;
    WinDrawText(hps, static_cast<LONG>(t.label.size()), t.label.c_str(), &box, fore, back, flags | DT_CENTER);
    return;
  }
  if ((item.attribute & MIA_CHECKED) != 0) {
    drawMark(hps, checkMark(), r.xLeft + 3, r, fore, back);
  }
  const bool arrow = (item.style & MIS_SUBMENU) != 0;
  const LONG right = r.xRight - kRightMargin - (arrow ? kArrowColumn : 0);
  RECTL labelBox{r.xLeft + kCheckColumn, r.yBottom, right, r.yTop};
  WinDrawText(hps, static_cast<LONG>(t.label.size()), t.label.c_str(), &labelBox, fore, back,
              flags | DT_LEFT);
  if (!t.accel.empty()) {
    RECTL accelBox{r.xLeft + kCheckColumn, r.yBottom, right, r.yTop};
    WinDrawText(hps, static_cast<LONG>(t.accel.size()), t.accel.c_str(), &accelBox, fore, back,
                flags | DT_RIGHT);
  }
  if (arrow) {
    drawMark(hps, submenuArrow(), r.xRight - kRightMargin - kArrowColumn + 2, r, fore, back);
  }
}

void drawItem(HPS hps, const Item& item, bool horizontal, const Colours& c) {
  if (isSeparator(item)) {
    drawSeparator(hps, item, horizontal, c);
  } else if (isBitmap(item) && horizontal) {
    drawBarBitmapItem(hps, item, c);
  } else if (isBitmap(item)) {
    drawPulldownBitmapItem(hps, item, c);
  } else {
    drawTextItem(hps, item, horizontal, c);
  }
  if ((item.attribute & MIA_FRAMED) != 0) {
    const RECTL& r = item.rect;
    hline(hps, r.xLeft, r.xRight - 1, r.yTop - 1, c.text);
    hline(hps, r.xLeft, r.xRight - 1, r.yBottom, c.text);
    vline(hps, r.xLeft, r.yBottom, r.yTop - 1, c.text);
    vline(hps, r.xRight - 1, r.yBottom, r.yTop - 1, c.text);
  }
}

}  // namespace

bool isHorizontal(HWND hwnd) {
  return (WinQueryWindowULong(hwnd, QWL_STYLE) & (MS_ACTIONBAR | MS_TITLEBUTTON)) != 0;
}

void ensureLayout(Menu& m) {
  const RECTL r = windowRect(m.hwnd);
  if (m.layoutValid && (!isHorizontal(m.hwnd) || m.layoutWidth == r.xRight)) {
    return;
  }
  const Measure measure(m.hwnd);
  if (isHorizontal(m.hwnd)) {
    layoutBar(m, measure, r.xRight, r.yTop);
  } else {
    m.pulldownSize = measurePulldown(m, measure);
    layoutPulldown(m, measure, r.xRight, r.yTop);
  }
  m.layoutWidth = r.xRight;
  m.layoutValid = true;
}

SIZEL pulldownSize(Menu& m) {
  const Measure measure(m.hwnd);
  return measurePulldown(m, measure);
}

LONG actionBarHeight(Menu& m, LONG width) {
  const Measure measure(m.hwnd);
  std::vector<RECTL> kept;
  for (const Item& item : m.items) {
    kept.push_back(item.rect);
  }
  const LONG rows = layoutBar(m, measure, width, 0);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    m.items[i].rect = kept[i];
  }
  return rows * barRowHeight(m, measure);
}

std::optional<std::size_t> itemAt(Menu& m, POINTL pt) {
  ensureLayout(m);
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    const RECTL& r = m.items[i].rect;
    if (pt.x >= r.xLeft && pt.x < r.xRight && pt.y >= r.yBottom && pt.y < r.yTop) {
      return i;
    }
  }
  return std::nullopt;
}

void paintMenu(Menu& m, HPS hps) {
  ensureLayout(m);
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  const Colours c = coloursOf(m.hwnd);
  const RECTL all = windowRect(m.hwnd);
  WinFillRect(hps, &all, c.back);
  const bool horizontal = isHorizontal(m.hwnd);
  if (!horizontal) {
    drawPulldownBorder(hps, all, c);
  }
  for (const Item& item : m.items) {
    drawItem(hps, item, horizontal, c);
  }
}

void invalidateMenu(Menu& m) {
  m.layoutValid = false;
  WinInvalidateRect(m.hwnd, nullptr, FALSE);
}

void invalidateItem(Menu& m, std::size_t index) {
  ensureLayout(m);
  if (index < m.items.size()) {
    WinInvalidateRect(m.hwnd, &m.items[index].rect, FALSE);
  }
}

}  // namespace pm::controls::menu
