// The flat drawing vocabulary of application code: each operation takes a presentation space
// and makes one or two GPI calls. None keeps state of its own; current position, colours,
// mixes and arc parameters all live in the presentation space, which one thread uses at a time.
#ifndef GUI_DRAW_H
#define GUI_DRAW_H

#include "pm/gpi.h"
#include "values/gui_string.h"
#include "window/gui_window.h"

// The client's cached presentation space, switched to RGB colours; 0 (after runtime error 4)
// when the window does not exist.
HPS GuiGetPS(const GuiWindow& window);
BOOL GuiReleasePS(HPS hps);

LONG GuiQueryPattern(HPS hps);
BOOL GuiSetPattern(HPS hps, LONG pattern);
LONG GuiQueryLineType(HPS hps);
BOOL GuiSetLineType(HPS hps, LONG lineType);
LONG GuiQueryColor(HPS hps);
BOOL GuiSetColor(HPS hps, LONG color);
LONG GuiQueryBackColor(HPS hps);
BOOL GuiSetBackColor(HPS hps, LONG color);
// The RGB value of a SYSCLR_ colour, and its change for the whole system.
LONG GuiQuerySysColor(LONG index);
BOOL GuiSetSysColor(LONG index, LONG rgb);

BOOL GuiMoveTo(HPS hps, LONG x, LONG y);
LONG GuiLineTo(HPS hps, LONG x, LONG y);
LONG GuiDrawLine(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2);
// From the current position to the opposite corner (x, y); corner rounds with axes 2 x corner.
LONG GuiDrawBox(HPS hps, LONG x, LONG y, LONG corner, ULONG fill);
// Around the current position; the arc parameters stay set.
LONG GuiDrawCircle(HPS hps, LONG radius, ULONG fill);
// Inscribed in the rectangle between the current position and (x, y), which leaves the current
// position at the centre.
LONG GuiDrawEllipse(HPS hps, LONG x, LONG y, ULONG fill);
// At the current position, character boxes filled with the background colour.
BOOL GuiDrawText(HPS hps, const GuiString& text);
// The whole page in the current background colour.
BOOL GuiFillBackground(HPS hps);

#endif
