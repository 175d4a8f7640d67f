// Running programs (DosExecPgm) and waiting for them (DosWaitChild), with posix_spawn and
// never through a shell.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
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

// The asynchronous children this process started, by process id. Each has a reaper thread
// that sleeps in waitpid() until the child ends and then records how it ended, so no child is
// left a zombie. A waitable child's record stays until DosWaitChild takes it; a background
// child's goes when it ends.
class Children {
 public:
  struct Child {
    ChildKind kind = ChildKind::Waitable;
    bool ended = false;
    // False when no reaper thread could be started: the waiter then collects the child itself.
    bool reaped = true;
    RESULTCODES result{};
  };

  void add(pid_t pid, ChildKind kind) {
    core::PlatformLock lock(m_mutex);
    m_children[pid] = Child{kind, false, true, {}};
  }

  void withoutReaper(pid_t pid) {
    core::PlatformLock lock(m_mutex);
    auto it = m_children.find(pid);
    if (it != m_children.end()) {
      it->second.reaped = false;
    }
  }

  void ended(pid_t pid, RESULTCODES result) {
    {
      core::PlatformLock lock(m_mutex);
      auto it = m_children.find(pid);
      if (it == m_children.end()) {
        return;
      }
      if (it->second.kind == ChildKind::Background) {
        m_children.erase(it);
        return;
      }
      it->second.ended = true;
      it->second.result = result;
    }
    m_changed.notify_all();
  }

  void lost(pid_t pid) {
    {
      core::PlatformLock lock(m_mutex);
      m_children.erase(pid);
    }
    m_changed.notify_all();
  }

  // Waits for one child, or for any waitable child when pid is 0.
  APIRET wait(pid_t pid, bool wait, RESULTCODES& result, pid_t& endedPid) {
    core::PlatformLock lock(m_mutex);
    if (pid != 0) {
      auto it = m_children.find(pid);
      if (it == m_children.end()) {
        return ERROR_INVALID_PROCID;
      }
      if (it->second.kind == ChildKind::Background) {
        // A detached program is nobody's child to wait for.
        return ERROR_WAIT_NO_CHILDREN;
      }
      if (!it->second.reaped) {
        lock.unlock();
        return collect(pid, wait, result, endedPid);
      }
    } else if (!anyWaitable()) {
      return ERROR_WAIT_NO_CHILDREN;
    }
    // Done when the child has ended, or when there is nothing left to wait for.
    auto waitable = [&] { return pid != 0 ? m_children.count(pid) != 0 : anyWaitable(); };
    auto done = [&] { return findEnded(pid) != m_children.end() || !waitable(); };
    if (!done()) {
      if (!wait) {
        return ERROR_CHILD_NOT_COMPLETE;
      }
      lock.wait(m_changed, done);
    }
    auto it = findEnded(pid);
    if (it == m_children.end()) {
      return ERROR_WAIT_NO_CHILDREN;
    }
    result = it->second.result;
    endedPid = it->first;
    m_children.erase(it);
    return NO_ERROR;
  }

 private:
  APIRET collect(pid_t pid, bool wait, RESULTCODES& result, pid_t& endedPid);

  bool anyWaitable() const {
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const auto& item) { return item.second.kind == ChildKind::Waitable; });
  }
  std::map<pid_t, Child>::iterator findEnded(pid_t pid) {
    if (pid != 0) {
      auto it = m_children.find(pid);
      return it != m_children.end() && it->second.ended ? it : m_children.end();
    }
    return std::find_if(m_children.begin(), m_children.end(), [](const auto& item) {
      return item.second.kind == ChildKind::Waitable && item.second.ended;
    });
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<pid_t, Child> m_children;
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

// A name with a folder is taken as it is; a bare name is looked for along PATH only. The
// current folder is never searched unasked (not even through an empty PATH entry), so a
// program placed there cannot stand in for the one meant.
std::string resolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return name;
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    const std::size_t end = std::min(folders.find(':'), folders.size());
    const std::string folder(folders.substr(0, end));
    folders.remove_prefix(std::min(end + 1, folders.size()));
    if (folder.empty() || folder.front() != '/') {
      continue;
    }
    std::string candidate = std::string(folder).append("/").append(name);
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
    // Arguments and environment together larger than the kernel takes.
    case E2BIG: return ERROR_BAD_ENVIRONMENT;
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

// Waits for one child to end; -1 when it cannot be waited for.
pid_t waitFor(pid_t pid, int& status) {
  pid_t got = 0;
  do {
    got = ::waitpid(pid, &status, 0);
  } while (got < 0 && errno == EINTR);
  return got;
}

void startReaper(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      if (waitFor(pid, status) == pid) {
        children().ended(pid, resultOf(status));
      } else {
        // Collected by someone else: how it ended is lost.
        children().lost(pid);
      }
    }).detach();
  } catch (const std::system_error&) {
    children().withoutReaper(pid);
  }
}

APIRET Children::collect(pid_t pid, bool wait, RESULTCODES& result, pid_t& endedPid) {
  int status = 0;
  pid_t got = 0;
  do {
    got = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) {
    return ERROR_CHILD_NOT_COMPLETE;
  }
  lost(pid);
  if (got < 0) {
    return ERROR_WAIT_NO_CHILDREN;
  }
  result = resultOf(status);
  endedPid = got;
  return NO_ERROR;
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
    if (waitFor(pid, status) != pid) {
      return ERROR_WAIT_NO_CHILDREN;
    }
    *pRes = resultOf(status);
    return NO_ERROR;
  }
  children().add(pid, execFlag == EXEC_BACKGROUND ? ChildKind::Background : ChildKind::Waitable);
  startReaper(pid);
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
  RESULTCODES result{};
  pid_t ended = 0;
  const APIRET rc = children().wait(static_cast<pid_t>(pid), option == DCWW_WAIT, result, ended);
  if (rc != NO_ERROR) {
    return rc;
  }
  *pres = result;
  if (ppid != nullptr) {
    *ppid = static_cast<PID>(ended);
  }
  return NO_ERROR;
}
