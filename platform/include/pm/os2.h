// The whole platform interface in one include.
#ifndef PM_OS2_H
#define PM_OS2_H

#include "pm/types.h"
#include "pm/pmerr.h"
#include "pm/win.h"

#endif
