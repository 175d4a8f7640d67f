// The one parser of OS/2 image data: bitmap ("BM"), icon ("IC", "CI"), pointer ("PT", "CP") and
// bitmap-array ("BA") files and resources, with either information header.
//
// Every read goes through Reader, which checks the offset and length against the data first;
// all position arithmetic is 64-bit, so a lying header can neither overflow a sum nor make the
// parser read past the end.
#include "gpi/os2_image.h"

#include <new>
#include <set>

namespace pm::gpi {

namespace {

// Images larger than this on either side are refused: no real bitmap is, and it keeps a lying
// header from asking for gigabytes before the data is checked.
constexpr std::uint64_t kMaxDimension = 16384;
constexpr std::uint64_t kFileHeaderLength = 14;   // type, size, hot spot, offset of the bits
constexpr std::uint64_t kArrayHeaderLength = 14;  // type, size, next, display size

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : m_data(data) {}

  std::uint64_t size() const { return m_data.size(); }
  bool has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= m_data.size() && length <= m_data.size() - offset;
  }
  // The caller checked has(offset, 2) or has(offset, 4).
  std::uint16_t u16(std::uint64_t offset) const {
    return static_cast<std::uint16_t>(m_data[offset] | (m_data[offset + 1] << 8U));
  }
  std::uint32_t u32(std::uint64_t offset) const {
    return static_cast<std::uint32_t>(u16(offset)) | (static_cast<std::uint32_t>(u16(offset + 2)) << 16U);
  }
  std::span<const std::uint8_t> span(std::uint64_t offset, std::uint64_t length) const {
    return m_data.subspan(offset, length);
  }

 private:
  std::span<const std::uint8_t> m_data;
};

// What one load may decode: an honest file holds at least one bit for every pel it describes,
// so a file whose headers describe more pels than that (entries or masks that share one block of
// bits) is refused before its pels cost memory.
constexpr std::uint64_t kPelsPerByte = 8;

class Budget {
 public:
  explicit Budget(std::uint64_t dataSize) : m_left(dataSize * kPelsPerByte) {}
  bool take(std::uint64_t pels) {
    if (pels > m_left) {
      return false;
    }
    m_left -= pels;
    return true;
  }

 private:
  std::uint64_t m_left;
};

bool isImageType(USHORT type) {
  return type == BFT_BMAP || type == BFT_ICON || type == BFT_POINTER || type == BFT_COLORICON ||
         type == BFT_COLORPOINTER;
}

// The information header at `offset`, with its colour table; `tableEnd` is where the table ends.
ImageError readFormatAt(const Reader& in, std::uint64_t offset, BitmapFormat& format,
                        std::vector<std::uint32_t>& palette, std::uint64_t& tableEnd) {
  if (!in.has(offset, 4)) {
    return ImageError::Truncated;
  }
  const std::uint32_t cbFix = in.u32(offset);
  if (cbFix != 12 && (cbFix < 16 || cbFix > 64)) {
    return ImageError::BadHeader;
  }
  if (!in.has(offset, cbFix)) {
    return ImageError::Truncated;
  }
  if (ImageError e = readBitmapFormat(in.span(offset, cbFix), format); e != ImageError::None) {
    return e;
  }
  const std::uint64_t tableStart = offset + cbFix;
  const std::uint64_t tableLength = std::uint64_t{format.colourCount} * format.colourEntrySize;
  if (!in.has(tableStart, tableLength)) {
    return ImageError::Truncated;
  }
  if (!readColourTable(in.span(tableStart, tableLength), format, palette)) {
    return ImageError::Truncated;
  }
  tableEnd = tableStart + tableLength;
  return ImageError::None;
}

// One bitmap file header at `offset` and the bits it points at. `next` is where the header's
// colour table ends (where a second header of an icon follows).
// Without a budget the header and the bits' place are only checked, and nothing is decoded.
ImageError readBitmapAt(const Reader& in, std::uint64_t offset, USHORT& type, int& xHot, int& yHot,
                        DecodedBitmap& out, std::uint64_t& next, Budget* budget) {
  if (!in.has(offset, kFileHeaderLength)) {
    return ImageError::Truncated;
  }
  type = in.u16(offset);
  if (!isImageType(type)) {
    return ImageError::BadType;
  }
  xHot = static_cast<SHORT>(in.u16(offset + 6));
  yHot = static_cast<SHORT>(in.u16(offset + 8));
  const std::uint64_t offBits = in.u32(offset + 10);
  BitmapFormat format;
  std::vector<std::uint32_t> palette;
  if (ImageError e = readFormatAt(in, offset + kFileHeaderLength, format, palette, next);
      e != ImageError::None) {
    return e;
  }
  const std::uint64_t rowBytes = os2RowBytes(format.width, format.bitCount);
  const std::uint64_t length = rowBytes * format.height;
  if (!in.has(offBits, length)) {
    return ImageError::Truncated;
  }
  if (!budget) {
    out.width = static_cast<int>(format.width);
    out.height = static_cast<int>(format.height);
    out.bitCount = format.bitCount;
    return ImageError::None;
  }
  if (!budget->take(std::uint64_t{format.width} * format.height)) {
    return ImageError::TooLarge;
  }
  if (!decodeBits(in.span(offBits, length), static_cast<int>(format.width), static_cast<int>(format.height),
                  format.bitCount, std::move(palette), out)) {
    return ImageError::Truncated;
  }
  return ImageError::None;
}

// A bitmap, icon or pointer whose file header starts at `offset`.
ImageError readImageAt(const Reader& in, std::uint64_t offset, DecodedImage& out, Budget* budget) {
  std::uint64_t next = 0;
  if (ImageError e = readBitmapAt(in, offset, out.type, out.xHotspot, out.yHotspot, out.bitmap, next, budget);
      e != ImageError::None) {
    return e;
  }
  if (out.type == BFT_BMAP) {
    return ImageError::None;
  }
  // Icons and pointers: the first bitmap is the AND/XOR mask, one bit per pel, twice as high as
  // the image.
  if (out.bitmap.bitCount != 1 || out.bitmap.height % 2 != 0) {
    return ImageError::BadMask;
  }
  if (out.type == BFT_ICON || out.type == BFT_POINTER) {
    return ImageError::None;
  }
  // Colour icons and pointers: the colour bitmap's header follows the mask's colour table.
  DecodedBitmap colour;
  USHORT type = 0;
  int x = 0;
  int y = 0;
  std::uint64_t after = 0;
  if (ImageError e = readBitmapAt(in, next, type, x, y, colour, after, budget); e != ImageError::None) {
    return e;
  }
  if (colour.width != out.bitmap.width || colour.height * 2 != out.bitmap.height) {
    return ImageError::BadMask;
  }
  out.colour = std::move(colour);
  return ImageError::None;
}

// One entry of a bitmap array: where its image starts and the display it was made for.
struct ArrayEntry {
  std::uint64_t image = 0;
  int cxDisplay = 0;
  int cyDisplay = 0;
};

// Walks an array's chain, checking each entry's image without decoding it, up to its end or
// the first break, which `error` then names.
std::vector<ArrayEntry> arrayEntries(const Reader& in, ImageError& error) {
  std::vector<ArrayEntry> entries;
  std::set<std::uint64_t> visited;
  std::uint64_t offset = 0;
  while (true) {
    if (!in.has(offset, kArrayHeaderLength)) {
      error = ImageError::Truncated;
      return entries;
    }
    if (in.u16(offset) != BFT_BITMAPARRAY) {
      error = ImageError::BadArray;
      return entries;
    }
    visited.insert(offset);
    DecodedImage unused;
    if (ImageError e = readImageAt(in, offset + kArrayHeaderLength, unused, nullptr); e != ImageError::None) {
      error = e;
      return entries;
    }
    entries.push_back({offset + kArrayHeaderLength, in.u16(offset + 10), in.u16(offset + 12)});
    const std::uint64_t link = in.u32(offset + 6);
    if (link == 0) {
      return entries;
    }
    if (link >= in.size()) {
      error = ImageError::BadArray;
      return entries;
    }
    if (visited.count(link) != 0) {
      error = ImageError::ArrayLoop;
      return entries;
    }
    offset = link;
  }
}

// Decodes the entries (all, or the one at `only`) into the result, within the budget.
void decodeEntries(const Reader& in, const std::vector<ArrayEntry>& entries, const ArrayEntry* only,
                   Budget& budget, DecodeResult& result) {
  for (const ArrayEntry& entry : entries) {
    if (only && &entry != only) {
      continue;
    }
    DecodedImage image;
    image.cxDisplay = entry.cxDisplay;
    image.cyDisplay = entry.cyDisplay;
    if (ImageError e = readImageAt(in, entry.image, image, &budget); e != ImageError::None) {
      result.error = e;
      return;
    }
    result.images.push_back(std::move(image));
  }
}

// The whole decode, entry by entry; `chosen` set decodes only the array entry for that screen.
DecodeResult decode(std::span<const std::uint8_t> data, const SIZEL* chosen) {
  DecodeResult result;
  const Reader in(data);
  Budget budget(in.size());
  if (!in.has(0, 2)) {
    result.error = ImageError::Truncated;
    return result;
  }
  const USHORT type = in.u16(0);
  if (type == BFT_BITMAPARRAY) {
    ImageError chainError = ImageError::None;
    const std::vector<ArrayEntry> entries = arrayEntries(in, chainError);
    const ArrayEntry* only = nullptr;
    if (chosen && !entries.empty()) {
      only = &entries.front();
      for (const ArrayEntry& entry : entries) {
        if (entry.cxDisplay == chosen->cx && entry.cyDisplay == chosen->cy) {
          only = &entry;
          break;
        }
      }
    }
    decodeEntries(in, entries, only, budget, result);
    if (result.ok()) {
      result.error = chainError;
    }
    return result;
  }
  if (!isImageType(type)) {
    result.error = ImageError::BadType;
    return result;
  }
  DecodedImage image;
  result.error = readImageAt(in, 0, image, &budget);
  if (result.ok()) {
    result.images.push_back(std::move(image));
  }
  return result;
}

// A load that runs out of memory fails like one with bad data: nothing leaves the call but
// its result.
DecodeResult decodeOrFail(std::span<const std::uint8_t> data, const SIZEL* chosen) {
  try {
    return decode(data, chosen);
  } catch (const std::bad_alloc&) {
    DecodeResult result;
    result.error = ImageError::OutOfMemory;
    return result;
  }
}

}  // namespace

std::string_view imageErrorText(ImageError error) {
  switch (error) {
    case ImageError::None: return "no error";
    case ImageError::Truncated: return "image data ends before a header, colour table or bits it announces";
    case ImageError::BadType: return "not a bitmap, icon, pointer or bitmap array";
    case ImageError::BadHeader: return "unusable information header";
    case ImageError::BadBitCount: return "bits per pel other than 1, 4, 8 or 24";
    case ImageError::Compressed: return "compressed bitmaps are not supported";
    case ImageError::BadMask: return "icon or pointer mask does not fit its image";
    case ImageError::BadArray: return "broken bitmap-array entry or link";
    case ImageError::ArrayLoop: return "bitmap-array links form a loop";
    case ImageError::TooLarge: return "image data describes more pels than it holds bits for";
    case ImageError::OutOfMemory: return "not enough memory to decode the image";
  }
  return "unknown image error";
}

std::uint32_t DecodedBitmap::colourAt(int x, int y) const {
  const std::size_t i =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  if (bitCount == 24) {
    return rgb[i];
  }
  return palette[indices[i]];
}

ImageError readBitmapFormat(std::span<const std::uint8_t> header, BitmapFormat& out) {
  const Reader in(header);
  if (!in.has(0, 4)) {
    return ImageError::Truncated;
  }
  const std::uint32_t cbFix = in.u32(0);
  if (cbFix != 12 && (cbFix < 16 || cbFix > 64)) {
    return ImageError::BadHeader;
  }
  if (!in.has(0, cbFix)) {
    return ImageError::Truncated;
  }
  BitmapFormat f;
  f.headerLength = cbFix;
  std::uint32_t planes = 0;
  std::uint32_t used = 0;
  if (cbFix == 12) {
    f.width = in.u16(4);
    f.height = in.u16(6);
    planes = in.u16(8);
    f.bitCount = in.u16(10);
    f.colourEntrySize = 3;
  } else {
    // Fields beyond cbFix count as 0.
    auto field = [&](std::uint64_t at) { return at + 4 <= cbFix ? in.u32(at) : 0U; };
    f.width = in.u32(4);
    f.height = in.u32(8);
    planes = in.u16(12);
    f.bitCount = in.u16(14);
    f.compression = field(16);
    used = field(32);
    f.colourEntrySize = 4;
  }
  if (planes != 1 || f.width == 0 || f.height == 0 || f.width > kMaxDimension || f.height > kMaxDimension) {
    return ImageError::BadHeader;
  }
  if (f.bitCount != 1 && f.bitCount != 4 && f.bitCount != 8 && f.bitCount != 24) {
    return ImageError::BadBitCount;
  }
  if (f.compression != BCA_UNCOMP) {
    return ImageError::Compressed;
  }
  const std::uint32_t full = f.bitCount == 24 ? 0U : (1U << static_cast<unsigned>(f.bitCount));
  if (used != 0) {
    // A short colour table; a 24-bit bitmap may still carry one, which is skipped.
    if ((f.bitCount <= 8 && used > full) || used > 256) {
      return ImageError::BadHeader;
    }
    f.colourCount = used;
  } else {
    f.colourCount = full;
  }
  out = f;
  return ImageError::None;
}

std::uint64_t os2RowBytes(std::uint64_t width, int bitCount) {
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) {
    return 0;
  }
  if (width > kMaxDimension) {
    return 0;
  }
  return ((width * static_cast<std::uint64_t>(bitCount) + 31) / 32) * 4;
}

bool readColourTable(std::span<const std::uint8_t> table, const BitmapFormat& format,
                     std::vector<std::uint32_t>& out) {
  const std::uint64_t length = std::uint64_t{format.colourCount} * format.colourEntrySize;
  if (format.colourEntrySize < 3 || table.size() < length) {
    return false;
  }
  out.clear();
  if (format.bitCount == 24) {
    return true;  // a table after 24-bit bits is only a hint for palette devices
  }
  out.reserve(format.colourCount);
  for (std::uint32_t i = 0; i < format.colourCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * format.colourEntrySize;
    out.push_back((std::uint32_t{table[at + 2]} << 16U) | (std::uint32_t{table[at + 1]} << 8U) | table[at]);
  }
  return true;
}

bool decodeBits(std::span<const std::uint8_t> bits, int width, int height, int bitCount,
                std::vector<std::uint32_t> palette, DecodedBitmap& out) {
  if (width <= 0 || height <= 0) {
    return false;
  }
  const std::uint64_t rowBytes = os2RowBytes(static_cast<std::uint64_t>(width), bitCount);
  if (rowBytes == 0 || static_cast<std::uint64_t>(height) > kMaxDimension ||
      bits.size() < rowBytes * static_cast<std::uint64_t>(height)) {
    return false;
  }
  out = DecodedBitmap{};
  out.width = width;
  out.height = height;
  out.bitCount = bitCount;
  const std::size_t pels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (bitCount == 24) {
    out.rgb.resize(pels);
  } else {
    // Indices past the end of a short table show black.
    palette.resize(std::size_t{1} << static_cast<unsigned>(bitCount), 0);
    out.palette = std::move(palette);
    out.indices.resize(pels);
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = bits.data() + static_cast<std::size_t>(y) * rowBytes;
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      switch (bitCount) {
        case 1: out.indices[base + ux] = static_cast<std::uint8_t>((row[ux / 8] >> (7 - ux % 8)) & 1U); break;
        case 4:
          out.indices[base + ux] = static_cast<std::uint8_t>((row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xFU);
          break;
        case 8: out.indices[base + ux] = row[ux]; break;
        default: {
          const std::uint8_t* p = row + ux * 3;
          out.rgb[base + ux] = (std::uint32_t{p[2]} << 16U) | (std::uint32_t{p[1]} << 8U) | p[0];
        }
      }
    }
  }
  return true;
}

const DecodedImage* chooseImage(const DecodeResult& result, int cxScreen, int cyScreen) {
  if (result.images.empty()) {
    return nullptr;
  }
  for (const DecodedImage& image : result.images) {
    if (image.cxDisplay == cxScreen && image.cyDisplay == cyScreen) {
      return &image;
    }
  }
  return &result.images.front();
}

DecodeResult decodeOs2Image(std::span<const std::uint8_t> data) {
  return decodeOrFail(data, nullptr);
}

DecodeResult decodeOs2ImageFor(std::span<const std::uint8_t> data, int cxScreen, int cyScreen) {
  const SIZEL screen{cxScreen, cyScreen};
  return decodeOrFail(data, &screen);
}

}  // namespace pm::gpi
