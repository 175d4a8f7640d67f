// Presentation parameters inside the window manager: reading the PRESPARAMS blocks that
// WinCreateWindow and templates pass, and the colour-index conversion of queries.
#ifndef PM_WIN_PRESPARAM_H
#define PM_WIN_PRESPARAM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/window.h"

namespace pm::win {

// The largest value one parameter may hold.
constexpr ULONG kMaxPresParamSize = 0x10000;

// Reads a PRESPARAMS block of at most available bytes (its cb field first). Entries that run
// past the block's end, or past available, end the list: what came before them is kept.
std::vector<PresParam> parsePresParams(const BYTE* data, std::size_t available);

// The RGB value of a colour index: a CLR_ index of the default colour table or a SYSCLR_ index.
std::uint32_t rgbFromColorIndex(LONG index);

// The window whose parameters w inherits: its owner, except that a dialog box (a frame with
// FF_DIALOGBOX) inherits from no window. Called with the lock held.
const Window* inheritsFrom(const Window& w);

// The font a window draws with: its PP_FONTNAMESIZE, or its owner chain's, as a query without
// QPF_NOINHERIT finds it; empty for the system default font. Called with the lock held.
std::string inheritedFontNameSize(const Window& w);

}  // namespace pm::win

#endif
