// Image files: bitmaps, icons and pointers read into images, the entry a bitmap array offers
// for the screen, files cut short or pointing outside themselves, and copies.
#include "window/gui_image_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "pm/gpibitmap.h"
#include "testing/session.h"
#include "testing/temp_folder.h"
#include "window/gui_runtime.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFFU));
  b.push_back(static_cast<std::uint8_t>((v >> 8U) & 0xFFU));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFFU);
  put16(b, v >> 16U);
}

// A file header and a 12-byte information header for a 1-bit bitmap of cx by cy with a black
// and white colour table, its bits at offBits.
void header(Bytes& b, const char* type, std::uint16_t cx, std::uint16_t cy, std::uint32_t offBits) {
  b.push_back(static_cast<std::uint8_t>(type[0]));
  b.push_back(static_cast<std::uint8_t>(type[1]));
  put32(b, 26);
  put16(b, 3);  // a hot spot the reader ignores
  put16(b, 4);
  put32(b, offBits);
  put32(b, 12);
  put16(b, cx);
  put16(b, cy);
  put16(b, 1);
  put16(b, 1);
  for (int c : {0, 0, 0, 0xFF, 0xFF, 0xFF}) {
    b.push_back(static_cast<std::uint8_t>(c));
  }
}

void rows(Bytes& b, int count, std::uint8_t pattern) {
  for (int i = 0; i < count * 4; ++i) {
    b.push_back(pattern);
  }
}

Bytes bitmapFile(std::uint16_t cx = 8, std::uint16_t cy = 8) {
  Bytes b;
  header(b, "BM", cx, cy, 32);
  rows(b, cy, 0xAA);
  return b;
}

// An icon or pointer: the mask (twice the height) and the colour image, one after the other.
Bytes pointerFile(const char* type) {
  Bytes b;
  header(b, type, 8, 16, 64);
  header(b, type, 8, 8, 64 + 16 * 4);
  rows(b, 16, 0x00);
  rows(b, 8, 0xF0);
  return b;
}

// A bitmap array with one entry per display size, linked in order; entry i holds a bitmap
// 8 x (i + 1) pels wide, so the width tells which entry was taken.
Bytes arrayFile(const std::vector<std::pair<int, int>>& displays) {
  Bytes b;
  const std::uint32_t entrySize = 14 + 32 + 32;  // array header, bitmap headers, bits
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const auto start = static_cast<std::uint32_t>(i * entrySize);
    b.push_back('B');
    b.push_back('A');
    put32(b, entrySize);
    put32(b, i + 1 < displays.size() ? start + entrySize : 0);
    put16(b, static_cast<std::uint32_t>(displays[i].first));
    put16(b, static_cast<std::uint32_t>(displays[i].second));
    header(b, "BM", static_cast<std::uint16_t>(8 * (i + 1)), 8, start + 14 + 32);
    rows(b, 8, 0x55);
  }
  return b;
}

class GuiImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override { GuiRuntimeGet().hab = m_session.hab(); }

  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string path = m_folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  pm::testing::Session m_session;
  pm::testing::TempFolder m_folder;
};

TEST_F(GuiImageFileTest, BitmapsIconsAndPointersBecomeImagesOfTheirKind) {
  struct Case {
    const char* name;
    Bytes bytes;
    ULONG kind;
  };
  const Case cases[] = {
      {"a.bmp", bitmapFile(), IMAGE_BITMAP},       {"a.ico", pointerFile("IC"), IMAGE_ICON},
      {"c.ico", pointerFile("CI"), IMAGE_ICON},    {"a.ptr", pointerFile("PT"), IMAGE_POINTER},
      {"c.ptr", pointerFile("CP"), IMAGE_POINTER},
  };
  for (const Case& c : cases) {
    GuiImage image;
    GuiImageFromFileName(image, write(c.name, c.bytes).c_str());
    EXPECT_EQ(GuiImageKind(image), c.kind) << c.name;
    ASSERT_NE(GuiImageHandle(image), 0U) << c.name;
    LONG cx = 0;
    LONG cy = 0;
    GuiImageSize(image, cx, cy);
    EXPECT_EQ(cx, 8) << c.name;
    EXPECT_EQ(cy, 8) << c.name;
  }
}

TEST_F(GuiImageFileTest, PointersAreFlaggedOnlyForPtAndAllGetTheHotSpotZero) {
  struct Case {
    const char* type;
    BOOL pointer;
  };
  for (const Case c : {Case{"PT", TRUE}, Case{"CP", FALSE}, Case{"IC", FALSE}}) {
    ULONG kind = 0;
    const HPOINTER handle = GuiReadImageFile(write("p", pointerFile(c.type)).c_str(), kind);
    ASSERT_NE(handle, 0U) << c.type;
    POINTERINFO info{};
    ASSERT_TRUE(WinQueryPointerInfo(handle, &info));
    EXPECT_EQ(info.fPointer, c.pointer) << c.type;
    EXPECT_EQ(info.xHotspot, 0) << c.type;
    EXPECT_EQ(info.yHotspot, 0) << c.type;
    WinDestroyPointer(handle);
  }
}

TEST_F(GuiImageFileTest, ABitmapArrayOffersTheEntryForTheScreenElseTheFirst) {
  // The test screen is 320 by 240.
  const auto widthOf = [&](const Bytes& file) {
    ULONG kind = 0;
    const HBITMAP bitmap = GuiReadImageFile(write("array", file).c_str(), kind);
    EXPECT_EQ(kind, IMAGE_BITMAP);
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    GpiQueryBitmapInfoHeader(bitmap, &h);
    GpiDeleteBitmap(bitmap);
    return h.cx;
  };
  EXPECT_EQ(widthOf(arrayFile({{640, 480}, {320, 240}})), 16U);
  EXPECT_EQ(widthOf(arrayFile({{640, 480}, {1024, 768}})), 8U);
}

TEST_F(GuiImageFileTest, BrokenFilesGiveHandleZero) {
  Bytes shortFile = bitmapFile();
  shortFile.resize(25);
  Bytes bitsAtTheEnd = bitmapFile();
  bitsAtTheEnd[10] = static_cast<std::uint8_t>(bitsAtTheEnd.size());
  Bytes bitsCut = bitmapFile();
  bitsCut.resize(bitsCut.size() - 1);
  Bytes hugeRows = bitmapFile(60000, 60000);
  Bytes unknownType = bitmapFile();
  unknownType[0] = 'X';
  Bytes pointerWithoutColour = pointerFile("PT");
  pointerWithoutColour.resize(32);
  Bytes loopingArray = arrayFile({{640, 480}, {800, 600}});
  loopingArray[6] = 0;  // the first entry links to itself
  Bytes arrayOutside = arrayFile({{640, 480}, {800, 600}});
  arrayOutside[8] = 0x7F;  // a link far past the end
  const std::pair<const char*, Bytes> cases[] = {
      {"25 bytes", shortFile},       {"bits at the end", bitsAtTheEnd},
      {"bits cut", bitsCut},         {"rows the file lacks", hugeRows},
      {"unknown type", unknownType}, {"pointer without colour", pointerWithoutColour},
  };
  for (const auto& [what, bytes] : cases) {
    ULONG kind = 0;
    EXPECT_EQ(GuiReadImageFile(write("broken", bytes).c_str(), kind), 0U) << what;
  }
  // Broken links fall back to the first entry.
  for (const Bytes& bytes : {loopingArray, arrayOutside}) {
    ULONG kind = 0;
    const HBITMAP bitmap = GuiReadImageFile(write("links", bytes).c_str(), kind);
    EXPECT_NE(bitmap, 0U);
    GpiDeleteBitmap(bitmap);
  }
  ULONG kind = 0;
  EXPECT_EQ(GuiReadImageFile((m_folder / "missing").c_str(), kind), 0U);
  EXPECT_EQ(GuiReadImageFile(nullptr, kind), 0U);
  GuiImage image;
  GuiImageFromFile(image, GuiString());
  EXPECT_EQ(image.entry(), nullptr) << "no name: the empty image";
  GuiImageFromFile(image, GuiStrFromText(""));
  ASSERT_NE(image.entry(), nullptr) << "empty text fails to open: an entry with handle 0";
  EXPECT_EQ(GuiImageHandle(image), 0U);
}

TEST_F(GuiImageFileTest, AnInformationHeaderOfAnyOtherLengthIsReadAsTheShortForm) {
  // Found by fuzzing: the header's own length was handed on, and its reader went past the copy.
  Bytes odd = bitmapFile();
  odd[14] = 51;
  ULONG kind = 0;
  const HBITMAP bitmap = GuiReadImageFile(write("odd.bmp", odd).c_str(), kind);
  ASSERT_NE(bitmap, 0U);
  BITMAPINFOHEADER2 h{};
  h.cbFix = sizeof h;
  GpiQueryBitmapInfoHeader(bitmap, &h);
  EXPECT_EQ(h.cx, 8U);
  GpiDeleteBitmap(bitmap);
}

TEST_F(GuiImageFileTest, CopiesAreIndependentButAlike) {
  ULONG kind = 0;
  const HBITMAP bitmap = GuiReadImageFile(write("a.bmp", bitmapFile(16, 4)).c_str(), kind);
  const HBITMAP copy = GuiCopyBitmap(bitmap);
  ASSERT_NE(copy, 0U);
  EXPECT_NE(copy, bitmap);
  BITMAPINFOHEADER2 a{};
  BITMAPINFOHEADER2 b{};
  a.cbFix = b.cbFix = sizeof a;
  GpiQueryBitmapInfoHeader(bitmap, &a);
  GpiQueryBitmapInfoHeader(copy, &b);
  EXPECT_EQ(a.cx, b.cx);
  EXPECT_EQ(a.cy, b.cy);
  EXPECT_EQ(a.cBitCount, b.cBitCount);
  GpiDeleteBitmap(bitmap);
  BITMAPINFOHEADER2 after{};
  after.cbFix = sizeof after;
  EXPECT_TRUE(GpiQueryBitmapInfoHeader(copy, &after)) << "the copy outlives the original";
  EXPECT_EQ(GuiCopyBitmap(0), 0U);
  const HPOINTER pointer = GuiReadImageFile(write("p.ptr", pointerFile("PT")).c_str(), kind);
  const HPOINTER pointerCopy = GuiCopyPointer(pointer);
  ASSERT_NE(pointerCopy, 0U);
  EXPECT_NE(pointerCopy, pointer);
  EXPECT_EQ(GuiCopyPointer(0), 0U);
}

}  // namespace
