// Painting (PMWIN): update regions and the presentation spaces that windows paint with.
//
// A window's update region collects what needs repainting; when its thread's queue has nothing
// else to do it gets WM_PAINT, and WinBeginPaint hands it a presentation space clipped to its
// visible region and to the update region, which it validates. Windows of WS_SYNCPAINT (or
// CS_SYNCPAINT) are painted at once, as soon as they become invalid, when their own thread
// invalidates them.
#ifndef PM_WINPAINT_H
#define PM_WINPAINT_H

#include "pm/types.h"

// Starts painting: a presentation space clipped to the update region (hps, when given, is a
// window PS of the same window that is retargeted instead), the update rectangle in *prclPaint
// when asked, and the update region validated. 0 with an error for a bad window.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
// Ends painting: releases the PS that WinBeginPaint made and shows what was drawn.
BOOL WinEndPaint(HPS hps);
// A presentation space for the window's visible region, for drawing outside WM_PAINT.
HPS WinGetPS(HWND hwnd);
// A presentation space for the whole screen (draws nothing; serves device and font queries).
HPS WinGetScreenPS(HWND hwndDesktop);
BOOL WinReleasePS(HPS hps);

// Adds a rectangle of the window (null: all of it) to its update region; with
// fIncludeChildren its children are invalidated too, else only for WS_CLIPCHILDREN windows
// are they left out.
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
// Removes a rectangle (null: all) from the window's update region.
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
// The bounding rectangle of the update region; FALSE when it is empty.
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
// Paints the window and its children now (sends WM_PAINT to those that need it).
BOOL WinUpdateWindow(HWND hwnd);

#endif
