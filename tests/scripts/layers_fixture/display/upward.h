// A display header that reaches up into the window manager: the layer check must refuse it.
#include "core/surface.h"
#include "win/window.h"
