// Presentation spaces used from several threads at once: two windows of one top-level surface
// drawn by two threads, and a space retargeted by one thread while another draws with it.
#include <gtest/gtest.h>

#include <thread>

#include "core/shared_surface.h"
#include "gpi/window_ps.h"
#include "pm/gpi.h"

namespace {

// Both tests share one 32 by 16 surface through 16 by 16 targets, and each thread draws the same
// 200 rounds of box and arc through a space's handle. The first gives each thread its own half and
// checks a pixel in each; the second moves one space between the halves and checks no pixels, only
// that its release succeeds. Drawing threads are joined before any space is released, because they
// still use its handle.
pm::gpi::DrawTarget halfOf(const std::shared_ptr<pm::core::SharedSurface>& surface, LONG x0) {
  pm::gpi::DrawTarget target;
  target.surface = surface;
  target.origin = POINTL{x0, 0};
  target.clip = pm::core::Region(RECTL{0, 0, 16, 16});
  return target;
}

void drawMany(HPS hps, LONG colour) {
  for (int i = 0; i < 200; ++i) {
    GpiSetColor(hps, colour);
    POINTL a{0, 0};
    GpiMove(hps, &a);
    POINTL b{15, 15};
    GpiBox(hps, DRO_OUTLINEFILL, &b, 4, 4);
    GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(5, 0));
  }
}

TEST(ThreadTest, TwoWindowsOfOneSurfaceDrawAtOnce) {
  auto surface = std::make_shared<pm::core::SharedSurface>();
  surface->surface = pm::core::Surface(32, 16, 0xFFFFFF);
  const HPS left = pm::gpi::createWindowPS(halfOf(surface, 0));
  const HPS right = pm::gpi::createWindowPS(halfOf(surface, 16));
  std::thread a([left] { drawMany(left, CLR_RED); });
  std::thread b([right] { drawMany(right, CLR_BLUE); });
  a.join();
  b.join();
  {
    pm::core::SurfaceLock lock(*surface);
    EXPECT_EQ(lock.surface().at(8, 8), 0xFF0000U);
    // Surface x 24 is x 8 in the right window, whose origin is 16.
    EXPECT_EQ(lock.surface().at(24, 8), 0x0000FFU);
  }
  pm::gpi::releaseWindowPS(left);
  pm::gpi::releaseWindowPS(right);
}

TEST(ThreadTest, RetargetWhileDrawing) {
  auto surface = std::make_shared<pm::core::SharedSurface>();
  surface->surface = pm::core::Surface(32, 16, 0xFFFFFF);
  const HPS hps = pm::gpi::createWindowPS(halfOf(surface, 0));
  std::thread drawer([hps] { drawMany(hps, CLR_GREEN); });
  for (int i = 0; i < 200; ++i) {
    // Odd rounds pick the right half, so round 199 leaves the space there.
    pm::gpi::retargetWindowPS(hps, halfOf(surface, (i & 1) ? 16 : 0));
  }
  drawer.join();
  EXPECT_TRUE(pm::gpi::releaseWindowPS(hps));
}

}  // namespace
