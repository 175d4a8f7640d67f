// The drive map: which path each drive letter A to Z stands for, and whether it is there now.
//
// Two kinds: a map given as text (the PM_DRIVES setting: "C=/;D=/home|HOME"), fixed for the
// process, or a map made from the mount table. A map from the mount table gives C to / and D
// onwards to the other mounted file systems that hold storage, in table order, and keeps
// letters where they are: a mount that goes away leaves its letter not ready, and a mount
// that comes back at the same path takes it again. It looks for mount changes whenever a drive
// is asked for, with one poll() that does not wait, so it needs no thread.
//
// Contract: thread-safe; every call takes the map's own lock for a short, non-blocking time.
// Nothing that may block on a file system runs under it.
#ifndef PM_DOS_DRIVE_MAP_H
#define PM_DOS_DRIVE_MAP_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dos/mount_table.h"
#include "pm/types.h"

namespace pm::dos {

constexpr int kDriveCount = 26;

struct Drive {
  enum class State { Unmapped, NotReady, Mapped };
  State state = State::Unmapped;
  std::string path;
  // The label the map gives, when it gives one; otherwise the file system is asked.
  bool hasLabel = false;
  std::string label;
};

class DriveMap {
 public:
  using MountFilter = std::function<bool(const MountEntry&)>;

  // A fixed map from PM_DRIVES text. Entries that do not parse are left out, each described in
  // `refused` when it is given: the entry in quotes and why it was refused. Empty entries (two
  // ';' in a row, one at the end) are no entries.
  static std::shared_ptr<DriveMap> fromText(std::string_view text,
                                            std::vector<std::string>* refused = nullptr);
  // A map that follows the mount table. The filter picks the mounts that become drives (D
  // onwards); the default takes storage outside the system folders.
  static std::shared_ptr<DriveMap> fromMountTable(std::unique_ptr<MountSource> source,
                                                  MountFilter filter = defaultFilter);
  static bool defaultFilter(const MountEntry& entry);

  // Drive index 0 is A, 25 is Z.
  Drive drive(int index);
  // The drive as the map last saw it, without looking at the mount table, together with the
  // identity (statvfs f_fsid) its file system had when last asked; false when the map knows
  // no identity for it (not asked yet, not mounted, or the table changed since). A caller
  // that finds the same identity at the drive's path knows the same file system is there.
  bool lastSeen(int index, Drive& drive, std::uint64_t& identity);
  // The file system at a mapped drive's path answered with this identity. 0 is no identity.
  void noteIdentity(int index, const std::string& path, std::uint64_t identity);
  // The label the file system of this identity gave at the drive, when it was asked since the
  // file system came there; false otherwise (identity 0 is never known).
  bool knownLabel(int index, std::uint64_t identity, std::string& label);
  // The file system of this identity at a mapped drive's path gave this label: kept until
  // another file system answers there or the mount table changes.
  void noteLabel(int index, const std::string& path, std::uint64_t identity, const std::string& label);
  // The letters that exist, bit 0 for A. A letter not ready still exists.
  ULONG letterMask();
  // The index and path of every drive that is there now (a folder whose mount has gone away
  // belongs to the drive it lies on).
  std::vector<std::pair<int, std::string>> paths();

 private:
  struct Slot {
    bool assigned = false;
    bool mounted = false;
    std::string path;
    unsigned major = 0;
    unsigned minor = 0;
    bool hasLabel = false;
    std::string label;
    std::uint64_t identity = 0;       // statvfs f_fsid when last asked; 0 while not known
    std::uint64_t labelIdentity = 0;  // the identity fsLabel was read from; 0 while none
    std::string fsLabel;
  };

  DriveMap() = default;
  void refreshLocked();
  static void copyMapped(const Slot& slot, Drive& drive);

  std::mutex m_mutex;
  std::array<Slot, kDriveCount> m_slots{};
  std::unique_ptr<MountSource> m_source;  // null for a map given as text
  MountFilter m_filter;
  bool m_read = false;
};

}  // namespace pm::dos

#endif
