// Message files: DosGetMessage.
#ifndef PM_DOSMSG_H
#define PM_DOSMSG_H

#include "pm/types.h"

#endif
