// The window table, the desktop and object windows, z-order list edits and the frame words.
#include "win/window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "core/thread_state.h"
#include "display/display.h"

namespace pm::win {
namespace {

// Handles of windows carry the window tag, a generation and a slot index, as the core handle
// tables do; the records themselves are owned here and guarded by the window-manager lock, so a
// lookup costs no lock of its own and no reference count.
class WindowTable {
 public:
  HWND add(std::unique_ptr<Window> window) {
    std::uint32_t index = 0;
    // Free slots are reused oldest first, so a freed handle's slot stays empty as long as
    // possible and a stale handle keeps failing even before the generation check matters.
    if (m_free.size() > kMinFree || (m_slots.size() >= kMaxSlots && !m_free.empty())) {
      index = m_free.front();
      m_free.pop_front();
    } else if (m_slots.size() < kMaxSlots) {
      m_slots.emplace_back();
      index = static_cast<std::uint32_t>(m_slots.size() - 1);
    } else {
      return 0;
    }
    Slot& slot = m_slots[index];
    const HWND hwnd = kTag | (slot.generation << 16U) | index;
    window->hwnd = hwnd;
    window->created = ++m_created;
    slot.window = std::move(window);
    return hwnd;
  }

  Window* find(HWND hwnd) const {
    if ((hwnd & 0xF0000000U) != kTag) {
      return nullptr;
    }
    const std::uint32_t index = hwnd & 0xFFFFU;
    if (index >= m_slots.size()) {
      return nullptr;
    }
    const Slot& slot = m_slots[index];
    if (!slot.window || slot.generation != ((hwnd >> 16U) & 0xFFFU)) {
      return nullptr;
    }
    return slot.window.get();
  }

  std::unique_ptr<Window> remove(HWND hwnd) {
    if (!find(hwnd)) {
      return nullptr;
    }
    const std::uint32_t index = hwnd & 0xFFFFU;
    Slot& slot = m_slots[index];
    std::unique_ptr<Window> window = std::move(slot.window);
    slot.generation = (slot.generation + 1U) & 0xFFFU;
    if (slot.generation == 0) {
      slot.generation = 1;
    }
    m_free.push_back(index);
    return window;
  }

  template <typename F>
  void forEach(F&& f) {
    for (Slot& slot : m_slots) {
      if (slot.window) {
        f(*slot.window);
      }
    }
  }

 private:
  static constexpr std::uint32_t kTag = 0x80000000U;
  static constexpr std::size_t kMaxSlots = 0xFFFF;
  static constexpr std::size_t kMinFree = 64;

  struct Slot {
    std::unique_ptr<Window> window;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> m_slots;
  std::deque<std::uint32_t> m_free;
  std::uint64_t m_created = 0;
};

// Slots are reused, so slot order is not creation order; lists handed out are sorted by it.
std::vector<HWND> handlesByCreation(std::vector<const Window*> windows) {
  std::sort(windows.begin(), windows.end(),
            [](const Window* a, const Window* b) { return a->created < b->created; });
  std::vector<HWND> out;
  out.reserve(windows.size());
  for (const Window* w : windows) {
    out.push_back(w->hwnd);
  }
  return out;
}

WindowTable& table() {
  // Never destroyed: threads may still end, and tear down their windows, during exit.
  static WindowTable* instance = new WindowTable;
  return *instance;
}

Window* makeSystemWindow(HWND hwnd, RECTL rect) {
  auto* w = new Window;
  w->hwnd = hwnd;
  w->rect = rect;
  w->proc = WinDefWindowProc;
  w->style = WS_CLIPCHILDREN;
  return w;
}

template <typename T>
T readWord(const Window& w, std::size_t offset) {
  T value{};
  if (offset + sizeof(T) <= w.words.size()) {
    std::memcpy(&value, w.words.data() + offset, sizeof(T));
  }
  return value;
}

template <typename T>
void writeWord(Window& w, std::size_t offset, T value) {
  if (offset + sizeof(T) <= w.words.size()) {
    std::memcpy(w.words.data() + offset, &value, sizeof(T));
  }
}

}  // namespace

Window& desktopWindow() {
  static Window* desktop = [] {
    const SIZEL screen = display::screenSize();
    Window* w = makeSystemWindow(HWND_DESKTOP, RECTL{0, 0, screen.cx, screen.cy});
    w->style |= WS_VISIBLE;
    return w;
  }();
  return *desktop;
}

Window& objectWindow() {
  static Window* object = makeSystemWindow(HWND_OBJECT, RECTL{0, 0, 0, 0});
  return *object;
}

Window* findWindow(HWND hwnd) {
  if (hwnd == HWND_DESKTOP) {
    return &desktopWindow();
  }
  if (hwnd == HWND_OBJECT) {
    return &objectWindow();
  }
  return table().find(hwnd);
}

Window* findWindowOrFail(HWND hwnd) {
  Window* w = findWindow(hwnd);
  if (!w) {
    core::setError(PMERR_INVALID_HWND);
  }
  return w;
}

HWND addWindow(std::unique_ptr<Window> window) {
  return table().add(std::move(window));
}

std::unique_ptr<Window> removeWindow(HWND hwnd) {
  return table().remove(hwnd);
}

bool isSameOrDescendant(HWND hwnd, HWND ancestor) {
  for (const Window* w = findWindow(hwnd); w; w = w->parent ? findWindow(w->parent) : nullptr) {
    if (w->hwnd == ancestor) {
      return true;
    }
  }
  return false;
}

std::vector<HWND> windowsOfQueue(const MessageQueue* queue) {
  std::vector<const Window*> found;
  table().forEach([&](const Window& w) {
    if (w.queue.get() == queue) {
      found.push_back(&w);
    }
  });
  return handlesByCreation(std::move(found));
}

void collectPreorder(const Window& w, std::vector<HWND>& out) {
  out.push_back(w.hwnd);
  for (HWND child : w.children) {
    if (const Window* c = findWindow(child)) {
      collectPreorder(*c, out);
    }
  }
}

void setOwner(Window& w, HWND owner) {
  if (Window* old = w.owner != 0 ? findWindow(w.owner) : nullptr) {
    old->owned.erase(w.created);
  }
  w.owner = owner;
  if (Window* now = owner != 0 ? findWindow(owner) : nullptr) {
    now->owned.emplace(w.created, w.hwnd);
  }
}

void insertChild(Window& parent, HWND child, HWND behind) {
  if (Window* c = findWindow(child)) {
    parent.children.insert(*c, behind);
  }
}

void unlinkChild(Window& parent, HWND child) {
  if (Window* c = findWindow(child)) {
    parent.children.unlink(*c);
  }
}

void setWindowRect(Window& w, const RECTL& rect) {
  w.rect = rect;
  if (Window* parent = w.parent != 0 ? findWindow(w.parent) : nullptr) {
    parent->children.refile(w);
  }
}

USHORT frameFlags(const Window& w) {
  return readWord<USHORT>(w, static_cast<std::size_t>(QWS_FLAGS));
}

void setFrameFlags(Window& w, USHORT flags) {
  writeWord(w, static_cast<std::size_t>(QWS_FLAGS), flags);
}

HWND focusSave(const Window& w) {
  return readWord<HWND>(w, static_cast<std::size_t>(QWL_HWNDFOCUSSAVE));
}

void setFocusSave(Window& w, HWND hwnd) {
  writeWord(w, static_cast<std::size_t>(QWL_HWNDFOCUSSAVE), hwnd);
}

}  // namespace pm::win
