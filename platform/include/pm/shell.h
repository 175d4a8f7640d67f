// The shell interface (PMSHAPI): profiles and the task list.
//
// A profile is a text file of applications, keys and values (binary values, and strings stored
// with their terminator as PM stores them). An opened profile keeps its values in memory; the
// changes of a handle are merged into the file's current content when the handle is closed, so
// two programs that write different keys both keep theirs, and a crash during the save leaves
// either the old or the new file. HINI_USERPROFILE and HINI_SYSTEMPROFILE are the files
// "os2.ini" and "os2sys.ini" of the profile directory; they need no open, and every write to
// them is saved at once. HINI_PROFILE queries the user profile and then the system profile, and
// writes to the user profile. Every call may be made from any thread.
#ifndef PM_SHELL_H
#define PM_SHELL_H

#include "pm/types.h"

// Error numbers of the profile functions (ERRORIDERROR of WinGetLastError).
constexpr ULONG PMERR_BUFFER_TOO_SMALL = 0x110B;
constexpr ULONG PMERR_INVALID_INI_FILE_HANDLE = 0x1115;
constexpr ULONG PMERR_NOT_IN_IDX = 0x1304;
constexpr ULONG PMERR_INI_WRITE_FAIL = 0x1306;

// The largest value, and the longest application or key name, a profile holds (bytes). Longer
// ones are refused with PMERR_INVALID_PARAMETERS.
constexpr ULONG PRF_MAXVALUESIZE = 65536;
// The largest profile file, in bytes of its text form.
constexpr ULONG PRF_MAXFILESIZE = 16U << 20U;

HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);

// Reads a value. With pszKey null, the application's key names are returned, and with pszApp
// null the application names: each name ends with a NUL and the list with one more.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax);
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax);
LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);

// Writes a value. A null value deletes the key; a null key deletes the whole application. A
// profile file holds at most PRF_MAXFILESIZE bytes of text: a write that would take it past
// that is refused with PMERR_INI_WRITE_FAIL and changes nothing, and so is a save (at
// PrfCloseProfile, or of the user profile) whose merge with the file would, or one into a file
// whose mode forbids writing; the file is then left as it was.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchDataLen);
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);

// ---- The task list -------------------------------------------------------------------------
//
// The task list (switch list) holds one entry per program window that asked for one: its title,
// window, process, and whether it shows in the window list and can be switched to. An entry
// leaves the list when WinRemoveSwitchEntry removes it, when its window is destroyed, or when
// its process has ended. Ctrl+Esc shows the window list: the visible, jumpable entries, from
// which one is brought to the front. Every call may be made from any thread.

constexpr ULONG MAXNAMEL = 60;

// uchVisibility.
constexpr ULONG SWL_INVISIBLE = 0x01;
constexpr ULONG SWL_GRAYED = 0x02;
constexpr ULONG SWL_VISIBLE = 0x04;
// fbJump.
constexpr ULONG SWL_NOTJUMPABLE = 0x01;
constexpr ULONG SWL_JUMPABLE = 0x02;

// Error numbers of the task-list calls.
constexpr ULONG PMERR_INVALID_SWITCH_HANDLE = 0x1201;
constexpr ULONG PMERR_NO_SPACE = 0x1202;

struct SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  HPROGRAM hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  CHAR szSwtitle[MAXNAMEL + 4];
  ULONG bProgType;
};
using PSWCNTRL = SWCNTRL*;
static_assert(sizeof(SWCNTRL) == 96, "SWCNTRL keeps PM's size");

struct SWENTRY {
  HSWITCH hswitch;
  SWCNTRL swctl;
};
using PSWENTRY = SWENTRY*;

struct SWBLOCK {
  ULONG cswentry;
  SWENTRY aswentry[1];
};
using PSWBLOCK = SWBLOCK*;

// Adds an entry; its handle, or 0 (the title is cut to MAXNAMEL + 3 bytes).
HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl);
// 0 on success, else an error number (PMERR_INVALID_SWITCH_HANDLE).
ULONG WinRemoveSwitchEntry(HSWITCH hswitch);
ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* pswctl);
ULONG WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl);
// The entry of a window, or with hwnd 0 the first entry of the process; 0 when there is none.
HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid);
// Fills the block with as many entries as usDataLength bytes hold, in the order they were added,
// and answers the number of entries in the list; with no block, only that number.
ULONG WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG usDataLength);
// Brings the entry's window to the front: restored when minimised, shown, activated.
ULONG WinSwitchToProgram(HSWITCH hswitch);

#endif
