// The channel's threads: accepting clients, framing their lines, answering them.
#include "control/channel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include "control/command.h"
#include "control/line_reader.h"
#include "control/listen_socket.h"
#include "core/wm_lock.h"

namespace pm::control {

// One connected client, served on its own thread.
struct Channel::Session {
  explicit Session(int socket) : fd(socket) {}
  int fd;                                   // -1 once closed; changed under the channel's mutex
  std::atomic<bool> working{false};         // carrying out a command
  std::atomic<bool> finished{false};        // the thread is done with the client
  bool evicted = false;                     // told to make room; under the channel's mutex
  std::atomic<std::int64_t> lastActive{0};  // steady-clock ticks of the last progress
  std::thread thread;
};

namespace {

constexpr std::size_t kReadChunk = 4096;

std::int64_t now() {
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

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
  // that command; it must not end the client's thread and with it the process.
  try {
    return formatReply(executor(parsed.command));
  } catch (const std::exception& e) {
    return formatReply(Reply{{}, std::string("failed: ") + e.what()});
  }
}

}  // namespace

std::unique_ptr<Channel> Channel::start(const std::string& path, Executor executor, std::string& whyNot,
                                        std::chrono::milliseconds idleLimit) {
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
  std::unique_ptr<Channel> channel(new Channel(std::move(socket), wakeFd, std::move(executor), idleLimit));
  channel->m_thread = std::thread([raw = channel.get()] { raw->run(); });
  return channel;
}

Channel::Channel(std::unique_ptr<ListenSocket> socket, int wakeFd, Executor executor,
                 std::chrono::milliseconds idleLimit)
    : m_socket(std::move(socket)),
      m_wakeFd(wakeFd),
      m_executor(std::move(executor)),
      m_idleLimit(idleLimit) {}

Channel::~Channel() {
  m_stopping.store(true);
  wake();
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

void Channel::wake() const {
  const std::uint64_t one = 1;
  if (::write(m_wakeFd, &one, sizeof one) != sizeof one && errno != EAGAIN) {
    std::fprintf(stderr, "pm: the automation channel could not be woken\n");
  }
}

void Channel::noteAnswerOwed(bool owed) {
  std::lock_guard lock(m_mutex);
  if (owed) {
    ++m_answersOwed;
  } else if (--m_answersOwed == 0) {
    m_answersSent.notify_all();
  }
}

bool Channel::sendOwedAnswers(std::chrono::milliseconds limit) {
  core::assertWmLockFree();
  std::unique_lock lock(m_mutex);
  return m_answersSent.wait_for(lock, limit, [this] { return m_answersOwed == 0; });
}

// The client's thread: carries out its complete lines one by one, sends each answer before
// reading on, and gives the client up when it does nothing for the idle limit.
void Channel::serve(Session& session) {
  const int fd = session.fd;
  LineReader reader(kMaxLineLength);
  std::string out;
  bool inputEnded = false;
  const int idleMs = static_cast<int>(m_idleLimit.count());
  bool owing = false;  // out holds (or will hold) the answer to a command read
  while (!m_stopping.load()) {
    while (out.empty()) {
      std::optional<Line> line = reader.next();
      if (!line) {
        break;
      }
      // Owed before the command can take effect, so that a program it ends waits for it.
      noteAnswerOwed(true);
      owing = true;
      session.working.store(true);
      out = answer(*line, m_executor);
      session.working.store(false);
      session.lastActive.store(now());
      if (m_roomWanted.load()) {
        wake();  // the listener may now make room for a client waiting in the backlog
      }
    }
    if (out.empty() && inputEnded) {
      break;
    }
    pollfd wanted{fd, static_cast<short>(out.empty() ? POLLIN : POLLOUT), 0};
    core::assertWmLockFree();
    const int ready = ::poll(&wanted, 1, idleMs);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      break;  // idle for too long, or the poll failed
    }
    if ((wanted.revents & POLLOUT) != 0) {
      const ssize_t sent = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno != EAGAIN && errno != EINTR) {
        break;
      }
      out.erase(0, static_cast<std::size_t>(sent > 0 ? sent : 0));
      if (out.empty() && owing) {
        noteAnswerOwed(false);
        owing = false;
      }
    } else if ((wanted.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char buffer[kReadChunk];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got > 0) {
        reader.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        // The client is done sending; an unterminated last line still counts as a command.
        inputEnded = true;
        reader.endInput();
      }
    }
    session.lastActive.store(now());
  }
  {
    std::lock_guard lock(m_mutex);
    ::close(session.fd);
    session.fd = -1;
  }
  if (owing) {
    noteAnswerOwed(false);  // the client is gone, or the channel stops: nobody takes it now
  }
  session.finished.store(true);
  wake();
}

void Channel::reapFinished() {
  std::vector<std::unique_ptr<Session>> done;
  {
    std::lock_guard lock(m_mutex);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
      if ((*it)->finished.load()) {
        done.push_back(std::move(*it));
        it = m_sessions.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const std::unique_ptr<Session>& session : done) {
    session->thread.join();
  }
}

// With every place taken, the client that has done nothing the longest (and is not carrying
// out a command) is told to go. False when every client is at work.
bool Channel::makeRoom() {
  std::lock_guard lock(m_mutex);
  std::size_t served = 0;
  Session* idlest = nullptr;
  for (const std::unique_ptr<Session>& session : m_sessions) {
    if (session->finished.load() || session->evicted || session->fd < 0) {
      continue;
    }
    ++served;
    if (!session->working.load() && (!idlest || session->lastActive.load() < idlest->lastActive.load())) {
      idlest = session.get();
    }
  }
  if (served < kMaxClients) {
    return true;
  }
  if (!idlest) {
    return false;
  }
  idlest->evicted = true;
  ::shutdown(idlest->fd, SHUT_RDWR);
  return true;
}

bool Channel::acceptOne() {
  const int fd = ::accept4(m_socket->fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  if (!peerIsSameUser(fd)) {
    ::close(fd);
    return true;
  }
  auto session = std::make_unique<Session>(fd);
  session->lastActive.store(now());
  Session* raw = session.get();
  std::lock_guard lock(m_mutex);
  try {
    session->thread = std::thread([this, raw] { serve(*raw); });
  } catch (const std::system_error&) {
    ::close(fd);  // no thread to serve it: the client sees its connection end
    return true;
  }
  m_sessions.push_back(std::move(session));
  return true;
}

void Channel::run() {
  while (!m_stopping.load()) {
    reapFinished();
    // A client waiting in the backlog is taken only when there is room for it, or someone idle
    // can make room; otherwise the listener sleeps until a client ends or finishes a command.
    bool room = false;
    {
      std::lock_guard lock(m_mutex);
      std::size_t served = 0;
      bool someoneIdle = false;
      for (const std::unique_ptr<Session>& session : m_sessions) {
        if (!session->finished.load() && !session->evicted) {
          ++served;
          someoneIdle = someoneIdle || !session->working.load();
        }
      }
      room = served < kMaxClients || someoneIdle;
    }
    m_roomWanted.store(!room);
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_socket->fd(), static_cast<short>(room ? POLLIN : 0), 0}};
    core::assertWmLockFree();
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t drained = ::read(m_wakeFd, &count, sizeof count);
    }
    if ((fds[1].revents & POLLIN) != 0 && !m_stopping.load() && makeRoom()) {
      acceptOne();
    }
  }
  {
    std::lock_guard lock(m_mutex);
    for (const std::unique_ptr<Session>& session : m_sessions) {
      if (session->fd >= 0) {
        ::shutdown(session->fd, SHUT_RDWR);
      }
    }
  }
  for (const std::unique_ptr<Session>& session : m_sessions) {
    session->thread.join();
  }
  m_sessions.clear();
}

namespace {

// The process's channel, once started; never destroyed.
std::atomic<Channel*> g_processChannel{nullptr};

}  // namespace

bool startFromEnvironment(std::string& whyNot) {
  static std::mutex mutex;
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
  Channel* channel = Channel::start(path, nullptr, whyNot).release();
  if (channel == nullptr) {
    failure = whyNot.empty() ? std::string("the channel cannot start") : whyNot;
    whyNot = failure;
    return false;
  }
  g_processChannel.store(channel);
  // A program that ends by exit() without WinTerminate still lets its last answers go out.
  std::atexit([] {
    sendOwedAnswersAtEnd();
    g_processChannel.load()->unlinkSocket();
  });
  return true;
}

void sendOwedAnswersAtEnd() {
  if (Channel* channel = g_processChannel.load()) {
    channel->sendOwedAnswers(kOwedAnswersLimit);
  }
}

}  // namespace pm::control
