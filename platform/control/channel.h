// The automation channel: a thread that listens on the channel's socket, reads one command a
// line from each client and answers each with its output and a last line "ok" or
// "error: WHY".
//
// A line that does not parse is answered with its error and never reaches the executor, so a
// malformed or unknown command changes nothing. Only clients that run as the same user are
// served (the socket's folder already keeps others out). Each client's lines are carried out in
// order; the answer to one is queued before the next is read, so a client that sends without
// reading cannot make the channel hold more than one answer and one read's worth of lines.
//
// Contract: the thread sleeps in poll() until a client connects or writes, or the channel is
// stopped; it never polls on a timer. Commands run on the channel's thread without any platform
// lock held; the executor hands them to the window manager through its thread-safe entry points
// (the system input queue, the display, the window manager's public calls). Destroying the
// Channel wakes the thread, waits for the command it is carrying out, closes every client and
// removes the socket.
#ifndef PM_CONTROL_CHANNEL_H
#define PM_CONTROL_CHANNEL_H

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "control/execute.h"

namespace pm::control {

class ListenSocket;

using Executor = std::function<Reply(const Command&)>;

// The most clients served at once; more wait in the socket's backlog.
constexpr std::size_t kMaxClients = 16;

class Channel {
 public:
  // Listens at the path and starts the thread; null, with the reason, when the socket cannot
  // be made safely. The executor defaults to execute().
  static std::unique_ptr<Channel> start(const std::string& path, Executor executor, std::string& whyNot);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  const std::string& path() const;
  // Removes the socket's name (from any thread, at process exit); the thread goes on.
  void unlinkSocket() const;

 private:
  Channel(std::unique_ptr<ListenSocket> socket, int wakeFd, Executor executor);
  void run();

  std::unique_ptr<ListenSocket> m_socket;
  const int m_wakeFd;
  Executor m_executor;
  std::thread m_thread;
};

// Starts the process's channel at the path PM_CONTROL names, once (WinInitialize asks first);
// an unset or empty PM_CONTROL does nothing and returns true. False, with the reason, when it is
// set but the channel cannot start, then and on every later call. The channel lives until the process ends;
// its socket is removed at exit.
bool startFromEnvironment(std::string& whyNot);

}  // namespace pm::control

#endif
