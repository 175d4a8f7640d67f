// The window manager's view of the system colour table, for presentation parameters, painting
// and WinSetSysColors.
#ifndef PM_WIN_SYSVALUES_H
#define PM_WIN_SYSVALUES_H

#include <cstdint>

#include "pm/types.h"

namespace pm::win {

constexpr ULONG kSysColorResetOption = 0x0001;   // LCOL_RESET
constexpr ULONG kSysColorFormatIndexed = 1;      // LCOLF_INDRGB
constexpr ULONG kSysColorFormatConsecutive = 2;  // LCOLF_CONSECRGB

// True for a SYSCLR_ index (-50 to -10).
bool isSysColor(LONG clr);
// The RGB value of a SYSCLR_ index; 0 for anything else.
std::uint32_t sysColorRgb(LONG clr);
// Applies a WinSetSysColors request to the table; false (and no change) when it is malformed.
bool storeSysColors(ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclr, const LONG* pclr);
// Restores the default values and colours (tests start from them).
void resetSystemTables();

}  // namespace pm::win

#endif
