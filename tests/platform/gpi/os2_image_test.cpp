// Tests of the OS/2 image parser: every format and header form it reads, and data that lies.
#include "gpi/os2_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gpi/bitmap_store.h"
#include "gpi/pointer_store.h"

namespace pm::gpi {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8U);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFFU);
  put16(b, at + 2, v >> 16U);
}

// A bitmap for the builder: size, format, colour table and rows (bottom row first, each row
// already padded to 4 bytes).
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bitCount = 1;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  Bytes bits;
};

// Appends a file header (type, hot spot) and an information header of `cbFix` bytes (12 or 16 to
// 64) with its colour table at the end of `file`; the bits offset is patched by the caller.
// Returns where the offset field lies.
std::size_t appendHeader(Bytes& file, std::uint16_t type, const Picture& p, std::uint32_t cbFix, int xHot = 0,
                         int yHot = 0) {
  const std::size_t at = file.size();
  const std::size_t entry = cbFix == 12 ? 3 : 4;
  file.resize(at + 14 + cbFix + p.palette.size() * entry, 0);
  put16(file, at, type);
  put32(file, at + 2, 14 + cbFix);
  put16(file, at + 6, static_cast<std::uint16_t>(xHot));
  put16(file, at + 8, static_cast<std::uint16_t>(yHot));
  const std::size_t info = at + 14;
  put32(file, info, cbFix);
  if (cbFix == 12) {
    put16(file, info + 4, p.width);
    put16(file, info + 6, p.height);
    put16(file, info + 8, 1);
    put16(file, info + 10, p.bitCount);
  } else {
    put32(file, info + 4, p.width);
    put32(file, info + 8, p.height);
    put16(file, info + 12, 1);
    put16(file, info + 14, p.bitCount);
  }
  std::size_t c = info + cbFix;
  for (std::uint32_t rgb : p.palette) {
    file[c] = static_cast<std::uint8_t>(rgb);
    file[c + 1] = static_cast<std::uint8_t>(rgb >> 8U);
    file[c + 2] = static_cast<std::uint8_t>(rgb >> 16U);
    c += entry;
  }
  return at + 10;
}

void appendBits(Bytes& file, std::size_t offsetField, const Bytes& bits) {
  put32(file, offsetField, static_cast<std::uint32_t>(file.size()));
  file.insert(file.end(), bits.begin(), bits.end());
}

Bytes bitmapFile(const Picture& p, std::uint32_t cbFix) {
  Bytes file;
  const std::size_t off = appendHeader(file, BFT_BMAP, p, cbFix);
  appendBits(file, off, p.bits);
  return file;
}

// A 3 x 2 picture in every bit count: bottom row red, green, blue; top row white, black, red.
Picture sample(std::uint16_t bitCount) {
  Picture p{3, 2, bitCount, {}, {}};
  if (bitCount == 24) {
    p.bits = {0,    0,    0xFF, 0, 0xFF, 0, 0xFF, 0, 0,    0, 0, 0,  // R G B + pad
              0xFF, 0xFF, 0xFF, 0, 0,    0, 0,    0, 0xFF, 0, 0, 0};
    return p;
  }
  p.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
  if (bitCount == 1) {
    p.palette = {0x000000, 0xFFFFFF};
    p.bits = {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0};
  } else if (bitCount == 4) {
    p.palette.resize(16, 0);
    p.bits = {0x01, 0x20, 0, 0, 0x34, 0x00, 0, 0};
  } else {
    p.palette.resize(256, 0);
    p.bits = {0, 1, 2, 0, 3, 4, 0, 0};
  }
  return p;
}

TEST(Os2ImageTest, DecodesEveryBitCountInBothHeaderForms) {
  struct Case {
    std::uint16_t bitCount;
    std::vector<std::uint32_t> bottom, top;
  };
  const Case cases[] = {
      {1, {0xFFFFFF, 0x000000, 0xFFFFFF}, {0x000000, 0xFFFFFF, 0x000000}},
      {4, {0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFF0000}},
      {8, {0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFF0000}},
      {24, {0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0xFF0000}},
  };
  for (const Case& c : cases) {
    for (std::uint32_t cbFix : {12U, 64U, 16U}) {
      SCOPED_TRACE(testing::Message() << c.bitCount << " bpp, cbFix " << cbFix);
      const DecodeResult r = decodeOs2Image(bitmapFile(sample(c.bitCount), cbFix));
      ASSERT_TRUE(r.ok()) << imageErrorText(r.error);
      ASSERT_EQ(r.images.size(), 1U);
      const DecodedBitmap& b = r.images[0].bitmap;
      EXPECT_EQ(r.images[0].type, BFT_BMAP);
      EXPECT_EQ(b.width, 3);
      EXPECT_EQ(b.height, 2);
      EXPECT_EQ(b.bitCount, c.bitCount);
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(b.colourAt(x, 0), c.bottom[static_cast<std::size_t>(x)]) << "x " << x;
        EXPECT_EQ(b.colourAt(x, 1), c.top[static_cast<std::size_t>(x)]) << "x " << x;
      }
    }
  }
}

TEST(Os2ImageTest, ShortColourTableOfTheLongHeaderPadsWithBlack) {
  Picture p = sample(8);
  p.palette.resize(2);  // cclrUsed 2: index 2 and up show black
  Bytes file;
  const std::size_t off = appendHeader(file, BFT_BMAP, p, 64);
  put32(file, 14 + 32, 2);
  appendBits(file, off, p.bits);
  const DecodeResult r = decodeOs2Image(file);
  ASSERT_TRUE(r.ok()) << imageErrorText(r.error);
  EXPECT_EQ(r.images[0].bitmap.colourAt(1, 0), 0x00FF00U);
  EXPECT_EQ(r.images[0].bitmap.colourAt(2, 0), 0U);
  EXPECT_EQ(r.images[0].bitmap.palette.size(), 256U);
}

TEST(Os2ImageTest, RefusesDataThatLies) {
  const Bytes good = bitmapFile(sample(8), 12);
  struct Case {
    const char* what;
    std::size_t at;  // where to patch
    int width;       // 2 or 4 bytes
    std::uint32_t value;
    ImageError expected;
  };
  const Case cases[] = {
      {"bits offset past the end", 10, 4, 0xFFFFFFF0U, ImageError::Truncated},
      {"bits offset at the end", 10, 4, static_cast<std::uint32_t>(good.size()), ImageError::Truncated},
      {"header length 0", 14, 4, 0, ImageError::BadHeader},
      {"header length huge", 14, 4, 0x7FFFFFFFU, ImageError::BadHeader},
      {"header length 13", 14, 4, 13, ImageError::BadHeader},
      {"height larger than the bits", 20, 2, 200, ImageError::Truncated},
      {"width 0", 18, 2, 0, ImageError::BadHeader},
      {"two planes", 22, 2, 2, ImageError::BadHeader},
      {"bits per pel 16", 24, 2, 16, ImageError::BadBitCount},
      {"bits per pel 0", 24, 2, 0, ImageError::BadBitCount},
      {"unknown type", 0, 2, 0x5858, ImageError::BadType},
  };
  for (const Case& c : cases) {
    Bytes file = good;
    if (c.width == 2) {
      put16(file, c.at, c.value);
    } else {
      put32(file, c.at, c.value);
    }
    const DecodeResult r = decodeOs2Image(file);
    EXPECT_EQ(r.error, c.expected) << c.what;
    EXPECT_TRUE(r.images.empty()) << c.what;
  }
}

TEST(Os2ImageTest, LongHeaderRefusesCompressionAndBadColourCounts) {
  Bytes file = bitmapFile(sample(8), 64);
  Bytes compressed = file;
  put32(compressed, 14 + 16, BCA_RLE8);
  EXPECT_EQ(decodeOs2Image(compressed).error, ImageError::Compressed);
  Bytes tooManyColours = file;
  put32(tooManyColours, 14 + 32, 257);
  EXPECT_EQ(decodeOs2Image(tooManyColours).error, ImageError::BadHeader);
  Bytes huge = file;
  put32(huge, 14 + 4, 0x10000000U);
  EXPECT_EQ(decodeOs2Image(huge).error, ImageError::BadHeader);
}

TEST(Os2ImageTest, EveryTruncationIsRefused) {
  for (std::uint32_t cbFix : {12U, 64U}) {
    const Bytes file = bitmapFile(sample(4), cbFix);
    for (std::size_t n = 0; n < file.size(); ++n) {
      const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      const DecodeResult r = decodeOs2Image(cut);
      EXPECT_FALSE(r.ok()) << "cut to " << n << " of " << file.size();
      EXPECT_TRUE(r.images.empty());
    }
  }
}

// A monochrome 2 x 2 pointer: the mask is 2 x 4, XOR rows first (bottom), AND rows above.
Bytes pointerFile(std::uint16_t type, int xHot, int yHot) {
  Picture mask{2,
               4,
               1,
               {0x000000, 0xFFFFFF},
               {0b10000000, 0, 0, 0, 0b01000000, 0, 0, 0,    // XOR
                0b00000000, 0, 0, 0, 0b11000000, 0, 0, 0}};  // AND
  Bytes file;
  const std::size_t off = appendHeader(file, type, mask, 12, xHot, yHot);
  appendBits(file, off, mask.bits);
  return file;
}

// A colour icon: the mask header, then the colour header right after the mask's colour table.
Bytes colourIconFile(std::uint16_t type, std::uint32_t cbFix, std::uint32_t colourHeight) {
  Picture mask{2, 4, 1, {0x000000, 0xFFFFFF}, {0, 0, 0, 0, 0, 0, 0, 0, 0b01000000, 0, 0, 0, 0, 0, 0, 0}};
  Picture colour{2, colourHeight, 4, std::vector<std::uint32_t>(16, 0), {}};
  colour.palette[1] = 0x123456;
  colour.palette[2] = 0xABCDEF;
  colour.bits.assign(std::size_t{4} * colourHeight, 0x12);
  Bytes file;
  const std::size_t maskOff = appendHeader(file, type, mask, cbFix);
  const std::size_t colourOff = appendHeader(file, type, colour, cbFix);
  appendBits(file, maskOff, mask.bits);
  appendBits(file, colourOff, colour.bits);
  return file;
}

TEST(Os2ImageTest, MonochromePointersAndIconsKeepTheirMaskAndHotSpot) {
  for (std::uint16_t type : {BFT_POINTER, BFT_ICON}) {
    const DecodeResult r = decodeOs2Image(pointerFile(type, 1, 0));
    ASSERT_TRUE(r.ok()) << imageErrorText(r.error);
    const DecodedImage& image = r.images[0];
    EXPECT_EQ(image.type, type);
    EXPECT_EQ(image.xHotspot, 1);
    EXPECT_EQ(image.yHotspot, 0);
    EXPECT_FALSE(image.colour.has_value());
    EXPECT_EQ(image.bitmap.height, 4);
    EXPECT_EQ(image.bitmap.indices, (std::vector<std::uint8_t>{1, 0, 0, 1, 0, 0, 1, 1}));
  }
}

TEST(Os2ImageTest, ColourIconsAndPointersReadTheSecondHeader) {
  for (std::uint16_t type : {BFT_COLORICON, BFT_COLORPOINTER}) {
    for (std::uint32_t cbFix : {12U, 64U}) {
      SCOPED_TRACE(testing::Message() << type << " cbFix " << cbFix);
      const DecodeResult r = decodeOs2Image(colourIconFile(type, cbFix, 2));
      ASSERT_TRUE(r.ok()) << imageErrorText(r.error);
      const DecodedImage& image = r.images[0];
      ASSERT_TRUE(image.colour.has_value());
      EXPECT_EQ(image.colour->width, 2);
      EXPECT_EQ(image.colour->height, 2);
      EXPECT_EQ(image.colour->colourAt(0, 0), 0x123456U);
      EXPECT_EQ(image.colour->colourAt(1, 1), 0xABCDEFU);
    }
  }
}

TEST(Os2ImageTest, RefusesIconsWhoseMaskDoesNotFit) {
  EXPECT_EQ(decodeOs2Image(colourIconFile(BFT_COLORICON, 12, 3)).error, ImageError::BadMask);
  Bytes oddMask = pointerFile(BFT_POINTER, 0, 0);
  put16(oddMask, 14 + 6, 3);  // mask height 3 is not twice anything
  EXPECT_EQ(decodeOs2Image(oddMask).error, ImageError::BadMask);
  Picture colourMask = sample(8);
  colourMask.height = 2;
  Bytes eightBitMask;
  appendBits(eightBitMask, appendHeader(eightBitMask, BFT_ICON, colourMask, 12), colourMask.bits);
  EXPECT_EQ(decodeOs2Image(eightBitMask).error, ImageError::BadMask);
  // The colour header missing altogether.
  Bytes cut = colourIconFile(BFT_COLORPOINTER, 12, 2);
  cut.resize(14 + 12 + 6 + 10);
  EXPECT_FALSE(decodeOs2Image(cut).ok());
}

// A bitmap array with one entry per display size; each entry holds a 1 x 1 24-bit bitmap of
// its own colour. `links` overrides the next-entry offsets when not empty.
Bytes arrayFile(const std::vector<std::pair<int, int>>& sizes, const std::vector<std::uint32_t>& colours,
                std::vector<std::uint32_t> links = {}) {
  Bytes file;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::size_t at = file.size();
    starts.push_back(at);
    file.resize(at + 14, 0);
    put16(file, at, BFT_BITMAPARRAY);
    put32(file, at + 2, 14 + 26);
    put16(file, at + 10, static_cast<std::uint32_t>(sizes[i].first));
    put16(file, at + 12, static_cast<std::uint32_t>(sizes[i].second));
    Picture p{1, 1, 24, {}, {}};
    offsets.push_back(appendHeader(file, BFT_BMAP, p, 12));
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::uint32_t next = i + 1 < sizes.size() ? static_cast<std::uint32_t>(starts[i + 1]) : 0U;
    put32(file, starts[i] + 6, links.empty() ? next : links[i]);
    const std::uint32_t c = colours[i];
    appendBits(file, offsets[i],
               {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8U),
                static_cast<std::uint8_t>(c >> 16U), 0});
  }
  return file;
}

TEST(Os2ImageTest, BitmapArraysGiveEveryEntryInChainOrder) {
  const DecodeResult r = decodeOs2Image(arrayFile({{640, 480}, {1024, 768}}, {0x111111, 0x222222}));
  ASSERT_TRUE(r.ok()) << imageErrorText(r.error);
  ASSERT_EQ(r.images.size(), 2U);
  EXPECT_EQ(r.images[0].cxDisplay, 640);
  EXPECT_EQ(r.images[1].cyDisplay, 768);
  EXPECT_EQ(r.images[1].bitmap.colourAt(0, 0), 0x222222U);
}

TEST(Os2ImageTest, BrokenArrayChainsStopWithTheEntriesReadSoFar) {
  const Bytes chain = arrayFile({{640, 480}, {1024, 768}}, {1, 2});
  const std::uint32_t secondStart = std::uint32_t{chain[6]} | (std::uint32_t{chain[7]} << 8U);
  struct Case {
    const char* what;
    std::vector<std::uint32_t> links;
    ImageError expected;
    std::size_t images;
  };
  const Case cases[] = {
      {"link past the end", {0xFFFFFF00U, 0}, ImageError::BadArray, 1},
      {"second links to itself", {secondStart, secondStart}, ImageError::ArrayLoop, 2},
      {"link into the middle of an entry", {3, 0}, ImageError::BadArray, 1},
  };
  for (const Case& c : cases) {
    const DecodeResult r = decodeOs2Image(arrayFile({{640, 480}, {1024, 768}}, {1, 2}, c.links));
    EXPECT_EQ(r.error, c.expected) << c.what;
    EXPECT_EQ(r.images.size(), c.images) << c.what;
  }
}

// A bitmap array of `entries` entries for display sizes 1 x 1, 2 x 2 and so on, whose
// bitmaps (side x side pels, 1 bit per pel) all point at one shared block of bits.
Bytes sharedBlockArray(std::uint32_t entries, std::uint32_t side) {
  Bytes file;
  std::vector<std::size_t> offsets;
  const Picture p{side, side, 1, {0x000000, 0xFFFFFF}, {}};
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t at = file.size();
    file.resize(at + 14, 0);
    put16(file, at, BFT_BITMAPARRAY);
    put16(file, at + 10, i + 1);
    put16(file, at + 12, i + 1);
    offsets.push_back(appendHeader(file, BFT_BMAP, p, 12));
    put32(file, at + 6, i + 1 < entries ? static_cast<std::uint32_t>(file.size()) : 0U);
  }
  const std::uint32_t block = static_cast<std::uint32_t>(file.size());
  Bytes bits(static_cast<std::size_t>((side + 31) / 32 * 4) * side, 0);
  bits[0] = 0x80;  // the first pel of the bottom row is white in every entry
  file.insert(file.end(), bits.begin(), bits.end());
  for (const std::size_t field : offsets) {
    put32(file, field, block);
  }
  return file;
}

// Entries that all share one block of bits describe far more pels than the data holds bits
// for. Loading decodes only the entry chosen for the screen; decoding every entry stops once
// the pels pass what the data could honestly describe, keeping the ones before.
TEST(Os2ImageTest, ArrayEntriesSharingOneBlockCostOnlyTheChosenEntry) {
  const Bytes file = sharedBlockArray(64, 256);
  const DecodeResult chosen = decodeOs2ImageFor(file, 5, 5);
  ASSERT_TRUE(chosen.ok()) << imageErrorText(chosen.error);
  ASSERT_EQ(chosen.images.size(), 1U);
  EXPECT_EQ(chosen.images[0].cxDisplay, 5);
  EXPECT_EQ(chosen.images[0].bitmap.colourAt(0, 0), 0xFFFFFFU);
  EXPECT_EQ(decodeOs2ImageFor(file, 1024, 768).images.at(0).cxDisplay, 1);  // no match: the first

  const DecodeResult all = decodeOs2Image(file);
  EXPECT_EQ(all.error, ImageError::TooLarge);
  EXPECT_GT(all.images.size(), 0U);
  EXPECT_LT(all.images.size(), 64U);

  const HBITMAP hbm = loadBitmapData(file, 5, 5);
  ASSERT_NE(hbm, 0U);
  EXPECT_EQ(findBitmap(hbm)->decoded().width, 256);
  GpiDeleteBitmap(hbm);

  // A broken chain still gives the entry chosen before the break, and names the break.
  Bytes broken = file;
  put32(broken, 6, 0xFFFFFF00U);
  const DecodeResult cut = decodeOs2ImageFor(broken, 2, 2);
  EXPECT_EQ(cut.error, ImageError::BadArray);
  ASSERT_EQ(cut.images.size(), 1U);
  EXPECT_EQ(cut.images[0].cxDisplay, 1);
}

// An array with entries for 640 x 480 and 1024 x 768 yields the second on a 1024 x 768 screen and
// the first on any other.
TEST(Os2ImageTest, ChoosesTheArrayEntryForTheScreen) {
  const DecodeResult r = decodeOs2Image(arrayFile({{640, 480}, {1024, 768}}, {0x111111, 0x222222}));
  EXPECT_EQ(chooseImage(r, 1024, 768)->bitmap.colourAt(0, 0), 0x222222U);
  EXPECT_EQ(chooseImage(r, 800, 600)->bitmap.colourAt(0, 0), 0x111111U);
  const DecodeResult single = decodeOs2Image(bitmapFile(sample(24), 12));
  EXPECT_EQ(chooseImage(single, 1024, 768), &single.images[0]);
  EXPECT_EQ(chooseImage(decodeOs2Image(Bytes{}), 1024, 768), nullptr);

  const Bytes array = arrayFile({{640, 480}, {1024, 768}}, {0x111111, 0x222222});
  const HBITMAP hbm = loadBitmapData(array, 1024, 768);
  ASSERT_NE(hbm, 0U);
  EXPECT_EQ(findBitmap(hbm)->decoded().colourAt(0, 0), 0x222222U);
  GpiDeleteBitmap(hbm);
  EXPECT_EQ(loadBitmapData(pointerFile(BFT_POINTER, 0, 0), 1024, 768), 0U);  // not a bitmap
  EXPECT_EQ(loadPointerData(bitmapFile(sample(1), 12), 1024, 768), 0U);      // not a pointer
  const HPOINTER hptr = loadPointerData(colourIconFile(BFT_COLORICON, 64, 2), 1024, 768);
  ASSERT_NE(hptr, 0U);
  POINTERINFO info{};
  ASSERT_EQ(WinQueryPointerInfo(hptr, &info), TRUE);
  EXPECT_EQ(info.fPointer, FALSE);
  EXPECT_NE(info.hbmColor, 0U);
  WinDestroyPointer(hptr);
}

}  // namespace
}  // namespace pm::gpi
