// The kernel interface (DOSCALLS): drives, threads, processes, files, beeps.
#ifndef PM_DOS_H
#define PM_DOS_H

#include "pm/types.h"

#endif
