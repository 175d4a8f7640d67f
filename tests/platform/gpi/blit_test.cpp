// Bitmaps on presentation spaces: drawing into a bitmap selected into a memory space, blits
// with raster operations and stretching, WinDrawBitmap and WinDrawPointer.
#include <gtest/gtest.h>

#include <cstring>

#include "gpi/pointer_store.h"
#include "memory_space.h"
#include "pixel_image.h"
#include "pm/gpi.h"
#include "pm/gpibitmap.h"
#include "pm/win.h"

namespace {

using pm::test::PixelCanvas;

using pm::test::fillBox;
using pm::test::MemorySpace;

// A 4 by 2 source: left half red, right half blue, with a black pel in the lower-left corner.
void paintSource(HPS hps) {
  GpiSetColor(hps, CLR_RED);
  fillBox(hps, 0, 0, 1, 1);
  GpiSetColor(hps, CLR_BLUE);
  fillBox(hps, 2, 0, 3, 1);
  GpiSetColor(hps, CLR_BLACK);
  POINTL p{0, 0};
  GpiSetPel(hps, &p);
}

TEST(BitmapSpaceTest, SelectingAndDrawingIntoABitmap) {
  MemorySpace memory(4, 2);
  paintSource(memory.hps());
  SIZEL page{};
  GpiQueryPS(memory.hps(), &page);
  EXPECT_EQ(page.cx, 4);
  EXPECT_EQ(page.cy, 2);
  // The bitmap is in use while selected.
  EXPECT_FALSE(GpiDeleteBitmap(memory.hbm()));
  MemorySpace other(1, 1);
  EXPECT_EQ(GpiSetBitmap(other.hps(), memory.hbm()), HBM_ERROR);
  // Its bits show what was drawn: rows bottom up, blue-green-red.
  BITMAPINFO2 info{};
  info.cbFix = 16;
  info.cPlanes = 1;
  info.cBitCount = 24;
  BYTE bits[2 * 12] = {};
  ASSERT_EQ(GpiQueryBitmapBits(memory.hps(), 0, 2, bits, &info), 2);
  EXPECT_EQ(bits[0], 0);         // black
  EXPECT_EQ(bits[3 + 2], 0xFF);  // red
  EXPECT_EQ(bits[6 + 0], 0xFF);  // blue
  // A window space cannot take a bitmap.
  PixelCanvas canvas(1, 1);
  EXPECT_EQ(GpiSetBitmap(canvas.hps(), memory.hbm()), HBM_ERROR);
}

// Each raster operation over the same source onto a green destination, one row each.
TEST(BitBltTest, RasterOperations) {
  MemorySpace memory(4, 2);
  paintSource(memory.hps());
  struct Case {
    LONG rop;
    const char* row;  // the top row of the result (the source's upper row: red red blue blue)
  };
  const Case cases[] = {
      {ROP_SRCCOPY, "rrbb"},   {ROP_SRCAND, "####"},  // red & green = 0, blue & green = 0
      {ROP_SRCPAINT, "yycc"},  {ROP_SRCINVERT, "yycc"}, {ROP_NOTSRCCOPY, "ccyy"}, {ROP_PATCOPY, "dddd"},
      {ROP_DSTINVERT, "pppp"}, {ROP_ZERO, "####"},      {ROP_ONE, "...."},
  };
  for (const Case& c : cases) {
    PixelCanvas canvas(4, 2, 0x00FF00);
    GpiSetColor(canvas.hps(), CLR_DARKGRAY);
    POINTL points[] = {{0, 0}, {4, 2}, {0, 0}};
    ASSERT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 3, points, c.rop, BBO_OR), GPI_OK) << c.rop;
    const pm::core::Surface pels = canvas.pels();
    const std::string text = pm::testing::imageToText(pels, pm::test::standardPalette()).substr(1, 4);
    EXPECT_EQ(text, c.row) << "rop " << c.rop;
  }
}

TEST(BitBltTest, StretchAndShrink) {
  MemorySpace memory(4, 2);
  paintSource(memory.hps());
  PixelCanvas canvas(12, 4);
  POINTL stretch[] = {{0, 0}, {8, 4}, {0, 0}, {4, 2}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 4, stretch, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  POINTL shrink[] = {{9, 0}, {11, 1}, {0, 0}, {4, 2}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 4, shrink, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  // A target given right to left mirrors the image.
  POINTL mirror[] = {{12, 2}, {8, 4}, {0, 0}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 3, mirror, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_PELS(canvas, R"(
    rrrrbbbbbbrr
    rrrrbbbbbbr#
    ##rrbbbb....
    ##rrbbbb.#b.
  )");
}

// Rectangles far beyond the surfaces cost only what is visible.
TEST(BitBltTest, FarRectangles) {
  MemorySpace memory(4, 2);
  paintSource(memory.hps());
  PixelCanvas canvas(3, 2);
  POINTL huge[] = {{-2000000000, -2000000000}, {2000000000, 2000000000}, {0, 0}, {4, 2}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 4, huge, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_PELS(canvas, R"(
    bbb
    bbb
  )");
  POINTL shrink[] = {{0, 0}, {3, 2}, {-2000000000, -2000000000}, {2000000000, 2000000000}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 4, shrink, ROP_SRCCOPY, BBO_OR), GPI_OK);
  POINTL wide[] = {{-2000000000, 0}, {2000000000, 1}, {-2000000000, 0}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 3, wide, ROP_SRCCOPY, 0), GPI_OK);
  RECTL far{-2000000000, -2000000000, 2000000000, 2000000000};
  EXPECT_TRUE(WinDrawBorder(canvas.hps(), &far, 2000000000, 3, CLR_RED, CLR_BLUE, DB_INTERIOR));
  EXPECT_GT(WinDrawText(canvas.hps(), -1, "far", &far, CLR_BLACK, CLR_WHITE, DT_CENTER | DT_VCENTER), 0);
}

// A space blits onto itself (scrolling), reading the source before it writes.
TEST(BitBltTest, OntoItself) {
  PixelCanvas canvas(5, 1);
  GpiSetColor(canvas.hps(), CLR_RED);
  POINTL first{0, 0};
  GpiSetPel(canvas.hps(), &first);
  GpiSetColor(canvas.hps(), CLR_BLUE);
  POINTL second{1, 0};
  GpiSetPel(canvas.hps(), &second);
  POINTL points[] = {{2, 0}, {5, 1}, {0, 0}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), canvas.hps(), 3, points, ROP_SRCCOPY, 0), GPI_OK);
  EXPECT_PELS(canvas, "rbrb.");
}

TEST(BitBltTest, PatternOperationsNeedNoSource) {
  PixelCanvas canvas(4, 1);
  GpiSetColor(canvas.hps(), CLR_RED);
  POINTL points[] = {{1, 0}, {3, 1}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), 0, 2, points, ROP_PATCOPY, 0), GPI_OK);
  EXPECT_EQ(GpiBitBlt(canvas.hps(), 0, 2, points, ROP_SRCCOPY, 0), GPI_ERROR);
  EXPECT_PELS(canvas, ".rr.");
}

// A monochrome bitmap blits its 1 pels in the target's colour, its 0 pels in the background.
TEST(BitBltTest, MonochromeSourceTakesTheTargetsColours) {
  MemorySpace memory(4, 1, 1);
  GpiSetColor(memory.hps(), CLR_WHITE);
  fillBox(memory.hps(), 1, 0, 2, 0);
  PixelCanvas canvas(4, 1);
  GpiSetColor(canvas.hps(), CLR_RED);
  GpiSetBackColor(canvas.hps(), CLR_BLUE);
  POINTL points[] = {{0, 0}, {4, 1}, {0, 0}};
  EXPECT_EQ(GpiBitBlt(canvas.hps(), memory.hps(), 3, points, ROP_SRCCOPY, 0), GPI_OK);
  EXPECT_PELS(canvas, "brrb");
}

TEST(DrawBitmapTest, NormalInvertHalftoneAndStretch) {
  MemorySpace memory(4, 2);
  paintSource(memory.hps());
  GpiSetBitmap(memory.hps(), 0);  // WinDrawBitmap takes bitmaps that are not selected too
  PixelCanvas canvas(14, 4);
  POINTL at{0, 2};
  EXPECT_TRUE(WinDrawBitmap(canvas.hps(), memory.hbm(), nullptr, &at, 0, 0, DBM_NORMAL));
  POINTL inverted{5, 2};
  EXPECT_TRUE(WinDrawBitmap(canvas.hps(), memory.hbm(), nullptr, &inverted, 0, 0, DBM_INVERT));
  POINTL halftoned{10, 2};
  EXPECT_TRUE(WinDrawBitmap(canvas.hps(), memory.hbm(), nullptr, &halftoned, 0, 0, DBM_HALFTONE));
  RECTL into{0, 0, 8, 2};
  EXPECT_TRUE(WinDrawBitmap(canvas.hps(), memory.hbm(), nullptr, reinterpret_cast<PPOINTL>(&into), 0, 0,
                            DBM_STRETCH));
  RECTL part{2, 0, 4, 1};
  POINTL partAt{10, 0};
  EXPECT_TRUE(WinDrawBitmap(canvas.hps(), memory.hbm(), &part, &partAt, 0, 0, DBM_NORMAL));
  EXPECT_PELS(canvas, R"(
    rrbb.ccyy..r.b
    #rbb..cyy.#.b.
    rrrrbbbb......
    ##rrbbbb..bb..
  )");
  EXPECT_FALSE(WinDrawBitmap(canvas.hps(), 0, nullptr, &at, 0, 0, DBM_NORMAL));
}

TEST(DrawBitmapTest, MonochromeColoursOrImageAttributes) {
  MemorySpace memory(3, 1, 1);
  GpiSetColor(memory.hps(), CLR_WHITE);
  POINTL p{1, 0};
  GpiSetPel(memory.hps(), &p);
  PixelCanvas canvas(7, 1);
  POINTL at{0, 0};
  EXPECT_TRUE(WinDrawBitmap(canvas.hps(), memory.hbm(), nullptr, &at, CLR_RED, CLR_BLUE, DBM_NORMAL));
  GpiSetColor(canvas.hps(), CLR_YELLOW);
  GpiSetBackColor(canvas.hps(), CLR_GREEN);
  POINTL second{4, 0};
  EXPECT_TRUE(WinDrawBitmap(canvas.hps(), memory.hbm(), nullptr, &second, CLR_RED, CLR_BLUE, DBM_IMAGEATTRS));
  EXPECT_PELS(canvas, "brb.GyG");
}

// A 3 by 2 pointer: a white and a black pel shown as drawn, a transparent pel, and an
// inverting pel in each row.
HPOINTER testPointer() {
  pm::gpi::PointerImage image;
  image.width = 3;
  image.height = 2;
  // Row 0 (bottom): white, screen, inverted. Row 1: black, white, screen.
  image.andMask = {0, 1, 1, 0, 0, 1};
  image.xorMask = {0, 0, 1, 0, 0, 0};
  image.colour = {0xFFFFFF, 0, 0, 0x000000, 0xFFFFFF, 0};
  return pm::gpi::createPointerFromImage(image);
}

TEST(DrawPointerTest, NormalHalftonedAndInverted) {
  const HPOINTER pointer = testPointer();
  ASSERT_NE(pointer, 0U);
  PixelCanvas canvas(11, 2, 0xFF0000);
  EXPECT_TRUE(WinDrawPointer(canvas.hps(), 0, 0, pointer, DP_NORMAL));
  EXPECT_TRUE(WinDrawPointer(canvas.hps(), 4, 0, pointer, DP_HALFTONED));
  EXPECT_TRUE(WinDrawPointer(canvas.hps(), 8, 0, pointer, DP_INVERTED));
  EXPECT_PELS(canvas, R"(
    #.rrr.rr.#r
    .rcr.rcr#rc
  )");
  // Both flags: the inverted colours on the halftone's pels.
  PixelCanvas both(3, 2, 0xFF0000);
  EXPECT_TRUE(WinDrawPointer(both.hps(), 0, 0, pointer, DP_HALFTONED | DP_INVERTED));
  EXPECT_PELS(both, R"(
    r#r
    #rc
  )");
  EXPECT_FALSE(WinDrawPointer(canvas.hps(), 0, 0, 0, DP_NORMAL));
  WinDestroyPointer(pointer);
}

}  // namespace
