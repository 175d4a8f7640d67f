// The automation channel: a thread that listens on the channel's socket and a thread for each
// client that reads its commands, one a line, and answers each with its output and a last line
// "ok" or "error: WHY".
//
// A line that does not parse is answered with its error and never reaches the executor, so a
// malformed or unknown command changes nothing. Only clients that run as the same user are
// served (the socket's folder already keeps others out). Each client's lines are carried out in
// order; the answer to one is sent before the next is read, so a client that sends without
// reading cannot make the channel hold more than one answer and one read's worth of lines.
//
// Clients never wait for each other: each is served on its own thread, so a command that
// waits (wait-idle, or one stuck on a busy program) holds up only the client that sent it. A
// client that does nothing for the idle limit (sends no command, or does not read its answer)
// is dropped. At most kMaxClients are served at once; when that many are connected, the one
// that has done nothing the longest makes room for a new one, and a new client waits in the
// socket's backlog only while every served client is carrying out a command.
//
// Contract: every thread sleeps in poll() until a client connects, writes or reads, its idle
// limit comes, or the channel is stopped; none polls on a timer. Commands run without any
// platform lock held, on the client's thread; the executor must be safe to call from several
// threads at once, and hands them to the window manager through its thread-safe entry points.
// Destroying the Channel wakes every thread, waits for the commands being carried out, closes
// every client and removes the socket.
//
// A command may end the program (a key that closes its last window): the answer to it must
// still reach the client, so the program's end waits, briefly, for every answer owed
// (sendOwedAnswers). An answer is owed from the moment its command starts until it has been
// handed to the socket or its client has gone.
#ifndef PM_CONTROL_CHANNEL_H
#define PM_CONTROL_CHANNEL_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/execute.h"

namespace pm::control {

class ListenSocket;

using Executor = std::function<Reply(const Command&)>;

// The most clients served at once.
constexpr std::size_t kMaxClients = 16;
// How long a client may do nothing before it is dropped.
constexpr std::chrono::milliseconds kClientIdleLimit{5000};

class Channel {
 public:
  // Listens at the path and starts the thread; null, with the reason, when the socket cannot
  // be made safely. The executor defaults to execute().
  static std::unique_ptr<Channel> start(const std::string& path, Executor executor, std::string& whyNot,
                                        std::chrono::milliseconds idleLimit = kClientIdleLimit);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  const std::string& path() const;
  // Removes the socket's name (from any thread, at process exit); the thread goes on.
  void unlinkSocket() const;
  // Waits until no answer is owed, at most `limit`; false when one still is then. Called
  // without any platform lock held.
  bool sendOwedAnswers(std::chrono::milliseconds limit);

 private:
  struct Session;

  Channel(std::unique_ptr<ListenSocket> socket, int wakeFd, Executor executor,
          std::chrono::milliseconds idleLimit);
  void run();
  bool acceptOne();
  void serve(Session& session);
  void reapFinished();
  bool makeRoom();
  void wake() const;
  void noteAnswerOwed(bool owed);

  std::unique_ptr<ListenSocket> m_socket;
  const int m_wakeFd;  // an eventfd: the channel stops, or a client's thread ended
  Executor m_executor;
  const std::chrono::milliseconds m_idleLimit;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_roomWanted{false};  // every place is taken by a client at work
  std::mutex m_mutex;                     // guards m_sessions, each session's fd, m_answersOwed
  std::vector<std::unique_ptr<Session>> m_sessions;
  std::size_t m_answersOwed = 0;
  std::condition_variable m_answersSent;  // m_answersOwed fell to 0
  std::thread m_thread;
};

// Starts the process's channel at the path PM_CONTROL names, once (WinInitialize asks first and
// tells a failure on standard error, so a later caller need not tell it again);
// an unset or empty PM_CONTROL does nothing and returns true. False, with the reason, when it is
// set but the channel cannot start, then and on every later call. The channel lives until the
// process ends; its socket is removed at exit.
bool startFromEnvironment(std::string& whyNot);

// How long the program's end waits for the answers its channel owes.
constexpr std::chrono::milliseconds kOwedAnswersLimit{1000};
// The program is ending (its WinTerminate, or exit): waits, at most kOwedAnswersLimit, until
// the process's channel owes no answer, so that the answer to the command that ended the
// program reaches its client. Does nothing without a channel.
void sendOwedAnswersAtEnd();

}  // namespace pm::control

#endif
