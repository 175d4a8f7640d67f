// Composition of the top-level surfaces into the desktop image.
#include "display/compositor.h"

#include <algorithm>
#include <cstring>

#include "core/shared_surface.h"

namespace pm::display {
namespace {

constexpr std::uint32_t kIconFrame = 0x000000;
constexpr std::uint32_t kIconFace = 0xC0C0C0;
constexpr std::uint32_t kIconBar = 0x000080;

// The address of pel (x, y), PM coordinates, in a surface that is only read.
const std::uint32_t* pelAddress(const core::Surface& surface, LONG x, LONG y) {
  const auto row = static_cast<std::size_t>(surface.height - 1 - y);
  return surface.pixels.data() + row * static_cast<std::size_t>(surface.width) + static_cast<std::size_t>(x);
}

// The part of the screen a view covers: its icon when minimised, else its rectangle.
RECTL coverOf(const TopLevelView& view) {
  return view.minimized ? iconRect(view.screenRect) : view.screenRect;
}

}  // namespace

RECTL iconRect(const RECTL& screenRect) {
  const RECTL square{screenRect.xLeft, screenRect.yBottom, screenRect.xLeft + kIconSide,
                     screenRect.yBottom + kIconSide};
  return core::rectIntersect(square, screenRect);
}

Compositor::Compositor(SIZEL screen, bool windowsOnly) : m_screen(screen), m_windowsOnly(windowsOnly) {}

const core::Surface& Compositor::desktop() {
  if (m_desktop.pixels.empty() && !m_windowsOnly && m_screen.cx > 0 && m_screen.cy > 0) {
    m_desktop = core::Surface(m_screen.cx, m_screen.cy);
  }
  return m_desktop;
}

core::Region Compositor::compose(const core::Region& damage, const std::vector<TopLevelView>& views,
                                 std::uint32_t background) {
  core::Region done = damage;
  done.intersect(screenRect());
  if (m_windowsOnly) {
    done.subtract(composeInto(nullptr, done, views));
    return done;
  }
  desktop();
  fill(m_desktop, composeInto(&m_desktop, done, views), background);
  return done;
}

core::Region Compositor::composeInto(core::Surface* target, const core::Region& area,
                                     const std::vector<TopLevelView>& views) const {
  core::Region remaining = area;
  // Top first: each window takes the damaged pels it covers and hides them from those below.
  for (auto it = views.rbegin(); it != views.rend() && !remaining.empty(); ++it) {
    const RECTL cover = coverOf(*it);
    core::Region part = remaining;
    part.intersect(cover);
    if (part.empty()) {
      continue;
    }
    if (target != nullptr && it->minimized) {
      drawIcon(*target, cover, part);
    } else if (target != nullptr) {
      copyWindow(*target, *it, part);
    }
    remaining.subtract(cover);
  }
  return remaining;
}

core::Surface Compositor::image(const std::vector<TopLevelView>& views, std::uint32_t background) {
  if (!m_windowsOnly) {
    return desktop();
  }
  core::Surface shot(m_screen.cx, m_screen.cy);
  fill(shot, composeInto(&shot, core::Region(screenRect()), views), background);
  return shot;
}

void Compositor::copyWindow(core::Surface& target, const TopLevelView& view, const core::Region& area) const {
  if (!view.surface) {
    fill(target, area, 0x000000);
    return;
  }
  core::SurfaceLock lock(*view.surface);
  const core::Surface& source = lock.surface();
  // A surface that lags behind its window's size leaves the uncovered part black rather than
  // showing whatever was beneath the window.
  const RECTL sourceRect{view.screenRect.xLeft, view.screenRect.yBottom, view.screenRect.xLeft + source.width,
                         view.screenRect.yBottom + source.height};
  for (const RECTL& r : area.rects()) {
    const RECTL inside = core::rectIntersect(r, sourceRect);
    core::Region outside(r);
    outside.subtract(inside);
    fill(target, outside, 0x000000);
    if (core::rectEmpty(inside)) {
      continue;
    }
    const auto width = static_cast<std::size_t>(inside.xRight - inside.xLeft);
    for (LONG y = inside.yBottom; y < inside.yTop; ++y) {
      const std::uint32_t* from =
          pelAddress(source, inside.xLeft - view.screenRect.xLeft, y - view.screenRect.yBottom);
      std::memcpy(&target.at(inside.xLeft, y), from, width * sizeof(std::uint32_t));
    }
  }
}

void Compositor::drawIcon(core::Surface& target, const RECTL& icon, const core::Region& area) const {
  // Every minimised window shows the same box: a black frame, a light face and a dark bar at
  // the top. What the window would draw there is not the compositor's to know.
  fill(target, area, kIconFrame);
  core::Region face(RECTL{icon.xLeft + 1, icon.yBottom + 1, icon.xRight - 1, icon.yTop - 1});
  face.intersect(area);
  fill(target, face, kIconFace);
  core::Region bar(RECTL{icon.xLeft + 3, icon.yTop - 9, icon.xRight - 3, icon.yTop - 3});
  bar.intersect(area);
  fill(target, bar, kIconBar);
}

void Compositor::fill(core::Surface& target, const core::Region& area, std::uint32_t colour) const {
  for (const RECTL& r : area.rects()) {
    const RECTL clipped = core::rectIntersect(r, screenRect());
    for (LONG y = clipped.yBottom; y < clipped.yTop; ++y) {
      std::uint32_t* row = &target.at(clipped.xLeft, y);
      std::fill(row, row + (clipped.xRight - clipped.xLeft), colour);
    }
  }
}

}  // namespace pm::display
