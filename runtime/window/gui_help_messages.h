// The help manager's messages that the runtime sends.
#ifndef GUI_HELP_MESSAGES_H
#define GUI_HELP_MESSAGES_H

#include "pm/win.h"

// FIXME: these come from pm/help.h once the platform's help manager is on main.
constexpr ULONG HM_DISPLAY_HELP = 0x0222;
constexpr ULONG HM_SET_ACTIVE_WINDOW = 0x0224;
constexpr ULONG HM_LOAD_HELP_TABLE = 0x0225;
constexpr ULONG HM_HELP_INDEX = 0x022A;
constexpr ULONG HM_HELP_CONTENTS = 0x022B;
constexpr ULONG HM_SET_HELP_LIBRARY_NAME = 0x022D;

#endif
