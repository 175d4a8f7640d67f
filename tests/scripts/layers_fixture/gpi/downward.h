// A graphics header that uses only folders below it and the public headers.
#include <vector>

#include "display/display.h"
#include "fonts/font.h"
#include "pm/gpi.h"
