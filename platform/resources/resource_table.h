// The compiled form of a module's resources: what tools/rc writes and every loader reads.
//
// A program's resource script is compiled at build time into a C++ source that defines one
// constant ResourceEntry table and registers it, through a static ModuleRegistration, as the
// program's module 0 (NULLHANDLE). Everything here is constant data with static storage
// duration: nothing is freed, any thread may read it, and the pointers stay valid for the life
// of the process. Texts are bytes in code page 850, zero-terminated. Coordinates of dialog items
// are dialog units as the script gives them (origin lower left of the parent), converted to
// pels by the dialog loader.
#ifndef PM_RESOURCES_RESOURCE_TABLE_H
#define PM_RESOURCES_RESOURCE_TABLE_H

#include "pm/win.h"
#include "pm/winframe.h"

namespace pm::res {

// Resource types, with PM's RT_ numbers (ICON and POINTER are both RT_POINTER).
constexpr ULONG kTypePointer = 1;        // RT_POINTER: an OS/2 icon or pointer file, unchanged
constexpr ULONG kTypeBitmap = 2;         // RT_BITMAP: an OS/2 bitmap or bitmap-array file, unchanged
constexpr ULONG kTypeMenu = 3;           // RT_MENU: a MenuTemplate
constexpr ULONG kTypeDialog = 4;         // RT_DIALOG: a DialogTemplate
constexpr ULONG kTypeString = 5;         // RT_STRING: one string of a STRINGTABLE (a zero-terminated text)
constexpr ULONG kTypeAccelTable = 8;     // RT_ACCELTABLE: an AccelTableTemplate
constexpr ULONG kTypeHelpTable = 18;     // RT_HELPTABLE: a HelpTableTemplate
constexpr ULONG kTypeHelpSubTable = 19;  // RT_HELPSUBTABLE: a HelpSubTableTemplate

// One window of a dialog template: the DIALOG, FRAME or WINDOW at its root, or a CONTROL (or a
// shorthand such as PUSHBUTTON, already turned into class, style and text) below it.
struct DialogItem {
  PCSZ className;    // "#1" to "#10" for the public classes, else a registered class name
  PCSZ text;         // the window text; "#1000" for an ICON control's resource id
  ULONG style;       // WS_, class and FS_ styles together, as QWL_STYLE takes them
  ULONG frameFlags;  // FCF_ flags of a DIALOG or FRAME (its CTLDATA word), else 0
  USHORT id;
  SHORT x, y, cx, cy;   // dialog units, relative to the parent item
  const BYTE* ctlData;  // CTLDATA bytes as the script gives them, or null
  ULONG cbCtlData;
  const BYTE* presParams;  // a PRESPARAMS record (cb, then PARAM entries), or null
  ULONG cbPresParams;
  // The items nested in this one, in script order: the dialog's z-order and tab order, the first
  // item topmost.
  const DialogItem* children;
  ULONG childCount;
};

}  // namespace pm::res

// WinCreateDlg's template is the compiled dialog template itself.
struct DLGTEMPLATE {
  const pm::res::DialogItem* root;  // the outermost DIALOG, FRAME or WINDOW
  USHORT codepage;                  // from CODEPAGE, 850 by default
};

namespace pm::res {

using DialogTemplate = ::DLGTEMPLATE;

// A MENU: its items in order. A SUBMENU item has a submenu; MENUITEM SEPARATOR is an item with
// style MIS_SEPARATOR and no text.
struct MenuTemplate;
struct MenuItemTemplate {
  PCSZ text;  // with "~" before a mnemonic and "\t" before an accelerator text
  USHORT id;
  USHORT style;                 // MIS_ styles (MIS_TEXT by default, MIS_SUBMENU for a SUBMENU)
  USHORT attribute;             // MIA_ attributes
  const MenuTemplate* submenu;  // or null
};
struct MenuTemplate {
  const MenuItemTemplate* items;
  ULONG count;
  USHORT codepage;
};

// An ACCELTABLE: each entry as PM's ACCEL record holds it (fs with AF_ flags, key, cmd).
struct AccelEntry {
  USHORT fs;
  USHORT key;
  USHORT cmd;
};
struct AccelTableTemplate {
  const AccelEntry* entries;
  ULONG count;
  USHORT codepage;
};

// A HELPTABLE: for each application window id, the id of its HELPSUBTABLE resource and the
// panel of its extended help.
struct HelpTableEntry {
  USHORT idAppWindow;
  USHORT idSubTable;
  USHORT idExtPanel;
};
struct HelpTableTemplate {
  const HelpTableEntry* entries;
  ULONG count;
};
// A HELPSUBTABLE: (window or control id, help panel id) pairs, in script order.
struct HelpSubItem {
  USHORT idWindow;
  USHORT idPanel;
};
struct HelpSubTableTemplate {
  const HelpSubItem* items;
  ULONG count;
};

// One resource of a module: its type, its id and its data (one of the records above, a text,
// or the bytes of an image file).
struct ResourceEntry {
  ULONG type;
  ULONG id;
  const void* data;
  ULONG cbData;  // for images and texts the byte count; for records sizeof the record
};

// Registers a module's resources; the compiled script of a program makes one, for module 0.
class ModuleRegistration {
 public:
  ModuleRegistration(HMODULE hmod, const ResourceEntry* entries, ULONG count);
};

// The resource of that type and id in the module, or null (the caller sets
// PMERR_RESOURCE_NOT_FOUND). Module 0 is the program's own.
const ResourceEntry* findResource(HMODULE hmod, ULONG type, ULONG id);

}  // namespace pm::res

#endif
