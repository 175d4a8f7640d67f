// The process's clipboard: WinOpenClipbrd and the calls that use it.
//
// One record for the process, guarded by its own mutex (a leaf lock: nothing else is taken
// under it, and no window procedure runs while it is held). A thread that opens the clipboard
// while another has it open sleeps on a condition variable until that one closes it.
//
// Where the display has a host desktop's clipboard (the sdl backends), text goes both ways:
// opening the clipboard takes up text that another program put on the desktop's clipboard since,
// which replaces what this one held, and closing it after CF_TEXT was set puts that text there.
// The host is asked while this thread has the clipboard open but without the mutex held. PM's
// text ends its lines with CR LF, the desktop's with LF.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/thread_state.h"
#include "display/display.h"
#include "pm/pmerr.h"
#include "pm/winclip.h"

namespace {

struct ClipItem {
  ULONG format = 0;
  ULONG info = 0;
  std::string text;           // CFI_POINTER: the copy that WinQueryClipbrdData points to
  std::uintptr_t handle = 0;  // CFI_HANDLE: the value as given
};

struct Clipboard {
  std::mutex mutex;
  std::condition_variable released;
  TID openBy = 0;               // 0 while nobody has it open
  std::vector<ClipItem> items;  // in the order they were set
  bool textSet = false;         // CF_TEXT set since the clipboard was opened
  std::string hostText;         // the desktop's text as last put there or taken from it (LF)
};

Clipboard& clipboard() {
  static auto* instance = new Clipboard;
  return *instance;
}

// True when the calling thread has the clipboard open; otherwise sets the error. The caller
// holds the clipboard's mutex.
bool openHere(const Clipboard& c) {
  if (c.openBy != 0 && c.openBy == pm::core::currentTid()) {
    return true;
  }
  pm::core::setError(PMERR_CALL_FROM_WRONG_THREAD);
  return false;
}

// Text with CR LF line ends as the desktop's, and back.
std::string desktopLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      out += text[i];
    }
  }
  return out;
}

std::string pmLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out += '\r';
    }
    out += text[i];
  }
  return out;
}

ClipItem* findItem(Clipboard& c, ULONG fmt) {
  auto it =
      std::find_if(c.items.begin(), c.items.end(), [fmt](const ClipItem& i) { return i.format == fmt; });
  return it == c.items.end() ? nullptr : &*it;
}

}  // namespace

using namespace pm;

BOOL WinOpenClipbrd(HAB /*hab*/) {
  Clipboard& c = clipboard();
  const TID self = core::currentTid();
  {
    std::unique_lock lock(c.mutex);
    c.released.wait(lock, [&] { return c.openBy == 0 || c.openBy == self; });
    if (c.openBy == self) {
      return TRUE;
    }
    c.openBy = self;
  }
  const std::optional<std::string> host = display::hostClipboardText();
  if (host && !host->empty()) {
    std::lock_guard lock(c.mutex);
    if (*host != c.hostText) {
      c.hostText = *host;
      ClipItem item;
      item.format = CF_TEXT;
      item.info = CFI_POINTER;
      item.text = pmLines(*host);
      c.items.clear();
      c.items.push_back(std::move(item));
    }
  }
  return TRUE;
}

BOOL WinCloseClipbrd(HAB /*hab*/) {
  Clipboard& c = clipboard();
  std::optional<std::string> text;
  {
    std::lock_guard lock(c.mutex);
    if (!openHere(c)) {
      return FALSE;
    }
    if (c.textSet) {
      c.textSet = false;
      if (const ClipItem* item = findItem(c, CF_TEXT)) {
        text = desktopLines(item->text);
        c.hostText = *text;
      }
    }
  }
  // Put on the desktop before another thread can open the clipboard and look there.
  if (text) {
    display::setHostClipboardText(*text);
  }
  {
    std::lock_guard lock(c.mutex);
    c.openBy = 0;
  }
  c.released.notify_all();
  return TRUE;
}

BOOL WinEmptyClipbrd(HAB /*hab*/) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openHere(c)) {
    return FALSE;
  }
  c.items.clear();
  return TRUE;
}

BOOL WinSetClipbrdData(HAB /*hab*/, std::uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo) {
  const bool pointer = (rgfFmtInfo & CFI_POINTER) != 0;
  const bool handle = (rgfFmtInfo & CFI_HANDLE) != 0;
  // Text is only ever a pointer to bytes; data that is neither, or both, says nothing usable.
  // Rendering on request (null data) needs a clipboard owner, which this clipboard has not.
  if (fmt == 0 || pointer == handle || (fmt == CF_TEXT && !pointer) || ulData == 0) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  ClipItem item;
  item.format = fmt;
  item.info = rgfFmtInfo;
  if (pointer) {
    item.text = reinterpret_cast<const char*>(ulData);
  } else {
    item.handle = ulData;
  }
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openHere(c)) {
    return FALSE;
  }
  if (ClipItem* old = findItem(c, fmt)) {
    *old = std::move(item);
  } else {
    c.items.push_back(std::move(item));
  }
  c.textSet = c.textSet || fmt == CF_TEXT;
  return TRUE;
}

std::uintptr_t WinQueryClipbrdData(HAB /*hab*/, ULONG fmt) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openHere(c)) {
    return 0;
  }
  const ClipItem* item = findItem(c, fmt);
  if (!item) {
    return 0;
  }
  // The copy lives in the record until the format is set again or the clipboard emptied, which
  // only the thread that has it open can do.
  return (item->info & CFI_POINTER) != 0 ? reinterpret_cast<std::uintptr_t>(item->text.c_str())
                                         : item->handle;
}

BOOL WinQueryClipbrdFmtInfo(HAB /*hab*/, ULONG fmt, PULONG prgfFmtInfo) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  const ClipItem* item = findItem(c, fmt);
  if (!item) {
    return FALSE;
  }
  if (prgfFmtInfo) {
    *prgfFmtInfo = item->info;
  }
  return TRUE;
}

ULONG WinEnumClipbrdFmts(HAB /*hab*/, ULONG fmt) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  auto it = c.items.begin();
  if (fmt != 0) {
    it = std::find_if(c.items.begin(), c.items.end(), [fmt](const ClipItem& i) { return i.format == fmt; });
    if (it == c.items.end()) {
      return 0;
    }
    ++it;
  }
  return it == c.items.end() ? 0 : it->format;
}
