// Tests of pointers and icons: creation from bitmaps, their info and lifetime, drawing with each
// mode, the system pointers and bitmaps, and the current pointer.
#include "gpi/pointer_store.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/thread_state.h"
#include "gpi/bitmap_store.h"
#include "pm/pmerr.h"

namespace pm::gpi {
namespace {

// A 1-bit bitmap from rows of '0' and '1', top row first.
HBITMAP monoBitmap(const std::vector<std::string>& rows) {
  DecodedBitmap b;
  // The first row sets the width, so there must be at least one row, and the others must have the
  // same length.
  b.width = static_cast<int>(rows[0].size());
  b.height = static_cast<int>(rows.size());
  b.bitCount = 1;
  b.palette = {0x000000, 0xFFFFFF};
  // Indices run from the bottom row up, so the last string goes in first: {"0011", "0101"} is
  // stored as 0,1,0,1,0,0,1,1.
  for (int y = 0; y < b.height; ++y) {
    for (char c : rows[static_cast<std::size_t>(b.height - 1 - y)]) {
      b.indices.push_back(c == '1' ? 1 : 0);
    }
  }
  return createBitmapFromDecoded(b);
}

// Unlike monoBitmap, this does no flipping: the caller passes w * h colours, already in order from
// the bottom row up.
HBITMAP rgbBitmap(int w, int h, const std::vector<std::uint32_t>& bottomUp) {
  DecodedBitmap b;
  b.width = w;
  b.height = h;
  b.bitCount = 24;
  b.rgb = bottomUp;
  return createBitmapFromDecoded(b);
}

// A 4 x 1 pointer with every mask combination: AND 0 XOR 0, AND 0 XOR 1, AND 1 XOR 0, AND 1 XOR 1.
HPOINTER everyCombination(bool withColour) {
  // Each column, read downwards, is one AND/XOR pair. The mask has two rows for a pointer one row
  // high, because both halves share one bitmap.
  const HBITMAP mask = monoBitmap({"0011", "0101"});  // AND above, XOR below
  const HBITMAP colour = withColour ? rgbBitmap(4, 1, {0x112233, 0x445566, 0x778899, 0xAABBCC}) : 0;
  const POINTERINFO info{TRUE, 1, 0, mask, colour, 0, 0};
  const HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &info);
  // The pointer holds its own copies, so the source bitmaps can go at once. The caller still has
  // to destroy the pointer returned.
  GpiDeleteBitmap(mask);
  if (colour) {
    GpiDeleteBitmap(colour);
  }
  return hptr;
}

TEST(PointerStoreTest, CreatesFromBitmapsAndReportsItsOwnCopies) {
  const HBITMAP mask = monoBitmap({"0011", "0101"});
  const HBITMAP colour = rgbBitmap(4, 1, {1, 2, 3, 4});
  const HBITMAP mini = monoBitmap({"01", "10"});
  // The mini mask comes without a mini colour bitmap, so the query below must report the one and
  // give 0 for the other.
  const POINTERINFO in{FALSE, 3, 0, mask, colour, mini, 0};
  const HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &in);
  ASSERT_NE(hptr, 0U);
  POINTERINFO out{};
  ASSERT_EQ(WinQueryPointerInfo(hptr, &out), TRUE);
  EXPECT_EQ(out.fPointer, FALSE);
  EXPECT_EQ(out.xHotspot, 3);
  EXPECT_NE(out.hbmPointer, mask);
  EXPECT_NE(out.hbmColor, colour);
  EXPECT_NE(out.hbmMiniPointer, 0U);
  EXPECT_EQ(out.hbmMiniColor, 0U);
  BITMAPINFOHEADER header{};
  ASSERT_EQ(GpiQueryBitmapParameters(out.hbmPointer, &header), TRUE);
  EXPECT_EQ(header.cx, 4);
  // The reported mask keeps both halves, hence two rows, while the colour bitmap has the single
  // row of the image itself.
  EXPECT_EQ(header.cy, 2);
  EXPECT_EQ(header.cBitCount, 1);
  ASSERT_EQ(GpiQueryBitmapParameters(out.hbmColor, &header), TRUE);
  EXPECT_EQ(header.cy, 1);
  // The caller's bitmaps are its own: deleting them leaves the pointer whole.
  GpiDeleteBitmap(mask);
  GpiDeleteBitmap(colour);
  GpiDeleteBitmap(mini);
  const std::optional<PointerImage> image = pointerImage(hptr);
  ASSERT_TRUE(image);
  // The upper half "0011" is the AND mask and the lower half "0101" the XOR mask, each cut to the
  // image's one row.
  EXPECT_EQ(image->andMask, (std::vector<std::uint8_t>{0, 0, 1, 1}));
  EXPECT_EQ(image->xorMask, (std::vector<std::uint8_t>{0, 1, 0, 1}));
  EXPECT_EQ(image->colour, (std::vector<std::uint32_t>{1, 2, 3, 4}));
  // Destroying the pointer frees the bitmaps it reported.
  ASSERT_EQ(WinDestroyPointer(hptr), TRUE);
  // The handles in `out` belonged to the pointer, so they must stop working together with it.
  EXPECT_EQ(GpiQueryBitmapParameters(out.hbmPointer, &header), FALSE);
  EXPECT_EQ(WinDestroyPointer(hptr), FALSE);
  EXPECT_EQ(WinQueryPointerInfo(hptr, &out), FALSE);
  // This reads the error left by the failed query just above, so no other call that can set an
  // error may come between them.
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INVALID_HPTR);
}

TEST(PointerStoreTest, RefusesMasksThatDoNotFit) {
  // Three rows can't be split into equal AND and XOR halves.
  const HBITMAP odd = monoBitmap({"01", "10", "11"});
  const POINTERINFO oddInfo{TRUE, 0, 0, odd, 0, 0, 0};
  EXPECT_EQ(WinCreatePointerIndirect(HWND_DESKTOP, &oddInfo), 0U);
  const HBITMAP mask = monoBitmap({"01", "10"});
  // The height of 1 does fit the two-row mask, so only the width, 3 against 2, is wrong here.
  const HBITMAP wide = rgbBitmap(3, 1, {0, 0, 0});
  const POINTERINFO wideInfo{TRUE, 0, 0, mask, wide, 0, 0};
  EXPECT_EQ(WinCreatePointerIndirect(HWND_DESKTOP, &wideInfo), 0U);
  const POINTERINFO none{TRUE, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(WinCreatePointerIndirect(HWND_DESKTOP, &none), 0U);
  EXPECT_EQ(WinCreatePointerIndirect(HWND_DESKTOP, nullptr), 0U);
  // The mask refused together with the wide colour bitmap is accepted alone, which shows that the
  // mask itself was not the reason.
  const HPOINTER mono = WinCreatePointer(HWND_DESKTOP, mask, TRUE, 0, 0);
  EXPECT_NE(mono, 0U);
  WinDestroyPointer(mono);
  GpiDeleteBitmap(odd);
  GpiDeleteBitmap(mask);
  GpiDeleteBitmap(wide);
}

// Draws a pointer over a row of grey pels and gives the row as text: 'k' black, 'w' white,
// 'g' grey 0x808080, 'i' its inverse 0x7F7F7F, and hex colours otherwise.
std::string drawn(HPOINTER hptr, PointerDrawMode mode, int y = 0) {
  // Two rows let the caller choose y as 0 or 1, which shifts the halftone pattern by one pel. The
  // handle must be a live pointer, since its image is dereferenced unchecked.
  core::Surface surface(4, 2, 0x808080);
  drawPointerImage(surface, 0, y, *pointerImage(hptr), mode);
  std::string out;
  for (int x = 0; x < 4; ++x) {
    const std::uint32_t c = surface.at(x, y);
    // Colours other than the four named come out in decimal, so the colour case below builds its
    // expected text with std::to_string.
    out += c == 0 ? "k" : c == 0xFFFFFF ? "w" : c == 0x808080 ? "g" : c == 0x7F7F7F ? "i" : std::to_string(c);
    out += ' ';
  }
  return out;
}

TEST(PointerStoreTest, DrawsEachMaskCombinationInEachMode) {
  const HPOINTER mono = everyCombination(false);
  // In mask order: AND 0 paints black or white by the XOR bit, AND 1 XOR 0 leaves the grey, and
  // AND 1 XOR 1 inverts it, 0x808080 becoming 0x7F7F7F.
  EXPECT_EQ(drawn(mono, PointerDrawMode::Normal), "k w g i ");
  // Only the painted pels swap black and white; those left alone or inverted on the screen stay as
  // in normal mode.
  EXPECT_EQ(drawn(mono, PointerDrawMode::Inverted), "w k g i ");
  EXPECT_EQ(drawn(mono, PointerDrawMode::Halftoned, 0), "k g g g ");  // pels where x + y is even
  // On row 1 the even sums fall on x = 1 and x = 3, so the white and the inverting pel are drawn
  // and the other two stay grey.
  EXPECT_EQ(drawn(mono, PointerDrawMode::Halftoned, 1), "g w g i ");
  EXPECT_EQ(drawn(mono, PointerDrawMode::HalftonedInverted, 1), "g k g i ");
  const HPOINTER colour = everyCombination(true);
  // Where AND is 0 the colour bitmap decides, whatever the XOR bit says: the second pel has XOR 1
  // and still gets 0x445566. Where AND is 1 the colour is ignored and the pel is left or inverted
  // as before.
  EXPECT_EQ(drawn(colour, PointerDrawMode::Normal),
            std::to_string(0x112233) + " " + std::to_string(0x445566) + " g i ");
  // Clipping: only pels inside the region are touched.
  core::Surface surface(4, 1, 0x808080);
  // The right and bottom edges are exclusive, so this region holds pel 1 alone. Without it pel 0
  // would turn black and pel 3 would be inverted.
  const core::Region clip(RECTL{1, 0, 2, 1});
  drawPointerImage(surface, 0, 0, *pointerImage(mono), PointerDrawMode::Normal, &clip);
  EXPECT_EQ(surface.at(0, 0), 0x808080U);
  EXPECT_EQ(surface.at(1, 0), 0xFFFFFFU);
  EXPECT_EQ(surface.at(3, 0), 0x808080U);
  // Drawing partly off the surface is clipped to it: shifted two pels left, the pointer's last
  // two pels (leave alone, invert) land on pels 0 and 1.
  core::Surface edge(4, 1, 0x808080);
  drawPointerImage(edge, -2, 0, *pointerImage(mono), PointerDrawMode::Normal);
  // Row 5 lies wholly outside this one-row surface, so the call must change nothing.
  drawPointerImage(edge, 3, 5, *pointerImage(mono), PointerDrawMode::Normal);
  EXPECT_EQ(edge.at(0, 0), 0x808080U);
  EXPECT_EQ(edge.at(1, 0), 0x7F7F7FU);
  EXPECT_EQ(edge.at(2, 0), 0x808080U);
  WinDestroyPointer(mono);
  WinDestroyPointer(colour);
}

TEST(PointerStoreTest, SystemPointersAreSharedAndCopiesAreTheCallers) {
  const LONG pointers[] = {SPTR_ARROW,    SPTR_TEXT,     SPTR_WAIT,   SPTR_SIZE,   SPTR_MOVE,
                           SPTR_SIZENWSE, SPTR_SIZENESW, SPTR_SIZEWE, SPTR_SIZENS, SPTR_ILLEGAL};
  const LONG icons[] = {SPTR_APPICON,   SPTR_ICONINFORMATION, SPTR_ICONQUESTION,
                        SPTR_ICONERROR, SPTR_ICONWARNING,     SPTR_FILE,
                        SPTR_FOLDER,    SPTR_MULTFILE,        SPTR_PROGRAM};
  // A failed ASSERT returns from this lambda only, so the loops below still go on to the remaining
  // ids.
  auto check = [](LONG id, bool isPointer) {
    const HPOINTER shared = WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
    ASSERT_NE(shared, 0U) << id;
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, id, FALSE), shared) << id;
    POINTERINFO info{};
    ASSERT_EQ(WinQueryPointerInfo(shared, &info), TRUE);
    EXPECT_EQ(info.fPointer, isPointer ? TRUE : FALSE) << id;
    // The system pointers are plain masks, while the icons carry a colour bitmap too.
    EXPECT_EQ(info.hbmColor != 0, !isPointer) << id;
    const std::optional<PointerImage> image = pointerImage(shared);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    int opaque = 0;
    for (std::uint8_t a : image->andMask) {
      // An AND bit of 0 marks a pel the pointer paints itself.
      opaque += a == 0 ? 1 : 0;
    }
    EXPECT_GT(opaque, 30) << id;  // something is drawn
    // The shared handle can't be destroyed by a caller; only a copy can, and the last check shows
    // that destroying the copy leaves the shared one usable.
    EXPECT_EQ(WinDestroyPointer(shared), FALSE) << id;
    const HPOINTER copy = WinQuerySysPointer(HWND_DESKTOP, id, TRUE);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(pointerImage(copy)->andMask, image->andMask);
    EXPECT_EQ(WinDestroyPointer(copy), TRUE);
    EXPECT_TRUE(pointerImage(shared).has_value());
  };
  for (LONG id : pointers) {
    check(id, true);
  }
  for (LONG id : icons) {
    check(id, false);
  }
  EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 999, FALSE), 0U);
  // Two ids are compared so that one image returned for every id would not pass.
  EXPECT_NE(pointerImage(WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE))->andMask,
            pointerImage(WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE))->andMask);
}

TEST(PointerStoreTest, SystemBitmapsAreNewCopiesOfTheFrameImages) {
  struct Case {
    ULONG id;
    int width, height, bitCount;
  };
  const Case cases[] = {
      {SBMP_SYSMENU, 20, 20, 24},       {SBMP_MINBUTTON, 20, 20, 24},    {SBMP_MAXBUTTON, 20, 20, 24},
      {SBMP_RESTOREBUTTON, 20, 20, 24}, {SBMP_MINBUTTONDEP, 20, 20, 24}, {SBMP_CHILDSYSMENU, 20, 20, 24},
      {SBMP_SBUPARROW, 16, 16, 24},     {SBMP_SBDNARROWDEP, 16, 16, 24}, {SBMP_SBLFARROWDIS, 16, 16, 24},
      {SBMP_SBRGARROW, 16, 16, 24},     {SBMP_COMBODOWN, 16, 16, 24},    {SBMP_CHECKBOXES, 52, 39, 24},
      {SBMP_MENUCHECK, 9, 9, 1},        {SBMP_MENUATTACHED, 8, 8, 1},    {SBMP_TREEPLUS, 9, 9, 1},
      {SBMP_SIZEBOX, 14, 14, 1},        {SBMP_FOLDER, 16, 16, 24},       {SBMP_OLD_SYSMENU, 20, 20, 24},
  };
  for (const Case& c : cases) {
    const HBITMAP a = WinGetSysBitmap(HWND_DESKTOP, c.id);
    // A second request for the same id must give another handle, since each caller deletes its own
    // bitmap.
    const HBITMAP b = WinGetSysBitmap(HWND_DESKTOP, c.id);
    ASSERT_NE(a, 0U) << c.id;
    EXPECT_NE(a, b) << c.id;
    BITMAPINFOHEADER header{};
    ASSERT_EQ(GpiQueryBitmapParameters(a, &header), TRUE);
    EXPECT_EQ(header.cx, c.width) << c.id;
    EXPECT_EQ(header.cy, c.height) << c.id;
    EXPECT_EQ(header.cBitCount, c.bitCount) << c.id;
    EXPECT_EQ(GpiDeleteBitmap(a), TRUE);
    EXPECT_EQ(GpiDeleteBitmap(b), TRUE);
  }
  EXPECT_EQ(WinGetSysBitmap(HWND_DESKTOP, 999), 0U);
  // Pressed buttons differ from raised ones.
  EXPECT_NE(systemBitmapArt(SBMP_MINBUTTON)->rgb, systemBitmapArt(SBMP_MINBUTTONDEP)->rgb);
}

// Rows (top first) of a region of a pointer: '.' leaves the screen, 'I' inverts it, '#' black,
// 'o' white.
std::vector<std::string> pointerRows(const PointerImage& p, int width, int rows) {
  std::vector<std::string> out;
  // Rows are stored from the bottom up, so the top one is height - 1. `rows` and `width` must not
  // exceed the image's size, or the index leaves the masks.
  for (int y = p.height - 1; y >= p.height - rows; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x);
      // The colour is read only for painted pels, and needs an entry for each of them even in a
      // pointer without a colour bitmap. Any value but 0 shows as 'o'.
      row += p.andMask[i] ? (p.xorMask[i] ? 'I' : '.') : (p.colour[i] == 0 ? '#' : 'o');
    }
    out.push_back(row);
  }
  return out;
}

TEST(PointerStoreTest, ArrowAndMenuCheckLookAsDrawn) {
  const PointerImage arrow = *systemPointerArt(SPTR_ARROW);
  // Only the top left corner is compared, 8 pels wide and 6 rows high.
  const std::vector<std::string> tip = {
      "........",  //
      "###.....",  //
      "#o##....",  //
      "#oo##...",  //
      "#ooo##..",  //
      "#oooo##.",  //
  };
  EXPECT_EQ(pointerRows(arrow, 8, 6), tip);
  // Column 1 is the middle pel of the "###" row above.
  EXPECT_EQ(arrow.xHotspot, 1);
  EXPECT_EQ(arrow.yHotspot, 30);  // the tip, one row below the top
  const DecodedBitmap check = *systemBitmapArt(SBMP_MENUCHECK);
  const std::vector<std::string> expected = {
      ".........",  //
      "......###",  //
      "......##.",  //
      ".....##..",  //
      ".#..###..",  //
      ".#####...",  //
      ".####....",  //
      "..##.....",  //
      ".........",  //
  };
  std::vector<std::string> rows;
  // This bitmap has one bit per pel and no masks, so its indices are read directly, again from
  // height - 1 down to show the top row first.
  for (int y = check.height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < check.width; ++x) {
      row += check.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(check.width) +
                           static_cast<std::size_t>(x)]
                 ? '#'
                 : '.';
    }
    rows.push_back(row);
  }
  EXPECT_EQ(rows, expected);
}

TEST(PointerStoreTest, TheCurrentPointerIsKeptForTheDisplay) {
  // The current pointer outlives a single test, so the arrow as the default can be checked only
  // while nothing in this process has changed it.
  if (currentPointerGeneration() == 0) {
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
  }
  const std::uint64_t before = currentPointerGeneration();
  const HPOINTER text = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE);
  ASSERT_EQ(WinSetPointer(HWND_DESKTOP, text), TRUE);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), text);
  // The generation rises only on a change, so this relies on the text pointer not being current
  // already.
  EXPECT_GT(currentPointerGeneration(), before);
  EXPECT_EQ(currentPointerImage()->andMask, pointerImage(text)->andMask);
  const std::uint64_t same = currentPointerGeneration();
  WinSetPointer(HWND_DESKTOP, text);
  EXPECT_EQ(currentPointerGeneration(), same);  // no change, nothing to redraw
  // Handle 0 is a valid choice meaning no pointer: the call succeeds and there is no image to
  // show. The unknown handle below is refused instead.
  ASSERT_EQ(WinSetPointer(HWND_DESKTOP, 0), TRUE);
  EXPECT_FALSE(currentPointerImage().has_value());
  EXPECT_EQ(WinSetPointer(HWND_DESKTOP, 0x12345678), FALSE);
  // Destroying the pointer shown brings the arrow back.
  const HPOINTER own = everyCombination(false);
  WinSetPointer(HWND_DESKTOP, own);
  WinDestroyPointer(own);
  // The arrow comes back, not the pointer set before `own` or the empty state.
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
}

TEST(PointerStoreTest, PointersFromDecodedFilesKeepTypeAndHotSpot) {
  DecodedImage decoded;
  decoded.type = BFT_COLORPOINTER;
  decoded.xHotspot = 1;
  decoded.yHotspot = 1;
  decoded.bitmap.width = 2;
  // Four rows make a pointer two rows high, matching the colour bitmap's height.
  decoded.bitmap.height = 4;
  decoded.bitmap.bitCount = 1;
  decoded.bitmap.palette = {0, 0xFFFFFF};
  // Stored from the bottom up, the first four values are the XOR half and the last four the AND
  // half, so the AND mask expected below is {1, 1, 0, 0}.
  decoded.bitmap.indices = {0, 0, 0, 0, 1, 1, 0, 0};
  DecodedBitmap colour;
  colour.width = 2;
  colour.height = 2;
  colour.bitCount = 24;
  colour.rgb = {5, 6, 7, 8};
  decoded.colour = colour;
  const HPOINTER hptr = createPointerFromDecoded(decoded);
  ASSERT_NE(hptr, 0U);
  POINTERINFO info{};
  WinQueryPointerInfo(hptr, &info);
  EXPECT_EQ(info.fPointer, TRUE);
  EXPECT_EQ(info.xHotspot, 1);
  EXPECT_EQ(pointerImage(hptr)->andMask, (std::vector<std::uint8_t>{1, 1, 0, 0}));
  // With a width of 2, index 2 is the first pel of the second row from the bottom.
  EXPECT_EQ(pointerImage(hptr)->colour[2], 7U);
  WinDestroyPointer(hptr);
  // The bitmap data is unchanged; the type alone makes this a plain bitmap, which can't become a
  // pointer.
  decoded.type = BFT_BMAP;
  EXPECT_EQ(createPointerFromDecoded(decoded), 0U);
}

// Threads that set, show and destroy pointers at once: every system pointer is made once, and
// the display's view of the current pointer is always a whole image.
TEST(PointerStoreTest, PointersAreSafeAcrossThreads) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes its own element without a lock and nothing is
  // reallocated.
  std::vector<HPOINTER> firstSeen(4, 0);
  for (std::size_t t = 0; t < firstSeen.size(); ++t) {
    // `t` is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, t] {
      firstSeen[t] = WinQuerySysPointer(HWND_DESKTOP, SPTR_MULTFILE, FALSE);
      for (int i = 0; i < 50; ++i) {
        const HPOINTER own = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, TRUE);
        WinSetPointer(HWND_DESKTOP, own);
        // The image may be missing or belong to another thread's pointer, so only its consistency
        // is checked: a mask with one entry per pel.
        if (const std::optional<PointerImage> shown = currentPointerImage()) {
          EXPECT_EQ(shown->andMask.size(), static_cast<std::size_t>(shown->width * shown->height));
        }
        // The pointer destroyed may be the current one while other threads are reading it, which
        // is the clash this loop tries to provoke.
        WinDestroyPointer(own);
      }
    });
  }
  // The threads use this function's locals by reference, so all must finish before firstSeen is
  // read or goes out of scope.
  for (std::thread& th : threads) {
    th.join();
  }
  for (HPOINTER h : firstSeen) {
    EXPECT_EQ(h, firstSeen[0]);
  }
}

}  // namespace
}  // namespace pm::gpi
