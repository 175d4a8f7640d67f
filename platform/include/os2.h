// The classic way in: `#include <os2.h>`, usually after some INCL_ macros. This platform's
// headers are small, so os2.h always brings the whole interface; the INCL_ macros a program
// defines are accepted and change nothing.
#ifndef OS2_H_PLATFORM
#define OS2_H_PLATFORM

#include "pm/os2.h"

#endif
