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
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/platform_lock.h"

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

std::string labelFromIoctl(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY | O_NONBLOCK);
  if (fd < 0) {
    return {};
  }
  std::array<char, FSLABEL_MAX + 1> label{};
  const int rc = ::ioctl(fd, FS_IOC_GETFSLABEL, label.data());
  ::close(fd);
  if (rc != 0) {
    return {};
  }
  label.back() = '\0';
  return label.data();
}

// The label whose by-label link names the block device that holds path.
std::string labelFromByLabel(const std::string& path) {
  struct stat holder {};
  if (::stat(path.c_str(), &holder) != 0) {
    return {};
  }
  DIR* folder = ::opendir("/dev/disk/by-label");
  if (folder == nullptr) {
    return {};
  }
  std::string found;
  while (const dirent* item = ::readdir(folder)) {
    if (item->d_name[0] == '.') {
      continue;
    }
    const std::string link = std::string("/dev/disk/by-label/") + item->d_name;
    struct stat device {};
    if (::stat(link.c_str(), &device) == 0 && S_ISBLK(device.st_mode) && device.st_rdev == holder.st_dev) {
      found = decodeLabelLink(item->d_name);
      break;
    }
  }
  ::closedir(folder);
  return found;
}

std::mutex& probeMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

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
  FsFigures figures;
  // Counts are in fragments; older kernels leave the fragment size 0.
  figures.unitBytes = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  figures.units = info.f_blocks;
  figures.unitsAvail = info.f_bavail;
  figures.fileSystemId = static_cast<std::uint32_t>(info.f_fsid & 0xFFFFFFFFU);
  return figures;
}

std::string SystemFsProbe::label(const std::string& path) {
  std::string label = labelFromIoctl(path);
  if (label.empty()) {
    label = labelFromByLabel(path);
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
  core::PlatformLock lock(probeMutex());
  std::swap(probeSlot(), probe);
  return probe;
}

}  // namespace pm::dos
