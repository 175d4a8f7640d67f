// Threads: the platform's thread start and end, waiting, suspension, the critical section,
// sleeping and the information blocks.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/crit_sec.h"
#include "core/platform_lock.h"
#include "core/thread_state.h"
#include "dos/thread_stop.h"
#include "pm/dos.h"

extern char** environ;

namespace pm::dos {
namespace {

constexpr HMODULE kProgramModule = 1;
constexpr ULONG kProcessTypePm = 3;

struct StartBlock {
  void (*start)(void*);
  void* arg;
  std::shared_ptr<core::ThreadEntry> entry;
};

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, stopSignal());
  return set;
}

void* threadMain(void* raw) {
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(raw));
  core::adoptThreadEntry(std::move(block->entry));
  // The thread began with stops blocked so that none could arrive before it had its entry; a
  // suspension asked for meanwhile takes effect here.
  const sigset_t set = stopSet();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  block->start(block->arg);
  // Returning ends the thread; its record marks it ended as the thread's storage goes.
  return nullptr;
}

std::size_t stackFor(ULONG requested) {
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::size_t pageSize = page > 0 ? static_cast<std::size_t>(page) : 4096U;
  std::size_t size = std::max<std::size_t>(requested, kMinThreadStack);
  size = (size + pageSize - 1) / pageSize * pageSize;
  return std::max<std::size_t>(size, static_cast<std::size_t>(PTHREAD_STACK_MIN));
}

// The process's information block, made once.
struct ProcessBlock {
  PIB pib{};
  std::string command;
  std::string environment;
  std::string programPath;
};

std::string readLink(const char* path) {
  std::string target(4096, '\0');
  const ssize_t length = ::readlink(path, target.data(), target.size());
  target.resize(length > 0 ? static_cast<std::size_t>(length) : 0U);
  return target;
}

std::string readFile(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return text;
  }
  char chunk[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return text;
}

ProcessBlock& processBlock() {
  static ProcessBlock* block = [] {
    auto* made = new ProcessBlock;
    made->programPath = readLink("/proc/self/exe");
    // The command line in the system's form: the program, then the arguments as one text.
    const std::string args = readFile("/proc/self/cmdline");
    std::string tail;
    std::size_t start = args.find('\0');
    while (start != std::string::npos && start + 1 < args.size()) {
      const std::size_t end = args.find('\0', start + 1);
      if (!tail.empty()) {
        tail.push_back(' ');
      }
      tail.append(args, start + 1, (end == std::string::npos ? args.size() : end) - start - 1);
      start = end;
    }
    made->command = made->programPath;
    made->command.push_back('\0');
    made->command += tail;
    made->command.append(2, '\0');
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
      made->environment += *variable;
      made->environment.push_back('\0');
    }
    made->environment.push_back('\0');
    made->pib.pib_ulpid = static_cast<ULONG>(::getpid());
    made->pib.pib_ulppid = static_cast<ULONG>(::getppid());
    made->pib.pib_hmte = kProgramModule;
    made->pib.pib_pchcmd = made->command.data();
    made->pib.pib_pchenv = made->environment.data();
    made->pib.pib_ultype = kProcessTypePm;
    return made;
  }();
  return *block;
}

// The calling thread's information block, made on first use.
struct ThreadBlock {
  TIB tib{};
  TIB2 tib2{};
  ThreadBlock() {
    pthread_attr_t attr;
    void* low = nullptr;
    std::size_t size = 0;
    if (::pthread_getattr_np(::pthread_self(), &attr) == 0) {
      ::pthread_attr_getstack(&attr, &low, &size);
      ::pthread_attr_destroy(&attr);
    }
    tib.tib_pstack = low;
    tib.tib_pstacklimit = static_cast<char*>(low) + size;
    tib.tib_ptib2 = &tib2;
    tib.tib_version = 20;
    tib2.tib2_ultid = core::currentTid();
    tib2.tib2_version = 20;
    tib.tib_ordinal = tib2.tib2_ultid;
  }
};

// Runs act on the entry of a thread that has started and not ended, under the entry's lock,
// so the thread cannot end part way; any other thread id is refused.
template <typename Act>
APIRET onRunningThread(TID tid, Act act) {
  const std::shared_ptr<core::ThreadEntry> entry = core::findThread(tid);
  if (!entry) {
    return ERROR_INVALID_THREADID;
  }
  core::PlatformLock lock(entry->mutex);
  if (!entry->running || entry->ended) {
    return ERROR_INVALID_THREADID;
  }
  return act(*entry);
}

}  // namespace
}  // namespace pm::dos

namespace pm {

LONG beginThread(void (*start)(void*), void* arg, ULONG stackSize) {
  core::critSecGate();
  if (start == nullptr) {
    return -1;
  }
  dos::installThreadStop();
  // The starter takes its own id first, so a program's first thread is 1 and its children
  // follow.
  (void)core::currentTid();
  std::shared_ptr<core::ThreadEntry> entry = core::reserveThreadEntry();
  auto block = std::make_unique<dos::StartBlock>(dos::StartBlock{start, arg, entry});
  pthread_attr_t attr;
  if (::pthread_attr_init(&attr) != 0) {
    core::discardThreadEntry(entry);
    return -1;
  }
  ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  ::pthread_attr_setstacksize(&attr, dos::stackFor(stackSize));
  const sigset_t set = dos::stopSet();
  sigset_t previous;
  int rc = 0;
  {
    // The entry's lock is held until the handle is known, so nobody signals a thread that
    // cannot be named yet.
    core::PlatformLock lock(entry->mutex);
    entry->stackRequested = stackSize;
    ::pthread_sigmask(SIG_BLOCK, &set, &previous);
    rc = ::pthread_create(&entry->handle, &attr, dos::threadMain, block.get());
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (rc == 0) {
      entry->running = true;
      // The new thread owns its start block now and frees it when it begins.
      static_cast<void>(block.release());
    } else {
      entry->ended = true;
    }
  }
  ::pthread_attr_destroy(&attr);
  if (rc != 0) {
    core::discardThreadEntry(entry);
    return -1;
  }
  return static_cast<LONG>(entry->tid);
}

void endThread() {
  ::pthread_exit(nullptr);
}

ULONG threadStackRequested(TID tid) {
  const std::shared_ptr<core::ThreadEntry> entry = core::findThread(tid);
  if (!entry) {
    return 0;
  }
  core::PlatformLock lock(entry->mutex);
  return entry->stackRequested;
}

}  // namespace pm

APIRET DosWaitThread(PTID ptid, ULONG option) {
  pm::core::critSecGate();
  if (ptid == nullptr || (option != DCWW_WAIT && option != DCWW_NOWAIT)) {
    return ERROR_INVALID_PARAMETER;
  }
  const bool wait = option == DCWW_WAIT;
  pm::core::ThreadWait result = pm::core::ThreadWait::Unknown;
  if (*ptid == 0) {
    TID ended = 0;
    result = pm::core::waitForAnyThread(wait, ended);
    if (result == pm::core::ThreadWait::Ended) {
      *ptid = ended;
    }
  } else if (*ptid != pm::core::currentTid()) {
    result = pm::core::waitForThread(*ptid, wait);
  }
  switch (result) {
    case pm::core::ThreadWait::Ended: return NO_ERROR;
    case pm::core::ThreadWait::Running: return ERROR_THREAD_NOT_TERMINATED;
    case pm::core::ThreadWait::Unknown: break;
  }
  return ERROR_INVALID_THREADID;
}

APIRET DosSuspendThread(TID tid) {
  pm::core::critSecGate();
  pm::dos::installThreadStop();
  return pm::dos::onRunningThread(tid, [](pm::core::ThreadEntry& entry) {
    pm::dos::suspendThread(entry);
    return APIRET{NO_ERROR};
  });
}

APIRET DosResumeThread(TID tid) {
  pm::core::critSecGate();
  return pm::dos::onRunningThread(tid, [](pm::core::ThreadEntry& entry) {
    return pm::dos::resumeThread(entry) ? APIRET{NO_ERROR} : APIRET{ERROR_NOT_FROZEN};
  });
}

APIRET DosEnterCritSec() {
  return pm::core::enterCritSec();
}

APIRET DosExitCritSec() {
  return pm::core::exitCritSec();
}

APIRET DosSleep(ULONG msec) {
  pm::core::critSecGate();
  if (msec == 0) {
    // A sleep of 0 gives the rest of the time slice to other threads.
    ::sched_yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
  }
  return NO_ERROR;
}

APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib) {
  pm::core::critSecGate();
  if (pptib != nullptr) {
    thread_local pm::dos::ThreadBlock block;
    *pptib = &block.tib;
  }
  if (pppib != nullptr) {
    *pppib = &pm::dos::processBlock().pib;
  }
  return NO_ERROR;
}

APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch) {
  pm::core::critSecGate();
  if (hmod != 0 && hmod != pm::dos::kProgramModule) {
    return ERROR_INVALID_HANDLE;
  }
  const std::string& path = pm::dos::processBlock().programPath;
  if (pch == nullptr || cbName < path.size() + 1) {
    return ERROR_BAD_LENGTH;
  }
  std::memcpy(pch, path.c_str(), path.size() + 1);
  return NO_ERROR;
}

namespace pm::dos {
namespace {

// What DosCreateThread's new thread runs: the program's function, once the creator has let it
// go (after suspending it, for CREATE_SUSPENDED).
struct CreatedThread {
  PFNTHREAD pfn = nullptr;
  ULONG param = 0;
  std::mutex mutex;
  std::condition_variable released;
  bool go = false;
};

void runCreated(void* raw) {
  std::unique_ptr<CreatedThread> start(static_cast<CreatedThread*>(raw));
  {
    // A platform lock: a thread must not stop while it holds the mutex that its creator takes
    // to let it go (a stop landing between the take and the wait, or as the wait takes it back,
    // would leave both waiting for good). So a stop waits until the lock is let go here, which
    // is also where a thread made suspended stops; the program's function runs only once it is
    // resumed.
    core::PlatformLock lock(start->mutex);
    lock.wait(start->released, [&start] { return start->go; });
  }
  const PFNTHREAD pfn = start->pfn;
  const ULONG param = start->param;
  start.reset();
  pfn(param);
}

}  // namespace
}  // namespace pm::dos

APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack) {
  pm::core::critSecGate();
  if (ptid == nullptr || pfn == nullptr || (flag & ~(CREATE_SUSPENDED | STACK_COMMITTED)) != 0) {
    return ERROR_INVALID_PARAMETER;
  }
  auto* start = new pm::dos::CreatedThread;
  start->pfn = pfn;
  start->param = param;
  const LONG tid = pm::beginThread(&pm::dos::runCreated, start, cbStack);
  if (tid < 0) {
    delete start;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  if ((flag & CREATE_SUSPENDED) != 0) {
    // The thread is held at its start block until released below, so it is stopped without a
    // signal: one sent now would reach it at a moment the signal machinery picks.
    pm::dos::onRunningThread(static_cast<TID>(tid), [](pm::core::ThreadEntry& entry) {
      pm::dos::holdUnstarted(entry);
      return APIRET{NO_ERROR};
    });
  }
  {
    // Notified under the lock: the thread frees the block as soon as it gets the lock.
    pm::core::PlatformLock lock(start->mutex);
    start->go = true;
    start->released.notify_one();
  }
  *ptid = static_cast<TID>(tid);
  return NO_ERROR;
}

APIRET DosKillThread(TID tid) {
  pm::core::critSecGate();
  if (tid == pm::core::currentTid()) {
    return ERROR_INVALID_THREADID;
  }
  return pm::dos::onRunningThread(tid, [](pm::core::ThreadEntry& entry) {
    pm::core::requestThreadEnd(entry);
    return APIRET{NO_ERROR};
  });
}
