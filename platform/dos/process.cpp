// Running programs (DosExecPgm) and waiting for them (DosWaitChild), with posix_spawn and
// never through a shell.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/crit_sec.h"
#include "core/platform_lock.h"
#include "dos/command_tail.h"
#include "pm/dos.h"

extern char** environ;

namespace pm::dos {
namespace {

enum class ChildKind { Waitable, Background };

// The children this process started, by process id. A waitable child stays until it has been
// waited for; a background child until its reaper has collected it.
class Children {
 public:
  void add(pid_t pid, ChildKind kind) {
    core::PlatformLock lock(m_mutex);
    m_children[pid] = kind;
  }
  void remove(pid_t pid) {
    core::PlatformLock lock(m_mutex);
    m_children.erase(pid);
  }
  bool find(pid_t pid, ChildKind& kind) {
    core::PlatformLock lock(m_mutex);
    auto it = m_children.find(pid);
    if (it == m_children.end()) {
      return false;
    }
    kind = it->second;
    return true;
  }
  std::vector<pid_t> waitable() {
    core::PlatformLock lock(m_mutex);
    std::vector<pid_t> out;
    for (const auto& [pid, kind] : m_children) {
      if (kind == ChildKind::Waitable) {
        out.push_back(pid);
      }
    }
    return out;
  }

 private:
  std::mutex m_mutex;
  std::map<pid_t, ChildKind> m_children;
};

Children& children() {
  static Children* instance = new Children;
  return *instance;
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A name with a folder is taken as it is; a bare name is looked for in the current folder,
// then along PATH, as the system's loader does.
std::string resolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return name;
  }
  if (isExecutableFile(name)) {
    return "./" + name;
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const std::size_t end = std::min(folders.find(':'), folders.size());
    const std::string folder(folders.substr(0, end));
    folders.remove_prefix(std::min(end + 1, folders.size()));
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (isExecutableFile(candidate)) {
      return candidate;
    }
  }
  return {};
}

APIRET spawnError(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_INVALID_FUNCTION;
  }
}

void setObjectName(PCHAR buffer, LONG size, const std::string& name) {
  if (buffer == nullptr || size <= 0) {
    return;
  }
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const std::size_t length = std::min(room, name.size());
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
}

// Strings of a block of terminated strings ending with an empty one.
std::vector<std::string> blockStrings(PCSZ block) {
  std::vector<std::string> strings;
  while (block != nullptr && *block != '\0') {
    strings.emplace_back(block);
    block += strings.back().size() + 1;
  }
  return strings;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

RESULTCODES resultOf(int status) {
  RESULTCODES result{};
  if (WIFEXITED(status)) {
    result.codeTerminate = TC_EXIT;
    result.codeResult = static_cast<ULONG>(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const bool trap = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
    result.codeTerminate = trap ? TC_TRAP : TC_KILLPROCESS;
    result.codeResult = static_cast<ULONG>(signal);
  }
  return result;
}

// Waits for one child; -1 with errno when it cannot be waited for, 0 when it has not ended and
// the caller does not wait.
pid_t waitFor(pid_t pid, bool wait, int& status) {
  pid_t got = 0;
  do {
    got = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  return got;
}

APIRET waitAnyChild(bool wait, RESULTCODES& result, pid_t& ended) {
  for (;;) {
    const std::vector<pid_t> pids = children().waitable();
    if (pids.empty()) {
      return ERROR_WAIT_NO_CHILDREN;
    }
    for (pid_t pid : pids) {
      int status = 0;
      const pid_t got = waitFor(pid, false, status);
      if (got == pid || got < 0) {
        children().remove(pid);
      }
      if (got == pid) {
        result = resultOf(status);
        ended = pid;
        return NO_ERROR;
      }
    }
    if (!wait) {
      return ERROR_CHILD_NOT_COMPLETE;
    }
    // Sleep in the kernel until some child of ours has ended, without collecting it.
    siginfo_t info{};
    if (::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0 && errno != EINTR) {
      return ERROR_WAIT_NO_CHILDREN;
    }
    ChildKind kind = ChildKind::Waitable;
    if (!children().find(info.si_pid, kind)) {
      // Someone else's child: wait for one of ours by name instead.
      int status = 0;
      const pid_t got = waitFor(pids.front(), true, status);
      children().remove(pids.front());
      if (got == pids.front()) {
        result = resultOf(status);
        ended = got;
        return NO_ERROR;
      }
    }
  }
}

void startReaper(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    waitFor(pid, true, status);
    children().remove(pid);
  }).detach();
}

}  // namespace
}  // namespace pm::dos

APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes,
                  PCSZ pName) {
  using namespace pm::dos;
  pm::core::critSecGate();
  if (execFlag == EXEC_TRACE || (execFlag > EXEC_BACKGROUND && execFlag <= 6)) {
    // Debugging a child and loading without running are not offered.
    return ERROR_INVALID_FUNCTION;
  }
  if (execFlag > 6 || pRes == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  const std::string name = pName != nullptr ? pName : "";
  const std::string program = name.empty() ? std::string() : resolveProgram(name);
  if (program.empty() || !exists(program)) {
    setObjectName(pObjname, cbObjname, name);
    return ERROR_FILE_NOT_FOUND;
  }
  // The words: the program text as the first, then the argument text split as the C library
  // splits a command tail. No shell sees any of it.
  std::vector<std::string> argv;
  argv.emplace_back(pArg != nullptr && *pArg != '\0' ? pArg : name.c_str());
  if (pArg != nullptr) {
    const char* tail = pArg + std::strlen(pArg) + 1;
    for (std::string& word : splitCommandTail(tail)) {
      argv.push_back(std::move(word));
    }
  }
  std::vector<char*> argPointers = pointersTo(argv);
  std::vector<std::string> env = blockStrings(pEnv);
  std::vector<char*> envPointers = pointersTo(env);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  if (execFlag == EXEC_BACKGROUND) {
    // A detached program runs in a session of its own.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  }
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, &attr, argPointers.data(),
                               pEnv != nullptr ? envPointers.data() : environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    setObjectName(pObjname, cbObjname, name);
    return spawnError(rc);
  }
  if (execFlag == EXEC_SYNC) {
    int status = 0;
    if (waitFor(pid, true, status) != pid) {
      return ERROR_WAIT_NO_CHILDREN;
    }
    *pRes = resultOf(status);
    return NO_ERROR;
  }
  children().add(pid, execFlag == EXEC_BACKGROUND ? ChildKind::Background : ChildKind::Waitable);
  if (execFlag == EXEC_BACKGROUND) {
    startReaper(pid);
  }
  pRes->codeTerminate = static_cast<ULONG>(pid);
  pRes->codeResult = 0;
  return NO_ERROR;
}

APIRET DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PPID ppid, PID pid) {
  using namespace pm::dos;
  pm::core::critSecGate();
  if ((action != DCWA_PROCESS && action != DCWA_PROCESSTREE) ||
      (option != DCWW_WAIT && option != DCWW_NOWAIT) || pres == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  const bool wait = option == DCWW_WAIT;
  RESULTCODES result{};
  pid_t ended = 0;
  if (pid == 0) {
    const APIRET rc = waitAnyChild(wait, result, ended);
    if (rc != NO_ERROR) {
      return rc;
    }
  } else {
    ChildKind kind = ChildKind::Waitable;
    const pid_t child = static_cast<pid_t>(pid);
    if (!children().find(child, kind)) {
      return ERROR_INVALID_PROCID;
    }
    if (kind == ChildKind::Background) {
      // A detached program is nobody's child to wait for.
      return ERROR_WAIT_NO_CHILDREN;
    }
    int status = 0;
    const pid_t got = waitFor(child, wait, status);
    if (got == 0) {
      return ERROR_CHILD_NOT_COMPLETE;
    }
    children().remove(child);
    if (got < 0) {
      return ERROR_WAIT_NO_CHILDREN;
    }
    result = resultOf(status);
    ended = got;
  }
  *pres = result;
  if (ppid != nullptr) {
    *ppid = static_cast<PID>(ended);
  }
  return NO_ERROR;
}
