// Fonts and colours as presentation parameters: the usable fonts of the screen as font texts
// ("10.System Monospaced" and attribute words), a window's font (a multi-line entry's through
// its own messages), and 4-byte presentation parameters such as colours.
//
// Nothing is kept between calls. GuiSetPresParam may be called from another thread than the
// window's: PM carries the change to the window's thread.
#ifndef GUI_FONTS_H
#define GUI_FONTS_H

#include "pm/gpifont.h"
#include "values/gui_string.h"
#include "window/gui_window.h"

// The number of usable fonts (outline fonts, and bitmap fonts of the screen's resolution).
LONG GuiFontCount();
// The n-th usable font (0-based) as a font text; empty when there is none.
GuiString GuiFontName(LONG n);
// The window's own font as a font text; empty when it has none.
GuiString GuiQueryFont(const GuiWindow& w);
// Sets the window's font, or removes it for empty text; the PM result.
ULONG GuiSetFont(const GuiWindow& w, const GuiString& font);
// The font attributes of a font text for the screen's font resolution; always 1.
ULONG GuiFontAttrsFromName(const char* font, FATTRS& attrs);
// The window's own 4-byte parameter, or -1 when it has none of its own.
LONG GuiQueryPresParam(const GuiWindow& w, ULONG id);
// Sets it (a background colour mapped to the display's nearest first); -1 removes it.
BOOL GuiSetPresParam(const GuiWindow& w, ULONG id, LONG value);

#endif
