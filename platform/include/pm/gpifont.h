// Font records and font queries of the graphics interface (FONTMETRICS, FATTRS, logical fonts).
//
// The records keep PM's layout and sizes (they hold no pointers): FONTMETRICS is 228 bytes and
// FATTRS 56, so code that passes their sizes as lengths works unchanged.
#ifndef PM_GPIFONT_H
#define PM_GPIFONT_H

#include <cstddef>

#include "pm/types.h"

constexpr int FACESIZE = 32;

// GpiQueryFonts options.
constexpr ULONG QF_PUBLIC = 0x0001;
constexpr ULONG QF_PRIVATE = 0x0002;
constexpr ULONG QF_NO_GENERIC = 0x0004;
constexpr ULONG QF_NO_DEVICE = 0x0008;

// FONTMETRICS fsType.
constexpr USHORT FM_TYPE_FIXED = 0x0001;
constexpr USHORT FM_TYPE_LICENSED = 0x0002;
constexpr USHORT FM_TYPE_KERNING = 0x0004;
constexpr USHORT FM_TYPE_DBCS = 0x0010;
constexpr USHORT FM_TYPE_MBCS = 0x0018;
constexpr USHORT FM_TYPE_FACETRUNC = 0x1000;
constexpr USHORT FM_TYPE_FAMTRUNC = 0x2000;
constexpr USHORT FM_TYPE_ATOMS = 0x4000;
constexpr USHORT FM_TYPE_64K = 0x8000;

// FONTMETRICS fsDefn.
constexpr USHORT FM_DEFN_OUTLINE = 0x0001;
constexpr USHORT FM_DEFN_IFI = 0x0002;
constexpr USHORT FM_DEFN_WIN = 0x0004;
constexpr USHORT FM_DEFN_GENERIC = 0x8000;

// FONTMETRICS fsSelection.
constexpr USHORT FM_SEL_ITALIC = 0x0001;
constexpr USHORT FM_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FM_SEL_NEGATIVE = 0x0004;
constexpr USHORT FM_SEL_OUTLINE = 0x0008;
constexpr USHORT FM_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FM_SEL_BOLD = 0x0020;
constexpr USHORT FM_SEL_ISO9241_TESTED = 0x0040;

// FONTMETRICS fsCapabilities.
constexpr USHORT FM_CAP_NOMIX = 0x0001;

// FATTRS fsSelection.
constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FATTR_SEL_OUTLINE = 0x0008;
constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;

// FATTRS fsType.
constexpr USHORT FATTR_TYPE_KERNING = 0x0004;
constexpr USHORT FATTR_TYPE_MBCS = 0x0008;
constexpr USHORT FATTR_TYPE_DBCS = 0x0010;
constexpr USHORT FATTR_TYPE_ANTIALIASED = 0x0020;

// FATTRS fsFontUse.
constexpr USHORT FATTR_FONTUSE_NOMIX = 0x0002;
constexpr USHORT FATTR_FONTUSE_OUTLINE = 0x0004;
constexpr USHORT FATTR_FONTUSE_TRANSFORMABLE = 0x0008;

// GpiCreateLogFont results (GPI_ERROR, 0, on failure).
constexpr LONG FONT_DEFAULT = 1;
constexpr LONG FONT_MATCH = 2;

// Local identifiers of logical fonts: 1 to 254 are the caller's; 0 is the default font.
constexpr LONG LCID_DEFAULT = 0;
constexpr LONG LCID_ERROR = -1;
constexpr LONG LCID_MAX = 254;

struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
  BYTE fbPassedISO;
  BYTE fbFailedISO;
};

struct FONTMETRICS {
  CHAR szFamilyname[FACESIZE];
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lLowerCaseAscent;
  LONG lLowerCaseDescent;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sCharSlope;
  SHORT sInlineDir;
  SHORT sCharRot;
  USHORT usWeightClass;
  USHORT usWidthClass;
  SHORT sXDeviceRes;
  SHORT sYDeviceRes;
  SHORT sFirstChar;
  SHORT sLastChar;
  SHORT sDefaultChar;
  SHORT sBreakChar;
  SHORT sNominalPointSize;
  SHORT sMinimumPointSize;
  SHORT sMaximumPointSize;
  USHORT fsType;
  USHORT fsDefn;
  USHORT fsSelection;
  USHORT fsCapabilities;
  LONG lSubscriptXSize;
  LONG lSubscriptYSize;
  LONG lSubscriptXOffset;
  LONG lSubscriptYOffset;
  LONG lSuperscriptXSize;
  LONG lSuperscriptYSize;
  LONG lSuperscriptXOffset;
  LONG lSuperscriptYOffset;
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
  SHORT sKerningPairs;
  SHORT sFamilyClass;
  LONG lMatch;
  LONG FamilyNameAtom;
  LONG FaceNameAtom;
  PANOSE panose;
};
using PFONTMETRICS = FONTMETRICS*;
static_assert(sizeof(FONTMETRICS) == 228, "FONTMETRICS keeps PM's size");
static_assert(offsetof(FONTMETRICS, lEmHeight) == 68);
static_assert(offsetof(FONTMETRICS, sCharSlope) == 116);
static_assert(offsetof(FONTMETRICS, lSubscriptXSize) == 152);
static_assert(offsetof(FONTMETRICS, lMatch) == 204);

struct FATTRS {
  USHORT usRecordLength;
  USHORT fsSelection;
  LONG lMatch;
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lMaxBaselineExt;
  LONG lAveCharWidth;
  USHORT fsType;
  USHORT fsFontUse;
};
using PFATTRS = FATTRS*;
static_assert(sizeof(FATTRS) == 56, "FATTRS keeps PM's size");
static_assert(offsetof(FATTRS, lMaxBaselineExt) == 44);

// An 8-character logical font name (GpiCreateLogFont); not necessarily terminated.
struct STR8 {
  CHAR str[8];
};
using PSTR8 = STR8*;

// Lists the fonts of the catalogue that match the options and, when pszFacename is not null, the
// face name. With *plReqFonts 0 it returns how many there are; otherwise it copies up to
// *plReqFonts records of lMetricsLength bytes each (records in a stable order), sets
// *plReqFonts to the number copied and returns how many were not copied. GPI_ALTERROR (-1) on
// failure.
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics);
// Copies up to lMetricsLength bytes of the metrics of the presentation space's current font.
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
// Makes a logical font for a local id (1 to 254) from font attributes. FONT_MATCH when a face
// matched the attributes, FONT_DEFAULT when the default font stands in, 0 on failure.
LONG GpiCreateLogFont(HPS hps, const STR8* pName, LONG lLcid, const FATTRS* pfat);
// Selects the logical font of a local id (LCID_DEFAULT for the default font).
BOOL GpiSetCharSet(HPS hps, LONG llcid);
// Deletes a logical font (a selected one falls back to the default font).
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
// The local id of the selected font; LCID_ERROR on failure.
LONG GpiQueryCharSet(HPS hps);

#endif
