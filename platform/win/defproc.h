// WinDefWindowProc's handling of window text, for the classes that keep their text their own
// way (the controls) and answer WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS as it does.
#ifndef PM_WIN_DEFPROC_H
#define PM_WIN_DEFPROC_H

#include <string>

#include "pm/win.h"

namespace pm::win {

// WM_SETWINDOWPARAMS: the text it carries into `text`; false when it carries none.
bool takeWindowText(const WNDPARAMS* wp, std::string& text);
// WM_QUERYWINDOWPARAMS answered from a window's text: the text cut to the buffer (cchText is its
// size) or its length, and no presentation parameters or control data.
MRESULT answerWindowParams(const std::string& text, WNDPARAMS* wp);

}  // namespace pm::win

#endif
