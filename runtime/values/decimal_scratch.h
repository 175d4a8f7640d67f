// Working digit areas for the arithmetic: on the stack when small, from the value heap when
// not, so that the common short operands cost no allocation.
#ifndef GUI_DECIMAL_SCRATCH_H
#define GUI_DECIMAL_SCRATCH_H

#include <array>
#include <cstddef>
#include <cstring>

#include "values/decimal_storage.h"
#include "values/gui_heap.h"

template <typename T, std::size_t Inline>
class GuiDecScratch {
 public:
  // count elements with every byte set to fill (zero unless the caller needs digit characters);
  // ok() is false (after the "Out of memory" report) when a large area cannot be allocated.
  explicit GuiDecScratch(std::size_t count, unsigned char fill = 0) {
    if (count > Inline) {
      m_data = static_cast<T*>(guiAlloc(count * sizeof(T)));
      if (m_data == nullptr) {
        guiDecOutOfMemory();
        return;
      }
      m_heap = true;
    } else {
      m_data = m_inline.data();
    }
    std::memset(static_cast<void*>(m_data), fill, count * sizeof(T));
  }
  ~GuiDecScratch() {
    if (m_heap) {
      guiFree(m_data);
    }
  }
  GuiDecScratch(const GuiDecScratch&) = delete;
  GuiDecScratch& operator=(const GuiDecScratch&) = delete;

  bool ok() const { return m_data != nullptr; }
  T* data() { return m_data; }
  T& operator[](std::size_t i) { return m_data[i]; }

 private:
  std::array<T, Inline> m_inline;
  T* m_data = nullptr;
  bool m_heap = false;
};

#endif
