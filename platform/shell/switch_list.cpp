// The task list: WinAddSwitchEntry, WinRemoveSwitchEntry, WinChangeSwitchEntry,
// WinQuerySwitchEntry, WinQuerySwitchHandle, WinQuerySwitchList and WinSwitchToProgram.
#include "shell/switch_list.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "core/handle_table.h"
#include "core/startup.h"
#include "core/thread_state.h"
#include "pm/win.h"
#include "pm/wininput.h"
#include "pm/winpos.h"

namespace pm::shell {
namespace {

struct Entry {
  SWCNTRL control{};
};

struct SwitchList {
  std::mutex mutex;
  core::HandleTable<Entry> handles{core::HandleKind::Switch};
  std::vector<HSWITCH> order;  // the handles in the order they were added
};

SwitchList& list() {
  static auto* l = new SwitchList;
  return *l;
}

// A copy of the caller's record with its title ended within the field.
SWCNTRL sanitised(const SWCNTRL& in) {
  SWCNTRL out = in;
  out.szSwtitle[sizeof out.szSwtitle - 1] = '\0';
  return out;
}

// True when the entry's process has ended. Entries of this process, and those of a process the
// system will not say anything about, stay.
bool processEnded(PID pid) {
  if (pid == 0 || pid == static_cast<PID>(::getpid())) {
    return false;
  }
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Drops the entries that match; the caller holds the list's mutex.
template <typename Predicate>
void dropWhere(SwitchList& l, Predicate matches) {
  std::erase_if(l.order, [&](HSWITCH h) {
    const std::shared_ptr<Entry> e = l.handles.find(h);
    if (!e || matches(e->control)) {
      l.handles.remove(h);
      return true;
    }
    return false;
  });
}

// The task list lets go of a window's entries when the window is destroyed.
BOOL onWindowDestroyed(HAB /*hab*/, HWND hwnd, ULONG /*reserved*/) {
  SwitchList& l = list();
  std::lock_guard lock(l.mutex);
  dropWhere(l, [hwnd](const SWCNTRL& c) { return c.hwnd == hwnd; });
  return FALSE;
}

const core::StartupRegistration kWatchWindows(core::StartupStage::kServices, [] {
  WinSetHook(0, 0, HK_DESTROYWINDOW, reinterpret_cast<PFN>(onWindowDestroyed), 0);
});

std::shared_ptr<Entry> findEntry(HSWITCH hswitch) {
  std::shared_ptr<Entry> e = list().handles.find(hswitch);
  if (!e) {
    core::setError(PMERR_INVALID_SWITCH_HANDLE);
  }
  return e;
}

}  // namespace

std::vector<SWENTRY> switchEntries() {
  SwitchList& l = list();
  std::lock_guard lock(l.mutex);
  dropWhere(l, [](const SWCNTRL& c) { return processEnded(c.idProcess); });
  std::vector<SWENTRY> out;
  for (HSWITCH h : l.order) {
    if (const std::shared_ptr<Entry> e = l.handles.find(h)) {
      out.push_back(SWENTRY{h, e->control});
    }
  }
  return out;
}

std::vector<SWENTRY> jumpableEntries() {
  std::vector<SWENTRY> out = switchEntries();
  std::erase_if(out, [](const SWENTRY& e) {
    return (e.swctl.uchVisibility & SWL_VISIBLE) == 0 || (e.swctl.fbJump & SWL_JUMPABLE) == 0;
  });
  return out;
}

}  // namespace pm::shell

using namespace pm;

HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl) {
  if (!pswctl || (pswctl->hwnd != 0 && !WinIsWindow(0, pswctl->hwnd))) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  shell::SwitchList& l = shell::list();
  std::lock_guard lock(l.mutex);
  const HSWITCH h = l.handles.add(std::make_shared<shell::Entry>(shell::Entry{shell::sanitised(*pswctl)}));
  if (h == 0) {
    core::setError(PMERR_NO_SPACE);
    return 0;
  }
  l.order.push_back(h);
  return h;
}

ULONG WinRemoveSwitchEntry(HSWITCH hswitch) {
  shell::SwitchList& l = shell::list();
  std::lock_guard lock(l.mutex);
  if (!l.handles.remove(hswitch)) {
    core::setError(PMERR_INVALID_SWITCH_HANDLE);
    return PMERR_INVALID_SWITCH_HANDLE;
  }
  std::erase(l.order, hswitch);
  return 0;
}

namespace pm::shell {
namespace {

// Runs fn on the entry of a handle under the list's lock; the error number when the record or
// the handle is not valid, else 0.
template <typename Fn>
ULONG withEntry(HSWITCH hswitch, const void* record, Fn fn) {
  if (!record) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return PMERR_INVALID_PARAMETERS;
  }
  SwitchList& l = list();
  std::lock_guard lock(l.mutex);
  const std::shared_ptr<Entry> e = findEntry(hswitch);
  if (!e) {
    return PMERR_INVALID_SWITCH_HANDLE;
  }
  fn(*e);
  return 0;
}

}  // namespace
}  // namespace pm::shell

ULONG WinChangeSwitchEntry(HSWITCH hswitch, const SWCNTRL* pswctl) {
  return shell::withEntry(hswitch, pswctl, [&](shell::Entry& e) { e.control = shell::sanitised(*pswctl); });
}

ULONG WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl) {
  return shell::withEntry(hswitch, pswctl, [&](const shell::Entry& e) { *pswctl = e.control; });
}

HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid) {
  for (const SWENTRY& e : shell::switchEntries()) {
    if (hwnd != 0 ? e.swctl.hwnd == hwnd : e.swctl.idProcess == pid) {
      return e.hswitch;
    }
  }
  core::setError(PMERR_INVALID_SWITCH_HANDLE);
  return 0;
}

ULONG WinQuerySwitchList(HAB /*hab*/, PSWBLOCK pswblk, ULONG usDataLength) {
  const std::vector<SWENTRY> entries = shell::switchEntries();
  const auto count = static_cast<ULONG>(entries.size());
  if (!pswblk || usDataLength < sizeof(ULONG)) {
    return count;
  }
  // The block holds its count and as many whole entries as the length leaves room for.
  const std::size_t room = (usDataLength - offsetof(SWBLOCK, aswentry)) / sizeof(SWENTRY);
  const std::size_t n = std::min<std::size_t>(room, entries.size());
  pswblk->cswentry = static_cast<ULONG>(n);
  if (n > 0) {
    std::memcpy(reinterpret_cast<BYTE*>(pswblk) + offsetof(SWBLOCK, aswentry), entries.data(),
                n * sizeof(SWENTRY));
  }
  return count;
}

ULONG WinSwitchToProgram(HSWITCH hswitch) {
  SWCNTRL c{};
  if (WinQuerySwitchEntry(hswitch, &c) != 0) {
    return PMERR_INVALID_SWITCH_HANDLE;
  }
  if (c.hwnd == 0 || !WinIsWindow(0, c.hwnd)) {
    core::setError(PMERR_INVALID_HWND);
    return PMERR_INVALID_HWND;
  }
  const ULONG restore = (WinQueryWindowULong(c.hwnd, QWL_STYLE) & WS_MINIMIZED) != 0 ? SWP_RESTORE : 0U;
  WinSetWindowPos(c.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE | restore);
  WinSetActiveWindow(HWND_DESKTOP, c.hwnd);
  return 0;
}
