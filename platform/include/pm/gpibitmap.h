// Bitmaps and pointers: the OS/2 bitmap records and file headers, bitmap creation and queries,
// pointers and icons, the system pointers and the system bitmaps.
//
// Records without pointers keep PM's sizes (checked below); the file headers are the packed
// on-disk layouts. Bits are OS/2's: rows bottom-up, each padded to 4 bytes, 24-bit pels stored
// blue, green, red. Blits and drawing of bitmaps and pointers are declared with the rest of
// drawing in pm/gpi.h.
#ifndef PM_GPIBITMAP_H
#define PM_GPIBITMAP_H

#include <cstddef>

#include "pm/types.h"

// Error numbers of bitmap and pointer calls.
constexpr ULONG PMERR_BITMAP_IN_USE = 0x2008;
constexpr ULONG PMERR_BITMAP_IS_SELECTED = 0x2009;
constexpr ULONG PMERR_BITMAP_NOT_SELECTED = 0x200B;
constexpr ULONG PMERR_INV_BITMAP_DIMENSION = 0x2034;
constexpr ULONG PMERR_INV_HBITMAP = 0x2065;
constexpr ULONG PMERR_INV_INFO_TABLE = 0x2084;
constexpr ULONG PMERR_INV_USAGE_PARM = 0x20D9;

// Colour table entries: 3 bytes after a BITMAPINFOHEADER, 4 after a BITMAPINFOHEADER2.
struct RGB {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
};
struct RGB2 {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
  BYTE fcOptions;
};
using PRGB2 = RGB2*;
static_assert(sizeof(RGB) == 3 && sizeof(RGB2) == 4);

// The 12-byte information header.
struct BITMAPINFOHEADER {
  ULONG cbFix;  // 12
  USHORT cx;
  USHORT cy;
  USHORT cPlanes;
  USHORT cBitCount;
};
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;
static_assert(sizeof(BITMAPINFOHEADER) == 12);

// The extended information header. cbFix may be any length from 16 to 64: the fields beyond it
// count as 0.
struct BITMAPINFOHEADER2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
};
using PBITMAPINFOHEADER2 = BITMAPINFOHEADER2*;
static_assert(sizeof(BITMAPINFOHEADER2) == 64);

// An information header followed by its colour table (declared with one entry, as PM does;
// callers allocate room for the whole table).
#pragma pack(push, 1)
struct BITMAPINFO {
  ULONG cbFix;
  USHORT cx;
  USHORT cy;
  USHORT cPlanes;
  USHORT cBitCount;
  RGB argbColor[1];
};
#pragma pack(pop)
using PBITMAPINFO = BITMAPINFO*;
static_assert(sizeof(BITMAPINFO) == 15 && offsetof(BITMAPINFO, argbColor) == 12);

struct BITMAPINFO2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
  RGB2 argbColor[1];
};
using PBITMAPINFO2 = BITMAPINFO2*;
static_assert(sizeof(BITMAPINFO2) == 68 && offsetof(BITMAPINFO2, argbColor) == 64);

// Compression, units, recording, rendering and colour encoding of BITMAPINFOHEADER2.
constexpr ULONG BCA_UNCOMP = 0;
constexpr ULONG BCA_RLE8 = 1;
constexpr ULONG BCA_RLE4 = 2;
constexpr ULONG BCA_HUFFMAN1D = 3;
constexpr ULONG BCA_RLE24 = 4;
constexpr USHORT BRU_METRIC = 0;
constexpr USHORT BRA_BOTTOMUP = 0;
constexpr USHORT BRH_NOTHALFTONED = 0;
constexpr USHORT BRH_ERRORDIFFUSION = 1;
constexpr USHORT BRH_PANDA = 2;
constexpr USHORT BRH_SUPERCIRCLE = 3;
constexpr ULONG BCE_PALETTE = 0xFFFFFFFFU;
constexpr ULONG BCE_RGB = 0;

// File types: the first two bytes of a bitmap file header, read as a little-endian USHORT.
constexpr USHORT BFT_ICON = 0x4349;          // "IC"
constexpr USHORT BFT_BMAP = 0x4D42;          // "BM"
constexpr USHORT BFT_POINTER = 0x5450;       // "PT"
constexpr USHORT BFT_COLORICON = 0x4943;     // "CI"
constexpr USHORT BFT_COLORPOINTER = 0x5043;  // "CP"
constexpr USHORT BFT_BITMAPARRAY = 0x4142;   // "BA"

// File headers as they lie in a file (packed).
#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  USHORT usType;
  ULONG cbSize;
  SHORT xHotspot;
  SHORT yHotspot;
  ULONG offBits;  // from the start of the file
  BITMAPINFOHEADER bmp;
};
struct BITMAPFILEHEADER2 {
  USHORT usType;
  ULONG cbSize;
  SHORT xHotspot;
  SHORT yHotspot;
  ULONG offBits;
  BITMAPINFOHEADER2 bmp2;
};
struct BITMAPARRAYFILEHEADER {
  USHORT usType;  // BFT_BITMAPARRAY
  ULONG cbSize;
  ULONG offNext;  // of the next array entry from the start of the file, 0 for the last
  USHORT cxDisplay;
  USHORT cyDisplay;
  BITMAPFILEHEADER bfh;
};
struct BITMAPARRAYFILEHEADER2 {
  USHORT usType;
  ULONG cbSize;
  ULONG offNext;
  USHORT cxDisplay;
  USHORT cyDisplay;
  BITMAPFILEHEADER2 bfh2;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 26 && sizeof(BITMAPFILEHEADER2) == 78);
static_assert(sizeof(BITMAPARRAYFILEHEADER) == 40 && sizeof(BITMAPARRAYFILEHEADER2) == 92);

// GpiCreateBitmap options.
constexpr ULONG CBM_INIT = 0x0004;

// A pointer or icon: the AND/XOR mask bitmap (1 bit per pel, twice the pointer's height: the
// AND mask in the upper half, the XOR mask in the lower), the colour bitmap (or 0 for a
// monochrome pointer) and the hot spot.
struct POINTERINFO {
  BOOL fPointer;  // TRUE for a pointer, FALSE for an icon
  LONG xHotspot;
  LONG yHotspot;
  HBITMAP hbmPointer;
  HBITMAP hbmColor;
  HBITMAP hbmMiniPointer;
  HBITMAP hbmMiniColor;
};
using PPOINTERINFO = POINTERINFO*;
static_assert(sizeof(POINTERINFO) == 28);

// System pointers and icons (WinQuerySysPointer).
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_TEXT = 2;
constexpr LONG SPTR_WAIT = 3;
constexpr LONG SPTR_SIZE = 4;
constexpr LONG SPTR_MOVE = 5;
constexpr LONG SPTR_SIZENWSE = 6;
constexpr LONG SPTR_SIZENESW = 7;
constexpr LONG SPTR_SIZEWE = 8;
constexpr LONG SPTR_SIZENS = 9;
constexpr LONG SPTR_APPICON = 10;
constexpr LONG SPTR_ICONINFORMATION = 11;
constexpr LONG SPTR_ICONQUESTION = 12;
constexpr LONG SPTR_ICONERROR = 13;
constexpr LONG SPTR_ICONWARNING = 14;
constexpr LONG SPTR_CPTR = 14;
constexpr LONG SPTR_ILLEGAL = 18;
constexpr LONG SPTR_FILE = 19;
constexpr LONG SPTR_FOLDER = 20;
constexpr LONG SPTR_MULTFILE = 21;
constexpr LONG SPTR_PROGRAM = 22;
constexpr LONG SPTR_DISPLAY_PTRS = 22;
constexpr LONG SPTR_HANDICON = SPTR_ICONERROR;
constexpr LONG SPTR_QUESICON = SPTR_ICONQUESTION;
constexpr LONG SPTR_BANGICON = SPTR_ICONWARNING;
constexpr LONG SPTR_NOTEICON = SPTR_ICONINFORMATION;

// System bitmaps (WinGetSysBitmap).
constexpr ULONG SBMP_OLD_SYSMENU = 1;
constexpr ULONG SBMP_OLD_SBUPARROW = 2;
constexpr ULONG SBMP_OLD_SBDNARROW = 3;
constexpr ULONG SBMP_OLD_SBRGARROW = 4;
constexpr ULONG SBMP_OLD_SBLFARROW = 5;
constexpr ULONG SBMP_MENUCHECK = 6;
constexpr ULONG SBMP_OLD_CHECKBOXES = 7;
constexpr ULONG SBMP_BTNCORNERS = 8;
constexpr ULONG SBMP_OLD_MINBUTTON = 9;
constexpr ULONG SBMP_OLD_MAXBUTTON = 10;
constexpr ULONG SBMP_OLD_RESTOREBUTTON = 11;
constexpr ULONG SBMP_OLD_CHILDSYSMENU = 12;
constexpr ULONG SBMP_DRIVE = 15;
constexpr ULONG SBMP_FILE = 16;
constexpr ULONG SBMP_FOLDER = 17;
constexpr ULONG SBMP_TREEPLUS = 18;
constexpr ULONG SBMP_TREEMINUS = 19;
constexpr ULONG SBMP_PROGRAM = 22;
constexpr ULONG SBMP_MENUATTACHED = 23;
constexpr ULONG SBMP_SIZEBOX = 24;
constexpr ULONG SBMP_SYSMENU = 25;
constexpr ULONG SBMP_MINBUTTON = 26;
constexpr ULONG SBMP_MAXBUTTON = 27;
constexpr ULONG SBMP_RESTOREBUTTON = 28;
constexpr ULONG SBMP_CHILDSYSMENU = 29;
constexpr ULONG SBMP_SYSMENUDEP = 30;
constexpr ULONG SBMP_MINBUTTONDEP = 31;
constexpr ULONG SBMP_MAXBUTTONDEP = 32;
constexpr ULONG SBMP_RESTOREBUTTONDEP = 33;
constexpr ULONG SBMP_CHILDSYSMENUDEP = 34;
constexpr ULONG SBMP_SBUPARROW = 35;
constexpr ULONG SBMP_SBDNARROW = 36;
constexpr ULONG SBMP_SBLFARROW = 37;
constexpr ULONG SBMP_SBRGARROW = 38;
constexpr ULONG SBMP_SBUPARROWDEP = 39;
constexpr ULONG SBMP_SBDNARROWDEP = 40;
constexpr ULONG SBMP_SBLFARROWDEP = 41;
constexpr ULONG SBMP_SBRGARROWDEP = 42;
constexpr ULONG SBMP_SBUPARROWDIS = 43;
constexpr ULONG SBMP_SBDNARROWDIS = 44;
constexpr ULONG SBMP_SBLFARROWDIS = 45;
constexpr ULONG SBMP_SBRGARROWDIS = 46;
constexpr ULONG SBMP_COMBODOWN = 47;
constexpr ULONG SBMP_CHECKBOXES = 48;

// Makes a bitmap of the size and format of pbmpNew (a BITMAPINFOHEADER or a
// BITMAPINFOHEADER2, told apart by cbFix). With CBM_INIT its pels come from pbInitData in the
// format pbmiInfoTable describes (1, 4, 8 or 24 bits per pel, with its colour table); without,
// it starts black. The presentation space must be a valid one (PMERR_INVALID_HPS). 0 on failure.
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO2* pbmiInfoTable);
// Deletes a bitmap; fails while it is selected in a presentation space.
BOOL GpiDeleteBitmap(HBITMAP hbm);
// The 12-byte header of a bitmap (width and height as 16-bit values).
BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);
// The header of a bitmap in the caller's form: cbFix 12 for a BITMAPINFOHEADER, 16 to 64 for
// the first cbFix bytes of a BITMAPINFOHEADER2.
BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
// Copies lScans rows from lScanStart (row 0 the bottom) of the bitmap selected in the
// presentation space into pbBuffer, in the format that pbmiInfoTable asks for (cbFix, planes,
// bits per pel); the colour table is written after the header. The rows copied, or GPI_ALTERROR
// (-1) on failure.
LONG GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer, PBITMAPINFO2 pbmiInfoTable);
// The reverse: rows in the format and colour table of pbmiInfoTable set the pels of the bitmap
// selected in the presentation space. The rows set, or GPI_ALTERROR.
LONG GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, const BYTE* pbBuffer,
                      const BITMAPINFO2* pbmiInfoTable);

// Makes a pointer (fPointer TRUE) or icon from POINTERINFO. The bitmaps are copied, so the
// caller may delete its own afterwards. 0 on failure.
HPOINTER WinCreatePointerIndirect(HWND hwndDesktop, const POINTERINFO* pptri);
// Makes a monochrome pointer from an AND/XOR mask bitmap and a hot spot.
HPOINTER WinCreatePointer(HWND hwndDesktop, HBITMAP hbmPointer, BOOL fPointer, LONG xHotspot, LONG yHotspot);
// Fills POINTERINFO; its bitmaps belong to the pointer and live as long as it does.
BOOL WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pptri);
// Destroys a pointer made by the program (and the bitmaps WinQueryPointerInfo gave for it);
// the system pointers themselves are refused (FALSE), copies of them are the caller's.
BOOL WinDestroyPointer(HPOINTER hptr);
// A system pointer or icon (SPTR_); with fCopy a new pointer that the caller destroys.
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG lId, BOOL fCopy);
// A new copy of a system bitmap (SBMP_) that the caller deletes; 0 for an unknown id.
HBITMAP WinGetSysBitmap(HWND hwndDesktop, ULONG ibm);
// Makes a pointer the one shown (0 hides it).
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
// The pointer shown.
HPOINTER WinQueryPointer(HWND hwndDesktop);

#endif
