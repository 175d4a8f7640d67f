// Font records and font queries of the graphics interface (FONTMETRICS, FATTRS).
#ifndef PM_GPIFONT_H
#define PM_GPIFONT_H

#include "pm/types.h"

#endif
