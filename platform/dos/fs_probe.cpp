// The system file-system probe: statvfs and the ways Linux keeps volume labels.
#include "dos/fs_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "core/platform_lock.h"
#include "dos/mount_table.h"

namespace pm::dos {
namespace {

// /dev/disk/by-label writes unsafe bytes of a label as \xHH.
std::string decodeLabelLink(const char* name) {
  std::string out;
  for (std::size_t i = 0; name[i] != '\0'; ++i) {
    if (name[i] == '\\' && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) != 0 &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3])) != 0) {
      const char hex[3] = {name[i + 2], name[i + 3], '\0'};
      out.push_back(static_cast<char>(std::strtoul(hex, nullptr, 16)));
      i += 3;
      continue;
    }
    out.push_back(name[i]);
  }
  return out;
}

// The label the file system itself gives, empty when it has none; nothing when it cannot say
// (the ioctl is not supported there, or the folder cannot be opened).
std::optional<std::string> labelFromIoctl(int fd) {
  std::array<char, FSLABEL_MAX + 1> label{};
  if (::ioctl(fd, FS_IOC_GETFSLABEL, label.data()) != 0) {
    return std::nullopt;
  }
  label.back() = '\0';
  return std::string(label.data());
}

int openFolder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NONBLOCK);
}

FsFigures figuresOf(const struct statvfs& info) {
  FsFigures figures;
  // Counts are in fragments; older kernels leave the fragment size 0.
  figures.unitBytes = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  figures.units = info.f_blocks;
  figures.unitsAvail = info.f_bavail;
  figures.fileSystemId = static_cast<std::uint32_t>(info.f_fsid & 0xFFFFFFFFU);
  figures.identity = info.f_fsid;
  return figures;
}

// The labels of /dev/disk/by-label by the block device they name. The folder is read once and
// again only after the mount table changed, so a drive whose file system cannot say its label
// costs one stat and a poll per query instead of a scan of every link.
class ByLabelCache {
 public:
  // The label of the block device holding the folder open as fd (or, without one, at path).
  std::string labelOf(int fd, const std::string& path) {
    struct stat holder {};
    if ((fd >= 0 ? ::fstat(fd, &holder) : ::stat(path.c_str(), &holder)) != 0) {
      return {};
    }
    core::PlatformLock lock(m_mutex);
    if (!m_mounts) {
      m_mounts = std::make_unique<ProcMountSource>();
      m_mounts->read();
      scan();
    } else if (m_mounts->changed()) {
      m_mounts->read();
      scan();
    }
    auto found = m_labels.find(holder.st_dev);
    return found == m_labels.end() ? std::string() : found->second;
  }

 private:
  void scan() {
    m_labels.clear();
    DIR* folder = ::opendir("/dev/disk/by-label");
    if (folder == nullptr) {
      return;
    }
    while (const dirent* item = ::readdir(folder)) {
      if (item->d_name[0] == '.') {
        continue;
      }
      const std::string link = std::string("/dev/disk/by-label/") + item->d_name;
      struct stat device {};
      if (::stat(link.c_str(), &device) == 0 && S_ISBLK(device.st_mode)) {
        m_labels.emplace(device.st_rdev, decodeLabelLink(item->d_name));  // the first link wins
      }
    }
    ::closedir(folder);
  }

  std::mutex m_mutex;  // guards everything below
  std::unique_ptr<ProcMountSource> m_mounts;
  std::map<dev_t, std::string> m_labels;
};

ByLabelCache& byLabel() {
  static auto* cache = new ByLabelCache;
  return *cache;
}

std::mutex& probeMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::atomic<std::uint64_t> g_probeReplacements{0};

std::shared_ptr<FsProbe>& probeSlot() {
  static auto* slot = new std::shared_ptr<FsProbe>(std::make_shared<SystemFsProbe>());
  return *slot;
}

}  // namespace

std::optional<FsFigures> SystemFsProbe::figures(const std::string& path) {
  struct statvfs info {};
  int rc = 0;
  do {
    rc = ::statvfs(path.c_str(), &info);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    return std::nullopt;
  }
  return figuresOf(info);
}

std::string SystemFsProbe::label(const std::string& path) {
  const int fd = openFolder(path);
  std::optional<std::string> own;
  if (fd >= 0) {
    own = labelFromIoctl(fd);
  }
  // An empty label from the file system is its answer: it has none.
  std::string label = own ? *own : byLabel().labelOf(fd, path);
  if (fd >= 0) {
    ::close(fd);
  }
  return label;
}

std::shared_ptr<FsProbe> fsProbe() {
  core::PlatformLock lock(probeMutex());
  return probeSlot();
}

std::shared_ptr<FsProbe> setFsProbe(std::shared_ptr<FsProbe> probe) {
  if (!probe) {
    probe = std::make_shared<SystemFsProbe>();
  }
  {
    core::PlatformLock lock(probeMutex());
    std::swap(probeSlot(), probe);
  }
  g_probeReplacements.fetch_add(1, std::memory_order_release);
  return probe;
}

std::uint64_t fsProbeReplacements() {
  return g_probeReplacements.load(std::memory_order_acquire);
}

}  // namespace pm::dos
