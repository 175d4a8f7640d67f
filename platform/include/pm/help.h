// The help manager interface (HELPMGR).
#ifndef PM_HELP_H
#define PM_HELP_H

#include "pm/types.h"

#endif
