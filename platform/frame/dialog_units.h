// Dialog units of a template's items: a quarter of the dialog font's average character width
// across, an eighth of its height up (resources/dialog_units.h). The dialog's font is the one its
// template's presentation parameters name, else the default dialog font, whatever window owns it
// (a dialog box inherits no presentation parameters); its items are mapped by the dialog itself
// (WinMapDlgPoints).
#ifndef PM_FRAME_DIALOG_UNITS_H
#define PM_FRAME_DIALOG_UNITS_H

#include "pm/os2.h"
#include "resources/resource_table.h"

namespace pm::frame {

// The rectangle of a template's root in pels, before the dialog window exists.
RECTL rootRectInPels(const res::DialogItem& root);
// The rectangle of an item in pels, by the dialog (or item) it is placed in.
RECTL itemRectInPels(HWND dialog, const res::DialogItem& item);

}  // namespace pm::frame

#endif
