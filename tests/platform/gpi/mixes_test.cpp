// Mixes: every foreground mix as the boolean function PM defines for it, the background mixes
// of patterned areas, the transparent background mixes of blits, and what the device reports
// it supports.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "memory_space.h"
#include "pixel_image.h"
#include "pm/gpi.h"
#include "pm/gpibitmap.h"

namespace {

using pm::test::PixelCanvas;

using pm::test::fillBox;
using pm::test::MemorySpace;

// Each mix draws a pel of 0xCCCCCC onto 0xAAAAAA; every bit pair (source, destination) occurs in
// each byte, so a wrong function shows in the result.
TEST(MixTest, EveryForegroundMixIsItsBooleanFunction) {
  using Function = std::function<std::uint32_t(std::uint32_t, std::uint32_t)>;
  struct Case {
    LONG mix;
    const char* name;
    Function f;
  };
  const Case cases[] = {
      {FM_OR, "FM_OR", [](auto s, auto d) { return s | d; }},
      {FM_OVERPAINT, "FM_OVERPAINT", [](auto s, auto) { return s; }},
      {FM_XOR, "FM_XOR", [](auto s, auto d) { return s ^ d; }},
      {FM_LEAVEALONE, "FM_LEAVEALONE", [](auto, auto d) { return d; }},
      {FM_AND, "FM_AND", [](auto s, auto d) { return s & d; }},
      {FM_SUBTRACT, "FM_SUBTRACT", [](auto s, auto d) { return ~s & d; }},
      {FM_MASKSRCNOT, "FM_MASKSRCNOT", [](auto s, auto d) { return s & ~d; }},
      {FM_ZERO, "FM_ZERO", [](auto, auto) { return 0U; }},
      {FM_NOTMERGESRC, "FM_NOTMERGESRC", [](auto s, auto d) { return ~(s | d); }},
      {FM_NOTXORSRC, "FM_NOTXORSRC", [](auto s, auto d) { return ~(s ^ d); }},
      {FM_INVERT, "FM_INVERT", [](auto, auto d) { return ~d; }},
      {FM_MERGESRCNOT, "FM_MERGESRCNOT", [](auto s, auto d) { return s | ~d; }},
      {FM_NOTCOPYSRC, "FM_NOTCOPYSRC", [](auto s, auto) { return ~s; }},
      {FM_MERGENOTSRC, "FM_MERGENOTSRC", [](auto s, auto d) { return ~s | d; }},
      {FM_NOTMASKSRC, "FM_NOTMASKSRC", [](auto s, auto d) { return ~(s & d); }},
      {FM_ONE, "FM_ONE", [](auto, auto) { return 0xFFFFFFU; }},
  };
  constexpr std::uint32_t kSource = 0xCCCCCC;
  constexpr std::uint32_t kDestination = 0xAAAAAA;
  PixelCanvas canvas(16, 1, kDestination);
  const HPS hps = canvas.hps();
  GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
  GpiSetColor(hps, static_cast<LONG>(kSource));
  LONG x = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(GpiSetMix(hps, c.mix)) << c.name;
    EXPECT_EQ(GpiQueryMix(hps), c.mix) << c.name;
    POINTL p{x, 0};
    EXPECT_EQ(GpiSetPel(hps, &p), GPI_OK);
    EXPECT_EQ(canvas.pel(x, 0), c.f(kSource, kDestination) & 0xFFFFFFU) << c.name;
    ++x;
  }
  EXPECT_TRUE(GpiSetMix(hps, FM_DEFAULT));
  EXPECT_EQ(GpiQueryMix(hps), FM_OVERPAINT);
}

// A halftone fill in black with background colour 0xCCCCCC over 0xAAAAAA: the pattern's gaps
// take the background mix. The transparent mixes are for blits; areas keep their background.
TEST(MixTest, BackgroundMixesPaintThePatternsGaps) {
  struct Case {
    LONG mix;
    std::uint32_t gap;
  };
  const Case cases[] = {
      {BM_LEAVEALONE, 0xAAAAAA}, {BM_OVERPAINT, 0xCCCCCC},      {BM_OR, 0xEEEEEE},
      {BM_XOR, 0x666666},        {BM_SRCTRANSPARENT, 0xAAAAAA}, {BM_DESTTRANSPARENT, 0xAAAAAA},
  };
  for (const Case& c : cases) {
    PixelCanvas canvas(2, 2, 0xAAAAAA);
    const HPS hps = canvas.hps();
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(hps, 0x000000);
    GpiSetBackColor(hps, 0xCCCCCC);
    GpiSetPattern(hps, PATSYM_HALFTONE);
    ASSERT_TRUE(GpiSetBackMix(hps, c.mix)) << c.mix;
    EXPECT_EQ(GpiQueryBackMix(hps), c.mix);
    fillBox(hps, 0, 0, 1, 1);
    int ink = 0;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        const std::uint32_t pel = canvas.pel(x, y);
        if (pel == 0x000000U) {
          ++ink;
        } else {
          EXPECT_EQ(pel, c.gap) << "background mix " << c.mix << " at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(ink, 2) << c.mix;
  }
}

// The two transparent background mixes of GpiBitBlt, taken from the target space with its
// background colour: source pels of that colour are left out, or only target pels of that
// colour are written. A monochrome source's 0 pels have the background colour, so it blits as a
// stencil.
TEST(MixTest, TransparentBlitsKeepToTheBackgroundColour) {
  MemorySpace source(3, 1);
  GpiSetColor(source.hps(), CLR_WHITE);
  fillBox(source.hps(), 0, 0, 2, 0);
  GpiSetColor(source.hps(), CLR_RED);
  POINTL middle{1, 0};
  GpiSetPel(source.hps(), &middle);  // white, red, white
  POINTL points[] = {{0, 0}, {3, 1}, {0, 0}};

  PixelCanvas srcTransparent(3, 1, 0x0000FF);
  GpiSetBackColor(srcTransparent.hps(), CLR_WHITE);
  GpiSetBackMix(srcTransparent.hps(), BM_SRCTRANSPARENT);
  ASSERT_EQ(GpiBitBlt(srcTransparent.hps(), source.hps(), 3, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_PELS(srcTransparent, "brb");

  PixelCanvas destTransparent(3, 1);
  GpiSetColor(destTransparent.hps(), CLR_BLUE);
  for (LONG x : {0, 2}) {
    POINTL p{x, 0};
    GpiSetPel(destTransparent.hps(), &p);  // blue, white, blue
  }
  GpiSetBackColor(destTransparent.hps(), CLR_WHITE);
  GpiSetBackMix(destTransparent.hps(), BM_DESTTRANSPARENT);
  ASSERT_EQ(GpiBitBlt(destTransparent.hps(), source.hps(), 3, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_PELS(destTransparent, "brb");

  // Without a transparent mix the whole source is copied.
  PixelCanvas opaque(3, 1, 0x0000FF);
  GpiSetBackMix(opaque.hps(), BM_OVERPAINT);
  ASSERT_EQ(GpiBitBlt(opaque.hps(), source.hps(), 3, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_PELS(opaque, ".r.");

  MemorySpace stencil(3, 1, 1);
  GpiSetColor(stencil.hps(), CLR_WHITE);
  GpiSetPel(stencil.hps(), &middle);  // 0, 1, 0
  PixelCanvas target(3, 1, 0x0000FF);
  GpiSetColor(target.hps(), CLR_RED);
  GpiSetBackMix(target.hps(), BM_SRCTRANSPARENT);
  ASSERT_EQ(GpiBitBlt(target.hps(), stencil.hps(), 3, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
  EXPECT_PELS(target, "brb");
}

// DevQueryCaps answers the mixes as PM's flag sets: all foreground mixes, and the background
// mixes that GpiSetBackMix takes.
TEST(MixTest, TheDeviceReportsTheMixesItDraws) {
  const HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  LONG caps[2] = {};
  ASSERT_TRUE(DevQueryCaps(hdc, CAPS_FOREGROUND_MIX_SUPPORT, 2, caps));
  EXPECT_EQ(caps[0], CAPS_FM_OR | CAPS_FM_OVERPAINT | CAPS_FM_XOR | CAPS_FM_LEAVEALONE | CAPS_FM_AND |
                         CAPS_FM_GENERAL_BOOLEAN);
  EXPECT_EQ(caps[1], CAPS_BM_OR | CAPS_BM_OVERPAINT | CAPS_BM_XOR | CAPS_BM_LEAVEALONE |
                         CAPS_BM_SRCTRANSPARENT | CAPS_BM_DESTTRANSPARENT);
  DevCloseDC(hdc);
  PixelCanvas canvas(1, 1);
  EXPECT_FALSE(GpiSetBackMix(canvas.hps(), 6));  // BM_AND: not a background mix of this device
  EXPECT_EQ(GpiQueryBackMix(canvas.hps()), BM_LEAVEALONE);
}

}  // namespace
