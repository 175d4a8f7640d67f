// Window words: the system words at negative indices and the class's window data, and
// WinSubclassWindow. Reads and writes happen under the window-manager lock, so a word changed by
// one thread is seen whole by every other.
#include <cstring>

#include "core/thread_state.h"
#include "core/wm_lock.h"
#include "win/geometry.h"
#include "win/queue.h"
#include "win/window.h"

namespace pm::win {
namespace {

// The window's data at index for a value of size bytes, or null (with the last error set) when
// it does not fit there.
BYTE* dataAt(Window& w, LONG index, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) + size > w.words.size()) {
    core::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return nullptr;
  }
  return w.words.data() + index;
}

template <typename T>
bool readData(Window& w, LONG index, T& value) {
  const BYTE* p = dataAt(w, index, sizeof(T));
  if (p) {
    std::memcpy(&value, p, sizeof(T));
  }
  return p != nullptr;
}

template <typename T>
bool writeData(Window& w, LONG index, T value) {
  BYTE* p = dataAt(w, index, sizeof(T));
  if (p) {
    std::memcpy(p, &value, sizeof(T));
  }
  return p != nullptr;
}

}  // namespace
}  // namespace pm::win

using namespace pm;

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return 0;
  }
  switch (index) {
    case QWL_STYLE: return w->style;
    case QWL_HMQ: return w->queue ? w->queue->hmq : 0;
    default: {
      ULONG value = 0;
      win::readData(*w, index, value);
      return value;
    }
  }
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (index == QWL_STYLE) {
    w->style = ul;
    if (win::hasVisibleStyle(*w)) {
      win::noteWindowShown();  // a window shown by its style may now need painting
    }
    return TRUE;
  }
  return win::writeData(*w, index, ul) ? TRUE : FALSE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return 0;
  }
  if (index == QWS_ID) {
    return w->id;
  }
  USHORT value = 0;
  win::readData(*w, index, value);
  return value;
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (index == QWS_ID) {
    const USHORT old = w->id;
    w->id = us;
    if (win::Window* parent = w->parent != 0 ? win::findWindow(w->parent) : nullptr) {
      parent->children.renumbered(*w, old);  // WinWindowFromID finds it by its new id
    }
    return TRUE;
  }
  return win::writeData(*w, index, us) ? TRUE : FALSE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return nullptr;
  }
  if (index == QWP_PFNWP) {
    return reinterpret_cast<PVOID>(w->proc);
  }
  PVOID value = nullptr;
  win::readData(*w, index, value);
  return value;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (index == QWP_PFNWP) {
    if (!p) {
      core::setError(PMERR_INVALID_PARAMETERS);
      return FALSE;
    }
    w->proc = reinterpret_cast<PFNWP>(p);
    return TRUE;
  }
  return win::writeData(*w, index, p) ? TRUE : FALSE;
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return FALSE;
  }
  if (index == QWL_STYLE) {
    w->style = (w->style & ~flMask) | (flData & flMask);
    if (win::hasVisibleStyle(*w)) {
      win::noteWindowShown();  // a window shown by its style may now need painting
    }
    return TRUE;
  }
  ULONG value = 0;
  if (!win::readData(*w, index, value)) {
    return FALSE;
  }
  return win::writeData(*w, index, (value & ~flMask) | (flData & flMask)) ? TRUE : FALSE;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  core::WmLock lock;
  win::Window* w = win::findWindowOrFail(hwnd);
  if (!w) {
    return nullptr;
  }
  if (!pfnwp) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return nullptr;
  }
  const PFNWP previous = w->proc;
  w->proc = pfnwp;
  return previous;
}
