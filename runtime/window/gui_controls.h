// The runtime's control classes, private subclasses of the seven standard controls, and the
// list box operations of application code.
//
// Every runtime control answers the runtime's messages, keeps the runtime's area behind its base
// class's window words, answers the generic properties through GuiGenericProc and its own
// class-specific properties here, and loads its image from its owner's resource module. The
// procedures run on the thread that created the window (the main thread), which alone writes
// the per-class base information.
#ifndef GUI_CONTROLS_H
#define GUI_CONTROLS_H

#include "pm/win.h"
#include "values/gui_string.h"
#include "window/gui_window.h"

// Class-specific properties.
constexpr USHORT PROP_LB_COUNT = 15;
constexpr USHORT PROP_LB_SELECTION = 16;
constexpr USHORT PROP_LB_TOPINDEX = 17;
constexpr USHORT PROP_BTN_CHECK = 15;
constexpr USHORT PROP_BTN_DEFAULT = 17;
constexpr USHORT PROP_EF_TEXTLIMIT = 15;
constexpr USHORT PROP_EF_SELSTART = 16;
constexpr USHORT PROP_EF_SELEND = 17;
constexpr USHORT PROP_MLE_TEXTLIMIT = 15;
constexpr USHORT PROP_MLE_SELSTART = 16;
constexpr USHORT PROP_MLE_SELEND = 17;
constexpr USHORT PROP_SB_MIN = 15;
constexpr USHORT PROP_SB_MAX = 16;
constexpr USHORT PROP_SB_POS = 17;

// Registration: before any dialog that names the class is loaded; the WinRegisterClass result.
BOOL GuiRegisterStatic(HAB hab);
BOOL GuiRegisterScrollBar(HAB hab);
BOOL GuiRegisterMle(HAB hab);
BOOL GuiRegisterListBox(HAB hab);
BOOL GuiRegisterEntryField(HAB hab);
BOOL GuiRegisterComboBox(HAB hab);
BOOL GuiRegisterButton(HAB hab);

MRESULT GuiStaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT GuiScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT GuiMleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT GuiListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT GuiEntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT GuiComboBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT GuiButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// List box operations on a bound list box or combo box; no check that it exists.
LONG GuiListInsertItem(const GuiWindow& list, SHORT index, const GuiString& text);
MRESULT GuiListSelectItem(const GuiWindow& list, SHORT index, SHORT select);
LONG GuiListQuerySelection(const GuiWindow& list, SHORT start);
GuiString GuiListQueryItemText(const GuiWindow& list, SHORT index);
MRESULT GuiListSetItemText(const GuiWindow& list, SHORT index, const GuiString& text);
MRESULT GuiListSetItemHandle(const GuiWindow& list, SHORT index, ULONG handle);
ULONG GuiListQueryItemHandle(const GuiWindow& list, SHORT index);
MRESULT GuiListDeleteItem(const GuiWindow& list, SHORT index);
MRESULT GuiListDeleteAll(const GuiWindow& list);

#endif
