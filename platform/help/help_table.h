// A help instance's help table: for each application window its subtable (control or menu item
// id to help panel) and its extended-help panel, read from a module's HELPTABLE and
// HELPSUBTABLE resources or from a table in the program's memory.
//
// HelpTable is a plain value owned by its help instance.
#ifndef PM_HELP_HELP_TABLE_H
#define PM_HELP_HELP_TABLE_H

#include <optional>
#include <utility>
#include <vector>

#include "pm/help.h"

namespace pm::help {

struct HelpTableWindow {
  USHORT idWindow = 0;
  USHORT idExtPanel = 0;                         // 0: no extended help
  std::vector<std::pair<USHORT, USHORT>> items;  // (window, control or item id, panel), in order

  // The panel of an item, 0 when the subtable has none.
  USHORT panelOf(USHORT id) const;
};

struct HelpTable {
  std::vector<HelpTableWindow> windows;

  const HelpTableWindow* find(USHORT idWindow) const;
};

// The id in a help-table reference of the resource form (0xFFFF in the high word of the low 32
// bits, nothing above), or nothing when the value is an address.
std::optional<USHORT> helpTableResourceId(std::uintptr_t value);

// Reads HELPTABLE id of a module and the HELPSUBTABLE resources it names; nothing when the
// module has no such HELPTABLE. A subtable that is missing gives its window no items.
std::optional<HelpTable> loadHelpTable(HMODULE hmod, USHORT id);

// Reads a table in memory (ended by an entry with idAppWindow 0); nothing, with the HMERR_ code
// in *error, when a subtable's item size is not at least 2 words.
std::optional<HelpTable> readHelpTable(const HELPTABLE* table, ULONG* error);

}  // namespace pm::help

#endif
