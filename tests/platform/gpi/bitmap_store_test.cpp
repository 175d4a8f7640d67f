// Tests of the bitmap table and calls: creation in every format and header form, bits in and
// out with conversion, selection and deletion, and the header queries.
#include "gpi/bitmap_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "core/thread_state.h"
#include "pixel_image.h"
#include "pm/gpi.h"
#include "pm/pmerr.h"

namespace pm::gpi {
namespace {

// A memory device context with a presentation space associated with it, as a program makes one
// to hold a bitmap: the bits calls work on the bitmap selected into such a space.
class MemorySpace {
 public:
  // The device context has to exist first, because GPIA_ASSOC ties the new presentation space to
  // it at creation. Googletest's ASSERT macros return from the function and so cannot be used in a
  // constructor; a failed EXPECT is reported, but the test goes on.
  MemorySpace() {
    m_hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size{0, 0};
    m_hps = GpiCreatePS(0, m_hdc, &size, PU_PELS | GPIA_ASSOC);
    EXPECT_NE(m_hps, 0U);
  }
  // Releases in reverse order of creation: the presentation space goes before the device context
  // it is associated with.
  ~MemorySpace() {
    GpiDestroyPS(m_hps);
    DevCloseDC(m_hdc);
  }
  // A copy would hold the same two handles, and both destructors would release them.
  MemorySpace(const MemorySpace&) = delete;
  MemorySpace& operator=(const MemorySpace&) = delete;
  HPS hps() const { return m_hps; }

 private:
  HDC m_hdc = 0;
  HPS m_hps = 0;
};

// An information table (either form) with its colour table, as the bits calls take it.
class InfoTable {
 public:
  // Writes each field at its byte offset, so one class serves every header length. The 12-byte
  // form has 16-bit cx and cy at offsets 4 and 6; the longer forms have 32-bit ones at 4 and 8,
  // which moves planes and bit count to 12 and 14. Header fields not written here stay zero from
  // m_words.
  InfoTable(std::uint32_t cbFix, std::uint32_t cx, std::uint32_t cy, std::uint16_t bitCount,
            const std::vector<std::uint32_t>& palette = {})
      : m_bytes(reinterpret_cast<std::uint8_t*>(m_words.data())) {
    // Low byte first: 300 (0x012C) is stored as 2C 01.
    auto put16 = [&](std::size_t at, std::uint32_t v) {
      m_bytes[at] = static_cast<std::uint8_t>(v);
      m_bytes[at + 1] = static_cast<std::uint8_t>(v >> 8U);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      put16(at, v & 0xFFFFU);
      put16(at + 2, v >> 16U);
    };
    put32(0, cbFix);
    if (cbFix == 12) {
      put16(4, cx);
      put16(6, cy);
      put16(8, 1);
      put16(10, bitCount);
    } else {
      put32(4, cx);
      put32(8, cy);
      put16(12, 1);
      put16(14, bitCount);
    }
    // The colour table starts right after the header, with 3 bytes an entry behind the 12-byte
    // form and 4 behind the others. Entry 2 is thus at 12 + 6 = 18 in the short form and at 16 + 8
    // = 24 in the 16-byte form. Colours are 0xRRGGBB stored blue first; the fourth byte stays
    // zero.
    const std::size_t entry = cbFix == 12 ? 3 : 4;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      m_bytes[cbFix + i * entry] = static_cast<std::uint8_t>(palette[i]);
      m_bytes[cbFix + i * entry + 1] = static_cast<std::uint8_t>(palette[i] >> 8U);
      m_bytes[cbFix + i * entry + 2] = static_cast<std::uint8_t>(palette[i] >> 16U);
    }
  }
  BITMAPINFO2* info() { return reinterpret_cast<BITMAPINFO2*>(m_bytes); }
  const BITMAPINFOHEADER2* header() { return reinterpret_cast<const BITMAPINFOHEADER2*>(m_bytes); }
  // Reads an entry back from the same layout, so it shows either the palette given or what a query
  // wrote there. The first byte alone gives the header length, which holds for lengths below 256.
  std::uint32_t colour(std::size_t i) const {
    const std::uint32_t cbFix = m_bytes[0];
    const std::size_t at = cbFix + i * (cbFix == 12 ? 3 : 4);
    return (std::uint32_t{m_bytes[at + 2]} << 16U) | (std::uint32_t{m_bytes[at + 1]} << 8U) | m_bytes[at];
  }

  // m_bytes points into this object's own m_words; a copied pointer would still refer to the
  // source's array.
  InfoTable(const InfoTable&) = delete;
  InfoTable& operator=(const InfoTable&) = delete;

 private:
  // Words rather than bytes, so the storage is aligned for the 32-bit fields of the header
  // structures. It must stay declared before m_bytes, whose initialiser takes its address.
  std::array<std::uint32_t, 16 + 256 + 4> m_words{};  // room for the longest header and table
  std::uint8_t* m_bytes;
};

// 3 x 2 bits of each format (rows padded to 4 bytes, bottom row first).
struct Format {
  std::uint16_t bitCount;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> bits;
  // The pels at (0, 0) and (2, 1), with y counted from the bottom row.
  std::uint32_t bottomLeft, topRight;  // expected colours of two pels
};

// Tests pick entries by position, so the order 1, 4, 8, 24 bits matters. The leftmost pel is in
// the highest bits: 0b101 gives indices 1, 0, 1, and 0x12 0x30 gives 1, 2, 3. A 24-bit row is 9
// bytes padded to 12, so the upper row's last pel starts at byte 12 + 6 = 18, where C, B, A reads
// as 0x0A0B0C.
std::vector<Format> formats() {
  std::vector<std::uint32_t> p16(16, 0);
  p16[1] = 0xFF0000;
  p16[2] = 0x00FF00;
  p16[3] = 0x0000FF;
  std::vector<std::uint32_t> p256(256, 0);
  p256[7] = 0x102030;
  p256[200] = 0xA0B0C0;
  return {
      {1, {0x000000, 0xFFFFFF}, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}, 0xFFFFFF, 0x000000},
      {4, p16, {0x12, 0x30, 0, 0, 0x00, 0x20, 0, 0}, 0xFF0000, 0x00FF00},
      {8, p256, {7, 0, 0, 0, 0, 0, 200, 0}, 0x102030, 0xA0B0C0},
      {24,
       {},
       {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC, 0xB, 0xA, 0, 0, 0},
       0x030201,
       0x0A0B0C},
  };
}

class BitmapStoreTest : public ::testing::Test {
 protected:
  // Called only to drop an error the test did not take, so that it is not seen by the next test on
  // this thread.
  void TearDown() override { core::takeError(); }

  MemorySpace m_space;
  MemorySpace m_other;
  // Initialised from m_space, so the two spaces must stay declared above the handles.
  const HPS kPs = m_space.hps();
  const HPS kOtherPs = m_other.hps();
};

TEST_F(BitmapStoreTest, CreatesEveryFormatInBothHeaderFormsAndGivesTheBitsBack) {
  for (const Format& f : formats()) {
    for (std::uint32_t cbFix : {12U, 16U, 64U}) {
      SCOPED_TRACE(::testing::Message() << f.bitCount << " bpp, cbFix " << cbFix);
      InfoTable table(cbFix, 3, 2, f.bitCount, f.palette);
      const HBITMAP hbm = GpiCreateBitmap(kPs, table.header(), CBM_INIT, f.bits.data(), table.info());
      ASSERT_NE(hbm, 0U);
      auto bitmap = findBitmap(hbm);
      {
        // The lock lives in its own block, so it is released before the calls below work on the
        // same bitmap.
        core::SurfaceLock lock(*bitmap->surface());
        EXPECT_EQ(lock.surface().at(0, 0), f.bottomLeft);
        EXPECT_EQ(lock.surface().at(2, 1), f.topRight);
      }
      // GpiSetBitmap returns the bitmap selected before; 0 means the space had none. The same rule
      // makes the deselecting call below return hbm.
      ASSERT_EQ(GpiSetBitmap(kPs, hbm), 0U);
      // Width and height are left 0: the query takes the size from the selected bitmap and needs
      // only the header length and bit count from the table.
      InfoTable out(cbFix, 0, 0, f.bitCount);
      // The four extra bytes are a guard with a known value, to show a write beyond the last row.
      std::vector<std::uint8_t> bits(f.bits.size() + 4, 0xEE);
      EXPECT_EQ(GpiQueryBitmapBits(kPs, 0, 2, bits.data(), out.info()), 2);
      EXPECT_EQ(
          std::vector<std::uint8_t>(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(f.bits.size())),
          f.bits);
      EXPECT_EQ(bits[f.bits.size()], 0xEE);  // nothing past the rows asked for
      // The query also fills in the colour table. For 24 bits the palette is empty and nothing is
      // compared.
      for (std::size_t i = 0; i < f.palette.size(); ++i) {
        EXPECT_EQ(out.colour(i), f.palette[i]) << "entry " << i;
      }
      EXPECT_EQ(GpiSetBitmap(kPs, 0), hbm);
      EXPECT_EQ(GpiDeleteBitmap(hbm), TRUE);
    }
  }
}

TEST_F(BitmapStoreTest, ConvertsBitsBetweenFormats) {
  const Format eight = formats()[2];
  InfoTable table(64, 3, 2, 8, eight.palette);
  const HBITMAP hbm = GpiCreateBitmap(kPs, table.header(), CBM_INIT, eight.bits.data(), table.info());
  ASSERT_EQ(GpiSetBitmap(kPs, hbm), 0U);
  // As 24 bits: the colours.
  InfoTable rgb(16, 3, 2, 24);
  std::vector<std::uint8_t> bits(24, 0);
  ASSERT_EQ(GpiQueryBitmapBits(kPs, 0, 2, bits.data(), rgb.info()), 2);
  // Pel (0, 0) has index 7, colour 0x102030, which is stored blue first as 30 20 10.
  EXPECT_EQ(bits[0], 0x30);
  EXPECT_EQ(bits[1], 0x20);
  EXPECT_EQ(bits[2], 0x10);
  // The second row starts at byte 12 and its third pel 6 bytes later, so this is the blue of
  // 0xA0B0C0.
  EXPECT_EQ(bits[12 + 6], 0xC0);
  // As 1 bit: black and white, nearest.
  InfoTable mono(12, 3, 2, 1);
  // Rows are now 4 bytes long, so only the first 8 bytes of the reused buffer matter.
  ASSERT_EQ(GpiQueryBitmapBits(kPs, 0, 2, bits.data(), mono.info()), 2);
  EXPECT_EQ(bits[0], 0b00000000);
  EXPECT_EQ(bits[4], 0b00100000);  // 0xA0B0C0 is nearer white
  EXPECT_EQ(mono.colour(1), 0xFFFFFFU);
  // 24-bit bits set into the 8-bit bitmap take the nearest colour of its table.
  const std::vector<std::uint8_t> in = {0xC1, 0xB1, 0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(GpiSetBitmapBits(kPs, 0, 1, in.data(), rgb.info()), 1);
  InfoTable same(16, 3, 2, 8);
  ASSERT_EQ(GpiQueryBitmapBits(kPs, 0, 1, bits.data(), same.info()), 1);
  EXPECT_EQ(bits[0], 200);
}

TEST_F(BitmapStoreTest, SetsOnlyTheRowsAskedForAndClipsAtTheTop) {
  InfoTable table(12, 4, 3, 24);
  const HBITMAP hbm = GpiCreateBitmap(kPs, table.header(), 0, nullptr, nullptr);
  ASSERT_NE(hbm, 0U);
  GpiSetBitmap(kPs, hbm);
  // Four pels of 3 bytes make exactly 12, so these rows have no padding.
  const std::vector<std::uint8_t> rows(std::size_t{2} * 12, 0xFF);
  EXPECT_EQ(GpiSetBitmapBits(kPs, 2, 2, rows.data(), table.info()), 1);  // only row 2 exists
  auto bitmap = findBitmap(hbm);
  core::SurfaceLock lock(*bitmap->surface());
  EXPECT_EQ(lock.surface().at(0, 2), 0xFFFFFFU);
  EXPECT_EQ(lock.surface().at(3, 1), 0U);  // made without CBM_INIT: black
}

TEST_F(BitmapStoreTest, DeleteRefusesASelectedBitmapAndStaleHandlesFail) {
  InfoTable table(12, 2, 2, 1);
  const HBITMAP hbm = GpiCreateBitmap(kPs, table.header(), 0, nullptr, nullptr);
  ASSERT_EQ(GpiSetBitmap(kPs, hbm), 0U);
  EXPECT_EQ(GpiSetBitmap(kOtherPs, hbm), HBM_ERROR);  // one presentation space at a time
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_BITMAP_IN_USE);
  // Deletion is refused while the bitmap is selected; it succeeds below once the space has let go
  // of it.
  EXPECT_EQ(GpiDeleteBitmap(hbm), FALSE);
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_BITMAP_IS_SELECTED);
  EXPECT_EQ(GpiSetBitmap(kPs, 0), hbm);
  EXPECT_EQ(selectedBitmap(kPs), 0U);
  EXPECT_EQ(GpiDeleteBitmap(hbm), TRUE);
  // The first deletion ended the handle, so a second one fails as for an invalid handle.
  EXPECT_EQ(GpiDeleteBitmap(hbm), FALSE);
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INV_HBITMAP);
  BITMAPINFOHEADER header{};
  EXPECT_EQ(GpiQueryBitmapParameters(hbm, &header), FALSE);
  EXPECT_EQ(GpiQueryBitmapParameters(0x12345678, &header), FALSE);
  EXPECT_EQ(GpiSetBitmap(kPs, hbm), HBM_ERROR);
  std::vector<std::uint8_t> bits(16);
  // The failed selection above left the space without a bitmap, so there are no bits to read.
  EXPECT_EQ(GpiQueryBitmapBits(kPs, 0, 1, bits.data(), table.info()), -1);
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_BITMAP_NOT_SELECTED);
}

TEST_F(BitmapStoreTest, AnswersHeaderQueriesInTheCallersForm) {
  InfoTable table(64, 300, 70, 4);
  const HBITMAP hbm = GpiCreateBitmap(kPs, table.header(), 0, nullptr, nullptr);
  BITMAPINFOHEADER small{};
  // The structure goes in zeroed, cbFix included; this query fills the 12-byte form and sets the
  // length itself.
  ASSERT_EQ(GpiQueryBitmapParameters(hbm, &small), TRUE);
  EXPECT_EQ(small.cbFix, 12U);
  EXPECT_EQ(small.cx, 300);
  EXPECT_EQ(small.cy, 70);
  EXPECT_EQ(small.cPlanes, 1);
  EXPECT_EQ(small.cBitCount, 4);
  BITMAPINFOHEADER2 full;
  // A fill that is not zero shows which fields the query writes: cclrUsed must come back as 0, not
  // be left as it was.
  std::memset(&full, 0xEE, sizeof full);
  full.cbFix = 64;
  ASSERT_EQ(GpiQueryBitmapInfoHeader(hbm, &full), TRUE);
  EXPECT_EQ(full.cx, 300U);
  EXPECT_EQ(full.cbImage, 70U * 152U);  // 300 pels of 4 bits: 150 bytes, padded to 152
  EXPECT_EQ(full.cclrUsed, 0U);
  BITMAPINFOHEADER2 part;
  std::memset(&part, 0xEE, sizeof part);
  // Here cbFix is input and limits how much is written. Sixteen bytes end just after cBitCount, so
  // ulCompression at offset 16 is the first field outside.
  part.cbFix = 16;
  ASSERT_EQ(GpiQueryBitmapInfoHeader(hbm, &part), TRUE);
  EXPECT_EQ(part.cBitCount, 4);
  EXPECT_EQ(part.ulCompression, 0xEEEEEEEEU);  // past cbFix: left alone
  // A length between the 12-byte and 16-byte forms, ending inside a field, is refused.
  part.cbFix = 13;
  EXPECT_EQ(GpiQueryBitmapInfoHeader(hbm, &part), FALSE);
  GpiDeleteBitmap(hbm);
}

TEST_F(BitmapStoreTest, RefusesUnusableHeaders) {
  EXPECT_EQ(GpiCreateBitmap(kPs, nullptr, 0, nullptr, nullptr), 0U);
  // Sixteen bits per pel is not one of the four formats that formats() lists.
  InfoTable sixteen(64, 2, 2, 16);
  EXPECT_EQ(GpiCreateBitmap(kPs, sixteen.header(), 0, nullptr, nullptr), 0U);
  InfoTable empty(12, 0, 2, 8);
  EXPECT_EQ(GpiCreateBitmap(kPs, empty.header(), 0, nullptr, nullptr), 0U);
  InfoTable good(12, 2, 2, 8);
  // CBM_INIT promises initial bits, so a null bits pointer is refused even with a good header.
  EXPECT_EQ(GpiCreateBitmap(kPs, good.header(), CBM_INIT, nullptr, good.info()), 0U);
  EXPECT_EQ(GpiCreateBitmap(kPs, good.header(), 0x100, nullptr, nullptr), 0U);
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INV_USAGE_PARM);
  // 16384 x 16384 is 2^28 pels; times 24 bits, the size no longer fits in 32 bits.
  InfoTable huge(64, 16384, 16384, 24);  // a gigabyte of pels
  EXPECT_EQ(GpiCreateBitmap(kPs, huge.header(), 0, nullptr, nullptr), 0U);
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INV_BITMAP_DIMENSION);
}

// PM refuses a handle that is no presentation space: made up, 0, or one already destroyed. A
// window's space is a valid one for creating bitmaps, but has none selected for the bits calls.
TEST_F(BitmapStoreTest, RefusesHandlesThatAreNoPresentationSpace) {
  InfoTable table(12, 2, 2, 24);
  HPS destroyed = 0;
  {
    // The inner block ends the space's life, leaving its handle value to be tried as a stale one.
    MemorySpace gone;
    destroyed = gone.hps();
  }
  std::vector<std::uint8_t> bits(16);
  for (const HPS bad : {HPS{0}, HPS{0x1234}, destroyed}) {
    SCOPED_TRACE(::testing::Message() << "hps " << bad);
    EXPECT_EQ(GpiCreateBitmap(bad, table.header(), 0, nullptr, nullptr), 0U);
    EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INVALID_HPS);
    EXPECT_EQ(GpiQueryBitmapBits(bad, 0, 1, bits.data(), table.info()), GPI_ALTERROR);
    EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INVALID_HPS);
    EXPECT_EQ(GpiSetBitmapBits(bad, 0, 1, bits.data(), table.info()), GPI_ALTERROR);
    EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INVALID_HPS);
  }
  test::PixelCanvas window(2, 2);
  const HBITMAP hbm = GpiCreateBitmap(window.hps(), table.header(), 0, nullptr, nullptr);
  EXPECT_NE(hbm, 0U);
  EXPECT_EQ(GpiQueryBitmapBits(window.hps(), 0, 1, bits.data(), table.info()), GPI_ALTERROR);
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_BITMAP_NOT_SELECTED);
  EXPECT_EQ(GpiDeleteBitmap(hbm), TRUE);
}

// The copy that image code makes: header queried in the long form, bits read with a 16-byte
// table that gives only planes and bits per pel, then a new bitmap from both.
TEST_F(BitmapStoreTest, CopiesThroughTheHeaderAndBitsQueries) {
  const Format four = formats()[1];
  InfoTable table(12, 3, 2, 4, four.palette);
  const HBITMAP hbm = GpiCreateBitmap(kPs, table.header(), CBM_INIT, four.bits.data(), table.info());
  BITMAPINFOHEADER2 header{};
  header.cbFix = 64;
  ASSERT_EQ(GpiQueryBitmapInfoHeader(hbm, &header), TRUE);
  // Room for a 64-byte header and 16 colours, more than the 16-byte header used here needs.
  std::vector<std::uint32_t> area(17 + 16, 0xDEADBEEF);  // unset fields stay garbage
  auto* info = reinterpret_cast<BITMAPINFO2*>(area.data());
  // Only these three fields are set. Width and height stay garbage, so the query must not depend
  // on them.
  info->cbFix = 16;
  info->cPlanes = header.cPlanes;
  info->cBitCount = header.cBitCount;
  std::vector<std::uint8_t> bits(8, 0);
  ASSERT_EQ(GpiSetBitmap(kPs, hbm), 0U);
  // Besides the bits, this fills the colour table behind the 16-byte header, which the creation
  // below then reads.
  ASSERT_EQ(GpiQueryBitmapBits(kPs, 0, 2, bits.data(), info), 2);
  // The size comes from the queried header, the layout of the bits and the colours from info.
  const HBITMAP copy = GpiCreateBitmap(kPs, &header, CBM_INIT, bits.data(), info);
  ASSERT_NE(copy, 0U);
  EXPECT_EQ(findBitmap(copy)->palette(), findBitmap(hbm)->palette());
  EXPECT_EQ(findBitmap(copy)->colourIndices(), findBitmap(hbm)->colourIndices());
  // The original must be deselected before it can be deleted; the copy was never selected.
  GpiSetBitmap(kPs, 0);
  GpiDeleteBitmap(hbm);
  GpiDeleteBitmap(copy);
}

TEST_F(BitmapStoreTest, DrawnPelsGetTheirIndicesBack) {
  const Format four = formats()[1];
  InfoTable table(12, 3, 2, 4, four.palette);
  const HBITMAP hbm = GpiCreateBitmap(kPs, table.header(), CBM_INIT, four.bits.data(), table.info());
  auto bitmap = findBitmap(hbm);
  {
    core::SurfaceLock lock(*bitmap->surface());
    lock.surface().at(1, 1) = 0x0000FE;  // drawn: nearly index 3's blue
  }
  // The pel was written straight to the surface, so the bitmap has to be told before its colour
  // indices are asked for again.
  bitmap->noteDrawn();
  const std::vector<std::uint8_t> indices = bitmap->colourIndices();
  // The indices run row by row from the bottom without padding: pel (1, 1) of a bitmap 3 wide is
  // at 3 + 1. The colour 0x0000FE is matched to entry 3, 0x0000FF.
  EXPECT_EQ(indices[3 + 1], 3);
  // Pel (0, 0) was not drawn on and keeps its index from the initial bits.
  EXPECT_EQ(indices[0], 1);
  const HBITMAP copy = copyBitmap(*bitmap);
  EXPECT_EQ(findBitmap(copy)->colourIndices(), indices);
  EXPECT_EQ(findBitmap(copy)->palette(), bitmap->palette());
  GpiDeleteBitmap(hbm);
  GpiDeleteBitmap(copy);
}

// Each thread creates, selects into its own presentation space, reads and deletes bitmaps while
// the others do the same.
TEST_F(BitmapStoreTest, BitmapsAreSafeAcrossThreads) {
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    // Each thread has its own table, space and buffers, so what the threads share is the store
    // behind the calls.
    threads.emplace_back([] {
      const Format f = formats()[3];
      InfoTable table(12, 3, 2, 24);
      MemorySpace space;
      const HPS ps = space.hps();
      for (int i = 0; i < 100; ++i) {
        const HBITMAP hbm = GpiCreateBitmap(ps, table.header(), CBM_INIT, f.bits.data(), table.info());
        // A failed ASSERT in this lambda returns from this thread's function only; the other
        // threads go on.
        ASSERT_NE(GpiSetBitmap(ps, hbm), HBM_ERROR);
        std::vector<std::uint8_t> bits(24);
        EXPECT_EQ(GpiQueryBitmapBits(ps, 0, 2, bits.data(), table.info()), 2);
        EXPECT_EQ(bits, f.bits);
        GpiSetBitmap(ps, 0);
        findBitmap(hbm)->noteDrawn();
        EXPECT_EQ(GpiDeleteBitmap(hbm), TRUE);
      }
    });
  }
  for (std::thread& th : threads) {
    // Every thread must be joined before the vector goes, as destroying a joinable std::thread
    // ends the program.
    th.join();
  }
}

}  // namespace
}  // namespace pm::gpi
