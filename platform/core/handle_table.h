// Handle tables: map the 32-bit handles that cross the platform interface to the objects
// behind them.
//
// A handle packs a type tag (top 4 bits), a generation (12 bits) and a slot index (16 bits), so
// a handle of another type, a made-up value or one whose object was freed and whose slot was
// reused never finds an object. Each table has its own mutex; lookups hand out shared
// ownership, so an object stays alive while a caller uses it even if another thread frees its
// handle meanwhile. Tables live for the whole process.
#ifndef PM_CORE_HANDLE_TABLE_H
#define PM_CORE_HANDLE_TABLE_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pm::core {

// Type tags of the handle kinds, one per table.
enum class HandleKind : std::uint32_t {
  Window = 0x8,
  AnchorBlock = 0x9,
  Queue = 0xA,
  PresentationSpace = 0xB,
  DeviceContext = 0xC,
  Bitmap = 0xD,
  Pointer = 0xE,
  Other = 0xF,
  Region = 0x7,
  Profile = 0x6,
  Enumeration = 0x5,
  Module = 0x4,
  File = 0x3,
  Switch = 0x2,
  AccelTable = 0x1,
};

template <typename T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : m_tag(static_cast<std::uint32_t>(kind) << 28U) {}

  // Stores an object and returns its new handle, or 0 when the table is full.
  std::uint32_t add(std::shared_ptr<T> object) {
    std::lock_guard lock(m_mutex);
    std::uint32_t index = 0;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      if (m_slots.size() >= kMaxSlots) {
        return 0;
      }
      m_slots.emplace_back();
      index = static_cast<std::uint32_t>(m_slots.size() - 1);
    }
    Slot& slot = m_slots[index];
    slot.object = std::move(object);
    return m_tag | (slot.generation << 16U) | index;
  }

  // The object behind a handle, or null for a handle that is not (or no longer) in the table.
  std::shared_ptr<T> find(std::uint32_t handle) const {
    std::lock_guard lock(m_mutex);
    const Slot* slot = slotOf(handle);
    return slot ? slot->object : nullptr;
  }

  // Frees a handle; returns the object it held, or null when the handle was not valid.
  std::shared_ptr<T> remove(std::uint32_t handle) {
    std::lock_guard lock(m_mutex);
    Slot* slot = const_cast<Slot*>(slotOf(handle));
    if (!slot) {
      return nullptr;
    }
    std::shared_ptr<T> object = std::move(slot->object);
    slot->object.reset();
    // A new generation makes the old handle value stale even after the slot is reused.
    slot->generation = (slot->generation + 1U) & 0xFFFU;
    if (slot->generation == 0) {
      slot->generation = 1;
    }
    m_free.push_back(handle & 0xFFFFU);
    return object;
  }

  // Every live object, in slot order.
  std::vector<std::shared_ptr<T>> all() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<T>> out;
    for (const Slot& slot : m_slots) {
      if (slot.object) {
        out.push_back(slot.object);
      }
    }
    return out;
  }

  bool isKind(std::uint32_t handle) const { return (handle & 0xF0000000U) == m_tag; }

 private:
  static constexpr std::size_t kMaxSlots = 0xFFFF;

  struct Slot {
    std::shared_ptr<T> object;
    std::uint32_t generation = 1;
  };

  const Slot* slotOf(std::uint32_t handle) const {
    if ((handle & 0xF0000000U) != m_tag) {
      return nullptr;
    }
    const std::uint32_t index = handle & 0xFFFFU;
    const std::uint32_t generation = (handle >> 16U) & 0xFFFU;
    if (index >= m_slots.size()) {
      return nullptr;
    }
    const Slot& slot = m_slots[index];
    if (!slot.object || slot.generation != generation) {
      return nullptr;
    }
    return &slot;
  }

  const std::uint32_t m_tag;
  mutable std::mutex m_mutex;
  std::vector<Slot> m_slots;
  std::vector<std::uint32_t> m_free;
};

}  // namespace pm::core

#endif
