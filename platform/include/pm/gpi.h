// The graphics interface (PMGPI): presentation spaces, device contexts, colours, mixes, line
// types, arcs, paths, boxes, text, fonts and bitmaps, and the window manager's drawing calls.
#ifndef PM_GPI_H
#define PM_GPI_H

#include "pm/types.h"

// ---- Results ---------------------------------------------------------------------------------

constexpr LONG GPI_ERROR = 0;
constexpr LONG GPI_OK = 1;
constexpr LONG GPI_ALTERROR = -1;
constexpr LONG GPI_HITS = 2;

// ---- Colour indices of the default colour table ---------------------------------------------

constexpr LONG CLR_ERROR = -255;
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -4;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

// RGB values.
constexpr LONG RGB_ERROR = -255;
constexpr LONG RGB_BLACK = 0x00000000;
constexpr LONG RGB_BLUE = 0x000000FF;
constexpr LONG RGB_GREEN = 0x0000FF00;
constexpr LONG RGB_CYAN = 0x0000FFFF;
constexpr LONG RGB_RED = 0x00FF0000;
constexpr LONG RGB_PINK = 0x00FF00FF;
constexpr LONG RGB_YELLOW = 0x00FFFF00;
constexpr LONG RGB_WHITE = 0x00FFFFFF;

// Logical colour tables.
constexpr ULONG LCOL_RESET = 0x0001;
constexpr ULONG LCOL_REALIZABLE = 0x0002;
constexpr ULONG LCOL_PURECOLOR = 0x0004;
constexpr ULONG LCOL_OVERRIDE_DEFAULT_COLORS = 0x0008;
constexpr ULONG LCOL_REALIZED = 0x0010;
constexpr LONG LCOLF_DEFAULT = 0;
constexpr LONG LCOLF_INDRGB = 1;
constexpr LONG LCOLF_CONSECRGB = 2;
constexpr LONG LCOLF_RGB = 3;
constexpr LONG LCOLF_PALETTE = 4;
constexpr ULONG LCOLOPT_REALIZED = 0x0001;
constexpr ULONG LCOLOPT_INDEX = 0x0002;
constexpr LONG QLCT_ERROR = -1;
constexpr LONG QLCT_RGB = -2;
constexpr LONG QLCT_NOTLOADED = -1;

// ---- Mixes ----------------------------------------------------------------------------------

constexpr LONG FM_ERROR = -1;
constexpr LONG FM_DEFAULT = 0;
constexpr LONG FM_OR = 1;
constexpr LONG FM_OVERPAINT = 2;
constexpr LONG FM_XOR = 4;
constexpr LONG FM_LEAVEALONE = 5;
constexpr LONG FM_AND = 6;
constexpr LONG FM_SUBTRACT = 7;
constexpr LONG FM_MASKSRCNOT = 8;
constexpr LONG FM_ZERO = 9;
constexpr LONG FM_NOTMERGESRC = 10;
constexpr LONG FM_NOTXORSRC = 11;
constexpr LONG FM_INVERT = 12;
constexpr LONG FM_MERGESRCNOT = 13;
constexpr LONG FM_NOTCOPYSRC = 14;
constexpr LONG FM_MERGENOTSRC = 15;
constexpr LONG FM_NOTMASKSRC = 16;
constexpr LONG FM_ONE = 17;

constexpr LONG BM_ERROR = -1;
constexpr LONG BM_DEFAULT = 0;
constexpr LONG BM_OR = 1;
constexpr LONG BM_OVERPAINT = 2;
constexpr LONG BM_XOR = 4;
constexpr LONG BM_LEAVEALONE = 5;
constexpr LONG BM_SRCTRANSPARENT = 18;
constexpr LONG BM_DESTTRANSPARENT = 19;

// ---- Patterns -------------------------------------------------------------------------------

constexpr LONG PATSYM_ERROR = -1;
constexpr LONG PATSYM_DEFAULT = 0;
constexpr LONG PATSYM_DENSE1 = 1;
constexpr LONG PATSYM_DENSE2 = 2;
constexpr LONG PATSYM_DENSE3 = 3;
constexpr LONG PATSYM_DENSE4 = 4;
constexpr LONG PATSYM_DENSE5 = 5;
constexpr LONG PATSYM_DENSE6 = 6;
constexpr LONG PATSYM_DENSE7 = 7;
constexpr LONG PATSYM_DENSE8 = 8;
constexpr LONG PATSYM_VERT = 9;
constexpr LONG PATSYM_HORIZ = 10;
constexpr LONG PATSYM_DIAG1 = 11;
constexpr LONG PATSYM_DIAG2 = 12;
constexpr LONG PATSYM_DIAG3 = 13;
constexpr LONG PATSYM_DIAG4 = 14;
constexpr LONG PATSYM_NOSHADE = 15;
constexpr LONG PATSYM_SOLID = 16;
constexpr LONG PATSYM_HALFTONE = 17;
constexpr LONG PATSYM_HATCH = 18;
constexpr LONG PATSYM_DIAGHATCH = 19;
constexpr LONG PATSYM_BLANK = 64;

// ---- Line types -----------------------------------------------------------------------------

constexpr LONG LINETYPE_ERROR = -1;
constexpr LONG LINETYPE_DEFAULT = 0;
constexpr LONG LINETYPE_DOT = 1;
constexpr LONG LINETYPE_SHORTDASH = 2;
constexpr LONG LINETYPE_DASHDOT = 3;
constexpr LONG LINETYPE_DOUBLEDOT = 4;
constexpr LONG LINETYPE_LONGDASH = 5;
constexpr LONG LINETYPE_DASHDOUBLEDOT = 6;
constexpr LONG LINETYPE_SOLID = 7;
constexpr LONG LINETYPE_INVISIBLE = 8;
constexpr LONG LINETYPE_ALTERNATE = 9;

// ---- Boxes, arcs and paths ------------------------------------------------------------------

constexpr LONG DRO_FILL = 1;
constexpr LONG DRO_OUTLINE = 2;
constexpr LONG DRO_OUTLINEFILL = 3;

struct ARCPARAMS {
  LONG lP;
  LONG lQ;
  LONG lR;
  LONG lS;
};
using PARCPARAMS = ARCPARAMS*;

// Fixed-point numbers: 16 bits of integer, 16 of fraction.
#define MAKEFIXED(intpart, fractpart) \
  (static_cast<FIXED>((static_cast<LONG>(intpart) << 16) + static_cast<LONG>(fractpart)))
#define FIXEDINT(fx) (static_cast<SHORT>(static_cast<LONG>(fx) >> 16))
#define FIXEDFRAC(fx) (static_cast<USHORT>(static_cast<LONG>(fx) & 0xFFFF))

constexpr LONG FPATH_ALTERNATE = 0;
constexpr LONG FPATH_WINDING = 2;
constexpr LONG FPATH_INCL = 0;
constexpr LONG FPATH_EXCL = 8;

// ---- Presentation spaces and device contexts ------------------------------------------------

constexpr ULONG PU_ARBITRARY = 0x0004;
constexpr ULONG PU_PELS = 0x0008;
constexpr ULONG PU_LOMETRIC = 0x000C;
constexpr ULONG PU_HIMETRIC = 0x0010;
constexpr ULONG PU_LOENGLISH = 0x0014;
constexpr ULONG PU_HIENGLISH = 0x0018;
constexpr ULONG PU_TWIPS = 0x001C;
constexpr ULONG GPIF_DEFAULT = 0x0000;
constexpr ULONG GPIF_SHORT = 0x0100;
constexpr ULONG GPIF_LONG = 0x0200;
constexpr ULONG GPIT_NORMAL = 0x0000;
constexpr ULONG GPIT_MICRO = 0x1000;
constexpr ULONG GPIA_NOASSOC = 0x0000;
constexpr ULONG GPIA_ASSOC = 0x4000;

constexpr LONG OD_QUEUED = 2;
constexpr LONG OD_DIRECT = 5;
constexpr LONG OD_INFO = 6;
constexpr LONG OD_METAFILE = 7;
constexpr LONG OD_MEMORY = 8;
constexpr LONG OD_METAFILE_NOQUERY = 9;

constexpr HDC HDC_ERROR = 0xFFFFFFFFU;
constexpr LONG DEV_ERROR = 0;
constexpr LONG DEV_OK = 1;

// What DevOpenDC is told about the device: the logical address ("Display" for the screen),
// the driver name and the rest, of which only the first items are usually given.
struct DEVOPENSTRUC {
  PSZ pszLogAddress;
  PSZ pszDriverName;
  PVOID pdriv;
  PSZ pszDataType;
  PSZ pszComment;
  PSZ pszQueueProcName;
  PSZ pszQueueProcParams;
  PSZ pszSpoolerParams;
  PSZ pszNetworkParams;
};
using PDEVOPENSTRUC = DEVOPENSTRUC*;
using PDEVOPENDATA = PSZ*;

// DevQueryCaps items.
constexpr LONG CAPS_FAMILY = 0;
constexpr LONG CAPS_IO_CAPS = 1;
constexpr LONG CAPS_TECHNOLOGY = 2;
constexpr LONG CAPS_DRIVER_VERSION = 3;
constexpr LONG CAPS_WIDTH = 4;
constexpr LONG CAPS_HEIGHT = 5;
constexpr LONG CAPS_WIDTH_IN_CHARS = 6;
constexpr LONG CAPS_HEIGHT_IN_CHARS = 7;
constexpr LONG CAPS_HORIZONTAL_RESOLUTION = 8;
constexpr LONG CAPS_VERTICAL_RESOLUTION = 9;
constexpr LONG CAPS_CHAR_WIDTH = 10;
constexpr LONG CAPS_CHAR_HEIGHT = 11;
constexpr LONG CAPS_SMALL_CHAR_WIDTH = 12;
constexpr LONG CAPS_SMALL_CHAR_HEIGHT = 13;
constexpr LONG CAPS_COLORS = 14;
constexpr LONG CAPS_COLOR_PLANES = 15;
constexpr LONG CAPS_COLOR_BITCOUNT = 16;
constexpr LONG CAPS_COLOR_TABLE_SUPPORT = 17;
constexpr LONG CAPS_MOUSE_BUTTONS = 18;
constexpr LONG CAPS_FOREGROUND_MIX_SUPPORT = 19;
constexpr LONG CAPS_BACKGROUND_MIX_SUPPORT = 20;
constexpr LONG CAPS_VIO_LOADABLE_FONTS = 21;
constexpr LONG CAPS_WINDOW_BYTE_ALIGNMENT = 22;
constexpr LONG CAPS_BITMAP_FORMATS = 23;
constexpr LONG CAPS_RASTER_CAPS = 24;
constexpr LONG CAPS_MARKER_HEIGHT = 25;
constexpr LONG CAPS_MARKER_WIDTH = 26;
constexpr LONG CAPS_DEVICE_FONTS = 27;
constexpr LONG CAPS_GRAPHICS_SUBSET = 28;
constexpr LONG CAPS_GRAPHICS_VERSION = 29;
constexpr LONG CAPS_GRAPHICS_VECTOR_SUBSET = 30;
constexpr LONG CAPS_DEVICE_WINDOWING = 31;
constexpr LONG CAPS_ADDITIONAL_GRAPHICS = 32;
constexpr LONG CAPS_PHYS_COLORS = 33;
constexpr LONG CAPS_COLOR_INDEX = 34;
constexpr LONG CAPS_GRAPHICS_CHAR_WIDTH = 35;
constexpr LONG CAPS_GRAPHICS_CHAR_HEIGHT = 36;
constexpr LONG CAPS_HORIZONTAL_FONT_RES = 37;
constexpr LONG CAPS_VERTICAL_FONT_RES = 38;
constexpr LONG CAPS_DEVICE_FONT_SIM = 39;
constexpr LONG CAPS_LINEWIDTH_THICK = 40;
constexpr LONG CAPS_DEVICE_POLYSET_POINTS = 41;
constexpr LONG CAPS_TECH_RASTER_DISPLAY = 2;
constexpr LONG CAPS_COLTABL_RGB_8 = 1;
constexpr LONG CAPS_COLTABL_TRUE_MIX = 4;
constexpr LONG CAPS_RASTER_BITBLT = 1;
constexpr LONG CAPS_RASTER_BANDING = 2;
constexpr LONG CAPS_RASTER_BITBLT_SCALING = 4;
constexpr LONG CAPS_RASTER_SET_PEL = 16;
constexpr LONG CAPS_RASTER_FONTS = 32;
constexpr LONG CAPS_RASTER_FLOOD_FILL = 64;
// CAPS_FOREGROUND_MIX_SUPPORT and CAPS_BACKGROUND_MIX_SUPPORT: the mixes the device honours.
constexpr LONG CAPS_FM_OR = 1;
constexpr LONG CAPS_FM_OVERPAINT = 2;
constexpr LONG CAPS_FM_XOR = 8;
constexpr LONG CAPS_FM_LEAVEALONE = 16;
constexpr LONG CAPS_FM_AND = 32;
constexpr LONG CAPS_FM_GENERAL_BOOLEAN = 64;
constexpr LONG CAPS_BM_OR = 1;
constexpr LONG CAPS_BM_OVERPAINT = 2;
constexpr LONG CAPS_BM_XOR = 8;
constexpr LONG CAPS_BM_LEAVEALONE = 16;
constexpr LONG CAPS_BM_AND = 32;
constexpr LONG CAPS_BM_GENERAL_BOOLEAN = 64;
constexpr LONG CAPS_BM_SRCTRANSPARENT = 128;
constexpr LONG CAPS_BM_DESTTRANSPARENT = 256;

// Opens a device context; OD_MEMORY gives a memory context compatible with the screen.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
// Closes a device context: DEV_OK, or DEV_ERROR for a bad handle. A presentation space still
// associated with it is disassociated (it stays, drawing nowhere) and its bitmap deselected.
using HMF = LHANDLE;
HMF DevCloseDC(HDC hdc);
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL GpiDestroyPS(HPS hps);
BOOL GpiAssociate(HPS hps, HDC hdc);
// The page units and format flags of a space, and its page size into psizlSize.
ULONG GpiQueryPS(HPS hps, PSIZEL psizlSize);
HDC GpiQueryDevice(HPS hps);
// Saves the attributes on the space's stack; the new depth, or 0.
LONG GpiSavePS(HPS hps);
// Restores a saved state: lPSid > 0 the absolute level, < 0 relative to the top.
BOOL GpiRestorePS(HPS hps, LONG lPSid);
// Resets the space: GRES_ATTRS (attributes to defaults), GRES_SEGMENTS, GRES_ALL.
constexpr ULONG GRES_ATTRS = 0x0001;
constexpr ULONG GRES_SEGMENTS = 0x0002;
constexpr ULONG GRES_ALL = 0x0004;
BOOL GpiResetPS(HPS hps, ULONG flOptions);

// ---- Colours and attributes -----------------------------------------------------------------

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable);
LONG GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColor);
LONG GpiQueryNearestColor(HPS hps, ULONG flOptions, LONG lRgbIn);
LONG GpiQueryColorIndex(HPS hps, ULONG flOptions, LONG lRgbColor);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiSetMix(HPS hps, LONG lMixMode);
LONG GpiQueryMix(HPS hps);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryBackMix(HPS hps);
BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol);
LONG GpiQueryPattern(HPS hps);
BOOL GpiSetPatternRefPoint(HPS hps, PPOINTL pptlRefPoint);
BOOL GpiSetLineType(HPS hps, LONG lLineType);
LONG GpiQueryLineType(HPS hps);

// ---- Drawing --------------------------------------------------------------------------------

BOOL GpiMove(HPS hps, PPOINTL pptlPoint);
LONG GpiLine(HPS hps, PPOINTL pptlEndPoint);
LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint);
LONG GpiSetPel(HPS hps, PPOINTL pptlPoint);
LONG GpiQueryPel(HPS hps, PPOINTL pptlPoint);
// A box from the current position to the opposite corner, with corner-rounding axes.
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);
BOOL GpiSetArcParams(HPS hps, PARCPARAMS parcpArcParams);
BOOL GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams);
LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
LONG GpiPartialArc(HPS hps, PPOINTL pptlCenter, FIXED fxMultiplier, FIXED fxStartAngle, FIXED fxSweepAngle);
LONG GpiPointArc(HPS hps, PPOINTL pptl2);

BOOL GpiBeginPath(HPS hps, LONG lPath);
BOOL GpiEndPath(HPS hps);
LONG GpiCloseFigure(HPS hps);
LONG GpiFillPath(HPS hps, LONG lPath, LONG lOptions);
LONG GpiStrokePath(HPS hps, LONG lPath, ULONG flOptions);
LONG GpiOutlinePath(HPS hps, LONG lPath, LONG lOptions);

// ---- Regions and clipping -------------------------------------------------------------------

constexpr LONG RGN_ERROR = 0;
constexpr LONG RGN_NULL = 1;
constexpr LONG RGN_RECT = 2;
constexpr LONG RGN_COMPLEX = 3;
constexpr LONG CRGN_OR = 1;
constexpr LONG CRGN_COPY = 2;
constexpr LONG CRGN_XOR = 4;
constexpr LONG CRGN_AND = 6;
constexpr LONG CRGN_DIFF = 7;
constexpr HRGN HRGN_ERROR = 0xFFFFFFFFU;

HRGN GpiCreateRegion(HPS hps, LONG lCount, PRECTL arclRectangles);
BOOL GpiDestroyRegion(HPS hps, HRGN hrgn);
LONG GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, LONG lMode);
BOOL GpiSetRegion(HPS hps, HRGN hrgn, LONG lCount, PRECTL arclRectangles);
LONG GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound);
// Selects a clip region (0 for none) and returns the one selected before in phrgnOld; the
// region then belongs to the space until it is deselected.
LONG GpiSetClipRegion(HPS hps, HRGN hrgn, HRGN* phrgnOld);
LONG GpiQueryClipBox(HPS hps, PRECTL prclBound);
LONG GpiIntersectClipRectangle(HPS hps, PRECTL prclRectangle);
LONG GpiExcludeClipRectangle(HPS hps, PRECTL prclRectangle);

// ---- The window manager's drawing calls -----------------------------------------------------

// Fills a rectangle of a presentation space with a colour (an index of its colour table, an
// RGB value in RGB mode, or a SYSCLR_ system colour). The rectangle excludes its upper-right
// edges, as every RECTL does.
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
// Erases all the presentation space can draw on to its reset colour (CLR_BACKGROUND).
BOOL GpiErase(HPS hps);

constexpr ULONG DB_PATCOPY = 0x0000;
constexpr ULONG DB_PATINVERT = 0x0001;
constexpr ULONG DB_DESTINVERT = 0x0002;
constexpr ULONG DB_AREAMIXMODE = 0x0003;
constexpr ULONG DB_ROP = 0x0007;
constexpr ULONG DB_INTERIOR = 0x0008;
constexpr ULONG DB_AREAATTRS = 0x0010;
constexpr ULONG DB_STANDARD = 0x0100;
constexpr ULONG DB_DLGBORDER = 0x0200;
// Draws a border cx pels wide at the sides and cy high at top and bottom inside the rectangle,
// in clrFore (the space's area attributes with DB_AREAATTRS), and its interior in clrBack with
// DB_INTERIOR. DB_STANDARD counts the widths in system border widths (one pel); DB_DLGBORDER
// draws a dialog frame: the band in clrBack between lines of clrFore at its edges.
BOOL WinDrawBorder(HPS hps, const RECTL* prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd);

constexpr ULONG DT_LEFT = 0x00000000;
constexpr ULONG DT_QUERYEXTENT = 0x00000002;
constexpr ULONG DT_UNDERSCORE = 0x00000010;
constexpr ULONG DT_STRIKEOUT = 0x00000020;
constexpr ULONG DT_TEXTATTRS = 0x00000040;
constexpr ULONG DT_EXTERNALLEADING = 0x00000080;
constexpr ULONG DT_CENTER = 0x00000100;
constexpr ULONG DT_RIGHT = 0x00000200;
constexpr ULONG DT_TOP = 0x00000000;
constexpr ULONG DT_VCENTER = 0x00000400;
constexpr ULONG DT_BOTTOM = 0x00000800;
constexpr ULONG DT_HALFTONE = 0x00001000;
constexpr ULONG DT_MNEMONIC = 0x00002000;
constexpr ULONG DT_WORDBREAK = 0x00004000;
constexpr ULONG DT_ERASERECT = 0x00008000;
// Draws text formatted in a rectangle; the number of characters drawn (with DT_WORDBREAK,
// those of the lines that fit). cchText -1 means zero-terminated. With DT_QUERYEXTENT nothing
// is drawn and prcl receives the text's extent.
LONG WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd);

// ---- Text -----------------------------------------------------------------------------------

constexpr LONG TXTBOX_TOPLEFT = 0;
constexpr LONG TXTBOX_BOTTOMLEFT = 1;
constexpr LONG TXTBOX_TOPRIGHT = 2;
constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;
constexpr LONG TXTBOX_COUNT = 5;

// Draws text at the current position (its baseline) and moves the position past it.
LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString);
LONG GpiCharStringAt(HPS hps, PPOINTL pptlStart, LONG lCount, PCSZ pchString);
// The corners of the text's box relative to its start, and the concatenation point.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints);
// Logical fonts, font metrics and font queries are declared in pm/gpifont.h.

// ---- Bitmaps and pointers on a presentation space ----------------------------------------
// (Bitmap objects themselves are declared in pm/gpibitmap.h.)

constexpr HBITMAP HBM_ERROR = 0xFFFFFFFFU;
// Selects a bitmap into a memory presentation space (0 deselects); the bitmap selected before,
// 0 for none, or HBM_ERROR.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);

// Raster operations: bit 7..0 give the result for (pattern, source, destination) =
// (1,1,1) .. (0,0,0).
constexpr LONG ROP_SRCCOPY = 0x00CC;
constexpr LONG ROP_SRCPAINT = 0x00EE;
constexpr LONG ROP_SRCAND = 0x0088;
constexpr LONG ROP_SRCINVERT = 0x0066;
constexpr LONG ROP_SRCERASE = 0x0044;
constexpr LONG ROP_NOTSRCCOPY = 0x0033;
constexpr LONG ROP_NOTSRCERASE = 0x0011;
constexpr LONG ROP_MERGECOPY = 0x00C0;
constexpr LONG ROP_MERGEPAINT = 0x00BB;
constexpr LONG ROP_PATCOPY = 0x00F0;
constexpr LONG ROP_PATPAINT = 0x00FB;
constexpr LONG ROP_PATINVERT = 0x005A;
constexpr LONG ROP_DSTINVERT = 0x0055;
constexpr LONG ROP_ZERO = 0x0000;
constexpr LONG ROP_ONE = 0x00FF;

// How rows are merged when a blit shrinks its source.
constexpr ULONG BBO_OR = 0;
constexpr ULONG BBO_AND = 1;
constexpr ULONG BBO_IGNORE = 2;
constexpr ULONG BBO_PAL_COLORS = 4;
constexpr ULONG BBO_NO_COLOR_INFO = 8;

// Copies pels from the source space (or none, for the raster operations that use no source)
// to the target, combining them by the raster operation. aptlPoints: target lower left and
// upper right (the upper right excluded), source lower left and, with lCount 4, the source
// upper right (excluded) to stretch or shrink. The target's background mix BM_SRCTRANSPARENT
// leaves out source pels of the target's background colour; BM_DESTTRANSPARENT writes only
// target pels of that colour. GPI_OK, or GPI_ERROR.
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop, ULONG flOptions);

constexpr ULONG DBM_NORMAL = 0x0000;
constexpr ULONG DBM_INVERT = 0x0001;
constexpr ULONG DBM_HALFTONE = 0x0002;
constexpr ULONG DBM_STRETCH = 0x0004;
constexpr ULONG DBM_IMAGEATTRS = 0x0008;
// Draws a bitmap (or the part pwrcSrc of it) at pptlDst, or stretched into the rectangle that
// pptlDst points to with DBM_STRETCH. A monochrome bitmap takes clrFore for its 1 pels and
// clrBack for its 0 pels (the space's colours with DBM_IMAGEATTRS).
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl);

constexpr ULONG DP_NORMAL = 0x0000;
constexpr ULONG DP_HALFTONED = 0x0001;
constexpr ULONG DP_INVERTED = 0x0002;
// Draws a pointer or icon with its lower-left corner at (x, y).
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);

#endif
