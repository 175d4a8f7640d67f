// A file descriptor closed when it goes out of scope.
//
// Owns one descriptor (or none, -1); not copyable. Any thread, one owner at a time.
#ifndef PM_CORE_UNIQUE_FD_H
#define PM_CORE_UNIQUE_FD_H

#include <unistd.h>

namespace pm::core {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : m_fd(fd) {}
  ~UniqueFd() {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }

 private:
  int m_fd;
};

}  // namespace pm::core

#endif
