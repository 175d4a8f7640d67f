// A surface shared between the thread that draws into it and the compositor that reads it.
//
// Every top-level window owns one (held by shared_ptr, so a presentation space that is still
// out keeps it alive after its window is gone). Whoever touches the pixels holds the surface's
// lock through SurfaceLock for the span of one drawing primitive or one copy; it is a leaf
// lock: nothing else is taken while it is held.
#ifndef PM_CORE_SHARED_SURFACE_H
#define PM_CORE_SHARED_SURFACE_H

#include <memory>
#include <mutex>

#include "core/platform_lock.h"
#include "core/surface.h"

namespace pm::core {

struct SharedSurface {
  std::mutex mutex;
  Surface surface;
};

// The surface's lock taken through PlatformLock, so it counts as a held platform lock.
class SurfaceLock {
 public:
  explicit SurfaceLock(SharedSurface& shared) : m_shared(shared), m_lock(shared.mutex) {}
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  Surface& surface() { return m_shared.surface; }

 private:
  SharedSurface& m_shared;
  PlatformLock m_lock;
};

}  // namespace pm::core

#endif
