// Presentation parameters (PMWIN): per-window colours and fonts that override the system's.
//
// A window's parameters are (id, value bytes) pairs. Unless QPF_NOINHERIT is given, a query
// looks at the window, then its owner, then the owner's owner, and takes the first window that
// has either id asked for. Setting or removing a parameter sends WM_PRESPARAMCHANGED (mp1 the
// id) to the window and to every window that inherits the change from it, each on its own
// thread.
#ifndef PM_WINPRES_H
#define PM_WINPRES_H

#include "pm/types.h"

constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
constexpr ULONG PP_HILITEFOREGROUNDCOLOR = 5;
constexpr ULONG PP_HILITEFOREGROUNDCOLORINDEX = 6;
constexpr ULONG PP_HILITEBACKGROUNDCOLOR = 7;
constexpr ULONG PP_HILITEBACKGROUNDCOLORINDEX = 8;
constexpr ULONG PP_DISABLEDFOREGROUNDCOLOR = 9;
constexpr ULONG PP_DISABLEDFOREGROUNDCOLORINDEX = 10;
constexpr ULONG PP_DISABLEDBACKGROUNDCOLOR = 11;
constexpr ULONG PP_DISABLEDBACKGROUNDCOLORINDEX = 12;
constexpr ULONG PP_BORDERCOLOR = 13;
constexpr ULONG PP_BORDERCOLORINDEX = 14;
constexpr ULONG PP_FONTNAMESIZE = 15;
constexpr ULONG PP_FONTHANDLE = 16;
constexpr ULONG PP_RESERVED = 17;
constexpr ULONG PP_ACTIVECOLOR = 18;
constexpr ULONG PP_ACTIVECOLORINDEX = 19;
constexpr ULONG PP_INACTIVECOLOR = 20;
constexpr ULONG PP_INACTIVECOLORINDEX = 21;
constexpr ULONG PP_ACTIVETEXTFGNDCOLOR = 22;
constexpr ULONG PP_ACTIVETEXTFGNDCOLORINDEX = 23;
constexpr ULONG PP_ACTIVETEXTBGNDCOLOR = 24;
constexpr ULONG PP_ACTIVETEXTBGNDCOLORINDEX = 25;
constexpr ULONG PP_INACTIVETEXTFGNDCOLOR = 26;
constexpr ULONG PP_INACTIVETEXTFGNDCOLORINDEX = 27;
constexpr ULONG PP_INACTIVETEXTBGNDCOLOR = 28;
constexpr ULONG PP_INACTIVETEXTBGNDCOLORINDEX = 29;
constexpr ULONG PP_SHADOW = 30;
constexpr ULONG PP_MENUFOREGROUNDCOLOR = 31;
constexpr ULONG PP_MENUFOREGROUNDCOLORINDEX = 32;
constexpr ULONG PP_MENUBACKGROUNDCOLOR = 33;
constexpr ULONG PP_MENUBACKGROUNDCOLORINDEX = 34;
constexpr ULONG PP_MENUHILITEFGNDCOLOR = 35;
constexpr ULONG PP_MENUHILITEFGNDCOLORINDEX = 36;
constexpr ULONG PP_MENUHILITEBGNDCOLOR = 37;
constexpr ULONG PP_MENUHILITEBGNDCOLORINDEX = 38;
constexpr ULONG PP_MENUDISABLEDFGNDCOLOR = 39;
constexpr ULONG PP_MENUDISABLEDFGNDCOLORINDEX = 40;
constexpr ULONG PP_MENUDISABLEDBGNDCOLOR = 41;
constexpr ULONG PP_MENUDISABLEDBGNDCOLORINDEX = 42;
constexpr ULONG PP_SHADOWTEXTCOLOR = 43;
constexpr ULONG PP_SHADOWTEXTCOLORINDEX = 44;
constexpr ULONG PP_SHADOWHILITEFGNDCOLOR = 45;
constexpr ULONG PP_SHADOWHILITEFGNDCOLORINDEX = 46;
constexpr ULONG PP_SHADOWHILITEBGNDCOLOR = 47;
constexpr ULONG PP_SHADOWHILITEBGNDCOLORINDEX = 48;
constexpr ULONG PP_ICONTEXTBACKGROUNDCOLOR = 49;
constexpr ULONG PP_ICONTEXTBACKGROUNDCOLORINDEX = 50;
constexpr ULONG PP_BORDERLIGHTCOLOR = 51;
constexpr ULONG PP_BORDERDARKCOLOR = 52;
constexpr ULONG PP_BORDER2COLOR = 53;
constexpr ULONG PP_BORDER2LIGHTCOLOR = 54;
constexpr ULONG PP_BORDER2DARKCOLOR = 55;
constexpr ULONG PP_BORDERDEFAULTCOLOR = 56;
constexpr ULONG PP_FIELDBACKGROUNDCOLOR = 57;
constexpr ULONG PP_BUTTONBACKGROUNDCOLOR = 58;
constexpr ULONG PP_BUTTONBORDERLIGHTCOLOR = 59;
constexpr ULONG PP_BUTTONBORDERDARKCOLOR = 60;
constexpr ULONG PP_ARROWCOLOR = 61;
constexpr ULONG PP_ARROWBORDERLIGHTCOLOR = 62;
constexpr ULONG PP_ARROWBORDERDARKCOLOR = 63;
constexpr ULONG PP_ARROWDISABLEDCOLOR = 64;
constexpr ULONG PP_CHECKLIGHTCOLOR = 65;
constexpr ULONG PP_CHECKMIDDLECOLOR = 66;
constexpr ULONG PP_CHECKDARKCOLOR = 67;
constexpr ULONG PP_PAGEFOREGROUNDCOLOR = 68;
constexpr ULONG PP_PAGEBACKGROUNDCOLOR = 69;
constexpr ULONG PP_MAJORTABFOREGROUNDCOLOR = 70;
constexpr ULONG PP_MAJORTABBACKGROUNDCOLOR = 71;
constexpr ULONG PP_MINORTABFOREGROUNDCOLOR = 72;
constexpr ULONG PP_MINORTABBACKGROUNDCOLOR = 73;
constexpr ULONG PP_USER = 0x8000;

// The presentation parameters given to WinCreateWindow and in templates: cb is the byte count
// of the PARAM entries that follow, each an id, a value length and the value bytes.
struct PARAM {
  ULONG id;
  ULONG cb;
  BYTE ab[1];
};
using PPARAM = PARAM*;
struct PRESPARAMS {
  ULONG cb;
  PARAM aparam[1];
};
using PPRESPARAMS = PRESPARAMS*;

// Query options.
constexpr ULONG QPF_NOINHERIT = 0x0001;      // only the window's own parameters
constexpr ULONG QPF_ID1COLORINDEX = 0x0002;  // id1's value is a colour index: give it as RGB
constexpr ULONG QPF_ID2COLORINDEX = 0x0004;  // id2's value is a colour index: give it as RGB
constexpr ULONG QPF_PURERGBCOLOR = 0x0008;   // the RGB value must be a pure colour
constexpr ULONG QPF_VALIDFLAGS = 0x000F;

// Sets a parameter to cbParam bytes (at most 64 KiB); FALSE with an error for a bad window.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, const void* pbParam);
// Reads the first of id1 or id2 found (id 0 is not looked for) into pbBuf, at most cbBuf
// bytes; *pulId (when given) receives the id found. Returns the number of bytes stored, 0
// when neither is found.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs);
// Removes the window's own parameter; FALSE when it had none.
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

#endif
