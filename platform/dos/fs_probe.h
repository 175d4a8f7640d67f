// The file-system probe: what the drive calls ask of a mounted file system. Tests replace it
// to give exact figures without mounting anything.
#ifndef PM_DOS_FS_PROBE_H
#define PM_DOS_FS_PROBE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pm::dos {

// The figures statvfs gives: the fragment size that counts are in, the block count and the
// blocks free for unprivileged users.
struct FsFigures {
  std::uint64_t unitBytes = 0;
  std::uint64_t units = 0;
  std::uint64_t unitsAvail = 0;
  std::uint32_t fileSystemId = 0;
  // Which mounted file system answered (statvfs f_fsid whole), 0 when it does not say: the
  // same value at the same path means the same mount is still there.
  std::uint64_t identity = 0;
};

// Contract: called from any thread, without the drive map's lock held, so a probe that blocks
// on a slow file system stops only its caller. Implementations keep no unguarded state and make
// no drive calls themselves.
class FsProbe {
 public:
  virtual ~FsProbe() = default;
  // Figures of the file system holding path, or nothing when it cannot be asked.
  virtual std::optional<FsFigures> figures(const std::string& path) = 0;
  // The file system's own label (any length), or empty. An empty label is an answer: a file
  // system that says it has none has none.
  virtual std::string label(const std::string& path) = 0;
};

// The real probe: statvfs, the FS_IOC_GETFSLABEL ioctl, then /dev/disk/by-label.
class SystemFsProbe final : public FsProbe {
 public:
  std::optional<FsFigures> figures(const std::string& path) override;
  std::string label(const std::string& path) override;
};

// The probe the drive calls use; the system probe unless a test swapped it.
std::shared_ptr<FsProbe> fsProbe();
// Replaces the probe (null puts the system probe back) and returns the one it replaced.
std::shared_ptr<FsProbe> setFsProbe(std::shared_ptr<FsProbe> probe);
// Counts the replacements: while it stands, fsProbe() gives the same probe.
std::uint64_t fsProbeReplacements();

}  // namespace pm::dos

#endif
