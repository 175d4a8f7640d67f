// The shapes of boxes and arcs as point lists, in page coordinates, for the rasterizer and for
// paths.
//
// Curves are followed in steps of about one pel and every point is rounded to the nearest pel,
// so an outline is a connected chain of pels and a filled figure shares its outline's pels.
#ifndef PM_GPI_GEOMETRY_H
#define PM_GPI_GEOMETRY_H

#include <vector>

#include "pm/gpi.h"

namespace pm::gpi {

// A fixed-point value as a double.
double fixedToDouble(FIXED value);

// The point at `degrees` (counter-clockwise from +x) of the ellipse the arc parameters make
// around centre, scaled by multiplier: x = cx + m(P cos a + R sin a), y = cy + m(S cos a + Q sin a).
POINTL arcPoint(POINTL centre, const ARCPARAMS& arc, double multiplier, double degrees);

// Appends the points of an arc from `start` over `sweep` degrees (negative: clockwise), the
// first one included. Consecutive equal points are left out.
void appendArc(std::vector<POINTL>& out, POINTL centre, const ARCPARAMS& arc, double multiplier, double start,
               double sweep);

// Appends the points of the arc from `start` through `through` to `end` on an ellipse of the
// shape the arc parameters give (a circle for the defaults), `start` left out and `end`
// included; false, appending nothing, when no such arc exists (the points lie on a line).
bool appendPointArc(std::vector<POINTL>& out, POINTL start, POINTL through, POINTL end, const ARCPARAMS& arc);

// The outline of a box between two corners (both included), with corner rounding axes hRound
// and vRound (the full widths of the corner ellipses; 0 for square corners), as one closed
// figure counter-clockwise from the lower left.
std::vector<POINTL> boxOutline(POINTL a, POINTL b, LONG hRound, LONG vRound);

}  // namespace pm::gpi

#endif
