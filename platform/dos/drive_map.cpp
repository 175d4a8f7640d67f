// The drive map: parsing PM_DRIVES and following the mount table.
#include "dos/drive_map.h"

#include <algorithm>

#include "core/platform_lock.h"

namespace pm::dos {
namespace {

// Fills 26 slots from text or from the mount table and answers every question from them under one
// mutex. drive, letterMask and paths first bring the slots up to date with the mount source;
// lastSeen, knownLabel and the two note calls take them as they stand. What a file system answered
// is handed back with the path it was asked at: first its identity, then its label, which is
// accepted only if that identity is still in the slot. A reread of the table clears both.
constexpr int kFirstMountLetter = 3;  // D: C is always the root

// Paths are compared without trailing slashes, except the root itself.
std::string normalPath(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') {
    path.remove_suffix(1);
  }
  return std::string(path);
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

int letterIndex(char letter) {
  if (letter >= 'A' && letter <= 'Z') {
    return letter - 'A';
  }
  if (letter >= 'a' && letter <= 'z') {
    return letter - 'a';
  }
  return -1;
}

}  // namespace

std::shared_ptr<DriveMap> DriveMap::fromText(std::string_view text, std::vector<std::string>* refused) {
  std::shared_ptr<DriveMap> map(new DriveMap);
  auto refuse = [refused](std::string_view entry, const char* why) {
    if (refused) {
      refused->push_back("\"" + std::string(entry) + "\" " + why);
    }
  };
  while (!text.empty()) {
    // The last entry has no ';', so find gives npos and min turns it into the rest of the text;
    // the second min keeps remove_prefix within the view.
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view entry = trimBlanks(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (entry.empty()) {
      continue;
    }
    // Blanks were trimmed only around the whole entry, so "D =/x" is refused here and "D= /x"
    // further down for its path.
    if (entry.size() < 2 || entry[1] != '=') {
      refuse(entry, "is not of the form X=PATH or X=PATH|LABEL");
      continue;
    }
    const int index = letterIndex(entry[0]);
    std::string_view path = entry.substr(2);
    std::string_view label;
    // The first bar ends the path, and later ones belong to the label. "D=/home|" gives an empty
    // label, which hasLabel tells apart from no label.
    const std::size_t bar = path.find('|');
    const bool hasLabel = bar != std::string_view::npos;
    if (hasLabel) {
      label = path.substr(bar + 1);
      path = path.substr(0, bar);
    }
    if (index < 0) {
      refuse(entry, "does not start with a drive letter A to Z");
      continue;
    }
    if (path.empty() || path.front() != '/') {
      refuse(entry, "has no absolute path (one starting with /)");
      continue;
    }
    // A letter given twice keeps its last entry, since every field an entry sets is overwritten.
    Slot& slot = map->m_slots[static_cast<std::size_t>(index)];
    slot.assigned = true;
    slot.mounted = true;
    slot.path = normalPath(path);
    slot.hasLabel = hasLabel;
    slot.label = std::string(label);
  }
  map->m_read = true;
  return map;
}

// Reads nothing yet: m_read stays false, so the first call that refreshes reads the table. C is
// filled in beforehand and so exists whatever the table holds.
std::shared_ptr<DriveMap> DriveMap::fromMountTable(std::unique_ptr<MountSource> source, MountFilter filter) {
  std::shared_ptr<DriveMap> map(new DriveMap);
  map->m_source = std::move(source);
  map->m_filter = std::move(filter);
  Slot& root = map->m_slots[2];
  root.assigned = true;
  root.mounted = true;
  root.path.push_back('/');
  return map;
}

bool DriveMap::defaultFilter(const MountEntry& entry) {
  return !isSystemMountPoint(entry.mountPoint) && holdsStorage(entry);
}

// The caller holds m_mutex. A map from text has no source and returns at once; otherwise the first
// call reads without asking changed(), and later calls read only when it reports a change.
void DriveMap::refreshLocked() {
  if (!m_source || (m_read && !m_source->changed())) {
    return;
  }
  m_read = true;
  const std::vector<MountEntry> entries = parseMountInfo(m_source->read());
  for (Slot& slot : m_slots) {
    // Every slot but the root's counts as gone until its path turns up in the table below.
    // assigned is left alone, which is what keeps a letter with its path.
    slot.mounted = slot.assigned && slot.path == "/";
    slot.identity = 0;  // whatever is mounted now is asked again
    slot.labelIdentity = 0;
  }
  for (const MountEntry& entry : entries) {
    const std::string path = normalPath(entry.mountPoint);
    // Taken before the filter, so that C's device numbers are recorded even if the filter would
    // refuse the root.
    if (path == "/") {
      m_slots[2].major = entry.major;
      m_slots[2].minor = entry.minor;
      continue;
    }
    if (!m_filter(entry)) {
      continue;
    }
    auto known = std::find_if(m_slots.begin(), m_slots.end(),
                              [&](const Slot& slot) { return slot.assigned && slot.path == path; });
    if (known != m_slots.end()) {
      known->mounted = true;
      known->major = entry.major;
      known->minor = entry.minor;
      continue;
    }
    // A second mount of a file system that already has a drive gets none of its own.
    const bool second = std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& slot) {
      return slot.mounted && slot.major == entry.major && slot.minor == entry.minor;
    });
    // With 8:1 at /home already on D, a later entry for 8:1 at /srv gets no letter.
    if (second) {
      continue;
    }
    // The search starts at D, so A and B are not handed out. Letters are not given back, so paths
    // that went away still use them up; once none is left, a new mount gets no drive.
    auto free = std::find_if(m_slots.begin() + kFirstMountLetter, m_slots.end(),
                             [](const Slot& slot) { return !slot.assigned; });
    if (free == m_slots.end()) {
      continue;
    }
    free->assigned = true;
    free->mounted = true;
    free->path = path;
    free->major = entry.major;
    free->minor = entry.minor;
  }
}

Drive DriveMap::drive(int index) {
  Drive drive;
  if (index < 0 || index >= kDriveCount) {
    return drive;
  }
  core::PlatformLock lock(m_mutex);
  refreshLocked();
  const Slot& slot = m_slots[static_cast<std::size_t>(index)];
  if (!slot.assigned) {
    return drive;
  }
  drive.state = slot.mounted ? Drive::State::Mapped : Drive::State::NotReady;
  drive.path = slot.path;
  drive.hasLabel = slot.hasLabel;
  drive.label = slot.label;
  return drive;
}

void DriveMap::copyMapped(const Slot& slot, Drive& drive) {
  // Assigned field by field, so that a caller's Drive kept from call to call keeps its buffers.
  drive.state = Drive::State::Mapped;
  drive.path = slot.path;
  drive.hasLabel = slot.hasLabel;
  drive.label = slot.label;
}

// On false, drive and identity are left untouched.
bool DriveMap::lastSeen(int index, Drive& drive, std::uint64_t& identity) {
  if (index < 0 || index >= kDriveCount) {
    return false;
  }
  core::PlatformLock lock(m_mutex);
  const Slot& slot = m_slots[static_cast<std::size_t>(index)];
  if (!slot.assigned || !slot.mounted || slot.identity == 0) {
    return false;
  }
  copyMapped(slot, drive);
  identity = slot.identity;
  return true;
}

void DriveMap::noteIdentity(int index, const std::string& path, std::uint64_t identity) {
  if (index < 0 || index >= kDriveCount) {
    return;
  }
  core::PlatformLock lock(m_mutex);
  Slot& slot = m_slots[static_cast<std::size_t>(index)];
  // The table may have changed while the file system was asked.
  if (slot.assigned && slot.mounted && slot.path == path) {
    slot.identity = identity;
  }
}

// Identity 0 is turned away first, because labelIdentity is 0 while no label is known and the two
// would match.
bool DriveMap::knownLabel(int index, std::uint64_t identity, std::string& label) {
  if (index < 0 || index >= kDriveCount || identity == 0) {
    return false;
  }
  core::PlatformLock lock(m_mutex);
  const Slot& slot = m_slots[static_cast<std::size_t>(index)];
  if (!slot.assigned || !slot.mounted || slot.labelIdentity != identity) {
    return false;
  }
  label = slot.fsLabel;
  return true;
}

// noteIdentity must have stored the same identity first, or the label is dropped.
void DriveMap::noteLabel(int index, const std::string& path, std::uint64_t identity,
                         const std::string& label) {
  if (index < 0 || index >= kDriveCount || identity == 0) {
    return;
  }
  core::PlatformLock lock(m_mutex);
  Slot& slot = m_slots[static_cast<std::size_t>(index)];
  // Only for the file system the map still has at the drive.
  if (slot.assigned && slot.mounted && slot.path == path && slot.identity == identity) {
    slot.labelIdentity = identity;
    slot.fsLabel = label;
  }
}

// Goes by assigned, not mounted: with C present and D not ready the mask is 0xC.
ULONG DriveMap::letterMask() {
  core::PlatformLock lock(m_mutex);
  refreshLocked();
  ULONG mask = 0;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    if (m_slots[i].assigned) {
      mask |= 1U << i;
    }
  }
  return mask;
}

std::vector<std::pair<int, std::string>> DriveMap::paths() {
  core::PlatformLock lock(m_mutex);
  refreshLocked();
  std::vector<std::pair<int, std::string>> out;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    if (m_slots[i].assigned && m_slots[i].mounted) {
      out.emplace_back(static_cast<int>(i), m_slots[i].path);
    }
  }
  return out;
}

}  // namespace pm::dos
