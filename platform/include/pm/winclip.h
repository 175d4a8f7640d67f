// The clipboard (PMWIN): the process's own clipboard, opened by one thread at a time, holding
// one item per format.
//
// This platform is 64-bit, so clipboard data travels as pointer-sized values rather than PM's
// 32-bit ones. Text (CF_TEXT, and the other formats set with CFI_POINTER) is a pointer to
// zero-terminated bytes in code page 850: WinSetClipbrdData copies the text, so the caller keeps
// its buffer and may free it at once, and WinQueryClipbrdData answers a pointer to the
// clipboard's own copy, valid while the caller has the clipboard open and until the format is
// set again or the clipboard emptied. Formats set with CFI_HANDLE keep the value as it is given
// (a bitmap handle, say); the clipboard does not own it.
#ifndef PM_WINCLIP_H
#define PM_WINCLIP_H

#include <cstdint>

#include "pm/types.h"

// Standard formats.
constexpr ULONG CF_TEXT = 1;
constexpr ULONG CF_BITMAP = 2;
constexpr ULONG CF_DSPTEXT = 3;
constexpr ULONG CF_DSPBITMAP = 4;
constexpr ULONG CF_METAFILE = 5;
constexpr ULONG CF_DSPMETAFILE = 6;
constexpr ULONG CF_PALETTE = 9;

// How an item's data is held.
constexpr ULONG CFI_OWNERFREE = 0x0001;
constexpr ULONG CFI_OWNERDISPLAY = 0x0002;
constexpr ULONG CFI_HANDLE = 0x0200;
constexpr ULONG CFI_POINTER = 0x0400;

// Opens the clipboard for the calling thread, waiting while another thread has it open; TRUE
// also when this thread has it open already.
BOOL WinOpenClipbrd(HAB hab);
// Closes it; FALSE when the calling thread does not have it open.
BOOL WinCloseClipbrd(HAB hab);
// Removes every item; the clipboard must be open on the calling thread.
BOOL WinEmptyClipbrd(HAB hab);
// Puts an item of a format on the open clipboard, replacing the one it had. CFI_POINTER data
// is zero-terminated text (copied); CFI_HANDLE data is kept as given. FALSE for null pointer
// data, for CF_TEXT without CFI_POINTER, and when the calling thread has not opened it.
BOOL WinSetClipbrdData(HAB hab, std::uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo);
// The data of a format on the open clipboard, 0 when there is none (or it is not open here).
std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG fmt);
// How a format's item is held (its CFI_ flags); FALSE when the clipboard has none of it.
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);
// The formats on the clipboard in the order they were set: the one after fmt (0 for the first),
// 0 after the last.
ULONG WinEnumClipbrdFmts(HAB hab, ULONG fmt);

#endif
