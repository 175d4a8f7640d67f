// Starting programs for tests.
#include "testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

// Starts programs through posix_spawn, either run to their end with both output streams captured
// or left running beside the test, and waits for names to appear in a folder. Both ways of
// starting build their arrays with SpawnArrays and collect the exit status through waitFor. A
// BackgroundProgram holds a pid above zero only while its child is still to be reaped, and stop(),
// wait() and the destructor all go by that.
extern char** environ;

namespace pm::testing {
namespace {

// The argument and environment arrays posix_spawn takes, kept alive with their strings.
struct SpawnArrays {
  // argv and envp point into these strings, so the vector must stay as it is once the constructor
  // has filled them.
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<char*> envp;

  SpawnArrays(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& environment) {
    // Keyed by name, so a later entry replaces an earlier one: with DISPLAY=:0 inherited and
    // DISPLAY=:5 passed in, the child sees only DISPLAY=:5.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      variables[entry.substr(0, entry.find('='))] = entry;
    }
    for (const std::string& entry : environment) {
      variables[entry.substr(0, entry.find('='))] = entry;
    }
    strings.push_back(program);
    strings.insert(strings.end(), args.begin(), args.end());
    const std::size_t argc = strings.size();
    for (auto& [name, entry] : variables) {
      strings.push_back(entry);
    }
    // Pointers are taken only after the last push_back, since a growing vector moves its strings.
    // With two arguments argc is 3: strings 0 to 2 go to argv, the rest to envp.
    for (std::size_t i = 0; i < strings.size(); ++i) {
      (i < argc ? argv : envp).push_back(strings[i].data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
  }
};

int statusOf(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return statusOf(status);
}

// Reads the program's standard output and standard error until both end, whichever it writes
// first, so that a program filling one pipe never waits on the test reading the other.
void readBoth(int outFd, int errFd, ProgramResult& result) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&result.output, &result.errors};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // poll skips entries with a negative fd, which is how a finished pipe drops out. A hangup
      // without data also sets revents; the read then returns 0 and ends that pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        fds[i].fd = -1;
        --open;
        continue;
      }
      into[i]->append(buffer, static_cast<std::size_t>(got));
    }
  }
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
  ProgramResult result;
  int outPipe[2];
  int errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    return result;
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return result;
  }
  SpawnArrays arrays(program, args, environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lack the close-on-exec flag, so the child keeps them as descriptors 1
  // and 2 while the original pipe ends close at exec.
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  pid_t pid = -1;
  const int failed =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arrays.argv.data(), arrays.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The parent's write ends are closed by now; otherwise readBoth would never see the end of the
  // pipes. Reading comes before waiting because a child blocked on a full pipe cannot exit.
  if (failed == 0) {
    readBoth(outPipe[0], errPipe[0], result);
    result.exitStatus = waitFor(pid);
  }
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  return result;
}

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::string>& environment,
                                     const std::string& errorsTo) {
  SpawnArrays arrays(program, args, environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!errorsTo.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  }
  pid_t pid = -1;
  // A failed spawn leaves m_pid at -1, so started() is false and stop() and wait() return -1 at
  // once.
  if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, arrays.argv.data(), arrays.envp.data()) == 0) {
    m_pid = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
}

BackgroundProgram::~BackgroundProgram() {
  if (m_pid > 0) {
    stop();
  }
}

int BackgroundProgram::stop() {
  if (m_pid <= 0) {
    return -1;
  }
  ::kill(m_pid, SIGTERM);
  return wait();
}

int BackgroundProgram::wait() {
  if (m_pid <= 0) {
    return -1;
  }
  const int status = waitFor(m_pid);
  // Once reaped, the pid may be given to another process; forgetting it keeps a later stop() or
  // the destructor from signalling that one.
  m_pid = -1;
  return status;
}

bool waitForName(const std::string& folder, const std::string& name, int guardMs) {
  const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) {
    return false;
  }
  ::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  const std::string path = folder + "/" + name;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
  struct stat st {};
  // The watch is set before the first look, so a name made in between still wakes the wait.
  bool found = ::lstat(path.c_str(), &st) == 0;
  while (!found) {
    // Worked out anew each round, so other names appearing in the folder don't extend the guard:
    // after 3000 of 10000 ms the next poll gets 7000.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    pollfd pfd{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&pfd, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    alignas(inotify_event) char events[4096];
    // The events are only a wake-up and lstat decides. They are drained because leftovers would
    // make the next poll return immediately.
    while (::read(fd, events, sizeof events) > 0) {
    }
    found = ::lstat(path.c_str(), &st) == 0;
  }
  ::close(fd);
  return found;
}

}  // namespace pm::testing
