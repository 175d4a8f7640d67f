// The channel's listening socket: a Unix socket at a path only its user can reach.
//
// The socket is made only in a folder that belongs to the user and that nobody else may enter
// (no group or other permission bits; a missing last folder is made so), is given mode 0600, and is bound
// through the folder's already checked descriptor, so the folder cannot be swapped between the check and the
// bind. The name appears only once the socket listens. A socket left behind by an earlier run of the same
// user is replaced; anything else at the path (a file, another user's socket, a socket some program still
// listens on) is refused.
//
// Contract: owned by the channel; its descriptor is used by the channel's thread only.
// unlinkIfOurs() may be called from any thread (at exit): it reads only immutable members.
#ifndef PM_CONTROL_LISTEN_SOCKET_H
#define PM_CONTROL_LISTEN_SOCKET_H

#include <sys/types.h>

#include <memory>
#include <string>

namespace pm::control {

class ListenSocket {
 public:
  static std::unique_ptr<ListenSocket> open(const std::string& path, std::string& whyNot);
  ~ListenSocket();
  ListenSocket(const ListenSocket&) = delete;
  ListenSocket& operator=(const ListenSocket&) = delete;

  int fd() const { return m_fd; }
  const std::string& path() const { return m_path; }
  // Removes the socket's name if it still is this socket's.
  void unlinkIfOurs() const;

 private:
  ListenSocket(int fd, int dirFd, std::string name, std::string path);

  const int m_fd;
  const int m_dirFd;
  const std::string m_name;
  const std::string m_path;
  dev_t m_device = 0;
  ino_t m_inode = 0;
};

// True when the process at the other end of a connected Unix socket runs as this user.
bool peerIsSameUser(int fd);

}  // namespace pm::control

#endif
