// Accelerator tables: creating, loading, copying and destroying them, attaching them to frames
// and queues, and WinTranslateAccel.
#include "resources/accel_table.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "pm/pmerr.h"
#include "pm/wininput.h"
#include "resources/resource_table.h"
#include "win/queue.h"

namespace pm::res {
namespace {

core::HandleTable<AccelTable>& accelTables() {
  static auto* table = new core::HandleTable<AccelTable>(core::HandleKind::AccelTable);
  return *table;
}

constexpr USHORT kModifiers = AF_SHIFT | AF_CONTROL | AF_ALT;
static_assert(AF_SHIFT == KC_SHIFT && AF_CONTROL == KC_CTRL && AF_ALT == KC_ALT,
              "an entry's shift flags are compared with the key's as they stand");

// The bytes of an ACCELTABLE with n entries: the count and code page, then the entries.
constexpr std::size_t kAccelHeader = offsetof(ACCELTABLE, aaccel);
std::size_t accelTableBytes(std::size_t n) {
  return kAccelHeader + n * sizeof(ACCEL);
}

// A letter typed with Ctrl or Alt comes as itself in either case, or as its control code; an
// entry for the letter takes any of them.
bool sameLetter(USHORT typed, USHORT key) {
  auto fold = [](USHORT c) -> int {
    if (c >= 1 && c <= 26) {
      return 'a' + c - 1;
    }
    return c < 0x80 ? std::tolower(c) : c;
  };
  return fold(typed) == fold(key);
}

bool charMatches(const ACCEL& e, USHORT fs, USHORT ch) {
  if ((fs & KC_CHAR) == 0) {
    return false;
  }
  const USHORT want = e.fs & kModifiers;
  const USHORT have = fs & kModifiers;
  // Ctrl and Alt must be as the entry says; Shift shows in the character itself, so it is
  // checked only when the entry asks for it.
  if ((want & (AF_CONTROL | AF_ALT)) != (have & (AF_CONTROL | AF_ALT))) {
    return false;
  }
  if ((want & AF_SHIFT) != 0 && (have & AF_SHIFT) == 0) {
    return false;
  }
  return (want & (AF_CONTROL | AF_ALT)) != 0 ? sameLetter(ch, e.key) : ch == e.key;
}

bool entryMatches(const ACCEL& e, USHORT fs, UCHAR scan, USHORT ch, USHORT vk) {
  const bool keyUp = (fs & KC_KEYUP) != 0;
  const bool lone = (e.fs & AF_LONEKEY) != 0;
  if (keyUp != lone || (lone && (fs & KC_LONEKEY) == 0)) {
    return false;
  }
  // A lone key is often a shift key itself, whose own flag has just gone: only the key counts.
  const bool shiftsMatch = lone || (e.fs & kModifiers) == (fs & kModifiers);
  if ((e.fs & AF_VIRTUALKEY) != 0) {
    return (fs & KC_VIRTUALKEY) != 0 && vk == e.key && shiftsMatch;
  }
  if ((e.fs & AF_SCANCODE) != 0) {
    return (fs & KC_SCANCODE) != 0 && scan == e.key && shiftsMatch;
  }
  return charMatches(e, fs, ch);
}

// A table is attached to a window of the program (a frame), never to a system window; false
// with the error set otherwise.
bool isFrameOrFail(HWND hwndFrame) {
  if (hwndFrame == HWND_DESKTOP || hwndFrame == HWND_OBJECT || !WinIsWindow(0, hwndFrame)) {
    core::setError(PMERR_INVALID_HWND);
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const AccelTable> findAccelTable(HACCEL haccel) {
  return accelTables().find(haccel);
}

HACCEL addAccelTable(AccelTable table) {
  const HACCEL haccel = accelTables().add(std::make_shared<AccelTable>(std::move(table)));
  if (haccel == 0) {
    core::setError(PMERR_NO_HANDLE_ALLOC);
  }
  return haccel;
}

std::optional<ACCEL> matchAccel(const AccelTable& table, MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  const UCHAR scan = CHAR4FROMMP(mp1);
  const USHORT ch = SHORT1FROMMP(mp2);
  const USHORT vk = SHORT2FROMMP(mp2);
  for (const ACCEL& e : table.entries) {
    if (entryMatches(e, fs, scan, ch, vk)) {
      return e;
    }
  }
  return std::nullopt;
}

}  // namespace pm::res

using namespace pm;

HACCEL WinCreateAccelTable(HAB /*hab*/, PACCELTABLE pAccelTable) {
  if (!pAccelTable) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  res::AccelTable table;
  table.codepage = pAccelTable->codepage;
  table.entries.assign(pAccelTable->aaccel, pAccelTable->aaccel + pAccelTable->cAccel);
  return res::addAccelTable(std::move(table));
}

HACCEL WinLoadAccelTable(HAB /*hab*/, HMODULE hmod, ULONG idAccelTable) {
  const res::ResourceEntry* entry = res::findResource(hmod, res::kTypeAccelTable, idAccelTable);
  if (!entry || !entry->data) {
    core::setError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  const auto* tmpl = static_cast<const res::AccelTableTemplate*>(entry->data);
  res::AccelTable table;
  table.codepage = tmpl->codepage;
  for (ULONG i = 0; i < tmpl->count; ++i) {
    const res::AccelEntry& e = tmpl->entries[i];
    table.entries.push_back(ACCEL{e.fs, e.key, e.cmd});
  }
  return res::addAccelTable(std::move(table));
}

BOOL WinDestroyAccelTable(HACCEL haccel) {
  if (!res::accelTables().remove(haccel)) {
    core::setError(PMERR_INVALID_HACCEL);
    return FALSE;
  }
  return TRUE;
}

ULONG WinCopyAccelTable(HACCEL haccel, PACCELTABLE pAccelTable, ULONG cbCopyMax) {
  const std::shared_ptr<const res::AccelTable> table = res::findAccelTable(haccel);
  if (!table) {
    core::setError(PMERR_INVALID_HACCEL);
    return 0;
  }
  const std::size_t whole = res::accelTableBytes(table->entries.size());
  if (!pAccelTable) {
    return static_cast<ULONG>(whole);  // the size a copy needs
  }
  if (cbCopyMax < res::kAccelHeader) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // As many whole entries as the buffer holds; the count says how many were copied.
  const std::size_t fit = std::min(table->entries.size(), (cbCopyMax - res::kAccelHeader) / sizeof(ACCEL));
  pAccelTable->cAccel = static_cast<USHORT>(fit);
  pAccelTable->codepage = table->codepage;
  std::memcpy(reinterpret_cast<BYTE*>(pAccelTable) + res::kAccelHeader, table->entries.data(),
              fit * sizeof(ACCEL));
  return static_cast<ULONG>(res::accelTableBytes(fit));
}

BOOL WinSetAccelTable(HAB /*hab*/, HACCEL haccel, HWND hwndFrame) {
  if (haccel != 0 && !res::findAccelTable(haccel)) {
    core::setError(PMERR_INVALID_HACCEL);
    return FALSE;
  }
  if (hwndFrame == 0) {
    const std::shared_ptr<win::MessageQueue> queue = win::currentQueue();
    if (!queue) {
      core::setError(PMERR_NO_MSG_QUEUE);
      return FALSE;
    }
    queue->accelTable.store(haccel);
    return TRUE;
  }
  if (!res::isFrameOrFail(hwndFrame)) {
    return FALSE;
  }
  // The frame keeps its own table, as PM's frames do: a subclass sees the change.
  return WinSendMsg(hwndFrame, WM_SETACCELTABLE, MPFROMLONG(haccel), MPVOID) ? TRUE : FALSE;
}

HACCEL WinQueryAccelTable(HAB /*hab*/, HWND hwndFrame) {
  if (hwndFrame == 0) {
    const std::shared_ptr<win::MessageQueue> queue = win::currentQueue();
    if (!queue) {
      core::setError(PMERR_NO_MSG_QUEUE);
      return 0;
    }
    return queue->accelTable.load();
  }
  if (!res::isFrameOrFail(hwndFrame)) {
    return 0;
  }
  return LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYACCELTABLE, MPVOID, MPVOID));
}

BOOL WinTranslateAccel(HAB /*hab*/, HWND hwnd, HACCEL haccel, PQMSG pqmsg) {
  if (!pqmsg) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  const std::shared_ptr<const res::AccelTable> table = res::findAccelTable(haccel);
  if (!table) {
    core::setError(PMERR_INVALID_HACCEL);
    return FALSE;
  }
  if (!WinIsWindow(0, hwnd)) {
    core::setError(PMERR_INVALID_HWND);
    return FALSE;
  }
  if (pqmsg->msg != WM_CHAR) {
    return FALSE;
  }
  const std::optional<ACCEL> hit = res::matchAccel(*table, pqmsg->mp1, pqmsg->mp2);
  if (!hit) {
    return FALSE;
  }
  ULONG msg = WM_COMMAND;
  if ((hit->fs & AF_SYSCOMMAND) != 0) {
    msg = WM_SYSCOMMAND;
  } else if ((hit->fs & AF_HELP) != 0) {
    msg = WM_HELP;
  }
  pqmsg->hwnd = hwnd;
  pqmsg->msg = msg;
  pqmsg->mp1 = MPFROMSHORT(hit->cmd);
  pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
  return TRUE;
}
