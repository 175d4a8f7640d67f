// A kernel header that uses the display, which the kernel may not.
#include "core/crit_sec.h"
#include "display/display.h"
