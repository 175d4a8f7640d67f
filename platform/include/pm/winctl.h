// The standard controls' interface (PMWIN): static, button, entry field, list box, combo box,
// multi-line entry, scroll bar, menu and title bar: styles, messages, notification codes and
// control data, with PM's numbers.
#ifndef PM_WINCTL_H
#define PM_WINCTL_H

#include "pm/types.h"
#include "pm/win.h"

// ---- Static ----------------------------------------------------------------------------------

constexpr ULONG SS_TEXT = 0x0001;
// The kinds up to SS_SYSICON are consecutive numbers, not bits: SS_ICON (3) equals SS_TEXT |
// SS_GROUPBOX (1 | 2). Mask the kind out of the style and compare it whole; a single-bit test
// would match the wrong kinds.
constexpr ULONG SS_GROUPBOX = 0x0002;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG SS_BITMAP = 0x0004;
constexpr ULONG SS_FGNDRECT = 0x0005;
constexpr ULONG SS_HALFTONERECT = 0x0006;
constexpr ULONG SS_BKGNDRECT = 0x0007;
constexpr ULONG SS_FGNDFRAME = 0x0008;
constexpr ULONG SS_HALFTONEFRAME = 0x0009;
constexpr ULONG SS_BKGNDFRAME = 0x000A;
constexpr ULONG SS_SYSICON = 0x000B;
// A real flag, above the kind numbers, so it can be combined with one: SS_TEXT | SS_AUTOSIZE is
// 0x0041.
constexpr ULONG SS_AUTOSIZE = 0x0040;
constexpr ULONG SM_SETHANDLE = 0x0100;
constexpr ULONG SM_QUERYHANDLE = 0x0101;

// ---- Button ----------------------------------------------------------------------------------

constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_CHECKBOX = 0x0001;
constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
constexpr ULONG BS_RADIOBUTTON = 0x0003;
constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
constexpr ULONG BS_3STATE = 0x0005;
constexpr ULONG BS_AUTO3STATE = 0x0006;
constexpr ULONG BS_USERBUTTON = 0x0007;
// Masks out the button kind, which is a number from 0 to 7 and not a set of bits. Style 0x0412 &
// 0x000F gives 2, BS_AUTOCHECKBOX, leaving BS_TEXT (0x0010) and BS_DEFAULT (0x0400) as flags.
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
// From here on each style is a bit of its own above the kind mask, so these combine freely with
// one kind.
constexpr ULONG BS_TEXT = 0x0010;
constexpr ULONG BS_MINIICON = 0x0020;
constexpr ULONG BS_BITMAP = 0x0040;
constexpr ULONG BS_ICON = 0x0080;
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_SYSCOMMAND = 0x0200;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;
constexpr ULONG BS_NOBORDER = 0x1000;
constexpr ULONG BS_NOCURSORSELECT = 0x2000;
constexpr ULONG BS_AUTOSIZE = 0x4000;

constexpr ULONG BM_CLICK = 0x0120;
constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;
constexpr ULONG BM_QUERYHILITE = 0x0122;
constexpr ULONG BM_SETHILITE = 0x0123;
constexpr ULONG BM_QUERYCHECK = 0x0124;
constexpr ULONG BM_SETCHECK = 0x0125;
constexpr ULONG BM_SETDEFAULT = 0x0126;
constexpr ULONG BM_AUTOSIZE = 0x0128;

// Notification codes are 16 bits wide because WM_CONTROL carries them in the high half of mp1,
// with the control's id in the low half.
constexpr USHORT BN_CLICKED = 1;
constexpr USHORT BN_DBLCLICKED = 2;
constexpr USHORT BN_PAINT = 3;

// States a user button is painted in (USERBUTTON fsState).
constexpr ULONG BDS_HILITED = 0x0100;
// These bits overlap the button styles (0x0200 is also BS_SYSCOMMAND), so test them against
// fsState and never against the window style.
constexpr ULONG BDS_DISABLED = 0x0200;
constexpr ULONG BDS_DEFAULT = 0x0400;

// A button's control data: 10 bytes, packed as PM packs it (callers set cb to 10).
#pragma pack(push, 2)
struct BTNCDATA {
  USHORT cb;
  USHORT fsCheckState;
  USHORT fsHiliteState;
  // Two-byte packing keeps this four-byte handle at offset 6, right after three USHORTs, for 6 + 4
  // = 10 bytes. With natural alignment it would move to offset 8 and the structure would grow to
  // 12. Offset 6 is not a multiple of four, so don't hand out its address as an ordinary aligned
  // pointer.
  LHANDLE hImage;
};
#pragma pack(pop)
// Stops the build if the packing or a type's width changes, since callers' cb of 10 would then
// disagree with the layout.
static_assert(sizeof(BTNCDATA) == 10);
using PBTNCDATA = BTNCDATA*;

// BN_PAINT's mp2 for a BS_USERBUTTON.
struct USERBUTTON {
  HWND hwnd;
  HPS hps;
  ULONG fsState;
  // The state before this paint. fsState ^ fsStateOld gives what changed: 0x0100 ^ 0 is
  // BDS_HILITED, a button just pressed.
  ULONG fsStateOld;
};
using PUSERBUTTON = USERBUTTON*;

// ---- Entry field -----------------------------------------------------------------------------

constexpr ULONG ES_LEFT = 0x0000;
// ES_LEFT is 0, so left alignment can't be tested with &; it is the case where neither this bit
// nor ES_RIGHT is set.
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;
constexpr ULONG ES_AUTOTAB = 0x0010;
constexpr ULONG ES_READONLY = 0x0020;
constexpr ULONG ES_COMMAND = 0x0040;
constexpr ULONG ES_UNREADABLE = 0x0080;
constexpr ULONG ES_AUTOSIZE = 0x0200;
constexpr ULONG ES_ANY = 0x0000;
constexpr ULONG ES_SBCS = 0x1000;
constexpr ULONG ES_DBCS = 0x2000;
// Both code-set bits together (0x1000 | 0x2000). A test for ES_SBCS or ES_DBCS alone also matches
// a mixed field, so mask with ES_MIXED and compare the result; 0 is ES_ANY.
constexpr ULONG ES_MIXED = 0x3000;

constexpr ULONG EM_QUERYCHANGED = 0x0140;
constexpr ULONG EM_QUERYSEL = 0x0141;
constexpr ULONG EM_SETSEL = 0x0142;
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
constexpr ULONG EM_CUT = 0x0144;
constexpr ULONG EM_COPY = 0x0145;
constexpr ULONG EM_CLEAR = 0x0146;
constexpr ULONG EM_PASTE = 0x0147;
constexpr ULONG EM_QUERYFIRSTCHAR = 0x0148;
constexpr ULONG EM_SETFIRSTCHAR = 0x0149;
constexpr ULONG EM_QUERYREADONLY = 0x014A;
constexpr ULONG EM_SETREADONLY = 0x014B;
constexpr ULONG EM_SETINSERTMODE = 0x014C;

// Codes are unique only within one kind of control: 4 is EN_CHANGE here, LN_SCROLL for a list box,
// CBN_LBSELECT for a combo box and MLN_CHANGE for a multi-line entry. A WM_CONTROL handler has to
// tell the controls apart by id before it looks at the code.
constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;
constexpr USHORT EN_SCROLL = 0x0008;
constexpr USHORT EN_MEMERROR = 0x0010;
constexpr USHORT EN_OVERFLOW = 0x0020;
constexpr USHORT EN_INSERTMODETOGGLE = 0x0040;

struct ENTRYFDATA {
  USHORT cb;
  USHORT cchEditLimit;
  // The selection runs from ichMinSel up to ichMaxSel; equal values select nothing and just place
  // the cursor.
  USHORT ichMinSel;
  USHORT ichMaxSel;
};
static_assert(sizeof(ENTRYFDATA) == 8);
using PENTRYFDATA = ENTRYFDATA*;

// ---- List box --------------------------------------------------------------------------------

constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_OWNERDRAW = 0x0002;
constexpr ULONG LS_NOADJUSTPOS = 0x0004;
constexpr ULONG LS_HORZSCROLL = 0x0008;
constexpr ULONG LS_EXTENDEDSEL = 0x0010;

constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_SCROLL = 4;
constexpr USHORT LN_ENTER = 5;

constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_INSERTITEM = 0x0161;
constexpr ULONG LM_SETTOPINDEX = 0x0162;
constexpr ULONG LM_DELETEITEM = 0x0163;
constexpr ULONG LM_SELECTITEM = 0x0164;
constexpr ULONG LM_QUERYSELECTION = 0x0165;
constexpr ULONG LM_SETITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;
constexpr ULONG LM_SETITEMHANDLE = 0x0169;
constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;
constexpr ULONG LM_SEARCHSTRING = 0x016B;
constexpr ULONG LM_SETITEMHEIGHT = 0x016C;
constexpr ULONG LM_QUERYTOPINDEX = 0x016D;
constexpr ULONG LM_DELETEALL = 0x016E;
constexpr ULONG LM_INSERTMULTITEMS = 0x016F;
// Lies outside the list box's main block, whose numbers 0x0160 to 0x016F are all taken, with the
// combo box messages starting at 0x0170. A range check on that block misses this message.
constexpr ULONG LM_SETITEMWIDTH = 0x0660;

// Item indices and answers (SHORT values carried in message parameters).
constexpr SHORT LIT_CURSOR = -4;
// The same numbers serve as answers and as requests: -3 is an error when it comes back and
// LIT_SORTDESCENDING when passed as an insert position; -2 is likewise LIT_MEMERROR or
// LIT_SORTASCENDING. Which one is meant depends on the direction.
constexpr SHORT LIT_ERROR = -3;
constexpr SHORT LIT_MEMERROR = -2;
// In a 16-bit half of a message result, -1 appears as 0xFFFF. Convert it to SHORT before
// comparing, because the unsigned value 65535 does not equal LIT_NONE.
constexpr SHORT LIT_NONE = -1;
constexpr SHORT LIT_FIRST = -1;
constexpr SHORT LIT_END = -1;
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_SORTDESCENDING = -3;

// LM_SEARCHSTRING's match rules.
constexpr USHORT LSS_SUBSTRING = 0x0001;
constexpr USHORT LSS_PREFIX = 0x0002;
// A modifier to combine with a match rule: LSS_PREFIX | LSS_CASESENSITIVE is 0x0006.
constexpr USHORT LSS_CASESENSITIVE = 0x0004;

// ---- Combo box -------------------------------------------------------------------------------

constexpr ULONG CBS_SIMPLE = 0x0001;
constexpr ULONG CBS_DROPDOWN = 0x0002;
constexpr ULONG CBS_DROPDOWNLIST = 0x0004;

// The combo box numbers its codes independently of its parts: a text change is 1 here but
// EN_CHANGE (4) from a separate entry field.
constexpr USHORT CBN_EFCHANGE = 1;
constexpr USHORT CBN_EFSCROLL = 2;
constexpr USHORT CBN_MEMERROR = 3;
constexpr USHORT CBN_LBSELECT = 4;
constexpr USHORT CBN_LBSCROLL = 5;
constexpr USHORT CBN_SHOWLIST = 6;
constexpr USHORT CBN_ENTER = 7;

// The ids of a combo box's list and entry field.
constexpr USHORT CBID_LIST = 0x029A;
constexpr USHORT CBID_EDIT = 0x029B;

constexpr ULONG CBM_SHOWLIST = 0x0170;
constexpr ULONG CBM_HILITE = 0x0171;
constexpr ULONG CBM_ISLISTSHOWING = 0x0172;

// ---- Scroll bar ------------------------------------------------------------------------------

constexpr ULONG SBS_HORZ = 0x0000;
constexpr ULONG SBS_VERT = 0x0001;
constexpr ULONG SBS_THUMBSIZE = 0x0002;
constexpr ULONG SBS_AUTOTRACK = 0x0004;
constexpr ULONG SBS_AUTOSIZE = 0x2000;

constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;
constexpr ULONG SBM_SETPOS = 0x01A1;
constexpr ULONG SBM_QUERYPOS = 0x01A2;
constexpr ULONG SBM_QUERYRANGE = 0x01A3;
constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;

// Vertical and horizontal names share values in pairs from 1 to 4, so one switch can serve both
// WM_VSCROLL and WM_HSCROLL. It can't list both names of a pair, as duplicate case labels don't
// compile.
constexpr USHORT SB_LINEUP = 1;
constexpr USHORT SB_LINELEFT = 1;
constexpr USHORT SB_LINEDOWN = 2;
constexpr USHORT SB_LINERIGHT = 2;
constexpr USHORT SB_PAGEUP = 3;
constexpr USHORT SB_PAGELEFT = 3;
constexpr USHORT SB_PAGEDOWN = 4;
constexpr USHORT SB_PAGERIGHT = 4;
// Reported repeatedly while the slider is dragged, whereas SB_SLIDERPOSITION reports where it was
// finally dropped.
constexpr USHORT SB_SLIDERTRACK = 5;
constexpr USHORT SB_SLIDERPOSITION = 6;
constexpr USHORT SB_ENDSCROLL = 7;

struct SBCDATA {
  USHORT cb;
  USHORT sHilite;
  // Positions are signed 16-bit values, so a range can't go past 32767; longer content has to be
  // scaled before it is set and scaled back when a position is read.
  SHORT posFirst;
  SHORT posLast;
  SHORT posThumb;
  // The thumb's size follows the ratio of cVisible to cTotal: 20 visible of 100 gives a thumb one
  // fifth of the track.
  SHORT cVisible;
  SHORT cTotal;
};
using PSBCDATA = SBCDATA*;

// ---- Multi-line entry ------------------------------------------------------------------------

using IPT = LONG;
using PIPT = IPT*;

constexpr ULONG MLS_WORDWRAP = 0x0001;
constexpr ULONG MLS_BORDER = 0x0002;
constexpr ULONG MLS_VSCROLL = 0x0004;
constexpr ULONG MLS_HSCROLL = 0x0008;
constexpr ULONG MLS_READONLY = 0x0010;
constexpr ULONG MLS_IGNORETAB = 0x0020;
constexpr ULONG MLS_DISABLEUNDO = 0x0040;

constexpr ULONG MLM_SETTEXTLIMIT = 0x01B0;
constexpr ULONG MLM_QUERYTEXTLIMIT = 0x01B1;
constexpr ULONG MLM_SETFORMATRECT = 0x01B2;
constexpr ULONG MLM_QUERYFORMATRECT = 0x01B3;
constexpr ULONG MLM_SETWRAP = 0x01B4;
constexpr ULONG MLM_QUERYWRAP = 0x01B5;
constexpr ULONG MLM_SETTABSTOP = 0x01B6;
constexpr ULONG MLM_QUERYTABSTOP = 0x01B7;
constexpr ULONG MLM_SETREADONLY = 0x01B8;
constexpr ULONG MLM_QUERYREADONLY = 0x01B9;
constexpr ULONG MLM_QUERYCHANGED = 0x01BA;
constexpr ULONG MLM_SETCHANGED = 0x01BB;
constexpr ULONG MLM_QUERYLINECOUNT = 0x01BC;
// Gives the insertion point at the start of a line; MLM_LINEFROMCHAR goes the other way. Going
// from a point in mid-line to its line and back therefore lands on the line's start, not on the
// original point.
constexpr ULONG MLM_CHARFROMLINE = 0x01BD;
constexpr ULONG MLM_LINEFROMCHAR = 0x01BE;
constexpr ULONG MLM_QUERYLINELENGTH = 0x01BF;
constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01C0;
constexpr ULONG MLM_FORMAT = 0x01C1;
// Sets the transfer buffer that MLM_IMPORT and MLM_EXPORT work through, so it has to be sent
// before either of them.
constexpr ULONG MLM_SETIMPORTEXPORT = 0x01C2;
constexpr ULONG MLM_IMPORT = 0x01C3;
constexpr ULONG MLM_EXPORT = 0x01C4;
constexpr ULONG MLM_DELETE = 0x01C6;
constexpr ULONG MLM_QUERYFORMATLINELENGTH = 0x01C7;
// Counts the text as the current MLM_FORMAT would export it, line ends included. Use this rather
// than MLM_QUERYTEXTLENGTH to size an export buffer.
constexpr ULONG MLM_QUERYFORMATTEXTLENGTH = 0x01C8;
constexpr ULONG MLM_INSERT = 0x01C9;
constexpr ULONG MLM_SETSEL = 0x01CA;
constexpr ULONG MLM_QUERYSEL = 0x01CB;
constexpr ULONG MLM_QUERYSELTEXT = 0x01CC;
constexpr ULONG MLM_QUERYUNDO = 0x01CD;
constexpr ULONG MLM_UNDO = 0x01CE;
constexpr ULONG MLM_RESETUNDO = 0x01CF;
constexpr ULONG MLM_QUERYFONT = 0x01D0;
constexpr ULONG MLM_SETFONT = 0x01D1;
constexpr ULONG MLM_SETTEXTCOLOR = 0x01D2;
constexpr ULONG MLM_QUERYTEXTCOLOR = 0x01D3;
constexpr ULONG MLM_SETBACKCOLOR = 0x01D4;
constexpr ULONG MLM_QUERYBACKCOLOR = 0x01D5;
constexpr ULONG MLM_QUERYFIRSTCHAR = 0x01D6;
constexpr ULONG MLM_SETFIRSTCHAR = 0x01D7;
constexpr ULONG MLM_CUT = 0x01D8;
constexpr ULONG MLM_COPY = 0x01D9;
constexpr ULONG MLM_PASTE = 0x01DA;
constexpr ULONG MLM_CLEAR = 0x01DB;
constexpr ULONG MLM_ENABLEREFRESH = 0x01DC;
constexpr ULONG MLM_DISABLEREFRESH = 0x01DD;
constexpr ULONG MLM_SEARCH = 0x01DE;
constexpr ULONG MLM_QUERYIMPORTEXPORT = 0x01DF;

// Import and export formats.
constexpr ULONG MLFIE_CFTEXT = 0;
// Line ends are a lone LF in this format, against CR LF in MLFIE_CFTEXT, so the same text has
// different lengths in the two.
constexpr ULONG MLFIE_NOTRANS = 1;
constexpr ULONG MLFIE_WINFMT = 2;
constexpr ULONG MLFIE_RTF = 3;

// MLM_QUERYSEL's question.
constexpr ULONG MLFQS_MINMAXSEL = 0;
// Minimum and maximum are in text order, while anchor and cursor keep the direction of selection:
// dragging back from 10 to 4 gives minimum 4, maximum 10, anchor 10, cursor 4. MLFQS_MINMAXSEL
// packs both ends into 16-bit halves, so ask for them separately when the text may exceed 65535
// characters.
constexpr ULONG MLFQS_MINSEL = 1;
constexpr ULONG MLFQS_MAXSEL = 2;
constexpr ULONG MLFQS_ANCHORSEL = 3;
constexpr ULONG MLFQS_CURSORSEL = 4;

// These count upward and are not bits: 0x0003 is MLN_PIXVERTOVERFLOW, not the two codes before it
// combined.
constexpr USHORT MLN_OVERFLOW = 0x0001;
constexpr USHORT MLN_PIXHORZOVERFLOW = 0x0002;
constexpr USHORT MLN_PIXVERTOVERFLOW = 0x0003;
constexpr USHORT MLN_CHANGE = 0x0004;
constexpr USHORT MLN_SETFOCUS = 0x0005;
constexpr USHORT MLN_KILLFOCUS = 0x0006;
constexpr USHORT MLN_HSCROLL = 0x0007;
constexpr USHORT MLN_VSCROLL = 0x0008;
constexpr USHORT MLN_SEARCHPAUSE = 0x0009;
constexpr USHORT MLN_MEMERROR = 0x000A;
constexpr USHORT MLN_UNDOOVERFLOW = 0x000B;
constexpr USHORT MLN_CLPBDFAIL = 0x000F;

// What MLN_OVERFLOW's mp2 points at: why the text did not fit (MLFEFR_ flags) and by how much.
constexpr ULONG MLFEFR_RESIZE = 0x0001;
constexpr ULONG MLFEFR_TABSTOP = 0x0002;
constexpr ULONG MLFEFR_FONT = 0x0004;
constexpr ULONG MLFEFR_TEXT = 0x0008;
constexpr ULONG MLFEFR_WORDWRAP = 0x0010;
constexpr ULONG MLFETL_TEXTBYTES = 0x0020;
struct MLEOVERFLOW {
  // Several reasons may be set at once: 0x0018 is MLFEFR_TEXT | MLFEFR_WORDWRAP. Test each bit
  // separately.
  ULONG afErrInd;
  LONG nBytesOver;
  LONG pixHorzOver;
  LONG pixVertOver;
};
using PMLEOVERFLOW = MLEOVERFLOW*;

struct MLECTLDATA {
  USHORT cbCtlData;
  // Takes one of the MLFIE_ values, which are alternatives and not flags despite the field's
  // prefix.
  USHORT afIEFormat;
  ULONG cchText;
  IPT iptAnchor;
  IPT iptCursor;
  LONG cxFormat;
  LONG cyFormat;
  ULONG afFormatFlags;
};
using PMLECTLDATA = MLECTLDATA*;

// ---- Menu ------------------------------------------------------------------------------------

constexpr ULONG MS_ACTIONBAR = 0x0001;
constexpr ULONG MS_TITLEBUTTON = 0x0002;
constexpr ULONG MS_VERTICALFLIP = 0x0004;
constexpr ULONG MS_CONDITIONALCASCADE = 0x0040;

constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_BITMAP = 0x0002;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_OWNERDRAW = 0x0008;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_MULTMENU = 0x0020;
constexpr USHORT MIS_SYSCOMMAND = 0x0040;
constexpr USHORT MIS_HELP = 0x0080;
constexpr USHORT MIS_STATIC = 0x0100;
constexpr USHORT MIS_BUTTONSEPARATOR = 0x0200;
constexpr USHORT MIS_BREAK = 0x0400;
constexpr USHORT MIS_BREAKSEPARATOR = 0x0800;
constexpr USHORT MIS_GROUP = 0x1000;
constexpr USHORT MIS_SINGLE = 0x2000;

// Attributes reuse the numbers of styles: 0x0020 is also MIS_MULTMENU, 0x1000 MIS_GROUP and 0x2000
// MIS_SINGLE. Keep MIA_ values in afAttribute and MIS_ values in afStyle; a mix-up compiles
// without complaint.
constexpr USHORT MIA_NODISMISS = 0x0020;
constexpr USHORT MIA_FRAMED = 0x1000;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
// The top bit of 16, so hold attributes in a USHORT. In a SHORT the value is negative and widens
// to 0xFFFF8000, setting bits that were never given.
constexpr USHORT MIA_HILITED = 0x8000;

constexpr ULONG MM_INSERTITEM = 0x0180;
constexpr ULONG MM_DELETEITEM = 0x0181;
constexpr ULONG MM_QUERYITEM = 0x0182;
constexpr ULONG MM_SETITEM = 0x0183;
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
constexpr ULONG MM_STARTMENUMODE = 0x0185;
constexpr ULONG MM_ENDMENUMODE = 0x0186;
// In PM this detaches an item and leaves its submenu window alive for reuse, while MM_DELETEITEM
// destroys the submenu too.
constexpr ULONG MM_REMOVEITEM = 0x0188;
constexpr ULONG MM_SELECTITEM = 0x0189;
constexpr ULONG MM_QUERYSELITEMID = 0x018A;
constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
constexpr ULONG MM_SETITEMHANDLE = 0x018D;
constexpr ULONG MM_SETITEMTEXT = 0x018E;
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
constexpr ULONG MM_QUERYITEMATTR = 0x0191;
// mp2 carries a mask and the new bits. Mask MIA_CHECKED with data MIA_CHECKED ticks the item, the
// same mask with data 0 clears the tick, and attributes outside the mask stay as they are.
constexpr ULONG MM_SETITEMATTR = 0x0192;
constexpr ULONG MM_ISITEMVALID = 0x0193;
constexpr ULONG MM_QUERYITEMRECT = 0x0194;
constexpr ULONG MM_QUERYDEFAULTITEMID = 0x0431;
constexpr ULONG MM_SETDEFAULTITEMID = 0x0432;

// Item positions and answers (SHORT values carried in message parameters).
constexpr SHORT MIT_END = -1;
// -1 has four names here: a position meaning the end when inserting, and no item or a failure when
// it comes back.
constexpr SHORT MIT_NONE = -1;
constexpr SHORT MIT_MEMERROR = -1;
constexpr SHORT MIT_ERROR = -1;
// Not interchangeable with the list box's values: -2 means the first item here but
// LIT_SORTASCENDING there.
constexpr SHORT MIT_FIRST = -2;
constexpr SHORT MIT_LAST = -3;

// One menu item, as MM_INSERTITEM, MM_QUERYITEM and MM_SETITEM carry it.
struct MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  // Meaningful together with MIS_SUBMENU in afStyle; an item without a submenu has 0 here.
  HWND hwndSubMenu;
  // Holds a handle such as a bitmap's for MIS_BITMAP. The item's text is not part of the
  // structure: MM_INSERTITEM takes it separately in mp2.
  ULONG hItem;
};
using PMENUITEM = MENUITEM*;

// A menu window from a MENU resource, with the given parent and owner (the frame, for a menu
// bar; its id is then FID_MENU). 0 and PMERR_RESOURCE_NOT_FOUND when the module lacks it.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
// A menu window from a MENU template in memory (a MenuTemplate of the resource compiler).
HWND WinCreateMenu(HWND hwndParent, PVOID lpmt);

// ---- Title bar -------------------------------------------------------------------------------

constexpr ULONG TBM_SETHILITE = 0x01E3;
constexpr ULONG TBM_QUERYHILITE = 0x01E4;

#endif
