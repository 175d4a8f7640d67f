// The channel's thread: accepting clients, framing their lines, answering them.
#include "control/channel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

#include "control/command.h"
#include "control/line_reader.h"
#include "control/listen_socket.h"
#include "core/wm_lock.h"

namespace pm::control {
namespace {

constexpr std::size_t kReadChunk = 4096;

// One connected client: what it sent that is not carried out yet, and the answers it has not
// read yet.
struct Client {
  explicit Client(int socket) : fd(socket), reader(kMaxLineLength) {}
  int fd;
  LineReader reader;
  std::string out;
  bool inputEnded = false;
  bool failed = false;

  bool finished() const { return failed || (inputEnded && !reader.hasLine() && out.empty()); }
};

std::string answer(const Line& line, const Executor& executor) {
  if (line.tooLong) {
    return formatReply(Reply{{}, "line too long"});
  }
  const ParseResult parsed = parseCommand(line.text);
  if (!parsed.ok) {
    return formatReply(Reply{{}, parsed.error});
  }
  core::assertWmLockFree();
  // A failure inside one command (memory running out while a large tree is written) answers
  // that command; it must not end the channel's thread and with it the process.
  try {
    return formatReply(executor(parsed.command));
  } catch (const std::exception& e) {
    return formatReply(Reply{{}, std::string("failed: ") + e.what()});
  }
}

// Carries out the client's complete lines one by one, stopping while an answer is unsent.
void serve(Client& client, const Executor& executor) {
  while (client.out.empty()) {
    std::optional<Line> line = client.reader.next();
    if (!line) {
      return;
    }
    client.out = answer(*line, executor);
  }
}

void readFrom(Client& client) {
  char buffer[kReadChunk];
  const ssize_t got = ::recv(client.fd, buffer, sizeof buffer, 0);
  if (got > 0) {
    client.reader.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    return;
  }
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
    return;
  }
  // The client is done sending; an unterminated last line still counts as a command.
  client.inputEnded = true;
  client.reader.endInput();
}

void writeTo(Client& client) {
  const ssize_t sent = ::send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
  if (sent > 0) {
    client.out.erase(0, static_cast<std::size_t>(sent));
  } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
    client.failed = true;
  }
}

void acceptClients(int listenFd, std::vector<Client>& clients) {
  while (clients.size() < kMaxClients) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      return;
    }
    if (!peerIsSameUser(fd)) {
      ::close(fd);
      continue;
    }
    clients.emplace_back(fd);
  }
}

short eventsFor(const Client& client) {
  if (!client.out.empty()) {
    return POLLOUT;
  }
  return client.inputEnded ? 0 : POLLIN;
}

}  // namespace

std::unique_ptr<Channel> Channel::start(const std::string& path, Executor executor, std::string& whyNot) {
  std::unique_ptr<ListenSocket> socket = ListenSocket::open(path, whyNot);
  if (!socket) {
    return nullptr;
  }
  const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) {
    whyNot = "eventfd failed";
    return nullptr;
  }
  if (!executor) {
    executor = execute;
  }
  std::unique_ptr<Channel> channel(new Channel(std::move(socket), wakeFd, std::move(executor)));
  channel->m_thread = std::thread([raw = channel.get()] { raw->run(); });
  return channel;
}

Channel::Channel(std::unique_ptr<ListenSocket> socket, int wakeFd, Executor executor)
    : m_socket(std::move(socket)), m_wakeFd(wakeFd), m_executor(std::move(executor)) {}

Channel::~Channel() {
  const std::uint64_t one = 1;
  if (::write(m_wakeFd, &one, sizeof one) != sizeof one) {
    std::fprintf(stderr, "pm: the automation channel could not be woken to stop\n");
  }
  if (m_thread.joinable()) {
    m_thread.join();
  }
  ::close(m_wakeFd);
}

const std::string& Channel::path() const {
  return m_socket->path();
}

void Channel::unlinkSocket() const {
  m_socket->unlinkIfOurs();
}

void Channel::run() {
  std::vector<Client> clients;
  std::vector<pollfd> fds;
  for (;;) {
    fds.clear();
    fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    fds.push_back(pollfd{m_socket->fd(), static_cast<short>(clients.size() < kMaxClients ? POLLIN : 0), 0});
    for (const Client& client : clients) {
      fds.push_back(pollfd{client.fd, eventsFor(client), 0});
    }
    core::assertWmLockFree();
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (fds[0].revents != 0) {
      break;
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
      const short revents = fds[i + 2].revents;
      if ((revents & POLLOUT) != 0) {
        writeTo(clients[i]);
      } else if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        readFrom(clients[i]);
      }
      serve(clients[i], m_executor);
    }
    // Clients are closed only after every one was looked at, so indices above stay valid.
    std::erase_if(clients, [](const Client& client) {
      if (client.finished()) {
        ::close(client.fd);
        return true;
      }
      return false;
    });
    if (fds[1].revents != 0) {
      acceptClients(m_socket->fd(), clients);
    }
  }
  for (const Client& client : clients) {
    ::close(client.fd);
  }
}

bool startFromEnvironment(std::string& whyNot) {
  static std::mutex mutex;
  static Channel* channel = nullptr;
  static bool tried = false;
  static std::string failure;
  std::lock_guard lock(mutex);
  if (tried) {
    // Every caller hears of a failed start, not only the first one.
    whyNot = failure;
    return failure.empty();
  }
  const char* path = std::getenv("PM_CONTROL");
  if (path == nullptr || *path == '\0') {
    return true;
  }
  tried = true;
  // The channel is never destroyed: its thread may be carrying out a command while the
  // process exits. Only its socket's name is removed then.
  channel = Channel::start(path, nullptr, whyNot).release();
  if (channel == nullptr) {
    failure = whyNot.empty() ? std::string("the channel cannot start") : whyNot;
    whyNot = failure;
    return false;
  }
  std::atexit([] { channel->unlinkSocket(); });
  return true;
}

}  // namespace pm::control
