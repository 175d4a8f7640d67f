// Hooks: WinSetHook, WinReleaseHook, WinCallMsgFilter, and the calls of the input, sent-message,
// help and destroy-window hooks. A queue's hooks run on its thread; system hooks (set for no queue) run on
// whichever thread meets the message. The newest hook of a kind is called first.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

#include "core/thread_state.h"
#include "win/queue.h"

namespace pm::win {
namespace {

struct SystemHooks {
  std::mutex mutex;
  std::vector<Hook> hooks;  // newest last
};

SystemHooks& systemHooks() {
  static auto* hooks = new SystemHooks;
  return *hooks;
}

// Hooks set per kind, over all queues and the system; a queue that ends with hooks still set
// leaves its count up, which costs only the lookup.
std::atomic<int> g_hookCount[HK_DESTROYWINDOW + 1] = {};

std::atomic<int>& hookCount(LONG kind) {
  return g_hookCount[static_cast<std::size_t>(kind)];
}

bool supportedHook(LONG kind) {
  return kind == HK_MSGFILTER || kind == HK_INPUT || kind == HK_SENDMSG || kind == HK_HELP ||
         kind == HK_DESTROYWINDOW;
}

}  // namespace

std::vector<PFN> hooksFor(LONG kind) {
  std::vector<PFN> out;
  if (std::shared_ptr<MessageQueue> queue = currentQueue()) {
    QueueGuard lock(*queue);
    for (auto it = queue->hooks.rbegin(); it != queue->hooks.rend(); ++it) {
      if (it->kind == kind) {
        out.push_back(it->proc);
      }
    }
  }
  SystemHooks& system = systemHooks();
  core::PlatformLock lock(system.mutex);
  for (auto it = system.hooks.rbegin(); it != system.hooks.rend(); ++it) {
    if (it->kind == kind) {
      out.push_back(it->proc);
    }
  }
  return out;
}

bool anyHooks(LONG kind) {
  return supportedHook(kind) && hookCount(kind).load(std::memory_order_relaxed) > 0;
}

bool anySendHooks() {
  return anyHooks(HK_SENDMSG);
}

bool callInputHooks(HAB hab, QMSG& qmsg, ULONG fs) {
  if (!anyHooks(HK_INPUT)) {
    return false;
  }
  for (PFN proc : hooksFor(HK_INPUT)) {
    if (reinterpret_cast<PFNINPUTHOOK>(proc)(hab, &qmsg, fs)) {
      return true;
    }
  }
  return false;
}

void callSendHooks(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool interThread) {
  const std::shared_ptr<MessageQueue> queue = currentQueue();
  const HAB hab = queue ? queue->hab : 0;
  for (PFN proc : hooksFor(HK_SENDMSG)) {
    SMHSTRUCT smh{mp2, mp1, msg, hwnd, 0};
    reinterpret_cast<PFNSENDMSGHOOK>(proc)(hab, &smh, interThread ? TRUE : FALSE);
  }
}

bool callHelpHooks(HAB hab, SHORT mode, USHORT idTopic, USHORT idSubTopic, RECTL* position) {
  if (!anyHooks(HK_HELP)) {
    return false;
  }
  for (PFN proc : hooksFor(HK_HELP)) {
    if (reinterpret_cast<PFNHELPHOOK>(proc)(hab, mode, idTopic, idSubTopic, position)) {
      return true;
    }
  }
  return false;
}

void callDestroyWindowHooks(HWND hwnd) {
  if (!anyHooks(HK_DESTROYWINDOW)) {
    return;
  }
  const std::shared_ptr<MessageQueue> queue = currentQueue();
  const HAB hab = queue ? queue->hab : 0;
  for (PFN proc : hooksFor(HK_DESTROYWINDOW)) {
    reinterpret_cast<PFNDESTROYWINDOWHOOK>(proc)(hab, hwnd, 0);
  }
}

}  // namespace pm::win

using namespace pm;

namespace {

// The hook list a WinSetHook or WinReleaseHook call means, locked: a queue's, or the system's
// for no queue. Null (with the last error set) for a queue handle that is not one.
class HookList {
 public:
  explicit HookList(HMQ hmq) {
    if (hmq == 0) {
      m_systemLock.emplace(win::systemHooks().mutex);
      m_hooks = &win::systemHooks().hooks;
      return;
    }
    m_queue = win::findQueue(hmq);
    if (!m_queue) {
      core::setError(PMERR_INVALID_HMQ);
      return;
    }
    m_queueLock.emplace(*m_queue);
    m_hooks = &m_queue->hooks;
  }
  std::vector<win::Hook>* hooks() { return m_hooks; }

 private:
  std::shared_ptr<win::MessageQueue> m_queue;
  std::optional<win::QueueGuard> m_queueLock;
  std::optional<core::PlatformLock> m_systemLock;
  std::vector<win::Hook>* m_hooks = nullptr;
};

}  // namespace

BOOL WinSetHook(HAB /*hab*/, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE /*hmod*/) {
  if (!win::supportedHook(iHook) || !pfnHook) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  HookList list(hmq);
  if (!list.hooks()) {
    return FALSE;
  }
  list.hooks()->push_back(win::Hook{iHook, pfnHook});
  ++win::hookCount(iHook);
  return TRUE;
}

BOOL WinReleaseHook(HAB /*hab*/, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE /*hmod*/) {
  HookList list(hmq);
  if (!list.hooks()) {
    return FALSE;
  }
  std::vector<win::Hook>& hooks = *list.hooks();
  // The newest matching hook goes first, so a hook set twice is released one setting at a time.
  auto it = std::find_if(hooks.rbegin(), hooks.rend(),
                         [&](const win::Hook& h) { return h.kind == iHook && h.proc == pfnHook; });
  if (it == hooks.rend()) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  hooks.erase(std::next(it).base());
  --win::hookCount(iHook);
  return TRUE;
}

BOOL WinCallMsgFilter(HAB hab, PQMSG pqmsg, ULONG msgf) {
  if (!pqmsg) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  for (PFN proc : win::hooksFor(HK_MSGFILTER)) {
    if (reinterpret_cast<PFNMSGFILTERHOOK>(proc)(hab, pqmsg, msgf)) {
      return TRUE;
    }
  }
  return FALSE;
}
