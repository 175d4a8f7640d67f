// The graphics interface (PMGPI): presentation spaces, device contexts, colours, mixes, line
// types, arcs, paths, boxes, text, fonts and bitmaps, and the window manager's drawing calls.
#ifndef PM_GPI_H
#define PM_GPI_H

#include "pm/types.h"

// Colour indices of the default colour table.
constexpr LONG CLR_ERROR = -255;
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -6;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

// Fills a rectangle of a presentation space with a colour (an index of its colour table, an
// RGB value in RGB mode, or a SYSCLR_ system colour).
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);

#endif
