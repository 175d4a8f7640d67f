// Drive map, allocation figures, labels and return codes of the drive calls.
#include "dos/drives.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "dos/mount_table.h"

namespace pm::dos {
namespace {

// A probe with figures and labels set per path; paths it does not know fail like an
// unreadable drive.
class FakeProbe final : public FsProbe {
 public:
  std::map<std::string, FsFigures> figuresByPath;
  std::map<std::string, std::string> labelsByPath;
  std::optional<FsFigures> figures(const std::string& path) override {
    ++figureReads;
    auto it = figuresByPath.find(path);
    return it == figuresByPath.end() ? std::nullopt : std::optional(it->second);
  }
  std::string label(const std::string& path) override {
    ++labelReads;
    auto it = labelsByPath.find(path);
    return it == labelsByPath.end() ? std::string() : it->second;
  }
  int labelReads = 0;
  int figureReads = 0;
};

// A mount table the test edits; every edit raises the change event.
class FakeMounts final : public MountSource {
 public:
  explicit FakeMounts(std::string* text, bool* changedFlag, int* polls = nullptr)
      : m_text(text), m_changed(changedFlag), m_polls(polls) {}
  std::string read() override {
    *m_changed = false;
    return *m_text;
  }
  bool changed() override {
    if (m_polls) {
      ++*m_polls;
    }
    return *m_changed;
  }

 private:
  std::string* m_text;
  bool* m_changed;
  int* m_polls;
};

std::string mountLine(int id, const std::string& device, const std::string& point, const std::string& type,
                      const std::string& source) {
  return std::to_string(id) + " 1 " + device + " / " + point + " rw,relatime shared:1 - " + type + " " +
         source + " rw\n";
}

class DriveCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_probe = std::make_shared<FakeProbe>();
    setFsProbe(m_probe);
  }
  void TearDown() override {
    setFsProbe(nullptr);
    setDriveMap(nullptr);
  }
  std::shared_ptr<FakeProbe> m_probe;
};

TEST(MountInfoTest, ParsesFieldsEscapesAndSkipsMalformedLines) {
  const std::string text =
      "36 35 98:0 /mnt1 /mnt/parent\\040dir rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
      "garbage line\n"
      "37 35 8:1 / /media/usb rw - vfat /dev/sdb1 rw\n"
      "38 35 x:1 / /bad rw - vfat /dev/sdb1 rw\n"
      "39 35 0:50 / /net rw shared:2 master:3 - nfs4 server:/export rw";
  const std::vector<MountEntry> entries = parseMountInfo(text);
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0].major, 98U);
  EXPECT_EQ(entries[0].root, "/mnt1");
  EXPECT_EQ(entries[0].mountPoint, "/mnt/parent dir");
  EXPECT_EQ(entries[0].fsType, "ext3");
  EXPECT_EQ(entries[0].source, "/dev/root");
  EXPECT_EQ(entries[1].mountPoint, "/media/usb");
  EXPECT_EQ(entries[1].minor, 1U);
  EXPECT_EQ(entries[2].fsType, "nfs4");
  EXPECT_EQ(entries[2].source, "server:/export");
}

TEST(MountInfoTest, TellsStorageFromPseudoFileSystemsAndSystemFolders) {
  struct Case {
    const char* type;
    const char* source;
    bool storage;
  };
  const Case cases[] = {
      {"nfs", "host:/x", true},       {"cifs", "//host/share", true}, {"fuse.sshfs", "me@host:", true},
      {"fuseblk", "/dev/sdz9", true}, {"tmpfs", "tmpfs", false},      {"proc", "proc", false},
      {"overlay", "overlay", false},  {"ext4", "/dev/null", false},  // a character device backs nothing
  };
  for (const Case& c : cases) {
    MountEntry entry;
    entry.fsType = c.type;
    entry.source = c.source;
    EXPECT_EQ(holdsStorage(entry), c.storage) << c.type << " " << c.source;
  }
  EXPECT_TRUE(isSystemMountPoint("/proc"));
  EXPECT_TRUE(isSystemMountPoint("/sys/fs/cgroup"));
  EXPECT_TRUE(isSystemMountPoint("/dev/shm"));
  EXPECT_TRUE(isSystemMountPoint("/run/user/1000"));
  EXPECT_TRUE(isSystemMountPoint("/snap/core22/1122"));
  EXPECT_FALSE(isSystemMountPoint("/run/media/me/USB"));
  EXPECT_FALSE(isSystemMountPoint("/devices"));
  EXPECT_FALSE(isSystemMountPoint("/home"));
}

TEST(DriveMapTest, TextMapGivesLettersPathsAndLabels) {
  std::vector<std::string> refused;
  auto map =
      DriveMap::fromText("C=/;D=/home/|HOME; e=/media/usb ;Q=relative;7=/x;F=;G=/g|;;nonsense", &refused);
  const std::vector<std::string> expected = {
      "\"Q=relative\" has no absolute path (one starting with /)",
      "\"7=/x\" does not start with a drive letter A to Z",
      "\"F=\" has no absolute path (one starting with /)",
      "\"nonsense\" is not of the form X=PATH or X=PATH|LABEL",
  };
  EXPECT_EQ(refused, expected);
  EXPECT_EQ(map->letterMask(), (1U << 2) | (1U << 3) | (1U << 4) | (1U << 6));
  const Drive d = map->drive(3);
  EXPECT_EQ(d.state, Drive::State::Mapped);
  EXPECT_EQ(d.path, "/home");
  EXPECT_TRUE(d.hasLabel);
  EXPECT_EQ(d.label, "HOME");
  EXPECT_EQ(map->drive(4).path, "/media/usb");
  EXPECT_FALSE(map->drive(4).hasLabel);
  EXPECT_TRUE(map->drive(6).hasLabel);
  EXPECT_EQ(map->drive(6).label, "");
  EXPECT_EQ(map->drive(16).state, Drive::State::Unmapped);
  EXPECT_EQ(map->drive(26).state, Drive::State::Unmapped);
}

// A setting whose every entry is refused names each entry and why on standard error, once,
// and the drives come from the mount table instead of there being none.
TEST(DriveMapTest, SettingWithoutAUsableEntryIsToldAndGivesWayToTheMountTable) {
  ::setenv("PM_DRIVES", "Q=relative;7=/x", 1);
  setDriveMap(nullptr);
  ::testing::internal::CaptureStderr();
  const std::shared_ptr<DriveMap> map = driveMap();
  driveMap();
  const std::string told = ::testing::internal::GetCapturedStderr();
  ::unsetenv("PM_DRIVES");
  setDriveMap(nullptr);
  EXPECT_EQ(told,
            "PM_DRIVES: entry \"Q=relative\" has no absolute path (one starting with /); it is left out\n"
            "PM_DRIVES: entry \"7=/x\" does not start with a drive letter A to Z; it is left out\n"
            "PM_DRIVES: no usable entry; the drives come from the mount table\n");
  EXPECT_NE(map->letterMask() & (1U << 2), 0U);
  EXPECT_EQ(map->drive(2).path, "/");
}

bool ext4Only(const MountEntry& entry) {
  return !isSystemMountPoint(entry.mountPoint) && entry.fsType == "ext4";
}

TEST(DriveMapTest, MountTableLettersStayWhileMountsComeAndGo) {
  std::string table = mountLine(1, "8:0", "/", "ext4", "/dev/sda") +
                      mountLine(2, "0:5", "/proc", "proc", "proc") +
                      mountLine(3, "8:1", "/home", "ext4", "/dev/sda1") +
                      mountLine(4, "8:0", "/srv/bind", "ext4", "/dev/sda") +  // second mount of C
                      mountLine(5, "0:9", "/tmp", "tmpfs", "tmpfs") +
                      mountLine(6, "8:2", "/dev/ext", "ext4", "/dev/sda2") +  // a system folder
                      mountLine(7, "8:3", "/data", "ext4", "/dev/sda3");
  bool changed = true;
  auto map = DriveMap::fromMountTable(std::make_unique<FakeMounts>(&table, &changed), ext4Only);
  EXPECT_EQ(map->letterMask(), (1U << 2) | (1U << 3) | (1U << 4));
  EXPECT_EQ(map->drive(2).path, "/");
  EXPECT_EQ(map->drive(3).path, "/home");
  EXPECT_EQ(map->drive(4).path, "/data");

  // /home goes away: D stays, not ready; a new mount does not take D.
  table = mountLine(1, "8:0", "/", "ext4", "/dev/sda") + mountLine(7, "8:3", "/data", "ext4", "/dev/sda3") +
          mountLine(8, "8:4", "/backup", "ext4", "/dev/sda4");
  changed = true;
  EXPECT_EQ(map->drive(3).state, Drive::State::NotReady);
  EXPECT_EQ(map->drive(4).state, Drive::State::Mapped);
  EXPECT_EQ(map->drive(5).path, "/backup");
  EXPECT_EQ(map->letterMask(), (1U << 2) | (1U << 3) | (1U << 4) | (1U << 5));

  // /home comes back, on another device even: it takes D again.
  table += mountLine(9, "8:9", "/home", "ext4", "/dev/sdb1");
  changed = true;
  EXPECT_EQ(map->drive(3).state, Drive::State::Mapped);
  EXPECT_EQ(map->drive(3).path, "/home");
  EXPECT_EQ(map->drive(5).path, "/backup");
}

TEST(DriveMapTest, MountTableIsReadAgainOnlyWhenItChanged) {
  std::string table = mountLine(1, "8:0", "/", "ext4", "/dev/sda");
  bool changed = true;
  auto map = DriveMap::fromMountTable(std::make_unique<FakeMounts>(&table, &changed), ext4Only);
  EXPECT_EQ(map->letterMask(), 1U << 2);
  table += mountLine(2, "8:1", "/home", "ext4", "/dev/sda1");
  EXPECT_EQ(map->letterMask(), 1U << 2) << "no change event, so the old table stands";
  changed = true;
  EXPECT_EQ(map->letterMask(), (1U << 2) | (1U << 3));
}

TEST(AllocationTest, ScalesBlocksIntoSectorsAndDoublesLargeCounts) {
  struct Case {
    std::uint64_t unitBytes, units, avail;
    ULONG sectorUnit, cUnit, cAvail;
  };
  const Case cases[] = {
      {4096, 1024, 256, 8, 1024, 256},
      {512, 10, 0, 1, 10, 0},
      {1024, 0xFFFFFFFFULL, 1, 2, 0xFFFFFFFFU, 1},
      {4096, 0x100000000ULL, 0x80000000ULL, 16, 0x80000000U, 0x40000000U},
      {4096, 0x300000000ULL, 5, 32, 0xC0000000U, 1},
      {256, 8, 4, 1, 4, 2},  // blocks below a sector are counted in sectors
  };
  for (const Case& c : cases) {
    const FSALLOCATE a = allocationOf({c.unitBytes, c.units, c.avail, 7});
    EXPECT_EQ(a.cbSector, 512);
    EXPECT_EQ(a.cSectorUnit, c.sectorUnit) << c.units;
    EXPECT_EQ(a.cUnit, c.cUnit) << c.units;
    EXPECT_EQ(a.cUnitAvail, c.cAvail) << c.units;
    EXPECT_EQ(a.idFileSystem, 7U);
  }
}

TEST_F(DriveCallsTest, AllocationAndLabelsThroughTheProbe) {
  setDriveMap(DriveMap::fromText("C=/|SYSTEM;D=/d;E=/e;F=/f|EXACTLY11CH;G=/g|TWELVE_CHARS;H=/h"));
  m_probe->figuresByPath["/"] = {4096, 1000, 250, 1};
  m_probe->figuresByPath["/d"] = {4096, 8, 8, 2};
  m_probe->figuresByPath["/f"] = {4096, 8, 8, 2};
  m_probe->figuresByPath["/g"] = {4096, 8, 8, 2};
  m_probe->labelsByPath["/d"] = "FROMDISK";
  m_probe->labelsByPath["/f"] = "IGNORED";
  m_probe->figuresByPath["/e"] = {4096, 8, 8, 2};
  m_probe->figuresByPath["/h"] = {4096, 8, 8, 2};
  m_probe->labelsByPath["/h"] = "A MUCH LONGER DISK LABEL";

  FSALLOCATE a{};
  ASSERT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_EQ(a.cSectorUnit * a.cUnit * a.cbSector, 4096U * 1000U);
  EXPECT_EQ(a.cSectorUnit * a.cUnitAvail * a.cbSector, 4096U * 250U);

  struct Case {
    ULONG drive;
    const char* label;
  };
  const Case cases[] = {{3, "SYSTEM"},      {4, "FROMDISK"},    {5, ""},
                        {6, "EXACTLY11CH"}, {7, "TWELVE_CHAR"}, {8, "A MUCH LONG"}};
  for (const Case& c : cases) {
    char buffer[20];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(DosQueryFSInfo(c.drive, FSIL_VOLSER, buffer, sizeof buffer), NO_ERROR);
    FSINFO info{};
    std::memcpy(&info, buffer, sizeof info);
    EXPECT_EQ(info.vol.cch, std::strlen(c.label));
    EXPECT_STREQ(info.vol.szVolLabel, c.label);
  }
}

// A sampling cycle asks every drive again and again: while the same file system answers at a
// drive's path (the same identity for figures and the label), the mount table
// is not looked at; when another one answers there (its mount
// went away), it is, and the drive is not ready.
TEST_F(DriveCallsTest, MountTableIsAskedOnlyWhenAnotherFileSystemAnswersAtTheDrive) {
  std::string table =
      mountLine(1, "8:0", "/", "ext4", "/dev/sda") + mountLine(2, "8:1", "/home", "ext4", "/dev/sda1");
  bool changed = true;
  int polls = 0;
  setDriveMap(DriveMap::fromMountTable(std::make_unique<FakeMounts>(&table, &changed, &polls), ext4Only));
  m_probe->figuresByPath["/home"] = {4096, 100, 50, 2, 42};
  m_probe->labelsByPath["/home"] = "HOME";
  FSALLOCATE a{};
  ASSERT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  const int pollsBefore = polls;
  FSINFO info{};
  ASSERT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  ASSERT_EQ(DosQueryFSInfo(4, FSIL_VOLSER, &info, sizeof info), NO_ERROR);
  EXPECT_EQ(polls, pollsBefore) << "the same file system answered";
  EXPECT_EQ(a.cUnit, 100U);
  EXPECT_STREQ(info.vol.szVolLabel, "HOME");

  // /home is unmounted: its folder now lies on the root's file system.
  table = mountLine(1, "8:0", "/", "ext4", "/dev/sda");
  changed = true;
  m_probe->figuresByPath["/home"] = {4096, 999, 9, 1, 7};
  EXPECT_EQ(DosQueryFSInfo(4, FSIL_VOLSER, &info, sizeof info), ERROR_NOT_READY);
  EXPECT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), ERROR_NOT_READY);

  // A probe that gives no identity leaves every query to the mount table.
  m_probe->figuresByPath["/"] = {4096, 10, 5, 1, 0};
  ASSERT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  const int pollsAtRoot = polls;
  ASSERT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_GT(polls, pollsAtRoot);
}

// The drive calls answer from the map and the probe as they stand at the call, also when
// another thread replaced them since this thread's last call.
TEST_F(DriveCallsTest, MapOrProbeReplacedOnAnotherThreadIsUsedAtTheNextCall) {
  setDriveMap(DriveMap::fromText("D=/d"));
  m_probe->figuresByPath["/d"] = {4096, 100, 50, 2, 42};
  FSALLOCATE a{};
  ASSERT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_EQ(a.cUnit, 100U);

  auto other = std::make_shared<FakeProbe>();
  other->figuresByPath["/d"] = {4096, 200, 50, 2, 42};
  other->figuresByPath["/e"] = {4096, 300, 50, 2, 43};
  std::thread([&] { setFsProbe(other); }).join();
  ASSERT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_EQ(a.cUnit, 200U);

  std::thread([] { setDriveMap(DriveMap::fromText("E=/e")); }).join();
  EXPECT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), ERROR_INVALID_DRIVE);
  ASSERT_EQ(DosQueryFSInfo(5, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_EQ(a.cUnit, 300U);
}

// A sampling cycle asks a drive for its figures and then for its label: the label query right
// after the figures of the same drive answers for the file system they found, without asking
// the file system a second time. Any other call between them, or a query from another thread,
// asks it again, and the next figures query sees a file system that has gone.
TEST_F(DriveCallsTest, LabelRightAfterTheFiguresOfTheSameDriveAsksTheFileSystemOnce) {
  setDriveMap(DriveMap::fromText("D=/d;E=/e|MAPPED"));
  m_probe->figuresByPath["/d"] = {4096, 100, 50, 2, 42};
  m_probe->figuresByPath["/e"] = {4096, 100, 50, 2, 43};
  m_probe->labelsByPath["/d"] = "DISK";
  FSALLOCATE a{};
  FSINFO info{};
  auto reads = [&](const std::function<void()>& calls) {
    const int before = m_probe->figureReads;
    calls();
    return m_probe->figureReads - before;
  };
  auto alloc = [&](ULONG drive) { ASSERT_EQ(DosQueryFSInfo(drive, FSIL_ALLOC, &a, sizeof a), NO_ERROR); };
  auto volser = [&](ULONG drive) {
    ASSERT_EQ(DosQueryFSInfo(drive, FSIL_VOLSER, &info, sizeof info), NO_ERROR);
  };
  alloc(4);  // the map learns the file system at /d
  volser(4);

  EXPECT_EQ(reads([&] {
              alloc(4);
              volser(4);
            }),
            1);
  EXPECT_STREQ(info.vol.szVolLabel, "DISK");
  EXPECT_EQ(reads([&] {
              alloc(5);
              volser(5);
            }),
            1);
  EXPECT_STREQ(info.vol.szVolLabel, "MAPPED");
  EXPECT_EQ(reads([&] {
              volser(4);
              volser(4);
            }),
            2)
      << "only figures confirm a drive";
  EXPECT_STREQ(info.vol.szVolLabel, "DISK") << "E's label stays with E";
  EXPECT_EQ(reads([&] {
              alloc(4);
              alloc(5);
              volser(4);
            }),
            3)
      << "another drive came between";
  EXPECT_EQ(reads([&] {
              alloc(4);
              EXPECT_EQ(DosQueryFSInfo(4, 99, &info, sizeof info), ERROR_INVALID_LEVEL);
              volser(4);
            }),
            2)
      << "a failed call came between";
  EXPECT_EQ(reads([&] {
              alloc(4);
              std::thread([&] { volser(4); }).join();
            }),
            2)
      << "the label was asked on another thread";

  // The file system at /d goes away between the two: the label answers for the one the figures
  // found, and the next cycle's figures find the drive not ready.
  alloc(4);
  m_probe->figuresByPath.erase("/d");
  volser(4);
  EXPECT_STREQ(info.vol.szVolLabel, "DISK");
  EXPECT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), ERROR_NOT_READY);
  EXPECT_EQ(DosQueryFSInfo(4, FSIL_VOLSER, &info, sizeof info), ERROR_NOT_READY);
}

// A file system's own label is read once for each file system that comes to a drive: the same
// identity at the drive's path keeps it (a sampling cycle opens nothing); another file system
// there, or a drive that went away and came back, reads it again.
TEST_F(DriveCallsTest, LabelIsReadOnceForEachFileSystemAtTheDrive) {
  setDriveMap(DriveMap::fromText("D=/d"));
  auto labelOfD = [] {
    FSINFO info{};
    const APIRET rc = DosQueryFSInfo(4, FSIL_VOLSER, &info, sizeof info);
    return rc == NO_ERROR ? std::string(info.vol.szVolLabel) : "rc " + std::to_string(rc);
  };
  m_probe->figuresByPath["/d"] = {4096, 100, 50, 2, 42};
  m_probe->labelsByPath["/d"] = "FIRST";
  EXPECT_EQ(labelOfD(), "FIRST");
  EXPECT_EQ(labelOfD(), "FIRST");
  EXPECT_EQ(labelOfD(), "FIRST");
  EXPECT_EQ(m_probe->labelReads, 1);

  m_probe->figuresByPath["/d"] = {4096, 100, 50, 2, 43};  // another file system at /d
  m_probe->labelsByPath["/d"] = "SECOND";
  EXPECT_EQ(labelOfD(), "SECOND");
  EXPECT_EQ(m_probe->labelReads, 2);

  m_probe->figuresByPath.erase("/d");  // gone
  EXPECT_EQ(labelOfD(), "rc " + std::to_string(ERROR_NOT_READY));
  m_probe->figuresByPath["/d"] = {4096, 100, 50, 2, 42};  // the first one back
  m_probe->labelsByPath["/d"] = "FIRST";
  EXPECT_EQ(labelOfD(), "FIRST");
  EXPECT_EQ(m_probe->labelReads, 3);

  // A probe that gives no identity is asked every time.
  m_probe->figuresByPath["/d"] = {4096, 100, 50, 2, 0};
  EXPECT_EQ(labelOfD(), "FIRST");
  EXPECT_EQ(labelOfD(), "FIRST");
  EXPECT_EQ(m_probe->labelReads, 5);
}

TEST_F(DriveCallsTest, MapComesFromPmDrivesWhenItIsSet) {
  ::setenv("PM_DRIVES", "C=/;M=/media/usb|USB STICK", 1);
  setDriveMap(nullptr);
  m_probe->figuresByPath["/media/usb"] = {512, 100, 50, 3};
  FSINFO info{};
  ASSERT_EQ(DosQueryFSInfo(13, FSIL_VOLSER, &info, sizeof info), NO_ERROR);
  EXPECT_STREQ(info.vol.szVolLabel, "USB STICK");
  ULONG disk = 0;
  ULONG mask = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &mask), NO_ERROR);
  EXPECT_EQ(mask, (1U << 2) | (1U << 12));
  ::unsetenv("PM_DRIVES");
  setDriveMap(nullptr);
}

TEST_F(DriveCallsTest, ReturnCodes) {
  setDriveMap(DriveMap::fromText("C=/;E=/gone"));
  m_probe->figuresByPath["/"] = {4096, 10, 5, 1};
  FSALLOCATE a{};
  char small[10];
  FSINFO info{};
  EXPECT_EQ(DosQueryFSInfo(27, FSIL_ALLOC, &a, sizeof a), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), ERROR_INVALID_DRIVE);
  EXPECT_EQ(DosQueryFSInfo(5, FSIL_ALLOC, &a, sizeof a), ERROR_NOT_READY);
  EXPECT_EQ(DosQueryFSInfo(5, FSIL_VOLSER, &info, sizeof info), ERROR_NOT_READY);
  EXPECT_EQ(DosQueryFSInfo(3, 3, &a, sizeof a), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, &a, sizeof a - 1), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQueryFSInfo(3, FSIL_VOLSER, small, sizeof small), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosQueryFSInfo(3, FSIL_ALLOC, nullptr, sizeof a), ERROR_BUFFER_OVERFLOW);
}

TEST_F(DriveCallsTest, CurrentDiskIsTheLongestPrefixOfTheCurrentFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  char pattern[] = "/tmp/plenora-cwd-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path tmp = pattern;
  const std::string inner = (tmp / "inner").string();
  std::filesystem::create_directories(inner);
  setDriveMap(DriveMap::fromText("C=/;D=" + tmp.string() + ";E=" + inner + ";Z=" + inner + "x"));
  m_probe->figuresByPath[inner] = {4096, 10, 5, 1};
  std::filesystem::current_path(inner);
  ULONG disk = 0;
  ULONG mask = 0;
  EXPECT_EQ(DosQueryCurrentDisk(&disk, &mask), NO_ERROR);
  EXPECT_EQ(disk, 5U);
  EXPECT_EQ(mask, (1U << 2) | (1U << 3) | (1U << 4) | (1U << 25));
  FSALLOCATE a{};
  EXPECT_EQ(DosQueryFSInfo(0, FSIL_ALLOC, &a, sizeof a), NO_ERROR) << "drive 0 is the current drive";
  EXPECT_EQ(a.cUnit, 10U);
  std::filesystem::current_path(before);
  std::filesystem::remove_all(tmp);
}

// Real file systems: tmpfs mounts of known sizes. Needs root.
class TmpfsDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "mounting needs root";
    }
    char pattern[] = "/tmp/plenora-drive-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_base = pattern;
    m_point = m_base + "/vol";
    std::filesystem::create_directories(m_point);
    setFsProbe(nullptr);
  }
  void TearDown() override {
    if (m_mounted) {
      ::umount2(m_point.c_str(), MNT_DETACH);
    }
    if (!m_base.empty()) {
      std::filesystem::remove_all(m_base);
    }
    setDriveMap(nullptr);
  }
  bool mountTmpfs(const char* size) {
    const std::string options = std::string("size=") + size;
    m_mounted = ::mount("plenora-test", m_point.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return m_mounted;
  }
  void unmount() {
    ASSERT_EQ(::umount2(m_point.c_str(), 0), 0);
    m_mounted = false;
  }
  std::string m_base;
  std::string m_point;
  bool m_mounted = false;
};

TEST_F(TmpfsDriveTest, FiguresOfAMappedTmpfs) {
  if (!mountTmpfs("4m")) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  setDriveMap(DriveMap::fromText("T=" + m_point + "|SCRATCH"));
  FSALLOCATE a{};
  ASSERT_EQ(DosQueryFSInfo(20, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_EQ(std::uint64_t{a.cSectorUnit} * a.cUnit * a.cbSector, 4U * 1024U * 1024U);
  EXPECT_EQ(a.cUnitAvail, a.cUnit);
  FSINFO info{};
  ASSERT_EQ(DosQueryFSInfo(20, FSIL_VOLSER, &info, sizeof info), NO_ERROR);
  EXPECT_STREQ(info.vol.szVolLabel, "SCRATCH");
}

TEST_F(TmpfsDriveTest, UnmountedDriveIsNotReadyAndTakesItsLetterBackWhenRemounted) {
  if (!mountTmpfs("2m")) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  const std::string base = m_base;
  // The real mount table, taking this test's tmpfs as storage.
  setDriveMap(DriveMap::fromMountTable(std::make_unique<ProcMountSource>(), [base](const MountEntry& e) {
    return e.mountPoint.compare(0, base.size(), base) == 0 && e.fsType == "tmpfs";
  }));
  ULONG disk = 0;
  ULONG mask = 0;
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &mask), NO_ERROR);
  ASSERT_EQ(mask, (1U << 2) | (1U << 3));
  FSALLOCATE a{};
  ASSERT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_EQ(std::uint64_t{a.cSectorUnit} * a.cUnit * a.cbSector, 2U * 1024U * 1024U);

  unmount();
  EXPECT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), ERROR_NOT_READY);
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &mask), NO_ERROR);
  EXPECT_EQ(mask, (1U << 2) | (1U << 3)) << "the letter stays while its mount is gone";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(m_point);
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &mask), NO_ERROR);
  EXPECT_EQ(disk, 3U) << "the bare folder lies on C";
  ASSERT_TRUE(mountTmpfs("8m"));
  ASSERT_EQ(DosQueryCurrentDisk(&disk, &mask), NO_ERROR);
  std::filesystem::current_path(before);
  EXPECT_EQ(disk, 4U) << "mounted again, the folder is D";

  ASSERT_EQ(DosQueryFSInfo(4, FSIL_ALLOC, &a, sizeof a), NO_ERROR);
  EXPECT_EQ(std::uint64_t{a.cSectorUnit} * a.cUnit * a.cbSector, 8U * 1024U * 1024U);
}

}  // namespace
}  // namespace pm::dos
