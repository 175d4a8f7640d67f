// Making the channel's socket safely.
#include "control/listen_socket.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pm::control {
namespace {

constexpr int kBacklog = 8;

std::string errnoText() {
  return std::strerror(errno);
}

// The folder must be a directory of this user that no one else may enter or change.
bool checkFolder(int dirFd, const std::string& folder, std::string& whyNot) {
  struct stat st {};
  if (::fstat(dirFd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    whyNot = folder + " is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    whyNot = folder + " belongs to another user";
    return false;
  }
  if ((st.st_mode & 077U) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777U);
    whyNot = folder + " is open to other users (mode " + mode + "); use a folder only you can enter";
    return false;
  }
  return true;
}

// A name in the folder as a path that goes through the folder's descriptor.
std::string throughDescriptor(int dirFd, const std::string& name) {
  return "/proc/self/fd/" + std::to_string(dirFd) + "/" + name;
}

bool fillAddress(sockaddr_un& address, const std::string& path) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when some program accepts connections on the socket at the path.
bool someoneListens(const std::string& path) {
  sockaddr_un address{};
  if (!fillAddress(address, path)) {
    return false;
  }
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) {
    return false;
  }
  const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return connected;
}

// Clears the way for the new socket: an old socket of this user that nobody listens on goes.
bool clearOldSocket(int dirFd, const std::string& name, const std::string& path, std::string& whyNot) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT || (whyNot = path + ": " + errnoText(), false);
  }
  if (!S_ISSOCK(st.st_mode)) {
    whyNot = path + " exists and is not a socket";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    whyNot = path + " is another user's socket";
    return false;
  }
  if (someoneListens(throughDescriptor(dirFd, name))) {
    whyNot = path + " is in use by another program";
    return false;
  }
  if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
    whyNot = path + ": " + errnoText();
    return false;
  }
  return true;
}

// Binds and listens under a temporary name, then renames the socket into place, so that the
// name appears only once connections are taken: a client never finds a socket that refuses it.
int bindAndListen(int dirFd, const std::string& name, const std::string& path, std::string& whyNot) {
  const std::string temporary = "." + name + "." + std::to_string(::getpid()) + ".new";
  sockaddr_un address{};
  if (!fillAddress(address, throughDescriptor(dirFd, temporary))) {
    whyNot = path + ": socket name too long";
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    whyNot = "socket: " + errnoText();
    return -1;
  }
  // A leftover of a crashed run with the same process id; the folder is ours alone.
  ::unlinkat(dirFd, temporary.c_str(), 0);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::fchmodat(dirFd, temporary.c_str(), 0600, 0) != 0 || ::listen(fd, kBacklog) != 0 ||
      ::renameat2(dirFd, temporary.c_str(), dirFd, name.c_str(), RENAME_NOREPLACE) != 0) {
    whyNot = path + ": " + (errno == EEXIST ? std::string("made by another program meanwhile") : errnoText());
    ::unlinkat(dirFd, temporary.c_str(), 0);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<ListenSocket> ListenSocket::open(const std::string& path, std::string& whyNot) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    whyNot = "\"" + path + "\" does not name a socket";
    return nullptr;
  }
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A missing last folder is made private; one that someone else made first fails the checks
  // below like any other folder that is not the user's alone.
  if (dirFd < 0 && errno == ENOENT && ::mkdir(folder.c_str(), 0700) == 0) {
    dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (dirFd < 0) {
    whyNot = folder + ": " + errnoText();
    return nullptr;
  }
  int fd = -1;
  if (checkFolder(dirFd, folder, whyNot) && clearOldSocket(dirFd, name, path, whyNot)) {
    fd = bindAndListen(dirFd, name, path, whyNot);
  }
  if (fd < 0) {
    ::close(dirFd);
    return nullptr;
  }
  std::unique_ptr<ListenSocket> socket(new ListenSocket(fd, dirFd, name, path));
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    socket->m_device = st.st_dev;
    socket->m_inode = st.st_ino;
  }
  return socket;
}

ListenSocket::ListenSocket(int fd, int dirFd, std::string name, std::string path)
    : m_fd(fd), m_dirFd(dirFd), m_name(std::move(name)), m_path(std::move(path)) {}

ListenSocket::~ListenSocket() {
  unlinkIfOurs();
  ::close(m_fd);
  ::close(m_dirFd);
}

void ListenSocket::unlinkIfOurs() const {
  struct stat st {};
  if (::fstatat(m_dirFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == m_device &&
      st.st_ino == m_inode) {
    ::unlinkat(m_dirFd, m_name.c_str(), 0);
  }
}

bool peerIsSameUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials &&
         credentials.uid == ::geteuid();
}

}  // namespace pm::control
