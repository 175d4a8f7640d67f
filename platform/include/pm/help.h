// The help manager interface (HELPMGR): help instances, help tables, and the HM_ messages a
// program sends to its help instance or receives from it, with PM's numbers.
//
// A help instance is a window (an object window of the thread that created it): HM_ messages
// are sent to the handle WinCreateHelpInstance returns. It reads its help library, a text in the
// IPF tag language, and the program's help tables from the module's resources; F1 (WM_HELP)
// reaches it through the HK_HELP hook and shows the panel that the active window's help table
// names for the control with the focus.
#ifndef PM_HELP_H
#define PM_HELP_H

#include "pm/types.h"
#include "pm/win.h"

// ---- Help tables -----------------------------------------------------------------------------

// A help subtable in memory: the number of words per item (2, or more for items that carry
// words of the program's own), then the items (window or control id, help panel id, ...),
// ended by a 0 word.
using HELPSUBTABLE = USHORT;
using PHELPSUBTABLE = HELPSUBTABLE*;

// A help table in memory: one entry per application window, ended by an entry whose
// idAppWindow is 0.
struct HELPTABLE {
  USHORT idAppWindow;
  PHELPSUBTABLE phstHelpSubTable;
  USHORT idExtPanel;
};
using PHELPTABLE = HELPTABLE*;

// A help table given by resource id instead of by address: 0xFFFF in the high word and the id
// of the HELPTABLE resource in the low word, held in the pointer-sized field.
#define PHELPTABLEFROMID(id) \
  (reinterpret_cast<PHELPTABLE>(static_cast<std::uintptr_t>(0xFFFF0000U | static_cast<USHORT>(id))))

// ---- Creating a help instance ----------------------------------------------------------------

// What WinCreateHelpInstance is given. cb is sizeof (HELPINIT): the record holds pointers, so it
// is larger here than PM's 44 bytes. ulReturnCode is the help manager's answer: 0, or one of the
// HMERR_ codes below.
struct HELPINIT {
  ULONG cb;
  ULONG ulReturnCode;
  PSZ pszTutorialName;
  PHELPTABLE phtHelpTable;
  HMODULE hmodHelpTableModule;
  HMODULE hmodAccelActionBarModule;
  ULONG idAccelTable;
  ULONG idActionBar;
  PSZ pszHelpWindowTitle;
  ULONG fShowPanelId;
  PSZ pszHelpLibraryName;
};
using PHELPINIT = HELPINIT*;

// fShowPanelId and HM_SET_SHOW_PANEL_ID.
constexpr ULONG CMIC_HIDE_PANEL_ID = 0x0000;
constexpr ULONG CMIC_SHOW_PANEL_ID = 0x0001;
constexpr ULONG CMIC_TOGGLE_PANEL_ID = 0x0002;

// ---- Messages --------------------------------------------------------------------------------

constexpr ULONG HM_MSG_BASE = 0x0220;
// Sent by the program to its help instance.
constexpr ULONG HM_DISMISS_WINDOW = 0x0221;
constexpr ULONG HM_DISPLAY_HELP = 0x0222;
constexpr ULONG HM_EXT_HELP = 0x0223;
constexpr ULONG HM_GENERAL_HELP = HM_EXT_HELP;
constexpr ULONG HM_SET_ACTIVE_WINDOW = 0x0224;
constexpr ULONG HM_LOAD_HELP_TABLE = 0x0225;
constexpr ULONG HM_CREATE_HELP_TABLE = 0x0226;
constexpr ULONG HM_SET_HELP_WINDOW_TITLE = 0x0227;
constexpr ULONG HM_SET_SHOW_PANEL_ID = 0x0228;
constexpr ULONG HM_REPLACE_HELP_FOR_HELP = 0x0229;
constexpr ULONG HM_REPLACE_USING_HELP = HM_REPLACE_HELP_FOR_HELP;
constexpr ULONG HM_HELP_INDEX = 0x022A;
constexpr ULONG HM_HELP_CONTENTS = 0x022B;
constexpr ULONG HM_KEYS_HELP = 0x022C;
constexpr ULONG HM_SET_HELP_LIBRARY_NAME = 0x022D;
// Sent by the help instance to the program's active window.
constexpr ULONG HM_ERROR = 0x022E;
constexpr ULONG HM_HELPSUBITEM_NOT_FOUND = 0x022F;
constexpr ULONG HM_QUERY_KEYS_HELP = 0x0230;
constexpr ULONG HM_TUTORIAL = 0x0231;
constexpr ULONG HM_EXT_HELP_UNDEFINED = 0x0232;
constexpr ULONG HM_ACTIONBAR_COMMAND = 0x0233;
constexpr ULONG HM_INFORM = 0x0234;

// HM_DISPLAY_HELP's mp2: what mp1 holds. With mp1 0 the help manager shows its own panel on
// using help.
constexpr ULONG HM_RESOURCEID = 0;  // the panel's res= number, in the low word of mp1
constexpr ULONG HM_PANELNAME = 1;   // a pointer to the panel's name= text

// ---- Errors (ulReturnCode, HM_ERROR's mp1, WinGetLastError) ----------------------------------

constexpr ULONG HMERR_NO_FRAME_WND_IN_CHAIN = 0x00001001;
constexpr ULONG HMERR_INVALID_ASSOC_APP_WND = 0x00001002;
constexpr ULONG HMERR_INVALID_ASSOC_HELP_INST = 0x00001003;
constexpr ULONG HMERR_INVALID_DESTROY_HELP_INST = 0x00001004;
constexpr ULONG HMERR_NO_HELP_INST_IN_CHAIN = 0x00001005;
constexpr ULONG HMERR_INVALID_HELP_INSTANCE_HDL = 0x00001006;
constexpr ULONG HMERR_INVALID_QUERY_APP_WND = 0x00001007;
constexpr ULONG HMERR_HELP_INST_CALLED_INVALID = 0x00001008;
constexpr ULONG HMERR_HELPTABLE_UNDEFINE = 0x00001009;
constexpr ULONG HMERR_HELP_INSTANCE_UNDEFINE = 0x0000100A;
constexpr ULONG HMERR_HELPITEM_NOT_FOUND = 0x0000100B;
constexpr ULONG HMERR_INVALID_HELPSUBITEM_SIZE = 0x0000100C;
constexpr ULONG HMERR_HELPSUBITEM_NOT_FOUND = 0x0000100D;
constexpr ULONG HMERR_INDEX_NOT_FOUND = 0x00002001;
constexpr ULONG HMERR_CONTENT_NOT_FOUND = 0x00002002;
constexpr ULONG HMERR_OPEN_LIB_FILE = 0x00002003;
constexpr ULONG HMERR_READ_LIB_FILE = 0x00002004;
constexpr ULONG HMERR_CLOSE_LIB_FILE = 0x00002005;
constexpr ULONG HMERR_INVALID_LIB_FILE = 0x00002006;
constexpr ULONG HMERR_NO_MEMORY = 0x00002007;
constexpr ULONG HMERR_ALLOCATE_SEGMENT = 0x00002008;
constexpr ULONG HMERR_FREE_MEMORY = 0x00002009;
constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x00002010;
constexpr ULONG HMERR_DATABASE_NOT_OPEN = 0x00002011;
constexpr ULONG HMERR_LOAD_DLL = 0x00002013;

// ---- Calls -----------------------------------------------------------------------------------

// Creates a help instance on the calling thread (which needs a message queue) from the record:
// the help library (found along HELP, beside the executable, then in the installed data folder)
// and the help table. On failure answers 0 with ulReturnCode non-zero: HMERR_OPEN_LIB_FILE for
// a library that is missing or unreadable, HMERR_INVALID_LIB_FILE for one that does not parse
// (file, line and reason go to standard error), HMERR_HELPTABLE_UNDEFINE for a help table that
// does not exist.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
// Ties a help instance to a frame window and the windows it owns; hwndHelpInstance 0 unties it.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
// The help instance of a window: its own, else the first one along its owners and parents.
HWND WinQueryHelpInstance(HWND hwndApp);
// Loads a HELPTABLE resource into the instance as HM_LOAD_HELP_TABLE does.
BOOL WinLoadHelpTable(HWND hwndHelpInstance, ULONG idHelpTable, HMODULE Module);
// Gives the instance a help table in memory as HM_CREATE_HELP_TABLE does.
BOOL WinCreateHelpTable(HWND hwndHelpInstance, PHELPTABLE phtHelpTable);

#endif
