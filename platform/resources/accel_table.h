// Accelerator tables: the HACCEL handle table behind WinCreateAccelTable and friends, and the
// matching of one keystroke against one table that WinTranslateAccel does.
//
// An AccelTable is immutable once made: WinCreateAccelTable and WinLoadAccelTable copy the
// entries, so a caller's ACCELTABLE or a module's template may go away. Lookups hand out shared
// ownership, so a table stays usable by a translation running on one thread while another
// destroys its handle. Safe on any thread.
#ifndef PM_RESOURCES_ACCEL_TABLE_H
#define PM_RESOURCES_ACCEL_TABLE_H

#include <memory>
#include <optional>
#include <vector>

#include "pm/winframe.h"

namespace pm::res {

struct AccelTable {
  USHORT codepage = 850;
  std::vector<ACCEL> entries;
};

// The table behind a handle, or null (a stale, foreign or made-up handle).
std::shared_ptr<const AccelTable> findAccelTable(HACCEL haccel);
// Adds a table; its handle, or 0 when the table of handles is full.
HACCEL addAccelTable(AccelTable table);

// The entry of the table that a WM_CHAR's parameters name, first match in table order, or
// nullopt. Key-up messages match only AF_LONEKEY entries, and only when the key went down and
// up alone; key-down messages never match those.
std::optional<ACCEL> matchAccel(const AccelTable& table, MPARAM mp1, MPARAM mp2);

}  // namespace pm::res

#endif
