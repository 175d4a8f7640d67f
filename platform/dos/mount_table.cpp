// Parsing and watching the kernel's mount table.
#include "dos/mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>

namespace pm::dos {
namespace {

// Splits a line at blanks; the kernel never puts two blanks in a row.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) {
      end = line.size();
    }
    if (end > start) {
      fields.push_back(line.substr(start, end - start));
    }
    start = end + 1;
  }
  return fields;
}

// The kernel writes blank, tab, newline and backslash in names as \ and three octal digits.
std::string unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string_view digits = text.substr(i + 1, 3);
      bool octal = true;
      unsigned value = 0;
      for (char c : digits) {
        octal = octal && c >= '0' && c <= '7';
        value = value * 8U + static_cast<unsigned>(c - '0');
      }
      if (octal && value <= 0xFFU) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool parseDevice(std::string_view text, unsigned& major, unsigned& minor) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  const char* end = text.data() + colon;
  auto first = std::from_chars(text.data(), end, major);
  auto second = std::from_chars(end + 1, text.data() + text.size(), minor);
  return first.ec == std::errc() && first.ptr == end && second.ec == std::errc() &&
         second.ptr == text.data() + text.size();
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool isAtOrBelow(std::string_view path, std::string_view folder) {
  if (folder == "/") {
    return startsWith(path, folder);
  }
  return startsWith(path, folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::vector<std::string_view> fields = fieldsOf(text.substr(start, end - start));
    start = end + 1;
    // id parent major:minor root mount-point options [optional fields...] - type source options
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") {
      ++dash;
    }
    if (dash + 2 >= fields.size()) {
      continue;
    }
    MountEntry entry;
    if (!parseDevice(fields[2], entry.major, entry.minor)) {
      continue;
    }
    entry.root = unescape(fields[3]);
    entry.mountPoint = unescape(fields[4]);
    entry.fsType = unescape(fields[dash + 1]);
    entry.source = unescape(fields[dash + 2]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool holdsStorage(const MountEntry& entry) {
  static constexpr std::array<std::string_view, 14> kNetwork = {
      "nfs", "nfs4", "cifs",      "smb3",  "smbfs",  "ncpfs", "9p",
      "afs", "ceph", "glusterfs", "davfs", "lustre", "gfs2",  "ocfs2"};
  const std::string_view type = entry.fsType;
  for (std::string_view network : kNetwork) {
    if (type == network) {
      return true;
    }
  }
  if (type == "fuse" || type == "fuseblk" || startsWith(type, "fuse.")) {
    return true;
  }
  // A block device backs it when the source names one. The device number alone does not
  // tell: btrfs reports an anonymous device.
  if (startsWith(entry.source, "/dev/")) {
    struct stat info {};
    return ::stat(entry.source.c_str(), &info) == 0 && S_ISBLK(info.st_mode);
  }
  return false;
}

bool isSystemMountPoint(std::string_view mountPoint) {
  if (isAtOrBelow(mountPoint, "/run/media")) {
    return false;
  }
  // Package images under /snap are loop-mounted block devices too, one per package; they are
  // the system's, not storage a user fills.
  return isAtOrBelow(mountPoint, "/proc") || isAtOrBelow(mountPoint, "/sys") ||
         isAtOrBelow(mountPoint, "/dev") || isAtOrBelow(mountPoint, "/run") ||
         isAtOrBelow(mountPoint, "/snap");
}

ProcMountSource::ProcMountSource() : m_fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}

ProcMountSource::~ProcMountSource() {
  if (m_fd >= 0) {
    ::close(m_fd);
  }
}

std::string ProcMountSource::read() {
  std::string text;
  if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
    return text;
  }
  std::array<char, 8192> chunk{};
  for (;;) {
    const ssize_t got = ::read(m_fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return text;
}

bool ProcMountSource::changed() {
  if (m_fd < 0) {
    return false;
  }
  // The kernel reports each change to the first poll after it, so this poll also takes the
  // event: the read that follows sees the new table.
  pollfd watch{m_fd, POLLPRI, 0};
  return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)) != 0;
}

}  // namespace pm::dos
