// The shell interface (PMSHAPI): profiles.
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

HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);

// Reads a value. With pszKey null, the application's key names are returned, and with pszApp
// null the application names: each name ends with a NUL and the list with one more.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax);
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax);
LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);

// Writes a value. A null value deletes the key; a null key deletes the whole application.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchDataLen);
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);

#endif
