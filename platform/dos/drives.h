// The process's drive map and the arithmetic of the drive calls, open to tests.
#ifndef PM_DOS_DRIVES_H
#define PM_DOS_DRIVES_H

#include <memory>
#include <string>

#include "dos/drive_map.h"
#include "dos/fs_probe.h"
#include "pm/dos.h"

namespace pm::dos {

// The map the drive calls use: made on first use from PM_DRIVES when it is set, else from the
// mount table.
std::shared_ptr<DriveMap> driveMap();
// Replaces it (null makes a fresh one on next use, from the settings again).
void setDriveMap(std::shared_ptr<DriveMap> map);

// Allocation figures as FSIL_ALLOC gives them: 512-byte sectors, the unit the file system's
// block; when a count does not fit in 32 bits the unit is doubled until it does.
FSALLOCATE allocationOf(const FsFigures& figures);

// A volume label cut to the 11 characters that FSINFO holds.
std::string volumeLabel(std::string label);

}  // namespace pm::dos

#endif
