// Starting programs for tests.
#include "testing/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace pm::testing {
namespace {

// The argument and environment arrays posix_spawn takes, kept alive with their strings.
struct SpawnArrays {
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<char*> envp;

  SpawnArrays(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& environment) {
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

}  // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
  ProgramResult result;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    return result;
  }
  SpawnArrays arrays(program, args, environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  pid_t pid = -1;
  const int failed =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arrays.argv.data(), arrays.envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (failed == 0) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0) {
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0) {
        break;
      }
      result.output.append(buffer, static_cast<std::size_t>(got));
    }
    result.exitStatus = waitFor(pid);
  }
  ::close(pipeFds[0]);
  return result;
}

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::string>& environment) {
  SpawnArrays arrays(program, args, environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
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
  m_pid = -1;
  return status;
}

}  // namespace pm::testing
