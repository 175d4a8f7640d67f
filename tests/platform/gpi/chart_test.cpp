// One column of the disk-usage chart drawn the way the main window draws it, with the
// client's "10.System Monospaced" at 96 dpi: the rounded grey box, the navy texts on grey,
// the circle and a half-full slice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/shared_surface.h"
#include "gpi/window_ps.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xCCCCCC;
constexpr std::uint32_t kNavy = 0x000080;

class ChartColumnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_surface->surface = pm::core::Surface(160, 140, kWhite);
    pm::gpi::DrawTarget target;
    target.surface = m_surface;
    target.clip = pm::core::Region(RECTL{0, 0, 160, 140});
    target.fontNameSize = "10.System Monospaced";
    m_hps = pm::gpi::createWindowPS(target);
    GpiCreateLogColorTable(m_hps, 0, LCOLF_RGB, 0, 0, nullptr);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(m_hps, sizeof fm, &fm);
    m_charWidth = fm.lAveCharWidth;
    m_emHeight = fm.lEmHeight;
  }
  void TearDown() override { pm::gpi::releaseWindowPS(m_hps); }

  void move(LONG x, LONG y) {
    POINTL p{x, y};
    GpiMove(m_hps, &p);
  }
  void text(const std::string& s) {
    GpiSetBackMix(m_hps, BM_OVERPAINT);
    GpiCharString(m_hps, static_cast<LONG>(s.size()), s.c_str());
    GpiSetBackMix(m_hps, BM_LEAVEALONE);
  }
  std::uint32_t pel(LONG x, LONG y) const { return pm::core::SurfaceLock(*m_surface).surface().at(x, y); }

  // Column 0 with a share of `percent`, as the main window paints it.
  void paintColumn(LONG percent, const std::string& label) {
    const LONG columnWidth = 16 * m_charWidth;
    const LONG chartHeight = 6 * m_charWidth + 6 * m_emHeight;
    const LONG cx = columnWidth / 2;
    const LONG cy = chartHeight / 2;
    const LONG r = 3 * m_charWidth;
    GpiSetLineType(m_hps, LINETYPE_SOLID);
    GpiSetColor(m_hps, kGrey);
    move(m_charWidth, m_emHeight / 2);
    POINTL corner{columnWidth - m_charWidth, chartHeight};
    GpiBox(m_hps, DRO_OUTLINEFILL, &corner, 2, 2);
    GpiSetColor(m_hps, kNavy);
    GpiSetBackColor(m_hps, kGrey);
    move(cx - m_charWidth * 3 / 2, m_emHeight * 2);
    text(std::to_string(percent) + "%");
    move(cx - (static_cast<LONG>(label.size()) + 3) * m_charWidth / 2, cy + m_emHeight + r);
    text("C: " + label);
    move(cx, cy);
    GpiFullArc(m_hps, DRO_OUTLINE, MAKEFIXED(r, 0));
    move(cx, cy);
    GpiBeginPath(m_hps, 1);
    move(cx, cy);
    POINTL centre{cx, cy};
    GpiPartialArc(m_hps, &centre, MAKEFIXED(r, 0), MAKEFIXED(90, 0),
                  MAKEFIXED(static_cast<LONG>(percent * 3.6), 0));
    POINTL back{cx, cy};
    GpiLine(m_hps, &back);
    GpiCloseFigure(m_hps);
    GpiEndPath(m_hps);
    GpiFillPath(m_hps, 1, FPATH_ALTERNATE);
  }

  std::shared_ptr<pm::core::SharedSurface> m_surface = std::make_shared<pm::core::SharedSurface>();
  HPS m_hps = 0;
  LONG m_charWidth = 0;
  LONG m_emHeight = 0;
};

TEST_F(ChartColumnTest, HalfFullColumn) {
  ASSERT_EQ(m_emHeight, 13);
  paintColumn(50, "SYSTEM");
  const LONG columnWidth = 16 * m_charWidth;
  const LONG chartHeight = 6 * m_charWidth + 6 * m_emHeight;
  const LONG left = m_charWidth;
  const LONG right = columnWidth - m_charWidth;
  const LONG bottom = m_emHeight / 2;
  const LONG cx = columnWidth / 2;
  const LONG cy = chartHeight / 2;
  const LONG r = 3 * m_charWidth;
  // The box: its corner pels cut by the rounding, the edges next to them grey, white outside.
  for (const POINTL& c :
       {POINTL{left, bottom}, POINTL{right, bottom}, POINTL{left, chartHeight}, POINTL{right, chartHeight}}) {
    EXPECT_EQ(pel(c.x, c.y), kWhite) << c.x << "," << c.y;
  }
  EXPECT_EQ(pel(left + 1, bottom), kGrey);
  EXPECT_EQ(pel(left, bottom + 1), kGrey);
  EXPECT_EQ(pel(right - 1, chartHeight), kGrey);
  EXPECT_EQ(pel(left - 1, cy), kWhite);
  EXPECT_EQ(pel(right + 1, cy), kWhite);
  EXPECT_EQ(pel(cx, chartHeight + 1), kWhite);
  // The circle, and the slice filling its left half.
  EXPECT_EQ(pel(cx + r, cy), kNavy);
  EXPECT_EQ(pel(cx, cy - r), kNavy);
  EXPECT_EQ(pel(cx - r / 2, cy + r / 3), kNavy);
  EXPECT_EQ(pel(cx - r / 2, cy - r / 3), kNavy);
  EXPECT_EQ(pel(cx + r / 2, cy + r / 3), kGrey);
  EXPECT_EQ(pel(cx + r / 2, cy - r / 3), kGrey);
  // The texts: navy characters (smoothed at their edges) on their grey boxes, inside the
  // column.
  auto navyIn = [&](LONG x0, LONG y0, LONG x1, LONG y1) {
    int ink = 0;
    int navy = 0;
    for (LONG y = y0; y < y1; ++y) {
      for (LONG x = x0; x < x1; ++x) {
        ink += pel(x, y) != kGrey && pel(x, y) != kWhite ? 1 : 0;
        navy += pel(x, y) == kNavy ? 1 : 0;
      }
    }
    return navy > 0 ? ink : 0;
  };
  const LONG percentX = cx - m_charWidth * 3 / 2;
  EXPECT_GT(navyIn(percentX, m_emHeight * 2, percentX + 3 * m_charWidth, m_emHeight * 3), 10);
  const LONG driveY = cy + m_emHeight + r;
  EXPECT_GT(navyIn(cx - 9 * m_charWidth / 2, driveY, cx + 9 * m_charWidth / 2, driveY + m_emHeight), 20);
  EXPECT_EQ(navyIn(0, 0, left - 1, 140), 0);
}

}  // namespace
