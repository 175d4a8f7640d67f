// The usage chart as the main window paints it: one grey column per shown drive with a navy
// circle whose filled slice is the used share, from straight up counter-clockwise; red when the
// free space is at or below the slot's threshold; a red cross for a drive that cannot be read;
// nothing for no shown drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/chart_window.h"
#include "plenora.h"
#include "pm/gpi.h"
#include "pm/os2.h"
#include "pm/winpaint.h"
#include "testing/session.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xCCCCCC;
constexpr std::uint32_t kNavy = 0x000080;
constexpr std::uint32_t kRed = 0xFF0000;

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDriveTable();
    // The figures the main window takes from an 8-pel-wide font with a 13-pel em.
    charWidth = 8;
    emHeight = 13;
    columnWidth = charWidth * 16;
    chartHeight = charWidth * 6 + emHeight * 6;
    WinRegisterClass(m_session.hab(), "ChartTest", &ChartWindowProc, 0, 0);
  }

  // Paints the chart of the shown drives and returns its snapshot.
  pm::core::Surface paint(LONG shown) {
    shownDriveCount = shown;
    const LONG width = columnWidth * std::max<LONG>(shown, 1) + charWidth;
    const HWND hwnd = WinCreateWindow(HWND_DESKTOP, "ChartTest", "", WS_VISIBLE, 0, 0, width,
                                      chartHeight + 4 * emHeight, 0, HWND_TOP, 1, nullptr, nullptr);
    EXPECT_NE(hwnd, 0U);
    EXPECT_TRUE(m_session.waitIdle());
    pm::core::Surface shot = m_session.snapshotOf(hwnd);
    WinDestroyWindow(hwnd);
    return shot;
  }

  // The pel inside column i's circle at half its radius, at an angle from straight up,
  // counter-clockwise, in degrees.
  static std::uint32_t inCircle(const pm::core::Surface& shot, LONG column, double degrees) {
    const double r = 3.0 * charWidth / 2.0;
    const double a = degrees * M_PI / 180.0;
    const auto x = static_cast<int>(std::lround(columnWidth * column + columnWidth / 2.0 - std::sin(a) * r));
    const auto y = static_cast<int>(std::lround(chartHeight / 2.0 + std::cos(a) * r));
    return shot.at(x, y);
  }

  static void show(LONG slot, char letter, std::uint64_t total, std::uint64_t free, LONG threshold) {
    driveTable[slot].letter = letter;
    driveTable[slot].percentUsed = UsedPercent(total, free);
    driveTable[slot].totalKb = total;
    driveTable[slot].freeKb = free;
    driveTable[slot].thresholdKb = threshold;
  }

  pm::testing::Session m_session{SIZEL{800, 240}};
};

TEST_F(ChartTest, TheSliceIsTheUsedShareCounterClockwiseFromStraightUp) {
  struct Case {
    std::uint64_t free;  // of 1000 kilobytes
    double usedDegrees;  // what the slice covers
  };
  const Case cases[] = {{1000, 0.0}, {625, 136.8}, {500, 180.0}, {250, 270.0}, {0, 360.0}};
  LONG slot = 0;
  for (const Case& c : cases) {
    show(slot++, 'C', 1000, c.free, -1);  // below any free space: never red
  }
  const auto shot = paint(5);
  slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    if (c.usedDegrees > 0) {
      EXPECT_EQ(inCircle(shot, slot, c.usedDegrees / 2), kNavy);
      EXPECT_EQ(inCircle(shot, slot, c.usedDegrees * 0.1), kNavy);
    }
    if (c.usedDegrees < 360) {
      // The free part shows the grey of the column.
      EXPECT_EQ(inCircle(shot, slot, (c.usedDegrees + 360.0) / 2), kGrey);
      EXPECT_EQ(inCircle(shot, slot, 355.0), kGrey);
    }
    // The column's grey box is there, with the white gap between columns.
    EXPECT_EQ(shot.at(static_cast<int>(columnWidth * slot + charWidth + 2), static_cast<int>(emHeight)),
              kGrey);
    EXPECT_EQ(shot.at(static_cast<int>(columnWidth * slot + 2), static_cast<int>(emHeight)), kWhite);
    ++slot;
  }
}

TEST_F(ChartTest, RedAtTheThresholdAndNavyOneKilobyteAbove) {
  show(0, 'C', 40000, 10000, 10000);  // free equals the threshold
  show(1, 'D', 40000, 10001, 10000);  // one kilobyte more free
  // More free kilobytes than a signed 32-bit threshold can hold are never below it.
  show(2, 'E', std::uint64_t{1} << 40, std::uint64_t{1} << 35, 2147483647);
  const auto shot = paint(3);
  EXPECT_EQ(inCircle(shot, 0, 135.0), kRed);
  EXPECT_EQ(inCircle(shot, 1, 135.0), kNavy);
  EXPECT_EQ(inCircle(shot, 2, 5.0), kNavy);
}

TEST_F(ChartTest, ADriveThatCannotBeReadIsACrossedBox) {
  show(0, 'C', 1000, 500, 0);
  driveTable[0].percentUsed = -1;
  const auto shot = paint(1);
  int red = 0;
  int navy = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      red += shot.at(x, y) == kRed ? 1 : 0;
      navy += shot.at(x, y) == kNavy ? 1 : 0;
    }
  }
  EXPECT_EQ(navy, 0);  // no circle, no text
  // Two diagonals across the box.
  EXPECT_GT(red, 2 * (columnWidth - 2 * charWidth));
  EXPECT_EQ(shot.at(static_cast<int>(columnWidth / 2), static_cast<int>((emHeight / 2 + chartHeight) / 2)),
            kRed);
}

TEST_F(ChartTest, NoShownDriveLeavesTheWindowBlank) {
  show(0, 'C', 1000, 500, 0);
  const auto shot = paint(0);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      ASSERT_EQ(shot.at(x, y), kWhite) << x << "," << y;
    }
  }
}

}  // namespace
