// The whole platform interface in one include.
#ifndef PM_OS2_H
#define PM_OS2_H

#include "pm/types.h"
#include "pm/pmerr.h"
#include "pm/win.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"
#include "pm/gpibitmap.h"
#include "pm/dos.h"
#include "pm/dosmsg.h"
#include "pm/shell.h"
#include "pm/help.h"

#endif
