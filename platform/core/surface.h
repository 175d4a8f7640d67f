// Surfaces: 32-bit pixel buffers that windows, memory bitmaps and the desktop draw into.
//
// A pixel is 0x00RRGGBB. Rows are stored top row first, as images and displays want them;
// drawing code addresses pixels in PM coordinates (y up from the bottom row) through at().
// A surface has no lock of its own: the window surfaces are guarded by the window-manager lock
// or drawn only by their window's thread, and memory bitmaps belong to one presentation space.
#ifndef PM_CORE_SURFACE_H
#define PM_CORE_SURFACE_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace pm::core {

// Where the pels of a surface live. Large buffers (a window's, the screen's) are mapped on
// their own and unmapped when freed, so that the memory of a closed dialog or of a window's
// earlier size goes back to the system at once instead of staying as a hole in the heap that
// smaller allocations only partly reuse; small ones come from the heap as usual.
//
// Every block is handed out zeroed, and a pel made without a value is left as it is, zero: a
// black surface then costs no memory until it is drawn on (the mapping's pages are the
// system's shared zero page until written). A PelVector is sized when made or by assign(),
// never grown back with resize() after it shrank, which would leave old pels in place.
template <typename T>
struct PelAllocator {
  using value_type = T;
  static constexpr std::size_t kMappedBytes = std::size_t{64} << 10U;

  PelAllocator() = default;
  template <typename U>
  explicit PelAllocator(const PelAllocator<U>& /*other*/) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBytes) {
      return static_cast<T*>(std::memset(::operator new(bytes), 0, bytes));
    }
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      throw std::bad_alloc();
    }
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBytes) {
      ::operator delete(p);
    } else {
      ::munmap(p, bytes);
    }
  }
  // A pel made without a value keeps the block's zero: nothing is written.
  template <typename U>
  void construct(U* /*p*/) {
    static_assert(std::is_trivial_v<U>);
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const PelAllocator<U>& /*other*/) const {
    return true;
  }
};

using PelVector = std::vector<std::uint32_t, PelAllocator<std::uint32_t>>;

struct Surface {
  int width = 0;
  int height = 0;
  PelVector pixels;

  Surface() = default;
  // A black surface is left as allocated, so its pels cost nothing until drawn.
  Surface(int w, int h, std::uint32_t fill = 0)
      : width(w),
        height(h),
        pixels(fill == 0 ? PelVector(static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
                         : PelVector(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)) {}

  bool inside(int x, int yPm) const { return x >= 0 && yPm >= 0 && x < width && yPm < height; }
  // Pixel at x, y in PM coordinates (y = 0 is the bottom row). The caller checks inside().
  std::uint32_t& at(int x, int yPm) {
    return pixels[static_cast<std::size_t>(height - 1 - yPm) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint32_t at(int x, int yPm) const {
    return pixels[static_cast<std::size_t>(height - 1 - yPm) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  void resize(int w, int h, std::uint32_t fill = 0) {
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
  }
};

}  // namespace pm::core

#endif
