// Presentation spaces: the handle table of HPS, their state, and the way every drawing call
// finds the pels it may touch.
//
// A PresentationSpace is reached through its handle only (spaceOf); the shared_ptr keeps it
// alive while a call uses it even if another thread destroys the handle. Its state is guarded by
// its own mutex, taken for the span of one call (PsAccess); a call that draws then takes the
// target surface's lock as well, always in that order. A space belongs to the thread that uses
// it, as in PM; the mutex only keeps a stray second thread from corrupting it.
#ifndef PM_GPI_PRESENTATION_SPACE_H
#define PM_GPI_PRESENTATION_SPACE_H

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/region.h"
#include "core/shared_surface.h"
#include "gpi/attributes.h"
#include "gpi/window_ps.h"

namespace pm::fonts {
class Font;
}

namespace pm::gpi {

enum class SpaceKind { Window, Normal };

// A figure of a path: points in page coordinates, closed by GpiCloseFigure (or by being a box
// or a full arc).
struct Figure {
  std::vector<POINTL> points;
  bool closed = false;
};

struct Path {
  enum class State { None, Defining, Defined };
  State state = State::None;
  std::vector<Figure> figures;
};

struct PresentationSpace {
  std::mutex mutex;
  SpaceKind kind = SpaceKind::Window;
  HPS handle = 0;

  // Where the pels go. A window space draws into its window's target; a normal space into the
  // bitmap selected into it (memorySurface), or nowhere.
  DrawTarget target;
  HDC hdc = 0;
  ULONG options = PU_PELS;
  SIZEL pageSize{0, 0};
  std::shared_ptr<core::SharedSurface> memorySurface;
  HBITMAP bitmap = 0;
  std::function<void()> afterDrawing;  // tells the selected bitmap its pels changed
  bool drew = false;                   // a window space drew since it was handed out (guarded by the mutex)
  std::function<void()> releaseSelection;  // deselects the bitmap when the space goes

  Attributes attrs;
  std::vector<Attributes> saved;
  int dashPhase = 0;  // position in the line-type pattern, carried along connected lines
  Path path;

  // The selected clip region (in page coordinates) and its handle; none means unclipped.
  std::optional<core::Region> clip;
  HRGN clipHandle = 0;

  // Logical fonts by local id, and the font drawing uses (opened on first use).
  std::map<LONG, FATTRS> logicalFonts;
  std::shared_ptr<const fonts::Font> font;
};

// The space behind a handle, or null (with PMERR_INVALID_HPS set).
std::shared_ptr<PresentationSpace> spaceOf(HPS hps);
HPS addSpace(std::shared_ptr<PresentationSpace> ps);
std::shared_ptr<PresentationSpace> removeSpace(HPS hps);

// A space found by handle and locked for one call.
class PsAccess {
 public:
  explicit PsAccess(HPS hps) : m_ps(spaceOf(hps)) {
    if (m_ps) {
      m_lock = std::unique_lock(m_ps->mutex);
    }
  }
  explicit operator bool() const { return m_ps != nullptr; }
  PresentationSpace* operator->() const { return m_ps.get(); }
  PresentationSpace& operator*() const { return *m_ps; }

 private:
  std::shared_ptr<PresentationSpace> m_ps;
  std::unique_lock<std::mutex> m_lock;
};

// The device-side view of a space for one primitive: the surface to draw on, the space's
// origin on it, and the pels it may touch, in surface coordinates. Empty when the space has
// nowhere to draw.
struct DeviceView {
  std::shared_ptr<core::SharedSurface> surface;
  POINTL origin{0, 0};
  core::Region clip;
};
DeviceView deviceView(const PresentationSpace& ps);
// The clip of a space in page coordinates (its target's clip and its clip region).
core::Region pageClip(const PresentationSpace& ps);

// Resets the attributes (GpiResetPS, a fresh window space).
void resetAttributes(PresentationSpace& ps);

}  // namespace pm::gpi

#endif
