// Colour values of presentation spaces turned into pels: colour tables, the special values and
// the system colours.
#ifndef PM_GPI_COLOUR_H
#define PM_GPI_COLOUR_H

#include <cstdint>
#include <optional>

#include "gpi/attributes.h"

namespace pm::gpi {

// The pel of a colour value in a table, or nullopt when the value means nothing there.
// CLR_DEFAULT is the table's neutral colour for a foreground, its background colour for a
// background; CLR_WHITE, CLR_BLACK, CLR_TRUE and CLR_FALSE are fixed; SYSCLR_ values are the
// system colours in both modes.
std::optional<std::uint32_t> resolveColour(const ColourTable& table, LONG colour, bool background);

// The index of the table entry nearest to a pel (the first of equals); in RGB mode the pel's
// RGB value itself.
LONG nearestColourValue(const ColourTable& table, std::uint32_t rgb);

// System colours (SYSCLR_, -50 to -10). The window manager, which keeps them, installs its
// lookup; until it does a built-in table of the default scheme answers.
bool isSystemColour(LONG colour);
using SystemColourSource = std::uint32_t (*)(LONG sysclr);
void setSystemColourSource(SystemColourSource source);
std::uint32_t systemColour(LONG sysclr);

}  // namespace pm::gpi

#endif
