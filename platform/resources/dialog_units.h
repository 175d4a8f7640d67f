// Dialog units: the character cell of a dialog's font, and the conversion between dialog units
// and pels that WinMapDlgPoints and the dialog loader share.
//
// A dialog unit is a quarter of the font's average character width across and an eighth of its
// height up. The font is the window's PP_FONTNAMESIZE, or the first one its owner chain gives,
// else "10.System Proportional". Safe on any thread.
#ifndef PM_RESOURCES_DIALOG_UNITS_H
#define PM_RESOURCES_DIALOG_UNITS_H

#include <string_view>

#include "fonts/metrics.h"
#include "pm/types.h"

namespace pm::res {

using CharCell = fonts::DialogFontSize;

// The cell of a font text ("18.Helv"); empty text gives the default dialog font's.
CharCell charCellOfFont(std::string_view fontText);
// The cell of the font a window draws with (its own or its owner chain's font).
CharCell charCellOfWindow(HWND hwnd);

// Dialog units to pels and back, by a cell. Pels from units round towards zero, as PM's
// integer arithmetic does; so do units from pels.
POINTL dialogToPels(POINTL units, const CharCell& cell);
POINTL pelsToDialog(POINTL pels, const CharCell& cell);

}  // namespace pm::res

#endif
