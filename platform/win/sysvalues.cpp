// System values and system colours: the metrics frames and controls are built with, and the
// colours that SYSCLR_ indices stand for.
//
// Both tables are process-wide and may be read and written from any thread: every entry is an
// atomic 32-bit value, written whole. The screen size is not kept here: it is the display's.
#include "win/sysvalues.h"

#include <array>
#include <atomic>
#include <vector>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "display/display.h"
#include "pm/pmerr.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "win/window.h"

namespace pm::win {
namespace {

constexpr LONG kValueCount = SV_CSYSVALUES;

struct DefaultValue {
  LONG index;
  LONG value;
};

// The metrics of a 1024 by 768 screen at 96 pels per inch.
constexpr DefaultValue kDefaultValues[] = {
    {SV_SWAPBUTTON, 0},
    {SV_DBLCLKTIME, 500},
    {SV_CXDBLCLK, 4},
    {SV_CYDBLCLK, 4},
    {SV_CXSIZEBORDER, 4},
    {SV_CYSIZEBORDER, 4},
    {SV_ALARM, 1},
    {SV_CURSORRATE, 500},
    {SV_FIRSTSCROLLRATE, 400},
    {SV_SCROLLRATE, 50},
    {SV_WARNINGFREQ, 1000},
    {SV_NOTEFREQ, 2000},
    {SV_ERRORFREQ, 200},
    {SV_WARNINGDURATION, 100},
    {SV_NOTEDURATION, 100},
    {SV_ERRORDURATION, 100},
    {SV_CXVSCROLL, 18},
    {SV_CYHSCROLL, 18},
    {SV_CYVSCROLLARROW, 18},
    {SV_CXHSCROLLARROW, 18},
    {SV_CXBORDER, 1},
    {SV_CYBORDER, 1},
    {SV_CXDLGFRAME, 3},
    {SV_CYDLGFRAME, 3},
    {SV_CYTITLEBAR, 20},
    {SV_CYVSLIDER, 12},
    {SV_CXHSLIDER, 12},
    {SV_CXMINMAXBUTTON, 22},
    {SV_CYMINMAXBUTTON, 20},
    {SV_CYMENU, 20},
    {SV_CXICON, 40},
    {SV_CYICON, 40},
    {SV_CXPOINTER, 32},
    {SV_CYPOINTER, 32},
    {SV_CMOUSEBUTTONS, 3},
    {SV_POINTERLEVEL, 0},
    {SV_CTIMERS, 64},
    {SV_MOUSEPRESENT, 1},
    {SV_CXALIGN, 8},
    {SV_CYALIGN, 8},
    {SV_INSERTMODE, 1},
    {SV_MENUROLLDOWNDELAY, 250},
    {SV_MENUROLLUPDELAY, 250},
    {SV_ALTMNEMONIC, 1},
    {SV_CXICONTEXTWIDTH, 100},
    {SV_CICONTEXTLINES, 3},
    {SV_CHORDTIME, 200},
    {SV_CXCHORD, 4},
    {SV_CYCHORD, 4},
    {SV_CXMOTIONSTART, 4},
    {SV_CYMOTIONSTART, 4},
    {SV_ANIMATION, 0},
    {SV_ANIMATIONSPEED, 0},
};

// Values that describe the display or the hardware and cannot be set.
bool readOnlyValue(LONG index) {
  switch (index) {
    case SV_CXSCREEN:
    case SV_CYSCREEN:
    case SV_CXFULLSCREEN:
    case SV_CYFULLSCREEN:
    case SV_CMOUSEBUTTONS:
    case SV_MOUSEPRESENT:
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER: return true;
    default: return false;
  }
}

class ValueTable {
 public:
  ValueTable() { reset(); }
  void reset() {
    for (auto& v : m_values) {
      v.store(0);
    }
    for (const DefaultValue& d : kDefaultValues) {
      m_values[static_cast<std::size_t>(d.index)].store(d.value);
    }
  }
  LONG get(LONG index) const { return m_values[static_cast<std::size_t>(index)].load(); }
  void set(LONG index, LONG value) { m_values[static_cast<std::size_t>(index)].store(value); }

 private:
  std::array<std::atomic<LONG>, kValueCount> m_values{};
};

ValueTable& values() {
  static auto* table = new ValueTable;
  return *table;
}

// The default colours, indexed by SYSCLR_ value + 50.
constexpr std::array<LONG, SYSCLR_CSYSCOLORS> kDefaultColours = {
    0x808080,  // SHADOWHILITEBGND
    0xFFFFFF,  // SHADOWHILITEFGND
    0x808080,  // SHADOWTEXT
    0xFFFFFF,  // ENTRYFIELD
    0x808080,  // MENUDISABLEDTEXT
    0xFFFFFF,  // MENUHILITE
    0x000080,  // MENUHILITEBGND
    0xFFFFFF,  // PAGEBACKGROUND
    0xCCCCCC,  // FIELDBACKGROUND
    0xFFFFFF,  // BUTTONLIGHT
    0xCCCCCC,  // BUTTONMIDDLE
    0x808080,  // BUTTONDARK
    0x000000,  // BUTTONDEFAULT
    0x808080,  // TITLEBOTTOM
    0x808080,  // SHADOW
    0x000000,  // ICONTEXT
    0xCCCCCC,  // DIALOGBACKGROUND
    0xFFFFFF,  // HILITEFOREGROUND
    0x808080,  // HILITEBACKGROUND
    0xCCCCCC,  // INACTIVETITLETEXTBGND
    0x000080,  // ACTIVETITLETEXTBGND
    0x808080,  // INACTIVETITLETEXT
    0xFFFFFF,  // ACTIVETITLETEXT
    0x000000,  // OUTPUTTEXT
    0x000080,  // WINDOWSTATICTEXT
    0xCCCCCC,  // SCROLLBAR
    0x808080,  // BACKGROUND
    0x000080,  // ACTIVETITLE
    0xCCCCCC,  // INACTIVETITLE
    0xCCCCCC,  // MENU
    0xFFFFFF,  // WINDOW
    0x808080,  // WINDOWFRAME
    0x000000,  // MENUTEXT
    0x000000,  // WINDOWTEXT
    0xFFFFFF,  // TITLETEXT
    0xCCCCCC,  // ACTIVEBORDER
    0xCCCCCC,  // INACTIVEBORDER
    0xFFFFCC,  // APPWORKSPACE
    0xFFFFFF,  // HELPBACKGROUND
    0x000080,  // HELPTEXT
    0x008080,  // HELPHILITE
};

class ColourTable {
 public:
  ColourTable() { reset(); }
  void reset() {
    for (std::size_t i = 0; i < m_colours.size(); ++i) {
      m_colours[i].store(kDefaultColours[i]);
    }
  }
  LONG get(LONG clr) const { return m_colours[slot(clr)].load(); }
  void set(LONG clr, LONG rgb) { m_colours[slot(clr)].store(rgb & 0xFFFFFF); }

 private:
  static std::size_t slot(LONG clr) { return static_cast<std::size_t>(clr - SYSCLR_SHADOWHILITEBGND); }
  std::array<std::atomic<LONG>, SYSCLR_CSYSCOLORS> m_colours{};
};

ColourTable& colours() {
  static auto* table = new ColourTable;
  return *table;
}

}  // namespace

bool isSysColor(LONG clr) {
  return clr >= SYSCLR_SHADOWHILITEBGND && clr <= SYSCLR_HELPHILITE;
}

std::uint32_t sysColorRgb(LONG clr) {
  return isSysColor(clr) ? static_cast<std::uint32_t>(colours().get(clr)) : 0U;
}

bool storeSysColors(ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclr, const LONG* pclr) {
  if ((flOptions & ~kSysColorResetOption) != 0 || (cclr != 0 && pclr == nullptr)) {
    return false;
  }
  // Check everything before changing anything, so a bad entry leaves the table as it was.
  if (flFormat == kSysColorFormatIndexed) {
    if (cclr % 2 != 0) {
      return false;
    }
    for (ULONG i = 0; i < cclr; i += 2) {
      if (!isSysColor(pclr[i])) {
        return false;
      }
    }
  } else if (flFormat == kSysColorFormatConsecutive) {
    if (cclr != 0 && (!isSysColor(clrFirst) || !isSysColor(clrFirst + static_cast<LONG>(cclr) - 1))) {
      return false;
    }
  } else {
    return false;
  }
  if ((flOptions & kSysColorResetOption) != 0) {
    colours().reset();
  }
  if (flFormat == kSysColorFormatIndexed) {
    for (ULONG i = 0; i < cclr; i += 2) {
      colours().set(pclr[i], pclr[i + 1]);
    }
  } else {
    for (ULONG i = 0; i < cclr; ++i) {
      colours().set(clrFirst + static_cast<LONG>(i), pclr[i]);
    }
  }
  return true;
}

void resetSystemTables() {
  values().reset();
  colours().reset();
}

}  // namespace pm::win

LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return 0;
  }
  const SIZEL screen = pm::display::screenSize();
  switch (iSysValue) {
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN: return screen.cx;
    case SV_CYSCREEN: return screen.cy;
    case SV_CYFULLSCREEN:
      // The height a maximised frame's client gets: the screen less one title bar.
      return screen.cy - pm::win::values().get(SV_CYTITLEBAR);
    default: break;
  }
  if (iSysValue < 0 || iSysValue >= pm::win::kValueCount) {
    pm::core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return 0;
  }
  return pm::win::values().get(iSysValue);
}

BOOL WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (iSysValue < 0 || iSysValue >= pm::win::kValueCount || pm::win::readOnlyValue(iSysValue)) {
    pm::core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
  }
  pm::win::values().set(iSysValue, lValue);
  return TRUE;
}

LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG /*lReserved*/) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return -1;
  }
  if (!pm::win::isSysColor(clr)) {
    pm::core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return -1;
  }
  return static_cast<LONG>(pm::win::sysColorRgb(clr));
}

BOOL WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclr,
                     const LONG* pclr) {
  if (hwndDesktop != HWND_DESKTOP) {
    pm::core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (!pm::win::storeSysColors(flOptions, flFormat, clrFirst, cclr, pclr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  // Every top-level window hears of the change on its own thread, then everything is drawn
  // again in the new colours.
  std::vector<HWND> topLevel;
  {
    pm::core::WmLock lock;
    topLevel = pm::win::desktopWindow().children.toVector();
  }
  for (HWND hwnd : topLevel) {
    pm::win::sendMessage(hwnd, WM_SYSCOLORCHANGE, MPFROMLONG(flOptions), MPVOID);
  }
  WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
  return TRUE;
}
