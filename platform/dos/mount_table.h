// The kernel's mount table as the drive map reads it: parsing /proc/self/mountinfo, telling
// storage apart from pseudo file systems, and noticing cheaply that the table changed.
#ifndef PM_DOS_MOUNT_TABLE_H
#define PM_DOS_MOUNT_TABLE_H

#include <string>
#include <string_view>
#include <vector>

namespace pm::dos {

// One line of the mount table, with the kernel's octal escapes (\040 for a blank) undone.
struct MountEntry {
  unsigned major = 0;
  unsigned minor = 0;
  std::string root;        // the folder of the file system that is mounted
  std::string mountPoint;  // where it is mounted
  std::string fsType;
  std::string source;
};

// Parses mountinfo text. Lines that do not have the kernel's shape are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// True for a file system that holds storage: backed by a block device, or a network or FUSE
// file system. Pseudo file systems (proc, tmpfs, cgroup, overlay...) are not storage.
bool holdsStorage(const MountEntry& entry);

// True when path is folder itself or lies below it; every absolute path lies below "/".
bool isAtOrBelow(std::string_view path, std::string_view folder);

// True for mount points the drive map leaves out: /proc, /sys, /dev, /run and /snap and what
// lies below them, except /run/media and below.
bool isSystemMountPoint(std::string_view mountPoint);

// Where the mount table comes from. The drive map asks changed() at every drive query, so it
// must be cheap; read() returns the whole current table.
//
// Contract: used by one drive map under that map's lock, so implementations need no lock.
class MountSource {
 public:
  virtual ~MountSource() = default;
  virtual std::string read() = 0;
  // True when the table may have changed since the last read().
  virtual bool changed() = 0;
};

// The process's own mount table. Changes are noticed by poll()ing /proc/self/mountinfo with
// timeout 0 for the event the kernel raises on every mount and unmount, so no thread waits for
// them.
class ProcMountSource final : public MountSource {
 public:
  ProcMountSource();
  ~ProcMountSource() override;
  ProcMountSource(const ProcMountSource&) = delete;
  ProcMountSource& operator=(const ProcMountSource&) = delete;
  std::string read() override;
  bool changed() override;

 private:
  int m_fd = -1;
};

}  // namespace pm::dos

#endif
