// The attribute words of a window's font presentation parameter as drawn: ".Underscore" adds a
// line under the baseline and ".Strikeout" one through the letters, each as wide as the text;
// ".Bold" thickens the letters without moving the text's advance in a monospaced face.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/shared_surface.h"
#include "gpi/window_ps.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"

namespace {

constexpr std::uint32_t kPaper = 0xFFFFFF;
const POINTL kStart{4, 12};
constexpr const char* kText = "mmmm";

// The pels of kText drawn at kStart in a window space with the given font parameter.
struct Drawn {
  pm::core::Surface pels;
  FONTMETRICS metrics{};
  POINTL end{};
};

Drawn draw(const std::string& font) {
  auto surface = std::make_shared<pm::core::SharedSurface>();
  surface->surface = pm::core::Surface(60, 30, kPaper);
  pm::gpi::DrawTarget target;
  target.surface = surface;
  target.clip = pm::core::Region(RECTL{0, 0, 60, 30});
  target.fontNameSize = font;
  const HPS hps = pm::gpi::createWindowPS(target);
  Drawn out;
  POINTL at = kStart;
  EXPECT_EQ(GpiCharStringAt(hps, &at, 4, kText), GPI_OK);
  GpiQueryCurrentPosition(hps, &out.end);
  GpiQueryFontMetrics(hps, sizeof out.metrics, &out.metrics);
  pm::gpi::releaseWindowPS(hps);
  out.pels = pm::core::SurfaceLock(*surface).surface();
  return out;
}

// The pels inked in `with` that are paper in `without`: how many, their mean row, and the row
// that gained the most of them.
struct Added {
  int count = 0;
  double meanY = 0;
  int mostRow = 0;
};

Added added(const pm::core::Surface& without, const pm::core::Surface& with) {
  Added a;
  long sumY = 0;
  int most = 0;
  for (int y = 0; y < with.height; ++y) {
    int row = 0;
    for (int x = 0; x < with.width; ++x) {
      if (without.at(x, y) == kPaper && with.at(x, y) != kPaper) {
        ++a.count;
        ++row;
        sumY += y;
      }
    }
    if (row > most) {
      most = row;
      a.mostRow = y;
    }
  }
  a.meanY = a.count > 0 ? static_cast<double>(sumY) / a.count : 0;
  return a;
}

// How many pels of a row are inked between the text's start and its end.
LONG inkedAcross(const pm::core::Surface& pels, int y, LONG endX) {
  LONG n = 0;
  for (LONG x = kStart.x; x < endX; ++x) {
    n += pels.at(x, y) != kPaper ? 1 : 0;
  }
  return n;
}

TEST(FontWordsTest, UnderscoreGoesUnderAndStrikeoutThroughTheText) {
  const Drawn plain = draw("10.System Monospaced");
  const Drawn under = draw("10.System Monospaced.Underscore");
  const Drawn struck = draw("10.System Monospaced.Strikeout");
  const LONG width = plain.end.x - kStart.x;
  ASSERT_GT(width, 0);
  EXPECT_EQ(under.end.x, plain.end.x);
  EXPECT_EQ(struck.end.x, plain.end.x);
  EXPECT_NE(under.metrics.fsSelection & FM_SEL_UNDERSCORE, 0);
  EXPECT_NE(struck.metrics.fsSelection & FM_SEL_STRIKEOUT, 0);

  const Added underline = added(plain.pels, under.pels);
  const Added strike = added(plain.pels, struck.pels);
  // Rows count up from the bottom: the baseline is row kStart.y.
  EXPECT_LT(underline.meanY, kStart.y + 0.5) << "the underscore lies at or under the baseline";
  EXPECT_GT(strike.meanY, kStart.y + 1.0) << "the strikeout lies above the baseline";
  EXPECT_LT(strike.meanY, kStart.y + plain.metrics.lMaxAscender) << "and below the top of the letters";
  // Each is a line across the whole text.
  EXPECT_GE(inkedAcross(under.pels, underline.mostRow, plain.end.x), width * 9 / 10);
  EXPECT_GE(inkedAcross(struck.pels, strike.mostRow, plain.end.x), width * 9 / 10);
}

TEST(FontWordsTest, BoldThickensWithoutMovingTheText) {
  const Drawn plain = draw("10.System Monospaced");
  const Drawn bold = draw("10.System Monospaced.Bold");
  EXPECT_EQ(bold.end.x, plain.end.x);
  EXPECT_NE(bold.metrics.fsSelection & FM_SEL_BOLD, 0);
  EXPECT_GT(added(plain.pels, bold.pels).count, 0);
}

}  // namespace
