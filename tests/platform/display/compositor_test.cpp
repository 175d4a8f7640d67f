// The compositor: z-order, background, damage-only recomposition, icons, odd-sized surfaces.
#include "display/compositor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/shared_surface.h"

namespace pm::display {
namespace {

constexpr std::uint32_t kBackground = 0x808080;

// Pictures of tiny desktops: one character per pel, top row first.
const std::map<char, std::uint32_t> kPalette = {{'.', kBackground}, {'a', 0xAA0000}, {'b', 0x00BB00},
                                                {'c', 0x0000CC},    {'#', 0x000000}, {'f', 0xC0C0C0},
                                                {'n', 0x000080}};

std::string picture(const core::Surface& surface) {
  std::string out;
  for (int row = 0; row < surface.height; ++row) {
    out += '\n';
    for (int x = 0; x < surface.width; ++x) {
      const std::uint32_t pel = surface.at(x, surface.height - 1 - row);
      char c = '?';
      for (const auto& [key, colour] : kPalette) {
        if (colour == pel) {
          c = key;
        }
      }
      out += c;
    }
  }
  return out;
}

display::TopLevelView view(RECTL rect, char colour, bool minimized = false) {
  auto shared = std::make_shared<core::SharedSurface>();
  shared->surface = core::Surface(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom, kPalette.at(colour));
  return display::TopLevelView{1, rect, shared, minimized};
}

core::Region whole(const Compositor& compositor) {
  return core::Region(compositor.screenRect());
}

TEST(Compositor, StacksWindowsBottomFirstOverTheBackground) {
  Compositor compositor(SIZEL{8, 5});
  const std::vector<display::TopLevelView> views = {view(RECTL{1, 1, 5, 4}, 'a'),
                                                    view(RECTL{3, 0, 7, 3}, 'b')};
  compositor.compose(whole(compositor), views, kBackground);
  EXPECT_EQ(picture(compositor.desktop()),
            "\n........"
            "\n.aaaa..."
            "\n.aabbbb."
            "\n.aabbbb."
            "\n...bbbb.");
}

TEST(Compositor, RecomposesOnlyTheDamagedPart) {
  Compositor compositor(SIZEL{6, 3});
  std::vector<display::TopLevelView> views = {view(RECTL{0, 0, 6, 3}, 'a')};
  compositor.compose(whole(compositor), views, kBackground);
  {
    core::SurfaceLock lock(*views[0].surface);
    lock.surface().pixels.assign(lock.surface().pixels.size(), kPalette.at('c'));
  }
  const core::Region done = compositor.compose(core::Region(RECTL{1, 1, 3, 2}), views, kBackground);
  EXPECT_EQ(done, core::Region(RECTL{1, 1, 3, 2}));
  EXPECT_EQ(picture(compositor.desktop()),
            "\naaaaaa"
            "\naccaaa"
            "\naaaaaa");
}

TEST(Compositor, DamageOutsideTheScreenIsCutAway) {
  Compositor compositor(SIZEL{4, 2});
  core::Region damage(RECTL{-10, -10, 2, 1});
  damage.unite(RECTL{100, 100, 200, 200});
  const core::Region done = compositor.compose(damage, {}, kBackground);
  EXPECT_EQ(done, core::Region(RECTL{0, 0, 2, 1}));
  EXPECT_EQ(picture(compositor.desktop()),
            "\n####"
            "\n..##");
}

TEST(Compositor, WindowsPartlyOffTheScreenShowTheirVisiblePart) {
  Compositor compositor(SIZEL{4, 3});
  auto v = view(RECTL{-2, -1, 2, 2}, 'a');
  {
    // Mark the window's own top-right pel so the offset of the copy shows.
    core::SurfaceLock lock(*v.surface);
    lock.surface().at(3, 2) = kPalette.at('b');
  }
  compositor.compose(whole(compositor), {v}, kBackground);
  EXPECT_EQ(picture(compositor.desktop()),
            "\n...."
            "\nab.."
            "\naa..");
}

TEST(Compositor, MinimisedWindowShowsAsItsIconNotItsPels) {
  Compositor compositor(SIZEL{40, 36});
  const std::vector<display::TopLevelView> views = {view(RECTL{2, 1, 40, 36}, 'a', true)};
  compositor.compose(whole(compositor), views, kBackground);
  const core::Surface& desktop = compositor.desktop();
  const RECTL icon = iconRect(views[0].screenRect);
  EXPECT_EQ(icon.xLeft, 2);
  EXPECT_EQ(icon.yTop, 33);
  EXPECT_EQ(desktop.at(2, 1), kPalette.at('#'));    // frame
  EXPECT_EQ(desktop.at(10, 10), kPalette.at('f'));  // face
  EXPECT_EQ(desktop.at(10, 28), kPalette.at('n'));  // bar
  EXPECT_EQ(desktop.at(34, 20), kBackground);       // beside the icon: what is beneath
  EXPECT_EQ(desktop.at(10, 34), kBackground);       // above it
}

TEST(Compositor, SurfaceSmallerThanItsWindowLeavesTheRestBlack) {
  Compositor compositor(SIZEL{5, 2});
  auto v = view(RECTL{0, 0, 2, 2}, 'a');
  v.screenRect = RECTL{0, 0, 4, 2};
  compositor.compose(whole(compositor), {v}, kBackground);
  EXPECT_EQ(picture(compositor.desktop()),
            "\naa##."
            "\naa##.");
}

TEST(Compositor, WindowWithoutSurfaceIsBlackAndHidesWhatIsBelow) {
  Compositor compositor(SIZEL{4, 1});
  auto below = view(RECTL{0, 0, 4, 1}, 'a');
  display::TopLevelView blank{2, RECTL{1, 0, 3, 1}, nullptr, false};
  compositor.compose(whole(compositor), {below, blank}, kBackground);
  EXPECT_EQ(picture(compositor.desktop()), "\na##a");
}

// Showing only windows, the compositor keeps no screen: compose() answers the part of the
// damage under windows, and the image a snapshot takes is composed from the views when asked,
// background, icon boxes and surfaces that lag their windows included.
TEST(Compositor, ShowingOnlyWindowsLeavesTheBackgroundToSnapshots) {
  Compositor compositor(SIZEL{6, 3}, true);
  const std::vector<display::TopLevelView> views = {view(RECTL{1, 1, 4, 3}, 'a')};
  EXPECT_EQ(compositor.compose(whole(compositor), views, kBackground), core::Region(RECTL{1, 1, 4, 3}))
      << "only the part under the window is presented";
  EXPECT_TRUE(compositor.desktop().pixels.empty()) << "no screen is kept";
  EXPECT_EQ(picture(compositor.image(views, kBackground)),
            "\n.aaa.."
            "\n.aaa.."
            "\n......");
  // The window goes: nothing is presented, and the image shows the background.
  EXPECT_TRUE(compositor.compose(core::Region(RECTL{1, 1, 4, 3}), {}, kBackground).empty());
  EXPECT_EQ(picture(compositor.image({}, kBackground)),
            "\n......"
            "\n......"
            "\n......");
  // A window over what was background is presented where it is, and the image shows it.
  const std::vector<display::TopLevelView> later = {view(RECTL{0, 0, 2, 1}, 'b')};
  EXPECT_EQ(compositor.compose(core::Region(RECTL{0, 0, 6, 1}), later, kBackground),
            core::Region(RECTL{0, 0, 2, 1}));
  EXPECT_EQ(picture(compositor.image(later, kBackground)),
            "\n......"
            "\n......"
            "\nbb....");
  // A surface smaller than its window leaves black above and right of it, and a window with
  // none is black; the desktop keeps no screen through all of it.
  display::TopLevelView lagging = view(RECTL{0, 0, 3, 3}, 'c');
  lagging.surface->surface = core::Surface(2, 2, kPalette.at('c'));
  const display::TopLevelView blank{3, RECTL{4, 0, 6, 2}, nullptr, false};
  EXPECT_EQ(picture(compositor.image({lagging, blank}, kBackground)),
            "\n###..."
            "\ncc#.##"
            "\ncc#.##");
  EXPECT_TRUE(compositor.desktop().pixels.empty());
}

}  // namespace
}  // namespace pm::display
