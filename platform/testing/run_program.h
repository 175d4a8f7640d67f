// Running one of the project's programs from a test: arguments and extra environment in, exit
// status, standard output and standard error out. The program is started with posix_spawn, never a shell.
#ifndef PM_TESTING_RUN_PROGRAM_H
#define PM_TESTING_RUN_PROGRAM_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace pm::testing {

struct ProgramResult {
  int exitStatus = -1;  // -1 when it did not start or was killed by a signal
  std::string output;   // standard output
  std::string errors;   // standard error
};

// Runs the program to its end. `environment` entries (NAME=VALUE) are added to this process's
// environment, replacing variables of the same name.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {});

// A program running beside the test until stop() or destruction (which sends SIGTERM and
// waits). Its standard output is discarded; its standard error is the test's, or goes to the
// file `errorsTo` names (made anew).
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment = {}, const std::string& errorsTo = {});
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  // Sends SIGTERM and waits; returns the exit status (-1 when killed by the signal).
  int stop();
  // Waits for the program to end by itself and returns its exit status.
  int wait();

 private:
  pid_t m_pid = -1;
};

// Waits until a name exists in a folder (a program's socket, say), sleeping on inotify rather
// than looking again and again. False when it has not appeared after guardMs, which only stops
// a broken test from hanging.
bool waitForName(const std::string& folder, const std::string& name, int guardMs = 10000);

}  // namespace pm::testing

#endif
