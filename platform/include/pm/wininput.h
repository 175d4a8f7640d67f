// Focus, activation and input (PMWIN): the focus and active windows, mouse capture, the pointer
// position, and the flags, virtual keys and key states that keyboard and mouse messages carry.
//
// WM_CHAR carries mp1 = (KC_ flags, repeat count, scan code) as MPFROMSH2CH and mp2 = (character
// in code page 850, virtual key) as MPFROM2SHORT. Mouse messages carry the pointer position in
// the receiving window's coordinates in mp1 and (hit-test result, KC_ flags) in mp2.
#ifndef PM_WININPUT_H
#define PM_WININPUT_H

#include "pm/types.h"

// ---- Keyboard message flags -------------------------------------------------------------------

constexpr USHORT KC_NONE = 0x0000;
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT KC_PREVDOWN = 0x0080;
constexpr USHORT KC_LONEKEY = 0x0100;
constexpr USHORT KC_DEADKEY = 0x0200;
constexpr USHORT KC_COMPOSITE = 0x0400;
constexpr USHORT KC_INVALIDCOMP = 0x0800;
constexpr USHORT KC_TOGGLE = 0x1000;
constexpr USHORT KC_INVALIDCHAR = 0x2000;

// ---- Virtual keys -----------------------------------------------------------------------------

constexpr USHORT VK_BUTTON1 = 0x01;
constexpr USHORT VK_BUTTON2 = 0x02;
constexpr USHORT VK_BUTTON3 = 0x03;
constexpr USHORT VK_BREAK = 0x04;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_BACKTAB = 0x07;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ALTGRAF = 0x0C;
constexpr USHORT VK_PAUSE = 0x0D;
constexpr USHORT VK_CAPSLOCK = 0x0E;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_PRINTSCRN = 0x19;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_SCRLLOCK = 0x1C;
constexpr USHORT VK_NUMLOCK = 0x1D;
constexpr USHORT VK_ENTER = 0x1E;
constexpr USHORT VK_SYSRQ = 0x1F;
constexpr USHORT VK_F1 = 0x20;
constexpr USHORT VK_F2 = 0x21;
constexpr USHORT VK_F3 = 0x22;
constexpr USHORT VK_F4 = 0x23;
constexpr USHORT VK_F5 = 0x24;
constexpr USHORT VK_F6 = 0x25;
constexpr USHORT VK_F7 = 0x26;
constexpr USHORT VK_F8 = 0x27;
constexpr USHORT VK_F9 = 0x28;
constexpr USHORT VK_F10 = 0x29;
constexpr USHORT VK_F11 = 0x2A;
constexpr USHORT VK_F12 = 0x2B;
constexpr USHORT VK_F13 = 0x2C;
constexpr USHORT VK_F14 = 0x2D;
constexpr USHORT VK_F15 = 0x2E;
constexpr USHORT VK_F16 = 0x2F;
constexpr USHORT VK_F17 = 0x30;
constexpr USHORT VK_F18 = 0x31;
constexpr USHORT VK_F19 = 0x32;
constexpr USHORT VK_F20 = 0x33;
constexpr USHORT VK_F21 = 0x34;
constexpr USHORT VK_F22 = 0x35;
constexpr USHORT VK_F23 = 0x36;
constexpr USHORT VK_F24 = 0x37;
constexpr USHORT VK_ENDDRAG = 0x38;
constexpr USHORT VK_CLEAR = 0x39;
constexpr USHORT VK_EREOF = 0x3A;
constexpr USHORT VK_PA1 = 0x3B;
constexpr USHORT VK_MENU = VK_F10;
constexpr USHORT VK_USERFIRST = 0x0100;
constexpr USHORT VK_USERLAST = 0x01FF;

// ---- Hit testing ------------------------------------------------------------------------------

// Answers to WM_HITTEST.
constexpr LONG HT_NORMAL = 0;
constexpr LONG HT_TRANSPARENT = -1;
constexpr LONG HT_DISCARD = -2;
constexpr LONG HT_ERROR = -3;

// ---- Focus change flags (WM_FOCUSCHANGE, WinFocusChange) --------------------------------------

constexpr USHORT FC_NOSETFOCUS = 0x0001;
constexpr USHORT FC_NOBRINGTOTOP = FC_NOSETFOCUS;
constexpr USHORT FC_NOLOSEFOCUS = 0x0002;
constexpr USHORT FC_NOBRINGTOPFIRSTWINDOW = FC_NOLOSEFOCUS;
constexpr USHORT FC_NOSETACTIVE = 0x0004;
constexpr USHORT FC_NOLOSEACTIVE = 0x0008;
constexpr USHORT FC_NOSETSELECTION = 0x0010;
constexpr USHORT FC_NOLOSESELECTION = 0x0020;
constexpr USHORT FC_QUERYTASK = 0x0040;
constexpr USHORT FC_QUERYTASKFOCUS = 0x0080;

// ---- Focus and activation ---------------------------------------------------------------------

// Gives the input focus to a window (0 takes it away). The window's top-level ancestor becomes
// the active window and comes to the front. The window losing the focus gets WM_FOCUSCHANGE,
// WM_SETSELECTION and WM_SETFOCUS (FALSE), and its frame WM_ACTIVATE (FALSE) when the active
// window changes; the window gaining it then gets WM_FOCUSCHANGE, WM_ACTIVATE (TRUE) on its
// frame, WM_SETSELECTION and WM_SETFOCUS (TRUE).
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
// WinSetFocus with FC_ flags that leave out parts of the change.
BOOL WinFocusChange(HWND hwndDesktop, HWND hwndSetFocus, ULONG flFocusChange);
HWND WinQueryFocus(HWND hwndDesktop);
// Activates a top-level window: the focus goes to the window it had when it was last
// deactivated (QWL_HWNDFOCUSSAVE), else to the window itself.
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);

// ---- Mouse ------------------------------------------------------------------------------------

// Sends every mouse message to one window (0 releases the capture).
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop);
// The pointer position in screen coordinates.
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
// Moves the pointer; the window under it gets a WM_MOUSEMOVE as from the mouse.
BOOL WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);

// ---- Keyboard ---------------------------------------------------------------------------------

// The state of a virtual key as the keyboard events injected so far leave it: 0x8000 while it
// is down, 0x0001 after an odd number of presses (the toggle of caps lock, num lock, scroll
// lock and insert).
LONG WinGetKeyState(HWND hwndDesktop, LONG vkey);

#endif
