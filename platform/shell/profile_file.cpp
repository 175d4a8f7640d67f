// Profile files on disk: locations, reading, setting corrupt files aside, and atomic saves.
#include "shell/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "core/file_read.h"
#include "core/unique_fd.h"
#include "shell/profile_text.h"
#include "shell/profile_trace.h"

namespace pm::shell {
namespace {

std::string envOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string programName() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) {
    return "pm";
  }
  const std::string path(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string profileDirectory() {
  std::string dir = envOrEmpty("PM_PROFILE_DIR");
  if (!dir.empty()) {
    return dir;
  }
  const std::string config = envOrEmpty("XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') {
    return config + "/" + programName();
  }
  const std::string home = envOrEmpty("HOME");
  return home.empty() ? std::string() : home + "/.config/" + programName();
}

// Creates every missing folder of path, owner-only, as mkdir -p would.
bool makeDirectories(const std::string& path) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') {
      continue;
    }
    const std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Links followed before a profile's path is called a loop, as the kernel's own bound.
constexpr int kMaxLinks = 40;

// A profile that is a symbolic link is saved where the link points, so that the rename of a
// save replaces the file and keeps the link. That holds for a link whose target does not exist
// yet too: the first save makes the file there. Each link is read by hand so that a dangling
// one still leads somewhere; a chain longer than the kernel follows is left as it is, and the
// open then fails.
std::string followLink(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return current;
    }
    char target[4096];
    const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    if (n <= 0) {
      return current;
    }
    const std::string link(target, static_cast<std::size_t>(n));
    if (link.front() == '/') {
      current = link;
    } else {
      current = directoryOf(current).append("/").append(link);
    }
  }
  return path;
}

void syncDirectory(const std::string& dir) {
  core::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) {
    ::fsync(fd.get());
  }
}

enum class ReadResult { Ok, Missing, TooLarge, Failed };

// Through the one reader of outside files: a FIFO or device named as a profile is refused
// instead of blocking, and a file past the bound is not read at all.
ReadResult readFile(const std::string& path, std::string& out) {
  const core::FileReadResult result = core::readWholeFile(path, kMaxProfileFileSize, out);
  switch (result.status) {
    case core::FileReadStatus::Ok: return ReadResult::Ok;
    case core::FileReadStatus::Missing: return ReadResult::Missing;
    case core::FileReadStatus::TooLarge: return ReadResult::TooLarge;
    case core::FileReadStatus::NotRegular:
    case core::FileReadStatus::Failed: break;
  }
  trace("profile %s: %s", path.c_str(), core::fileReadText(result));
  return ReadResult::Failed;
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
  return text;
}

// Moves from to a name that does not exist yet, never replacing a file.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return false;
  }
  // File systems without RENAME_NOREPLACE: a hard link refuses an existing name just as well.
  if (::link(from.c_str(), to.c_str()) != 0) {
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

// Sets a file that does not parse aside under NAME.corrupt-YYYYMMDDhhmmss.
bool setAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + utcStamp();
  for (int n = 1; n < 1000; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    if (renameNoReplace(path, target)) {
      syncDirectory(directoryOf(path));
      trace("profile %s does not parse; kept as %s", path.c_str(), target.c_str());
      return true;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  trace("profile %s does not parse and could not be set aside", path.c_str());
  return false;
}

// The exclusive lock of one profile, held while it lives.
class ProfileLock {
 public:
  explicit ProfileLock(const std::string& path)
      // O_NOFOLLOW: a link planted at NAME.lock must not make us create or lock a file
      // elsewhere; the save then fails instead.
      : m_fd(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)) {
    if (!m_fd.valid()) {
      return;
    }
    int rc = 0;
    do {
      rc = ::flock(m_fd.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    m_held = rc == 0;
  }
  bool held() const { return m_held; }

 private:
  core::UniqueFd m_fd;
  bool m_held = false;
};

// Under the lock, what the file holds now; a file that does not parse is set aside first.
std::optional<ProfileData> currentContent(const std::string& path) {
  std::string text;
  switch (readFile(path, text)) {
    case ReadResult::Missing: return ProfileData{};
    case ReadResult::Failed: return std::nullopt;
    case ReadResult::TooLarge: break;
    case ReadResult::Ok:
      if (auto data = parseProfileText(text)) {
        return data;
      }
      break;
  }
  if (!setAside(path)) {
    return std::nullopt;
  }
  return ProfileData{};
}

// Temporary files of saves that never finished; only a saver that holds the lock writes one,
// so any that exist while we hold it are left over from a process that died.
void removeStaleTemporaries(const std::string& path) {
  const std::string dir = directoryOf(path);
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".tmp-";
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) {
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    // Only names that mkostemp makes: the prefix and six characters.
    const std::string_view name(entry->d_name);
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces the file at path with text so that a crash leaves the old or the new file.
bool replaceFile(const std::string& path, const std::string& text) {
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  // The rename would replace a file whatever its mode; one the user made read-only is left
  // alone, as a write into it would be refused. Its mode is looked at as well as access(),
  // since access() lets root write everything.
  if (exists && ((old.st_mode & 0222U) == 0 || ::access(path.c_str(), W_OK) != 0)) {
    errno = EACCES;
    return false;
  }
  std::string temp = path + ".tmp-XXXXXX";
  core::UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.valid()) {
    return false;
  }
  if (exists) {
    ::fchmod(fd.get(), old.st_mode & 07777U);
  }
  if (!writeAll(fd.get(), text) || ::fsync(fd.get()) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  syncDirectory(directoryOf(path));
  return true;
}

}  // namespace

std::string profilePath(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return followLink(name);
  }
  if (name.empty() || name == "." || name == "..") {
    return {};
  }
  const std::string dir = profileDirectory();
  if (dir.empty() || !makeDirectories(dir)) {
    return {};
  }
  return followLink(dir + "/" + name);
}

std::optional<ProfileData> loadProfile(const std::string& path) {
  std::string text;
  switch (readFile(path, text)) {
    case ReadResult::Missing: return ProfileData{};
    case ReadResult::Failed: return std::nullopt;
    case ReadResult::TooLarge: trace("profile %s: larger than a profile may be", path.c_str()); break;
    case ReadResult::Ok: {
      ProfileParseError error;
      if (auto data = parseProfileText(text, &error)) {
        return data;
      }
      trace("profile %s: line %zu: %s", path.c_str(), error.line, error.what.c_str());
      break;
    }
  }
  // Another process may have replaced the file meanwhile; decide under the lock.
  ProfileLock lock(path);
  if (!lock.held()) {
    return ProfileData{};
  }
  auto data = currentContent(path);
  return data ? std::move(*data) : ProfileData{};
}

bool saveProfile(const std::string& path, const std::vector<ProfileChange>& changes) {
  ProfileLock lock(path);
  if (!lock.held()) {
    trace("profile %s: cannot take the lock", path.c_str());
    return false;
  }
  std::optional<ProfileData> data = currentContent(path);
  if (!data) {
    return false;
  }
  removeStaleTemporaries(path);
  applyChanges(*data, changes);
  const std::string text = formatProfileText(*data);
  // What the reader would refuse is never written: the old file stays as it is.
  if (text.size() > kMaxProfileFileSize) {
    trace("profile %s: the save would make it larger than a profile may be", path.c_str());
    return false;
  }
  if (!replaceFile(path, text)) {
    trace("profile %s: cannot write it (%s)", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace pm::shell
