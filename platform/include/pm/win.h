// The window manager's interface (PMWIN): messages, windows, queues, positions, focus,
// painting, presentation parameters, hooks, frames, dialogs and message boxes.
#ifndef PM_WIN_H
#define PM_WIN_H

#include "pm/pmerr.h"
#include "pm/types.h"

// ---- Messages -------------------------------------------------------------------------------

constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_OTHERWINDOWDESTROYED = 0x0003;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SHOW = 0x0005;
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
constexpr ULONG WM_CALCVALIDRECTS = 0x0009;
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
constexpr ULONG WM_HITTEST = 0x000C;
constexpr ULONG WM_ACTIVATE = 0x000D;
constexpr ULONG WM_SETFOCUS = 0x000F;
constexpr ULONG WM_SETSELECTION = 0x0010;
constexpr ULONG WM_PPAINT = 0x0011;
constexpr ULONG WM_PSETFOCUS = 0x0012;
constexpr ULONG WM_PSYSCOLORCHANGE = 0x0013;
constexpr ULONG WM_PSIZE = 0x0014;
constexpr ULONG WM_PACTIVATE = 0x0015;
constexpr ULONG WM_PCONTROL = 0x0016;
constexpr ULONG WM_COMMAND = 0x0020;
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;
constexpr ULONG WM_SEM1 = 0x0025;
constexpr ULONG WM_SEM2 = 0x0026;
constexpr ULONG WM_SEM3 = 0x0027;
constexpr ULONG WM_SEM4 = 0x0028;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_SYSCOLORCHANGE = 0x002B;
constexpr ULONG WM_SYSVALUECHANGED = 0x002D;
constexpr ULONG WM_APPTERMINATENOTIFY = 0x002E;
constexpr ULONG WM_PRESPARAMCHANGED = 0x002F;
constexpr ULONG WM_CONTROL = 0x0030;
constexpr ULONG WM_VSCROLL = 0x0031;
constexpr ULONG WM_HSCROLL = 0x0032;
constexpr ULONG WM_INITMENU = 0x0033;
constexpr ULONG WM_MENUSELECT = 0x0034;
constexpr ULONG WM_MENUEND = 0x0035;
constexpr ULONG WM_DRAWITEM = 0x0036;
constexpr ULONG WM_MEASUREITEM = 0x0037;
constexpr ULONG WM_CONTROLPOINTER = 0x0038;
constexpr ULONG WM_CONTROLHEAP = 0x0039;
constexpr ULONG WM_QUERYDLGCODE = 0x003A;
constexpr ULONG WM_INITDLG = 0x003B;
constexpr ULONG WM_SUBSTITUTESTRING = 0x003C;
constexpr ULONG WM_MATCHMNEMONIC = 0x003D;
constexpr ULONG WM_SAVEAPPLICATION = 0x003E;
constexpr ULONG WM_FLASHWINDOW = 0x0040;
constexpr ULONG WM_FORMATFRAME = 0x0041;
constexpr ULONG WM_UPDATEFRAME = 0x0042;
constexpr ULONG WM_FOCUSCHANGE = 0x0043;
constexpr ULONG WM_SETBORDERSIZE = 0x0044;
constexpr ULONG WM_TRACKFRAME = 0x0045;
constexpr ULONG WM_MINMAXFRAME = 0x0046;
constexpr ULONG WM_SETICON = 0x0047;
constexpr ULONG WM_QUERYICON = 0x0048;
constexpr ULONG WM_SETACCELTABLE = 0x0049;
constexpr ULONG WM_QUERYACCELTABLE = 0x004A;
constexpr ULONG WM_TRANSLATEACCEL = 0x004B;
constexpr ULONG WM_QUERYTRACKINFO = 0x004C;
constexpr ULONG WM_QUERYBORDERSIZE = 0x004D;
constexpr ULONG WM_NEXTMENU = 0x004E;
constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
constexpr ULONG WM_QUERYFRAMEINFO = 0x0050;
constexpr ULONG WM_QUERYFOCUSCHAIN = 0x0051;
constexpr ULONG WM_OWNERPOSCHANGE = 0x0052;
constexpr ULONG WM_CALCFRAMERECT = 0x0053;
constexpr ULONG WM_SYSTEMSHUTDOWN = 0x0054;
constexpr ULONG WM_WINDOWPOSCHANGED = 0x0055;
constexpr ULONG WM_ADJUSTFRAMEPOS = 0x0056;
constexpr ULONG WM_FRAMEDESTROY = 0x0057;
constexpr ULONG WM_QUERYTASKFOCUS = 0x0058;
constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0059;
constexpr ULONG WM_QUERYHELPINFO = 0x005B;
constexpr ULONG WM_SETHELPINFO = 0x005C;
constexpr ULONG WM_ERROR = 0x005D;
constexpr ULONG WM_REALIZEPALETTE = 0x005E;
constexpr ULONG WM_RENDERFMT = 0x0060;
constexpr ULONG WM_RENDERALLFMTS = 0x0061;
constexpr ULONG WM_DESTROYCLIPBOARD = 0x0062;
constexpr ULONG WM_PAINTCLIPBOARD = 0x0063;
constexpr ULONG WM_SIZECLIPBOARD = 0x0064;
constexpr ULONG WM_HSCROLLCLIPBOARD = 0x0065;
constexpr ULONG WM_VSCROLLCLIPBOARD = 0x0066;
constexpr ULONG WM_DRAWCLIPBOARD = 0x0067;
// The ...FIRST and ...LAST names are range ends that share their value with a real message, here
// WM_MOUSEMOVE. They serve comparisons and message filters; a switch that has a case for both
// names of one value does not compile.
constexpr ULONG WM_MOUSEFIRST = 0x0070;
constexpr ULONG WM_MOUSEMOVE = 0x0070;
// From here each button takes three numbers in the order down, up, double click. For 0x0075 the
// distance from this base is 4: 4 / 3 = 1 is the second button, and 4 % 3 = 1 is up. Keep the
// order if code works out the button this way.
constexpr ULONG WM_BUTTONCLICKFIRST = 0x0071;
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_BUTTON2DOWN = 0x0074;
constexpr ULONG WM_BUTTON2UP = 0x0075;
constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
constexpr ULONG WM_BUTTON3DOWN = 0x0077;
constexpr ULONG WM_BUTTON3UP = 0x0078;
constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
constexpr ULONG WM_BUTTONCLICKLAST = 0x0079;
constexpr ULONG WM_MOUSELAST = 0x0079;
// This follows WM_MOUSELAST directly, so a mouse range must end at 0x0079 inclusive and no later,
// or key messages fall into it.
constexpr ULONG WM_CHAR = 0x007A;
constexpr ULONG WM_VIOCHAR = 0x007B;
constexpr ULONG WM_JOURNALNOTIFY = 0x007C;
constexpr ULONG WM_MOUSEMAP = 0x007D;
constexpr ULONG WM_VRNDISABLED = 0x007E;
constexpr ULONG WM_VRNENABLED = 0x007F;
constexpr ULONG WM_CTLCOLORCHANGE = 0x0129;
constexpr ULONG WM_QUERYCTLTYPE = 0x0130;
// A second pointer range, far from the first: a test or filter for WM_MOUSEFIRST to WM_MOUSELAST
// misses the chord, motion and click messages, which need their own test up to WM_EXTMOUSELAST.
constexpr ULONG WM_EXTMOUSEFIRST = 0x0410;
constexpr ULONG WM_CHORD = 0x0410;
constexpr ULONG WM_BUTTON1MOTIONSTART = 0x0411;
constexpr ULONG WM_BUTTON1MOTIONEND = 0x0412;
constexpr ULONG WM_BUTTON1CLICK = 0x0413;
constexpr ULONG WM_BUTTON2MOTIONSTART = 0x0414;
constexpr ULONG WM_BUTTON2MOTIONEND = 0x0415;
constexpr ULONG WM_BUTTON2CLICK = 0x0416;
constexpr ULONG WM_BUTTON3MOTIONSTART = 0x0417;
constexpr ULONG WM_BUTTON3MOTIONEND = 0x0418;
constexpr ULONG WM_BUTTON3CLICK = 0x0419;
constexpr ULONG WM_EXTMOUSELAST = 0x0419;
// The numbers from 0x0420 lie outside both pointer ranges, although a pointer action can cause
// these messages; code that selects by range must name them one by one.
constexpr ULONG WM_BEGINDRAG = 0x0420;
constexpr ULONG WM_ENDDRAG = 0x0421;
constexpr ULONG WM_SINGLESELECT = 0x0422;
constexpr ULONG WM_OPEN = 0x0423;
constexpr ULONG WM_CONTEXTMENU = 0x0424;
constexpr ULONG WM_CONTEXTHELP = 0x0425;
constexpr ULONG WM_TEXTEDIT = 0x0426;
constexpr ULONG WM_BEGINSELECT = 0x0427;
constexpr ULONG WM_ENDSELECT = 0x0428;
// The 256 numbers from 0x0F00 to 0x0FFF are a block for help messages that ends just below
// WM_USER.
constexpr ULONG WM_HELPBASE = 0x0F00;
constexpr ULONG WM_HELPTOP = 0x0FFF;
// Private messages are numbered as WM_USER plus an offset. The message constants above are all
// lower, so such numbers do not collide with them.
constexpr ULONG WM_USER = 0x1000;

// ---- Window styles ---------------------------------------------------------------------------

constexpr ULONG WS_VISIBLE = 0x80000000U;
// The bit has the negative sense: a style without it gives an enabled window, whereas a window is
// shown only when WS_VISIBLE is set.
constexpr ULONG WS_DISABLED = 0x40000000U;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000U;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000U;
constexpr ULONG WS_PARENTCLIP = 0x08000000U;
constexpr ULONG WS_SAVEBITS = 0x04000000U;
constexpr ULONG WS_SYNCPAINT = 0x02000000U;
constexpr ULONG WS_MINIMIZED = 0x01000000U;
constexpr ULONG WS_MAXIMIZED = 0x00800000U;
constexpr ULONG WS_ANIMATE = 0x00400000U;
// The general styles stay in the upper 16 bits; the lower 16 are left to the window's class for
// its own styles. The same low bit can therefore mean different things in two classes, and is read
// only with the class known.
constexpr ULONG WS_GROUP = 0x00010000U;
constexpr ULONG WS_TABSTOP = 0x00020000U;
constexpr ULONG WS_MULTISELECT = 0x00040000U;

// ---- Class styles ----------------------------------------------------------------------------

constexpr ULONG CS_MOVENOTIFY = 0x00000001U;
constexpr ULONG CS_SIZEREDRAW = 0x00000004U;
constexpr ULONG CS_HITTEST = 0x00000008U;
constexpr ULONG CS_PUBLIC = 0x00000010U;
constexpr ULONG CS_FRAME = 0x00000020U;
// From here on the class styles have the same bits as the window styles of the same name
// (WS_SYNCPAINT is 0x02000000 too), so they can be merged into a window's style without
// translation. The low class bits above have no such counterpart.
constexpr ULONG CS_SYNCPAINT = 0x02000000U;
constexpr ULONG CS_SAVEBITS = 0x04000000U;
constexpr ULONG CS_PARENTCLIP = 0x08000000U;
constexpr ULONG CS_CLIPSIBLINGS = 0x10000000U;
constexpr ULONG CS_CLIPCHILDREN = 0x20000000U;

// ---- Public window classes -------------------------------------------------------------------

inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_COMBOBOX = "#2";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_SCROLLBAR = "#8";
inline constexpr PCSZ WC_TITLEBAR = "#9";
// Class names are compared as whole strings. A comparison of only the first two characters would
// take "#10" for "#1", the frame class.
inline constexpr PCSZ WC_MLE = "#10";

// What WinQueryClassInfo reports of a class.
struct CLASSINFO {
  ULONG flClassStyle;
  // A class built on top of this one keeps this procedure and calls it for the messages it does
  // not handle itself.
  PFNWP pfnWindowProc;
  // Size in bytes of the data each window of the class carries, which bounds the offsets usable
  // with the window word calls. With 8-byte pointers, a class that keeps a pointer at QWL_USER and
  // a ULONG behind it at offset 8 needs 12 bytes.
  ULONG cbWindowData;
};
using PCLASSINFO = CLASSINFO*;

// WM_CREATE's second parameter: the arguments of WinCreateWindow, in PM's order.
struct CREATESTRUCT {
  // The fields run exactly backwards through the parameters of WinCreateWindow, from the last one
  // to the first. A positional initialiser written in the order of the call would put the values
  // in the wrong fields.
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  // This is the pszName argument of WinCreateWindow under another name.
  PSZ pszText;
  PSZ pszClass;
  HWND hwndParent;
};
using PCREATESTRUCT = CREATESTRUCT*;

// WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS carry one of these; fsStatus says which parts.
struct WNDPARAMS {
  // A combination of WPM_ bits; a field whose bit is clear is not part of the request. Text and
  // control data together are WPM_TEXT | WPM_CTLDATA = 0x0003.
  ULONG fsStatus;
  ULONG cchText;
  PSZ pszText;
  ULONG cbPresParams;
  PVOID pPresParams;
  ULONG cbCtlData;
  PVOID pCtlData;
};
using PWNDPARAMS = WNDPARAMS*;
constexpr ULONG WPM_TEXT = 0x0001;
constexpr ULONG WPM_CTLDATA = 0x0002;
constexpr ULONG WPM_PRESPARAMS = 0x0004;
// The length bits are the three data bits shifted left by three: 0x0001 becomes 0x0008, 0x0002
// becomes 0x0010, 0x0004 becomes 0x0020. They ask for a size alone, so that a caller can allocate
// a buffer before it asks for the data.
constexpr ULONG WPM_CCHTEXT = 0x0008;
constexpr ULONG WPM_CBCTLDATA = 0x0010;
constexpr ULONG WPM_CBPRESPARAMS = 0x0020;

// ---- Window relations and window words -------------------------------------------------------

constexpr LONG QW_NEXT = 0;
// The QW_ values are alternatives for the cmd argument of WinQueryWindow, not bits to combine.
constexpr LONG QW_PREV = 1;
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_NEXTTOP = 6;
constexpr LONG QW_PREVTOP = 7;
constexpr LONG QW_FRAMEOWNER = 8;

// System words at negative indices exist in every window.
constexpr LONG QWS_ID = -1;
constexpr LONG QWL_STYLE = -2;
// The letter after QW tells the width, and so the call to use: S for the UShort calls, L for the
// ULong calls, P for the Ptr calls. A procedure address must go through WinQueryWindowPtr, because
// the 32 bits of the ULong calls cannot hold a 64-bit pointer.
constexpr LONG QWP_PFNWP = -3;
constexpr LONG QWL_HMQ = -4;
// Offsets into the window data of a class. QWL_USER is pointer-sized here, so a window of a
// class that wants it reserves sizeof(PVOID) bytes at 0; the public classes all do.
constexpr LONG QWL_USER = 0;
// Same offset as QWL_USER: a 16-bit view of the same bytes, not separate storage. A write through
// one changes what the other reads.
constexpr LONG QWS_USER = 0;
// Frame window words (the frame class's window data).
constexpr LONG QWS_FLAGS = 0x0008;
// The 16-bit words follow each other in steps of two up to 0x0016. The first, QWS_FLAGS, starts at
// 8, right behind an 8-byte pointer at QWL_USER, so the two do not overlap.
constexpr LONG QWS_RESULT = 0x000A;
// Positions can be negative, but WinQueryWindowUShort returns an unsigned value: a stored -4 comes
// back as 65532 and must be cast to SHORT before it is used as a coordinate.
constexpr LONG QWS_XRESTORE = 0x000C;
constexpr LONG QWS_YRESTORE = 0x000E;
constexpr LONG QWS_CXRESTORE = 0x0010;
constexpr LONG QWS_CYRESTORE = 0x0012;
constexpr LONG QWS_XMINIMIZE = 0x0014;
constexpr LONG QWS_YMINIMIZE = 0x0016;
constexpr LONG QWL_HWNDFOCUSSAVE = 0x0018;
constexpr LONG QWL_DEFBUTTON = 0x0040;
constexpr LONG QWL_PSSCBLK = 0x0048;
constexpr LONG QWL_PFEPBLK = 0x004C;
constexpr LONG QWL_PSTATBLK = 0x0050;
// Bits of QWS_FLAGS.
constexpr USHORT FF_FLASHWINDOW = 0x0001;
// WinSetWindowUShort replaces the whole word, so one flag is changed by reading QWS_FLAGS,
// altering the bit and writing the result back; writing the flag alone would clear the others.
constexpr USHORT FF_ACTIVE = 0x0002;
constexpr USHORT FF_FLASHHILITE = 0x0004;
constexpr USHORT FF_OWNERHIDDEN = 0x0008;
constexpr USHORT FF_DLGDISMISSED = 0x0010;
constexpr USHORT FF_OWNERDISABLED = 0x0020;
constexpr USHORT FF_SELECTED = 0x0040;
constexpr USHORT FF_NOACTIVATESWP = 0x0080;
constexpr USHORT FF_DIALOGBOX = 0x0100;

// ---- Queues, messages and broadcasting -------------------------------------------------------

constexpr HMQ HMQ_CURRENT = 1;
constexpr ULONG PM_REMOVE = 0x0001;
// Zero, so it cannot be tested with a bitwise AND; check for the absence of PM_REMOVE instead.
constexpr ULONG PM_NOREMOVE = 0x0000;
constexpr ULONG BMSG_POST = 0x0000;
// The two low bits choose how the message is delivered, with neither of them meaning BMSG_POST;
// the next two choose which windows get it. Sending to descendants is BMSG_SEND | BMSG_DESCENDANTS
// = 0x0005.
constexpr ULONG BMSG_SEND = 0x0001;
constexpr ULONG BMSG_POSTQUEUE = 0x0002;
constexpr ULONG BMSG_DESCENDANTS = 0x0004;
constexpr ULONG BMSG_FRAMEONLY = 0x0008;

// The sent-message hook's view of a message.
struct SMHSTRUCT {
  // The first four fields are the arguments of WinSendMsg in reverse order, so mp2 comes before
  // mp1.
  MPARAM mp2;
  MPARAM mp1;
  ULONG msg;
  HWND hwnd;
  ULONG model;
};
using PSMHSTRUCT = SMHSTRUCT*;

// Hooks.
constexpr LONG HK_SENDMSG = 0;
// Hook numbers are indices with gaps (12 is followed by 16, then 20). A table indexed by them
// needs 21 slots to reach HK_CHECKMSGFILTER.
constexpr LONG HK_INPUT = 1;
constexpr LONG HK_MSGFILTER = 2;
constexpr LONG HK_JOURNALRECORD = 3;
constexpr LONG HK_JOURNALPLAYBACK = 4;
constexpr LONG HK_HELP = 5;
constexpr LONG HK_LOADER = 6;
constexpr LONG HK_REGISTERUSERMSG = 7;
constexpr LONG HK_MSGCONTROL = 8;
constexpr LONG HK_PLIST_ENTRY = 9;
constexpr LONG HK_PLIST_EXIT = 10;
constexpr LONG HK_FINDWORD = 11;
constexpr LONG HK_CODEPAGECHANGED = 12;
constexpr LONG HK_DESTROYWINDOW = 16;
constexpr LONG HK_CHECKMSGFILTER = 20;
// Codes a modal loop passes to the message-filter hook.
constexpr ULONG MSGF_DIALOGBOX = 1;
// The code reaches the hook as its msgf argument and tells it which kind of loop fetched the
// message.
constexpr ULONG MSGF_MESSAGEBOX = 2;
constexpr ULONG MSGF_DDEPOSTMSG = 3;
constexpr ULONG MSGF_MENU = 4;  // menu mode (keyboard and pointer tracking of a menu)
constexpr ULONG MSGF_TRACK = 8;
// Hook procedures: HK_MSGFILTER and HK_INPUT answer TRUE to swallow the message.
using PFNMSGFILTERHOOK = BOOL (*)(HAB hab, PQMSG pqmsg, ULONG msgf);
using PFNINPUTHOOK = BOOL (*)(HAB hab, PQMSG pqmsg, ULONG fs);
using PFNSENDMSGHOOK = void (*)(HAB hab, PSMHSTRUCT psmh, BOOL fInterTask);
// HK_DESTROYWINDOW hooks are called for every window being destroyed, while its handle still
// works, on the thread that destroys it.
using PFNDESTROYWINDOWHOOK = BOOL (*)(HAB hab, HWND hwnd, ULONG reserved);
// The HK_HELP hook (the help manager's) gets the help requests that reach WinDefWindowProc:
// the mode (HLPM_WINDOW, HLPM_FRAME, HLPM_MENU), the id of the window asking (the top-level
// window, or the menu) and of the window or item it asks about. TRUE when it handled them.
using PFNHELPHOOK = BOOL (*)(HAB hab, SHORT sMode, USHORT idTopic, USHORT idSubTopic, PRECTL prcPosition);
// The modes of the HK_HELP hook (and of HM_HELPSUBITEM_NOT_FOUND's mp1).
constexpr SHORT HLPM_FRAME = -1;
// The modes are negative, which matters when one travels in a message parameter: MPFROMSHORT packs
// -2 as 0xFFFE, and SHORT1FROMMP gives back 65534. Cast that to SHORT before comparing it with
// HLPM_WINDOW.
constexpr SHORT HLPM_WINDOW = -2;
constexpr SHORT HLPM_MENU = -3;
using PFN = void (*)();

// ---- Anchor blocks, queues and messages ------------------------------------------------------

HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
// A thread calls WinInitialize first and passes the anchor block here, before it creates windows.
// The teardown runs in reverse: windows, then WinDestroyMsgQueue, then WinTerminate.
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
// Waits for a message and returns FALSE for WM_QUIT, which is what ends the usual loop of
// WinGetMsg and WinDispatchMsg. A filter of 0 and 0 lets every message number through; otherwise
// both ends of the range are included.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
// Returns at once, and TRUE means only that a message was found. WM_QUIT does not show in the
// result, so a loop built on this call must look at the msg field itself.
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
// Returns before the message is handled and gives no result from the window. Memory that mp1 or
// mp2 points to must therefore stay valid until the receiver has run, which rules out the caller's
// local variables.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The message carries no window, so WinDispatchMsg has no window procedure to give it to; the
// receiving loop must handle it after WinGetMsg.
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Returns only when the window procedure has handled the message, and hands back its result, so
// pointers to the caller's local data are fine here, unlike with WinPostMsg.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinBroadcastMsg(HWND hwndParent, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG rgf);
BOOL WinInSendMsg(HAB hab);
BOOL WinWaitMsg(HAB hab, ULONG msgFirst, ULONG msgLast);
BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways);
// The value packs two numbers, so compare ERRORIDERROR of it and not the value itself: severity
// 0x0008 with error 0x1115 gives 0x00081115.
ERRORID WinGetLastError(HAB hab);
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
// Milliseconds in 32 bits, which wrap after about 49.7 days. Subtract two readings as ULONG rather
// than comparing them: from 0xFFFFFFF0 to 0x00000010 the difference is still 0x20, or 32 ms.
ULONG WinGetCurrentTime(HAB hab);
// The hook is passed as the untyped PFN, so the compiler cannot check that it fits iHook. The
// procedure must have the type that belongs to the number, such as PFNINPUTHOOK for HK_INPUT.
BOOL WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
BOOL WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
// Timer ids the system keeps for itself; applications use ids up to TID_USERMAX.
constexpr ULONG TID_CURSOR = 0xFFFF;
// Reserved ids count down from the top of the 16-bit range, far above TID_USERMAX (0x7FFF).
constexpr ULONG TID_SCROLL = 0xFFFE;
constexpr ULONG TID_FLASHWINDOW = 0xFFFD;
constexpr ULONG TID_USERMAX = 0x7FFF;
// Runs the message-filter hooks for a message inside a modal loop; TRUE when one swallowed it.
BOOL WinCallMsgFilter(HAB hab, PQMSG pqmsg, ULONG msgf);

// ---- Classes and windows ---------------------------------------------------------------------

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
BOOL WinQueryClassInfo(HAB hab, PCSZ pszClassName, PCLASSINFO pClassInfo);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch);
// WM_CREATE reaches the window procedure before this call returns, so the procedure runs while the
// caller does not have the handle yet. The result is 0 when the window could not be created.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams);
// The window's children are destroyed with it, so their handles must not be used afterwards
// either.
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid);
HENUM WinBeginEnumWindows(HWND hwnd);
// Returns 0 after the last window. The enumeration must be closed with WinEndEnumWindows, also
// when the loop is left early.
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
// Changes only the bits set in flMask, taking their new values from flData. With flData 0 and
// flMask WS_VISIBLE, a style of 0x80010000 becomes 0x00010000.
BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask);
// Returns the previous procedure. The new one must keep it and call it for the messages it does
// not handle, or the window loses the behaviour of its class.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
// cchBufferMax counts the terminator but the returned length does not. A buffer for the whole text
// is WinQueryWindowTextLength plus one: 5 bytes for "Open".
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Message boxes ---------------------------------------------------------------------------

// Buttons.
constexpr ULONG MB_OK = 0x0000;
// The button sets are numbers in the low four bits, not flags: MB_OKCANCEL | MB_YESNO is 0x0005,
// which is MB_YESNOCANCEL. Use just one, and mask with 0x000F before comparing.
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_RETRYCANCEL = 0x0002;
constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_YESNOCANCEL = 0x0005;
constexpr ULONG MB_CANCEL = 0x0006;
constexpr ULONG MB_ENTER = 0x0007;
constexpr ULONG MB_ENTERCANCEL = 0x0008;
// Icons.
constexpr ULONG MB_NOICON = 0x0000;
constexpr ULONG MB_CUANOTIFICATION = 0x0000;
// The icons are numbers too, in bits 4 to 6: 0x0030 is MB_ICONASTERISK, not question and
// exclamation together. One value from each group makes a style, as in MB_YESNO | MB_ICONQUESTION
// | MB_DEFBUTTON2 = 0x0114.
constexpr ULONG MB_ICONQUESTION = 0x0010;
constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
constexpr ULONG MB_CUAWARNING = 0x0020;
constexpr ULONG MB_ICONASTERISK = 0x0030;
constexpr ULONG MB_ICONHAND = 0x0040;
constexpr ULONG MB_CUACRITICAL = 0x0040;
constexpr ULONG MB_QUERY = MB_ICONQUESTION;
constexpr ULONG MB_WARNING = MB_CUAWARNING;
constexpr ULONG MB_INFORMATION = MB_ICONASTERISK;
constexpr ULONG MB_CRITICAL = MB_CUACRITICAL;
constexpr ULONG MB_ERROR = MB_CRITICAL;
// Default button, modality and the rest.
constexpr ULONG MB_DEFBUTTON1 = 0x0000;
constexpr ULONG MB_DEFBUTTON2 = 0x0100;
constexpr ULONG MB_DEFBUTTON3 = 0x0200;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_SYSTEMMODAL = 0x1000;
constexpr ULONG MB_HELP = 0x2000;
constexpr ULONG MB_MOVEABLE = 0x4000;
constexpr ULONG MB_NONMODAL = 0x8000;

// Answers.
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ABORT = 3;
constexpr ULONG MBID_RETRY = 4;
constexpr ULONG MBID_IGNORE = 5;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_HELP = 8;
constexpr ULONG MBID_ENTER = 9;
// Failure is a nonzero value, so a plain truth test takes it for an answer; compare with the
// expected MBID_ value.
constexpr ULONG MBID_ERROR = 0xFFFF;

// Shows a modal message box and returns the MBID_ value of the button pressed.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);

// Alarm styles for WinAlarm: each plays the tone the system values SV_WARNINGFREQ/DURATION,
// SV_NOTEFREQ/DURATION or SV_ERRORFREQ/DURATION set, unless SV_ALARM turns alarms off.
constexpr ULONG WA_WARNING = 0;
constexpr ULONG WA_NOTE = 1;
constexpr ULONG WA_ERROR = 2;
// The number of alarm styles, not a style itself: valid ones are below it.
constexpr ULONG WA_CWINALARMS = 3;

// Sounds the alarm of a style; TRUE also when alarms are switched off.
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);

#endif
