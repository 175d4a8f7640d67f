// What the window manager reads of a region object: the area an HRGN holds, for calls such as
// WinInvalidateRegion that take a region of window coordinates.
#ifndef PM_GPI_REGION_OBJECT_H
#define PM_GPI_REGION_OBJECT_H

#include "core/region.h"
#include "pm/types.h"

namespace pm::gpi {

// Copies the area of the region object hrgn into out; false (with the last error set) when
// hrgn is no region. Takes only the region's own lock, so it may be called with none held.
bool regionArea(HRGN hrgn, core::Region& out);

}  // namespace pm::gpi

#endif
