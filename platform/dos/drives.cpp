// DosQueryFSInfo and DosQueryCurrentDisk over the drive map and the file-system probe.
#include "dos/drives.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "core/crit_sec.h"
#include "core/platform_lock.h"
#include "dos/mount_table.h"

namespace pm::dos {
namespace {

constexpr std::uint64_t kSector = 512;
constexpr std::size_t kMaxLabel = 11;

std::mutex& mapMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::shared_ptr<DriveMap>& mapSlot() {
  static auto* slot = new std::shared_ptr<DriveMap>;
  return *slot;
}

std::atomic<std::uint64_t> g_mapReplacements{0};

std::shared_ptr<DriveMap> makeDriveMap() {
  // A wrong setting is told once, when the map is made at the first drive call, and a
  // setting with no usable entry at all gives way to the mount table rather than no drives.
  if (const char* text = std::getenv("PM_DRIVES"); text != nullptr && *text != '\0') {
    std::vector<std::string> refused;
    std::shared_ptr<DriveMap> map = DriveMap::fromText(text, &refused);
    for (const std::string& why : refused) {
      std::fprintf(stderr, "PM_DRIVES: entry %s; it is left out\n", why.c_str());
    }
    if (map->letterMask() != 0) {
      return map;
    }
    std::fprintf(stderr, "PM_DRIVES: no usable entry; the drives come from the mount table\n");
  }
  return DriveMap::fromMountTable(std::make_unique<ProcMountSource>());
}

// The drive whose path is the longest prefix of the current folder; 0 when none is.
ULONG currentDiskNumber(DriveMap& map) {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) {
    return 0;
  }
  const std::string cwd = buffer;
  ULONG best = 0;
  std::size_t bestLength = 0;
  for (const auto& [index, path] : map.paths()) {
    if (isAtOrBelow(cwd, path) && (best == 0 || path.size() > bestLength)) {
      best = static_cast<ULONG>(index + 1);
      bestLength = path.size();
    }
  }
  return best;
}

void writeAllocation(const FsFigures& figures, PVOID buffer) {
  const FSALLOCATE allocation = allocationOf(figures);
  std::memcpy(buffer, &allocation, sizeof allocation);
}

void writeVolume(const std::string& rawLabel, PVOID buffer) {
  const std::string label = volumeLabel(rawLabel);
  FSINFO info{};
  info.vol.cch = static_cast<BYTE>(label.size());
  std::memcpy(info.vol.szVolLabel, label.data(), label.size());
  info.vol.szVolLabel[label.size()] = '\0';
  std::memcpy(buffer, &info, sizeof info);
}

// The map and the probe a thread's drive calls last used, kept while neither was replaced: a
// sampling cycle's ten calls find them without a lock or a reference count each. A replaced
// one lives on until the thread's next drive call (or its end) lets it go.
struct InUse {
  std::uint64_t mapReplacements = UINT64_MAX;
  std::uint64_t probeReplacements = UINT64_MAX;
  std::shared_ptr<DriveMap> map;
  std::shared_ptr<FsProbe> probe;
};
thread_local InUse t_inUse;

// The drive a thread's call works on, kept from call to call so that a long path is not
// copied into a new buffer at every query.
thread_local Drive t_drive;

const InUse& inUse() {
  InUse& cached = t_inUse;
  const std::uint64_t maps = g_mapReplacements.load(std::memory_order_acquire);
  const std::uint64_t probes = fsProbeReplacements();
  if (maps != cached.mapReplacements || !cached.map) {
    cached.map = driveMap();
    cached.mapReplacements = maps;
  }
  if (probes != cached.probeReplacements || !cached.probe) {
    cached.probe = fsProbe();
    cached.probeReplacements = probes;
  }
  return cached;
}

// The file system a thread's last FSIL_ALLOC query found at a drive. A sampling cycle asks each
// drive for its figures and then at once for its label: the label query that comes straight
// after the figures of the same drive, on the same thread, answers for the file system that
// query has just seen instead of asking the file system at the path a second time. Any other
// drive call of the thread, or a little time, ends the confirmation; the next figures query
// asks the file system again, so a drive that went away or came back is seen there.
struct Confirmed {
  const DriveMap* map = nullptr;
  const FsProbe* probe = nullptr;
  int index = -1;
  std::uint64_t identity = 0;
  std::chrono::steady_clock::time_point at{};
};
thread_local Confirmed t_confirmed;
// The two queries of a cycle come microseconds apart; the bound is there so that a label asked
// long after the figures asks the file system again, and is wide enough that a thread descheduled
// between the two (a loaded machine, a sanitizer build) still counts as straight after.
constexpr auto kConfirmedFor = std::chrono::milliseconds(100);

// Whether a confirmation taken at the start of a call stands for this drive: given a moment ago
// for it, and the map still knows the same file system there.
bool stillConfirmed(const Confirmed& confirmed, DriveMap& map, int index, const FsProbe& probe, Drive& drive,
                    FsFigures& figures) {
  if (confirmed.map != &map || confirmed.probe != &probe || confirmed.index != index ||
      std::chrono::steady_clock::now() - confirmed.at > kConfirmedFor) {
    return false;
  }
  std::uint64_t seen = 0;
  if (!map.lastSeen(index, drive, seen) || seen != confirmed.identity) {
    return false;
  }
  figures.identity = seen;
  return true;
}

// The drive behind a drive index and its file system's figures. A sampling cycle asks every
// drive every few seconds, so the mount table is looked at only when the file system at the
// drive's path is not the one seen there last: the same identity from statvfs means the same
// mount. A drive that cannot answer for its space answers not ready.
APIRET askFigures(DriveMap& map, int index, FsProbe& probe, Drive& drive, FsFigures& figures) {
  std::uint64_t seen = 0;
  if (map.lastSeen(index, drive, seen)) {
    if (std::optional<FsFigures> now = probe.figures(drive.path); now && now->identity == seen) {
      figures = *now;
      return NO_ERROR;
    }
  }
  drive = map.drive(index);
  if (drive.state == Drive::State::Unmapped) {
    return ERROR_INVALID_DRIVE;
  }
  if (drive.state == Drive::State::NotReady) {
    return ERROR_NOT_READY;
  }
  // The probe runs without any lock, so a file system that hangs stops this caller only.
  std::optional<FsFigures> now = probe.figures(drive.path);
  if (!now) {
    return ERROR_NOT_READY;
  }
  map.noteIdentity(index, drive.path, now->identity);
  figures = *now;
  return NO_ERROR;
}

// The volume label of a drive: the map's, else the file system's own. The drive is asked as
// for its figures first, unless a figures query has just done so (a drive that cannot answer
// for its space has no volume to name either, and a file system that went away or came back
// is seen there). The file system's own
// label is read once for each file system that comes to the drive and kept while the same one
// answers, so a sampling cycle opens nothing.
APIRET askLabel(DriveMap& map, int index, FsProbe& probe, const Confirmed& confirmed, std::string& label) {
  Drive& drive = t_drive;
  FsFigures figures;
  if (!stillConfirmed(confirmed, map, index, probe, drive, figures)) {
    if (const APIRET rc = askFigures(map, index, probe, drive, figures); rc != NO_ERROR) {
      return rc;
    }
  }
  if (drive.hasLabel) {
    label = drive.label;
    return NO_ERROR;
  }
  if (map.knownLabel(index, figures.identity, label)) {
    return NO_ERROR;
  }
  label = probe.label(drive.path);
  map.noteLabel(index, drive.path, figures.identity, label);
  return NO_ERROR;
}

}  // namespace

std::shared_ptr<DriveMap> driveMap() {
  core::PlatformLock lock(mapMutex());
  if (!mapSlot()) {
    mapSlot() = makeDriveMap();
  }
  return mapSlot();
}

void setDriveMap(std::shared_ptr<DriveMap> map) {
  {
    core::PlatformLock lock(mapMutex());
    std::swap(mapSlot(), map);
  }
  g_mapReplacements.fetch_add(1, std::memory_order_release);
}  // the map replaced goes here, outside the lock

FSALLOCATE allocationOf(const FsFigures& figures) {
  std::uint64_t sectorsPerUnit = figures.unitBytes / kSector;
  std::uint64_t units = figures.units;
  std::uint64_t avail = figures.unitsAvail;
  // Blocks smaller than a sector, or not a whole number of sectors, are counted in sectors.
  if (sectorsPerUnit == 0 || figures.unitBytes % kSector != 0) {
    units = units * figures.unitBytes / kSector;
    avail = avail * figures.unitBytes / kSector;
    sectorsPerUnit = 1;
  }
  while ((units > UINT32_MAX || avail > UINT32_MAX) && sectorsPerUnit <= UINT32_MAX / 2) {
    sectorsPerUnit *= 2;
    units /= 2;
    avail /= 2;
  }
  FSALLOCATE allocation{};
  allocation.idFileSystem = figures.fileSystemId;
  allocation.cSectorUnit = static_cast<ULONG>(sectorsPerUnit);
  allocation.cUnit = static_cast<ULONG>(std::min<std::uint64_t>(units, UINT32_MAX));
  allocation.cUnitAvail = static_cast<ULONG>(std::min<std::uint64_t>(avail, UINT32_MAX));
  allocation.cbSector = static_cast<USHORT>(kSector);
  return allocation;
}

std::string volumeLabel(std::string label) {
  const std::size_t end = label.find('\0');
  if (end != std::string::npos) {
    label.resize(end);
  }
  if (label.size() > kMaxLabel) {
    label.resize(kMaxLabel);
  }
  return label;
}

}  // namespace pm::dos

APIRET DosQueryFSInfo(ULONG disknum, ULONG infolevel, PVOID pBuf, ULONG cbBuf) {
  using namespace pm::dos;
  pm::core::critSecGate();
  const Confirmed confirmed = std::exchange(t_confirmed, Confirmed{});
  if (disknum > kDriveCount) {
    return ERROR_INVALID_DRIVE;
  }
  if (infolevel != FSIL_ALLOC && infolevel != FSIL_VOLSER) {
    return ERROR_INVALID_LEVEL;
  }
  const ULONG needed = infolevel == FSIL_ALLOC ? sizeof(FSALLOCATE) : sizeof(FSINFO);
  if (pBuf == nullptr || cbBuf < needed) {
    return ERROR_BUFFER_OVERFLOW;
  }
  const InUse& use = inUse();
  DriveMap* const map = use.map.get();
  if (disknum == 0) {
    disknum = currentDiskNumber(*map);
    if (disknum == 0) {
      return ERROR_INVALID_DRIVE;
    }
  }
  FsProbe* const probe = use.probe.get();
  const int index = static_cast<int>(disknum) - 1;
  if (infolevel == FSIL_ALLOC) {
    Drive& drive = t_drive;
    FsFigures figures;
    const APIRET rc = askFigures(*map, index, *probe, drive, figures);
    if (rc == NO_ERROR) {
      writeAllocation(figures, pBuf);
      if (figures.identity != 0) {
        t_confirmed = Confirmed{map, probe, index, figures.identity, std::chrono::steady_clock::now()};
      }
    }
    return rc;
  }
  std::string label;
  const APIRET rc = askLabel(*map, index, *probe, confirmed, label);
  if (rc == NO_ERROR) {
    writeVolume(label, pBuf);
  }
  return rc;
}

APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical) {
  using namespace pm::dos;
  pm::core::critSecGate();
  t_confirmed = Confirmed{};
  if (pdisknum == nullptr || plogical == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  DriveMap* const map = inUse().map.get();
  *pdisknum = currentDiskNumber(*map);
  *plogical = map->letterMask();
  return NO_ERROR;
}
