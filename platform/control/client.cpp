// Talking to the channel over its Unix socket.
#include "control/client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/unique_fd.h"

namespace pm::control {
namespace {

// Loops because a send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an
// error instead of a SIGPIPE that would end the process; errno is left for the caller's message.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) {
      continue;
    }
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Connects to the socket at the path. A path too long for a socket address is reached through
// its folder's descriptor, as the channel binds it.
bool connectTo(int fd, const std::string& path, std::string& whyNot) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string target = path;
  int folderFd = -1;
  // Equality is already too long, since the terminating zero needs a byte as well.
  if (path.size() >= sizeof address.sun_path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
      whyNot = "\"" + path + "\" is not a usable socket path";
      return false;
    }
    folderFd = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
      whyNot = path + ": " + std::strerror(errno);
      return false;
    }
    // With descriptor 7, "/long/folder/pm.sock" becomes "/proc/self/fd/7/pm.sock". The name
    // resolves only while the descriptor is open, so it is closed after connect.
    target = "/proc/self/fd/" + std::to_string(folderFd) + path.substr(slash);
  }
  bool connected = false;
  // Still possible for an empty path or when the last component alone is too long.
  if (target.empty() || target.size() >= sizeof address.sun_path) {
    whyNot = "\"" + path + "\" is not a usable socket path";
  } else {
    std::memcpy(address.sun_path, target.c_str(), target.size() + 1);
    connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected) {
      whyNot = path + ": " + std::strerror(errno);
    }
  }
  if (folderFd >= 0) {
    ::close(folderFd);
  }
  return connected;
}

}  // namespace

std::optional<std::string> exchange(const std::string& path, std::string_view lines, std::string& whyNot) {
  const core::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valid()) {
    whyNot = std::string("socket: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!connectTo(socket.get(), path, whyNot)) {
    return std::nullopt;
  }
  // Ending the sending side tells the channel that no more commands come: it answers what it has
  // and closes, which ends the loop below. Without this, both sides would wait until the channel's
  // idle limit.
  if (!sendAll(socket.get(), lines) || ::shutdown(socket.get(), SHUT_WR) != 0) {
    whyNot = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string answer;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      whyNot = path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    // The end of the stream only means the answer is complete as sent; whether the command worked
    // is for answerSucceeded to tell.
    if (got == 0) {
      return answer;
    }
    answer.append(buffer, static_cast<std::size_t>(got));
  }
}

// Only the last line counts, and it must end in a newline, so an answer cut off after "ok" is no
// success. "a\nok\n" succeeds, and a lone "ok\n" is taken whole.
bool answerSucceeded(std::string_view answer) {
  if (answer.empty() || answer.back() != '\n') {
    return false;
  }
  answer.remove_suffix(1);
  const std::size_t start = answer.rfind('\n');
  const std::string_view last = start == std::string_view::npos ? answer : answer.substr(start + 1);
  return last == "ok";
}

}  // namespace pm::control
