// Window geometry and state (PMWIN): rectangles, positions and z-order, visibility and enabling,
// system values and system colours.
//
// Coordinates are PM's: origin at the lower-left corner, y up, in pels; a window's position is
// relative to its parent. All calls may be made from any thread: a call on another thread's
// window changes the state under the window-manager lock and sends the notifications to the
// window's own thread, waiting for them as a send does.
#ifndef PM_WINPOS_H
#define PM_WINPOS_H

#include "pm/types.h"

// ---- Positions --------------------------------------------------------------------------------

// A window position record, as WinSetMultWindowPos, WinQueryWindowPos and WM_ADJUSTWINDOWPOS
// carry it. It holds no pointers, so it keeps PM's 36 bytes.
struct SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
};
using PSWP = SWP*;
static_assert(sizeof(SWP) == 36, "SWP keeps PM's layout");

constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_EXTSTATECHANGE = 0x0200;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;
constexpr ULONG SWP_FOCUSACTIVATE = 0x2000;
constexpr ULONG SWP_FOCUSDEACTIVATE = 0x4000;
constexpr ULONG SWP_NOAUTOCLOSE = 0x8000;

// State flags passed in mp2 of WM_WINDOWPOSCHANGED.
constexpr ULONG AWP_MINIMIZED = 0x00010000;
constexpr ULONG AWP_MAXIMIZED = 0x00020000;
constexpr ULONG AWP_RESTORED = 0x00040000;
constexpr ULONG AWP_ACTIVATE = 0x00080000;
constexpr ULONG AWP_DEACTIVATE = 0x00100000;

// Moves, sizes, restacks, shows or hides, activates, minimises, maximises or restores a window.
// WM_ADJUSTWINDOWPOS lets the window change the request first (unless SWP_NOADJUST); then
// WM_WINDOWPOSCHANGED carries the new and the old position (mp1 points to two SWPs, new
// first), and the default window procedure turns it into WM_SIZE, WM_MOVE and WM_SHOW.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// Several WinSetWindowPos calls; stops at the first that fails.
BOOL WinSetMultWindowPos(HAB hab, PSWP pswp, ULONG cswp);
// The window's position, size and state (SWP_MINIMIZE, SWP_MAXIMIZE, SWP_SHOW/SWP_HIDE...).
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
// The window's own rectangle: (0, 0) to its width and height.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest);

BOOL WinShowWindow(HWND hwnd, BOOL fShow);
// TRUE when the window and every ancestor up to the desktop have WS_VISIBLE.
BOOL WinIsWindowVisible(HWND hwnd);
// Enables or disables the window (WS_DISABLED), sending WM_ENABLE when the state changes.
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
// Turns drawing of the window off (FALSE) or back on (TRUE), keeping WS_VISIBLE; turning it
// on repaints the window.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);

// ---- Rectangles and points --------------------------------------------------------------------

BOOL WinPtInRect(HAB hab, const RECTL* prcl, const POINTL* pptl);
BOOL WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL WinSubtractRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
BOOL WinSetRectEmpty(HAB hab, PRECTL prcl);
BOOL WinIsRectEmpty(HAB hab, const RECTL* prcl);
BOOL WinEqualRect(HAB hab, const RECTL* prcl1, const RECTL* prcl2);
BOOL WinCopyRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc);
// Converts points from one window's coordinates to another's (HWND_DESKTOP: the screen).
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
// The window under a point of hwndParent's coordinates: a visible child of hwndParent (or,
// with fChildren, the deepest visible descendant), hwndParent itself when no child covers the
// point, 0 when the point is outside hwndParent.
HWND WinWindowFromPoint(HWND hwndParent, const POINTL* pptl, BOOL fChildren);

// ---- System values ----------------------------------------------------------------------------

constexpr LONG SV_SWAPBUTTON = 0;
constexpr LONG SV_DBLCLKTIME = 1;
constexpr LONG SV_CXDBLCLK = 2;
constexpr LONG SV_CYDBLCLK = 3;
constexpr LONG SV_CXSIZEBORDER = 4;
constexpr LONG SV_CYSIZEBORDER = 5;
constexpr LONG SV_ALARM = 6;
constexpr LONG SV_CURSORRATE = 9;
constexpr LONG SV_FIRSTSCROLLRATE = 10;
constexpr LONG SV_SCROLLRATE = 11;
constexpr LONG SV_NUMBEREDLISTS = 12;
constexpr LONG SV_WARNINGFREQ = 13;
constexpr LONG SV_NOTEFREQ = 14;
constexpr LONG SV_ERRORFREQ = 15;
constexpr LONG SV_WARNINGDURATION = 16;
constexpr LONG SV_NOTEDURATION = 17;
constexpr LONG SV_ERRORDURATION = 18;
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXVSCROLL = 22;
constexpr LONG SV_CYHSCROLL = 23;
constexpr LONG SV_CYVSCROLLARROW = 24;
constexpr LONG SV_CXHSCROLLARROW = 25;
constexpr LONG SV_CXBORDER = 26;
constexpr LONG SV_CYBORDER = 27;
constexpr LONG SV_CXDLGFRAME = 28;
constexpr LONG SV_CYDLGFRAME = 29;
constexpr LONG SV_CYTITLEBAR = 30;
constexpr LONG SV_CYVSLIDER = 31;
constexpr LONG SV_CXHSLIDER = 32;
constexpr LONG SV_CXMINMAXBUTTON = 33;
constexpr LONG SV_CYMINMAXBUTTON = 34;
constexpr LONG SV_CYMENU = 35;
constexpr LONG SV_CXFULLSCREEN = 36;
constexpr LONG SV_CYFULLSCREEN = 37;
constexpr LONG SV_CXICON = 38;
constexpr LONG SV_CYICON = 39;
constexpr LONG SV_CXPOINTER = 40;
constexpr LONG SV_CYPOINTER = 41;
constexpr LONG SV_DEBUG = 42;
constexpr LONG SV_CMOUSEBUTTONS = 43;
constexpr LONG SV_CPOINTERBUTTONS = 43;
constexpr LONG SV_POINTERLEVEL = 44;
constexpr LONG SV_CURSORLEVEL = 45;
constexpr LONG SV_TRACKRECTLEVEL = 46;
constexpr LONG SV_CTIMERS = 47;
constexpr LONG SV_MOUSEPRESENT = 48;
constexpr LONG SV_CXBYTEALIGN = 49;
constexpr LONG SV_CXALIGN = 49;
constexpr LONG SV_CYBYTEALIGN = 50;
constexpr LONG SV_CYALIGN = 50;
constexpr LONG SV_NOTRESERVED = 56;
constexpr LONG SV_EXTRAKEYBEEP = 57;
constexpr LONG SV_SETLIGHTS = 58;
constexpr LONG SV_INSERTMODE = 59;
constexpr LONG SV_MENUROLLDOWNDELAY = 64;
constexpr LONG SV_MENUROLLUPDELAY = 65;
constexpr LONG SV_ALTMNEMONIC = 66;
constexpr LONG SV_TASKLISTMOUSEACCESS = 67;
constexpr LONG SV_CXICONTEXTWIDTH = 68;
constexpr LONG SV_CICONTEXTLINES = 69;
constexpr LONG SV_CHORDTIME = 70;
constexpr LONG SV_CXCHORD = 71;
constexpr LONG SV_CYCHORD = 72;
constexpr LONG SV_CXMOTIONSTART = 73;
constexpr LONG SV_CYMOTIONSTART = 74;
constexpr LONG SV_ANIMATION = 93;
constexpr LONG SV_ANIMATIONSPEED = 94;
constexpr LONG SV_MONOICONS = 95;
constexpr LONG SV_KBDALTERED = 96;
constexpr LONG SV_PRINTSCREEN = 97;
constexpr LONG SV_CSYSVALUES = 108;

// A system value; 0 with an error for an index that is not one. The screen size is the
// display's.
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
// Changes a settable system value (not the screen size or the metrics of the display).
BOOL WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue);

// ---- System colours ---------------------------------------------------------------------------

constexpr LONG SYSCLR_SHADOWHILITEBGND = -50;
constexpr LONG SYSCLR_SHADOWHILITEFGND = -49;
constexpr LONG SYSCLR_SHADOWTEXT = -48;
constexpr LONG SYSCLR_ENTRYFIELD = -47;
constexpr LONG SYSCLR_MENUDISABLEDTEXT = -46;
constexpr LONG SYSCLR_MENUHILITE = -45;
constexpr LONG SYSCLR_MENUHILITEBGND = -44;
constexpr LONG SYSCLR_PAGEBACKGROUND = -43;
constexpr LONG SYSCLR_FIELDBACKGROUND = -42;
constexpr LONG SYSCLR_BUTTONLIGHT = -41;
constexpr LONG SYSCLR_BUTTONMIDDLE = -40;
constexpr LONG SYSCLR_BUTTONDARK = -39;
constexpr LONG SYSCLR_BUTTONDEFAULT = -38;
constexpr LONG SYSCLR_TITLEBOTTOM = -37;
constexpr LONG SYSCLR_SHADOW = -36;
constexpr LONG SYSCLR_ICONTEXT = -35;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -34;
constexpr LONG SYSCLR_HILITEFOREGROUND = -33;
constexpr LONG SYSCLR_HILITEBACKGROUND = -32;
constexpr LONG SYSCLR_INACTIVETITLETEXTBGND = -31;
constexpr LONG SYSCLR_ACTIVETITLETEXTBGND = -30;
constexpr LONG SYSCLR_INACTIVETITLETEXT = -29;
constexpr LONG SYSCLR_ACTIVETITLETEXT = -28;
constexpr LONG SYSCLR_OUTPUTTEXT = -27;
constexpr LONG SYSCLR_WINDOWSTATICTEXT = -26;
constexpr LONG SYSCLR_SCROLLBAR = -25;
constexpr LONG SYSCLR_BACKGROUND = -24;
constexpr LONG SYSCLR_ACTIVETITLE = -23;
constexpr LONG SYSCLR_INACTIVETITLE = -22;
constexpr LONG SYSCLR_MENU = -21;
constexpr LONG SYSCLR_WINDOW = -20;
constexpr LONG SYSCLR_WINDOWFRAME = -19;
constexpr LONG SYSCLR_MENUTEXT = -18;
constexpr LONG SYSCLR_WINDOWTEXT = -17;
constexpr LONG SYSCLR_TITLETEXT = -16;
constexpr LONG SYSCLR_ACTIVEBORDER = -15;
constexpr LONG SYSCLR_INACTIVEBORDER = -14;
constexpr LONG SYSCLR_APPWORKSPACE = -13;
constexpr LONG SYSCLR_HELPBACKGROUND = -12;
constexpr LONG SYSCLR_HELPTEXT = -11;
constexpr LONG SYSCLR_HELPHILITE = -10;
constexpr LONG SYSCLR_CSYSCOLORS = 41;

// The RGB value of a system colour; -1 (CLR_ERROR semantics) with an error when clr is not one.
LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);
// Sets system colours: flFormat 1 (pairs of index and RGB, LCOLF_INDRGB) or 2 (consecutive
// values from clrFirst, LCOLF_CONSECRGB); flOptions 1 (LCOL_RESET) first restores the
// defaults. Every top-level window then gets WM_SYSCOLORCHANGE, sent.
BOOL WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclr,
                     const LONG* pclr);

#endif
