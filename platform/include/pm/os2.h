// The whole platform interface in one include.
#ifndef PM_OS2_H
#define PM_OS2_H

#include "pm/dos.h"
#include "pm/dosmsg.h"
#include "pm/gpi.h"
#include "pm/gpibitmap.h"
#include "pm/gpifont.h"
#include "pm/help.h"
#include "pm/pmerr.h"
#include "pm/shell.h"
#include "pm/types.h"
#include "pm/win.h"
#include "pm/winctl.h"
#include "pm/winframe.h"
#include "pm/wininput.h"
#include "pm/winpaint.h"
#include "pm/winpos.h"
#include "pm/winpres.h"

#endif
