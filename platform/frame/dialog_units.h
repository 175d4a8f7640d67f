// Dialog units: a quarter of the dialog font's average character width across, an eighth of
// its height up.
#ifndef PM_FRAME_DIALOG_UNITS_H
#define PM_FRAME_DIALOG_UNITS_H

#include "pm/os2.h"

namespace pm::frame {

// A template's rectangle in dialog units as pels.
RECTL dialogUnitsToPels(LONG x, LONG y, LONG cx, LONG cy);

}  // namespace pm::frame

#endif
