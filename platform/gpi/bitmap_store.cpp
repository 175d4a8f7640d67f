// The bitmap table and the bitmap calls: creation from OS/2 bits, deletion, the header and bits
// queries, setting bits, and which presentation space has which bitmap selected.
#include "gpi/bitmap_store.h"

#include <cstring>
#include <map>
#include <new>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "gpi/presentation_space.h"
#include "pm/pmerr.h"

namespace pm::gpi {

namespace {

// Holds bitmaps behind handles and moves pels between them and OS/2 bit buffers. The Gpi calls
// check their arguments, set an error on failure and leave the work to a Bitmap found through the
// handle table. A Bitmap keeps its colours on a surface and, at 8 bits or fewer, a palette index
// for each pel as well; noteDrawn marks those indices stale and refreshIndices rebuilds them from
// the surface under the surface lock. A separate locked map pairs presentation spaces with their
// selected bitmaps, and the selection count kept in each Bitmap blocks its deletion.
core::HandleTable<Bitmap>& bitmapTable() {
  static auto* table = new core::HandleTable<Bitmap>(core::HandleKind::Bitmap);
  return *table;
}

// byPs holds an entry only for a space that has a bitmap selected. selectBitmap changes the map
// and the bitmap's own count together under this mutex, so the two agree.
struct Selections {
  std::mutex mutex;
  std::map<HPS, HBITMAP> byPs;
};

Selections& selections() {
  static auto* s = new Selections;
  return *s;
}

// The most pels a bitmap may have (a quarter of a gigabyte of pels): larger requests are refused
// rather than left to fail inside the allocator.
constexpr std::uint64_t kMaxBitmapPels = std::uint64_t{64} << 20U;

bool usableBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

std::vector<std::uint32_t> makeStandardPalette(int bitCount) {
  std::vector<std::uint32_t> p;
  if (bitCount == 1) {
    p = {0x000000, 0xFFFFFF};
  } else if (bitCount == 4) {
    p = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
         0xCCCCCC, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  } else if (bitCount == 8) {
    // A cube of six levels per channel gives 216 entries, and the greys below bring the table to
    // 256. The entry for r=1, g=2, b=3 has index 36 + 12 + 3 = 51 and colour 0x336699.
    for (std::uint32_t r = 0; r < 6; ++r) {
      for (std::uint32_t g = 0; g < 6; ++g) {
        for (std::uint32_t b = 0; b < 6; ++b) {
          p.push_back((r * 51) << 16U | (g * 51) << 8U | b * 51);
        }
      }
    }
    // Forty greys run from 0 to 255; i=20 gives 5100 / 39 = 130. Black and white are in the cube
    // too, so those colours occur twice, and nearestIndex returns the cube's entry for them.
    for (std::uint32_t i = 0; i < 40; ++i) {
      const std::uint32_t v = i * 255 / 39;
      p.push_back(v << 16U | v << 8U | v);
    }
  }
  return p;
}

// The bits per pel and colour table that an information table gives for bits passed in or out.
// Only cbFix, planes, bits per pel, compression and the used-colour count are read: callers
// often leave the size fields unset (the bitmap's own size applies).
bool readDataFormat(const BITMAPINFO2* info, int& bitCount, std::vector<std::uint32_t>& palette) {
  // A size of 12 means the old header with 3-byte colour entries; 16 to 64 means the newer header,
  // which may be cut short, with 4-byte entries.
  if (!info || (info->cbFix != 12 && (info->cbFix < 16 || info->cbFix > 64))) {
    return false;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(info);
  const bool shortForm = info->cbFix == 12;
  const auto* old = reinterpret_cast<const BITMAPINFO*>(info);
  const unsigned planes = shortForm ? old->cPlanes : info->cPlanes;
  bitCount = shortForm ? old->cBitCount : info->cBitCount;
  // A field is read only if cbFix covers it: ulCompression ends at byte 20 and cclrUsed at byte
  // 36. In a shorter header those bytes already belong to the colour table, so defaults stand in
  // for them.
  const ULONG compression = !shortForm && info->cbFix >= 20 ? info->ulCompression : BCA_UNCOMP;
  const ULONG used = !shortForm && info->cbFix >= 36 ? info->cclrUsed : 0;
  if (planes != 1 || !usableBitCount(bitCount) || compression != BCA_UNCOMP) {
    return false;
  }
  palette.clear();
  if (bitCount == 24) {
    return true;
  }
  const std::size_t full = std::size_t{1} << static_cast<unsigned>(bitCount);
  // A used count of 0, or one not below the full size, means a full table. With 8 bits and 16 used
  // colours, 16 entries are read and the resize below adds 240 black ones, so every index the data
  // can hold has a colour.
  const std::size_t count = used != 0 && used < full ? used : full;
  const std::size_t entry = shortForm ? 3 : 4;
  const std::uint8_t* table = bytes + info->cbFix;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = table + i * entry;
    palette.push_back((std::uint32_t{e[2]} << 16U) | (std::uint32_t{e[1]} << 8U) | e[0]);
  }
  palette.resize(full, 0);
  return true;
}

// Writes blue, green, red and, in the newer form, a zero byte for each entry, straight after the
// cbFix header bytes. The caller's buffer must have room for the whole palette: 1024 bytes for 256
// entries of four bytes. An empty palette, as for 24 bits, writes nothing.
void writeInfoTable(BITMAPINFO2* info, const std::vector<std::uint32_t>& palette) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(info);
  const std::size_t entry = info->cbFix == 12 ? 3 : 4;
  std::uint8_t* at = bytes + info->cbFix;
  for (std::uint32_t rgb : palette) {
    at[0] = static_cast<std::uint8_t>(rgb);
    at[1] = static_cast<std::uint8_t>(rgb >> 8U);
    at[2] = static_cast<std::uint8_t>(rgb >> 16U);
    if (entry == 4) {
      at[3] = 0;
    }
    at += entry;
  }
}

// The colour of pel x of a row of OS/2 bits.
std::uint32_t colourOfBits(const std::uint8_t* row, int x, int bitCount,
                           const std::vector<std::uint32_t>& palette) {
  // The leftmost pel sits in the highest bits of its byte. At 1 bit, x=10 is in byte 1 and is
  // shifted down by 7 - 2 = 5; at 4 bits, an even x takes the high half.
  const auto ux = static_cast<std::size_t>(x);
  std::size_t index = 0;
  switch (bitCount) {
    case 1: index = (row[ux / 8] >> (7 - ux % 8)) & 1U; break;
    case 4: index = (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xFU; break;
    case 8: index = row[ux]; break;
    default: {
      const std::uint8_t* p = row + ux * 3;
      return (std::uint32_t{p[2]} << 16U) | (std::uint32_t{p[1]} << 8U) | p[0];
    }
  }
  // An index past the end of the palette gives black instead of reading outside it.
  return index < palette.size() ? palette[index] : 0;
}

// Gives the stored index without looking up a colour, for data of 1, 4 or 8 bits. A 24-bit row has
// no indices and must not be passed here; setBits rules it out through sameFormat.
std::size_t indexOfBits(const std::uint8_t* row, int x, int bitCount) {
  const auto ux = static_cast<std::size_t>(x);
  switch (bitCount) {
    case 1: return (row[ux / 8] >> (7 - ux % 8)) & 1U;
    case 4: return (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xFU;
    default: return row[ux];
  }
}

// For 1 and 4 bits the byte is shared with neighbouring pels, so it is read, masked and written
// back. At 4 bits, x=3 changes the low half of byte 1 and keeps pel 2 in the high half. For 24
// bits the value is a colour, otherwise an index.
void putBits(std::uint8_t* row, int x, int bitCount, std::uint32_t value) {
  const auto ux = static_cast<std::size_t>(x);
  switch (bitCount) {
    case 1: {
      const auto bit = static_cast<std::uint8_t>(0x80U >> (ux % 8));
      row[ux / 8] = static_cast<std::uint8_t>(value ? row[ux / 8] | bit : row[ux / 8] & ~bit);
      break;
    }
    case 4: {
      const unsigned shift = ux % 2 == 0 ? 4 : 0;
      row[ux / 2] = static_cast<std::uint8_t>((row[ux / 2] & ~(0xFU << shift)) | ((value & 0xFU) << shift));
      break;
    }
    case 8: row[ux] = static_cast<std::uint8_t>(value); break;
    default:
      row[ux * 3] = static_cast<std::uint8_t>(value);
      row[ux * 3 + 1] = static_cast<std::uint8_t>(value >> 8U);
      row[ux * 3 + 2] = static_cast<std::uint8_t>(value >> 16U);
  }
}

}  // namespace

// Makes the palette exactly as long as the depth allows, adding black or cutting off the excess,
// so any index of that depth can be looked up without a range check. An empty palette selects the
// standard one. The depth must be 1, 4, 8 or 24, since entry 0 is read for the depths other than
// 24.
Bitmap::Bitmap(int width, int height, int bitCount, std::vector<std::uint32_t> palette)
    : m_width(width),
      m_height(height),
      m_bitCount(bitCount),
      m_palette([&] {
        if (bitCount == 24) {
          return std::vector<std::uint32_t>{};
        }
        if (palette.empty()) {
          return standardPalette(bitCount);
        }
        palette.resize(std::size_t{1} << static_cast<unsigned>(bitCount), 0);
        return palette;
      }()),
      m_surface(std::make_shared<core::SharedSurface>()) {
  // The surface is given the colour of entry 0 because the indices below start at 0; both forms of
  // the picture must agree from the beginning.
  m_surface->surface.resize(width, height, bitCount == 24 ? 0 : m_palette[0]);
  if (bitCount != 24) {
    m_indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  }
}

void Bitmap::refreshIndices() const {
  // The exchange tests the flag and marks the indices valid before the rebuild, so a noteDrawn
  // that comes in meanwhile clears it again and the next call rebuilds once more. The caller must
  // hold the surface lock, which keeps others from reading indices that are half rebuilt.
  if (m_bitCount == 24 || m_indicesValid.exchange(true)) {
    return;
  }
  const core::Surface& s = m_surface->surface;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
      const std::uint32_t colour = s.at(x, y) & 0xFFFFFFU;
      // A pel whose colour its old index still has keeps that index (palettes may repeat colours).
      if (m_palette[m_indices[i]] != colour) {
        m_indices[i] = nearestIndex(m_palette, colour);
      }
    }
  }
}

std::vector<std::uint8_t> Bitmap::colourIndices() const {
  core::SurfaceLock lock(*m_surface);
  refreshIndices();
  return m_indices;
}

// Puts the rebuild off to the next call that needs indices, so many drawing steps cost one pass.
// Drawing on an indexed bitmap without this mark would leave queryBits and decoded returning the
// old indices.
void Bitmap::noteDrawn() {
  m_indicesValid.store(false);
}

// Calls must come in pairs, true then false. An unmatched true would keep the count above 0, and
// GpiDeleteBitmap would go on refusing the bitmap.
void Bitmap::noteSelected(bool selected) {
  m_selections.fetch_add(selected ? 1 : -1);
}

// Takes no lock itself; queryBits and decoded hold the surface lock around their loops. The mask
// drops the top byte, leaving 0xRRGGBB.
std::uint32_t Bitmap::pelColour(int x, int y) const {
  return m_surface->surface.at(x, y) & 0xFFFFFFU;
}

long Bitmap::queryBits(long start, long count, int bitCount, std::uint8_t* bits,
                       std::vector<std::uint32_t>& palette) const {
  if (!usableBitCount(bitCount) || start < 0 || count < 0 || !bits) {
    return -1;
  }
  // Clips the request to the bitmap: with a height of 10, start 8 and count 5 give 2 rows, and
  // start 12 gives 0. The result is a row count, not an error.
  const long rows = std::max(0L, std::min(count, static_cast<long>(m_height) - start));
  const std::uint64_t rowBytes = os2RowBytes(static_cast<std::uint64_t>(m_width), bitCount);
  const bool sameFormat = bitCount == m_bitCount;
  // The palette returned must be the one the written indices refer to: the bitmap's own for its
  // own depth, the standard one for another indexed depth, and none for 24 bits.
  palette = bitCount == 24 ? std::vector<std::uint32_t>{}
            : sameFormat   ? m_palette
                           : standardPalette(bitCount);
  core::SurfaceLock lock(*m_surface);
  refreshIndices();
  for (long r = 0; r < rows; ++r) {
    const int y = static_cast<int>(start + r);
    std::uint8_t* row = bits + static_cast<std::size_t>(r) * rowBytes;
    // Clears the padding at the end of the row as well, which the pel loop does not reach, so the
    // caller gets no leftover bytes there.
    std::memset(row, 0, rowBytes);
    for (int x = 0; x < m_width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
      if (bitCount == 24) {
        putBits(row, x, 24, pelColour(x, y));
      } else if (sameFormat) {
        // Copies the stored index instead of searching by colour, so a pel keeps its entry even
        // when the palette holds the same colour twice.
        putBits(row, x, bitCount, m_indices[i]);
      } else {
        putBits(row, x, bitCount, nearestIndex(palette, pelColour(x, y)));
      }
    }
  }
  return rows;
}

long Bitmap::setBits(long start, long count, int bitCount, const std::uint8_t* bits,
                     const std::vector<std::uint32_t>& palette) {
  if (!usableBitCount(bitCount) || start < 0 || count < 0 || !bits) {
    return -1;
  }
  const long rows = std::max(0L, std::min(count, static_cast<long>(m_height) - start));
  const std::uint64_t rowBytes = os2RowBytes(static_cast<std::uint64_t>(m_width), bitCount);
  // Bits in the bitmap's own format and colour table keep their indices exactly.
  const bool sameFormat = bitCount == m_bitCount && bitCount != 24 && palette == m_palette;
  core::SurfaceLock lock(*m_surface);
  // Brings the pels outside the written rows up to date first. The loop then writes index and
  // surface colour together, so no rebuild is needed afterwards.
  refreshIndices();
  core::Surface& s = m_surface->surface;
  for (long r = 0; r < rows; ++r) {
    const int y = static_cast<int>(start + r);
    const std::uint8_t* row = bits + static_cast<std::size_t>(r) * rowBytes;
    for (int x = 0; x < m_width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
      if (sameFormat) {
        // The index needs no range check, because the bitmap's palette has an entry for every
        // value of its depth.
        const std::size_t index = indexOfBits(row, x, bitCount);
        m_indices[i] = static_cast<std::uint8_t>(index);
        s.at(x, y) = m_palette[index];
        continue;
      }
      const std::uint32_t colour = colourOfBits(row, x, bitCount, palette);
      if (m_bitCount == 24) {
        s.at(x, y) = colour;
      } else {
        // A bitmap of 8 bits or fewer can only hold the colours of its table.
        m_indices[i] = nearestIndex(m_palette, colour);
        // Stores the palette's colour, not the one asked for. With the requested colour on the
        // surface, the next refreshIndices would find a mismatch and search again.
        s.at(x, y) = m_palette[m_indices[i]];
      }
    }
  }
  return rows;
}

DecodedBitmap Bitmap::decoded() const {
  DecodedBitmap out;
  out.width = m_width;
  out.height = m_height;
  out.bitCount = m_bitCount;
  // The lock spans the refresh and the copies, so palette, indices and colours describe one moment
  // of the picture.
  core::SurfaceLock lock(*m_surface);
  if (m_bitCount == 24) {
    out.rgb.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        out.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                static_cast<std::size_t>(x)] = pelColour(x, y);
      }
    }
    return out;
  }
  refreshIndices();
  out.palette = m_palette;
  out.indices = m_indices;
  return out;
}

// The shared pointer keeps the bitmap alive for the caller even if its handle is removed in the
// meantime. An unknown handle gives null, which callers must test.
std::shared_ptr<Bitmap> findBitmap(HBITMAP hbm) {
  return bitmapTable().find(hbm);
}

HBITMAP addBitmap(std::shared_ptr<Bitmap> bitmap) {
  return bitmapTable().add(std::move(bitmap));
}

std::shared_ptr<Bitmap> bitmapFromDecoded(const DecodedBitmap& decoded) {
  // The product is taken in 64 bits after both sizes are known to be positive, so it cannot wrap
  // and slip under the limit.
  if (decoded.width <= 0 || decoded.height <= 0 || !usableBitCount(decoded.bitCount) ||
      static_cast<std::uint64_t>(decoded.width) * static_cast<std::uint64_t>(decoded.height) >
          kMaxBitmapPels) {
    return nullptr;
  }
  auto bitmap = std::make_shared<Bitmap>(decoded.width, decoded.height, decoded.bitCount, decoded.palette);
  core::SurfaceLock lock(*bitmap->surface());
  for (int y = 0; y < decoded.height; ++y) {
    for (int x = 0; x < decoded.width; ++x) {
      lock.surface().at(x, y) = decoded.colourAt(x, y);
    }
  }
  if (decoded.bitCount != 24) {
    // Takes the decoded indices as they are, which preserves the choice between repeated colours.
    // They must number width times height and lie within the palette, since refreshIndices looks
    // up colours by them.
    bitmap->m_indices = decoded.indices;
  }
  return bitmap;
}

HBITMAP createBitmapFromDecoded(const DecodedBitmap& decoded) {
  auto bitmap = bitmapFromDecoded(decoded);
  return bitmap ? addBitmap(std::move(bitmap)) : 0;
}

HBITMAP loadBitmapData(std::span<const std::uint8_t> data, int cxScreen, int cyScreen) {
  const DecodeResult result = decodeOs2ImageFor(data, cxScreen, cyScreen);
  const DecodedImage* image = chooseImage(result, cxScreen, cyScreen);
  // The bitmap's pels take memory too; running out of it fails the load, as bad data does.
  try {
    // Accepts an image of type BFT_BMAP only; no image, another type or a refused size gives 0.
    return image && image->type == BFT_BMAP ? createBitmapFromDecoded(image->bitmap) : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// The copy has its own pels and handle, and starts out selected nowhere, whatever the state of the
// original.
HBITMAP copyBitmap(const Bitmap& bitmap) {
  return createBitmapFromDecoded(bitmap.decoded());
}

bool removeBitmapHandle(HBITMAP hbm) {
  return bitmapTable().remove(hbm) != nullptr;
}

// Returns the bitmap selected before, 0 if there was none, or kBitmapError. Passing 0 deselects.
// The checks come before any change, so a failed call leaves the old selection in place, and the
// mutex is held throughout so that two spaces cannot both take the same free bitmap.
HBITMAP selectBitmap(HPS hps, HBITMAP hbm) {
  Selections& sel = selections();
  std::lock_guard lock(sel.mutex);
  const auto current = sel.byPs.find(hps);
  const HBITMAP previous = current == sel.byPs.end() ? 0 : current->second;
  std::shared_ptr<Bitmap> next;
  if (hbm != 0) {
    next = findBitmap(hbm);
    // A bitmap can be selected in one presentation space at a time.
    if (!next || (hbm != previous && next->selections() > 0)) {
      return kBitmapError;
    }
  }
  // Selecting the same bitmap again must not raise its count, because one later deselection lowers
  // it by just one.
  if (hbm == previous) {
    return previous;
  }
  if (previous != 0) {
    if (auto old = findBitmap(previous)) {
      old->noteSelected(false);
    }
    sel.byPs.erase(hps);
  }
  if (next) {
    next->noteSelected(true);
    sel.byPs[hps] = hbm;
  }
  return previous;
}

HBITMAP selectedBitmap(HPS hps) {
  Selections& sel = selections();
  std::lock_guard lock(sel.mutex);
  const auto it = sel.byPs.find(hps);
  return it == sel.byPs.end() ? 0 : it->second;
}

void forgetPresentationSpace(HPS hps) {
  // Has to run when a space goes away; otherwise its bitmap would stay counted as selected and
  // could not be deleted. Passing 0 skips the checks that can fail.
  selectBitmap(hps, 0);
}

const std::vector<std::uint32_t>& standardPalette(int bitCount) {
  // The tables are built on the first call and last until the program ends, so callers may keep
  // the returned reference. A depth without a table gives an empty one.
  static const std::vector<std::uint32_t> one = makeStandardPalette(1);
  static const std::vector<std::uint32_t> four = makeStandardPalette(4);
  static const std::vector<std::uint32_t> eight = makeStandardPalette(8);
  static const std::vector<std::uint32_t> none;
  switch (bitCount) {
    case 1: return one;
    case 4: return four;
    case 8: return eight;
    default: return none;
  }
}

// Compares by the sum of squared channel differences. Against black and white, 0x808080 is 3 *
// 128² = 49152 from black and 3 * 127² = 48387 from white, so white wins. The first of equal
// entries is kept, and an empty palette gives 0. The search stops at 256 entries because the
// result is one byte.
std::uint8_t nearestIndex(const std::vector<std::uint32_t>& palette, std::uint32_t rgb) {
  std::size_t best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
    const long dr = static_cast<long>((palette[i] >> 16U) & 0xFFU) - static_cast<long>((rgb >> 16U) & 0xFFU);
    const long dg = static_cast<long>((palette[i] >> 8U) & 0xFFU) - static_cast<long>((rgb >> 8U) & 0xFFU);
    const long db = static_cast<long>(palette[i] & 0xFFU) - static_cast<long>(rgb & 0xFFU);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) {
        break;
      }
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace pm::gpi

using pm::core::setError;
using pm::gpi::Bitmap;
using pm::gpi::BitmapFormat;
using namespace pm::gpi;  // the helpers above

// The presentation space only has to be a valid one (window or memory): every device here is
// compatible with the screen, so the bitmap's format does not depend on it.
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO2* pbmiInfoTable) {
  if (!pm::gpi::spaceOf(hps)) {
    return 0;  // PMERR_INVALID_HPS
  }
  if (!pbmpNew) {
    setError(PMERR_INV_INFO_TABLE);
    return 0;
  }
  BitmapFormat format;
  const std::uint32_t cbFix = pbmpNew->cbFix;
  // The size is checked before the span is made, because it decides how many of the caller's bytes
  // readBitmapFormat is given.
  if ((cbFix != 12 && (cbFix < 16 || cbFix > 64)) ||
      pm::gpi::readBitmapFormat(std::span(reinterpret_cast<const std::uint8_t*>(pbmpNew), cbFix), format) !=
          pm::gpi::ImageError::None) {
    setError(PMERR_INV_INFO_TABLE);
    return 0;
  }
  if ((flOptions & ~CBM_INIT) != 0) {
    setError(PMERR_INV_USAGE_PARM);
    return 0;
  }
  int dataBitCount = 0;
  std::vector<std::uint32_t> palette;
  const bool init = (flOptions & CBM_INIT) != 0;
  // The information table matters only with CBM_INIT; without it, both data pointers are ignored
  // and may be null.
  if (init && (!pbInitData || !readDataFormat(pbmiInfoTable, dataBitCount, palette))) {
    setError(PMERR_INV_INFO_TABLE);
    return 0;
  }
  // Multiplies in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass. A bitmap of 8192 by
  // 8192 has exactly the permitted number of pels.
  if (std::uint64_t{format.width} * format.height > kMaxBitmapPels) {
    setError(PMERR_INV_BITMAP_DIMENSION);
    return 0;
  }
  // The bitmap keeps the colour table of its data when the data is in its own format.
  const bool ownTable = init && dataBitCount == format.bitCount;
  auto bitmap = std::make_shared<Bitmap>(static_cast<int>(format.width), static_cast<int>(format.height),
                                         format.bitCount, ownTable ? palette : std::vector<std::uint32_t>{});
  if (init) {
    // Passing the bitmap's own palette makes setBits see the same format and keep the indices
    // unchanged. Data of another depth is matched by colour to the bitmap's standard table.
    bitmap->setBits(0, static_cast<long>(format.height), dataBitCount, pbInitData,
                    ownTable ? bitmap->palette() : palette);
  }
  // The handle is made last, so no other thread can reach the bitmap before its pels are filled
  // in.
  const HBITMAP hbm = pm::gpi::addBitmap(std::move(bitmap));
  if (hbm == 0) {
    setError(PMERR_NO_HANDLE_ALLOC);
  }
  return hbm;
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
  auto bitmap = pm::gpi::findBitmap(hbm);
  if (!bitmap) {
    setError(PMERR_INV_HBITMAP);
    return FALSE;
  }
  // The bitmap must first be deselected, by selecting another one or 0 in its presentation space.
  if (bitmap->selections() > 0) {
    setError(PMERR_BITMAP_IS_SELECTED);
    return FALSE;
  }
  return pm::gpi::removeBitmapHandle(hbm) ? TRUE : FALSE;
}

BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData) {
  auto bitmap = pm::gpi::findBitmap(hbm);
  if (!bitmap) {
    setError(PMERR_INV_HBITMAP);
    return FALSE;
  }
  if (!pbmpData) {
    setError(PMERR_INV_INFO_TABLE);
    return FALSE;
  }
  // The size is written, not read, so the caller need not fill in cbFix beforehand.
  // GpiQueryBitmapInfoHeader relies on this function for its 12-byte form.
  pbmpData->cbFix = 12;
  pbmpData->cx = static_cast<USHORT>(bitmap->width());
  pbmpData->cy = static_cast<USHORT>(bitmap->height());
  pbmpData->cPlanes = 1;
  pbmpData->cBitCount = static_cast<USHORT>(bitmap->bitCount());
  return TRUE;
}

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData) {
  auto bitmap = pm::gpi::findBitmap(hbm);
  if (!bitmap) {
    setError(PMERR_INV_HBITMAP);
    return FALSE;
  }
  // Here the caller's cbFix states how much room there is. A null pointer counts as size 0 and so
  // ends in the range error below.
  const std::uint32_t cbFix = pbmpData ? pbmpData->cbFix : 0;
  if (cbFix == 12) {
    return GpiQueryBitmapParameters(hbm, reinterpret_cast<PBITMAPINFOHEADER>(pbmpData));
  }
  if (cbFix < 16 || cbFix > 64) {
    setError(PMERR_INV_INFO_TABLE);
    return FALSE;
  }
  // Filled in complete and then copied in part: a cbFix of 16 receives the fields up to cBitCount,
  // and 20 adds ulCompression. Fields not set here reach the caller as zero.
  BITMAPINFOHEADER2 full{};
  full.cbFix = cbFix;
  full.cx = static_cast<ULONG>(bitmap->width());
  full.cy = static_cast<ULONG>(bitmap->height());
  full.cPlanes = 1;
  full.cBitCount = static_cast<USHORT>(bitmap->bitCount());
  full.ulCompression = BCA_UNCOMP;
  full.cbImage = static_cast<ULONG>(pm::gpi::os2RowBytes(full.cx, bitmap->bitCount()) * full.cy);
  full.ulColorEncoding = BCE_RGB;
  // Only cbFix bytes belong to the caller.
  std::memcpy(pbmpData, &full, cbFix);
  return TRUE;
}

namespace {

// The bitmap of a presentation space and the format of an information table for the bits calls.
std::shared_ptr<Bitmap> bitsTarget(HPS hps, const BITMAPINFO2* info, LONG start, LONG scans) {
  // The checks run from the space to its bitmap, the table and the range, and the first that fails
  // decides the error the caller sees.
  if (!pm::gpi::spaceOf(hps)) {
    return nullptr;  // PMERR_INVALID_HPS
  }
  const HBITMAP hbm = pm::gpi::selectedBitmap(hps);
  auto bitmap = pm::gpi::findBitmap(hbm);
  if (!bitmap) {
    setError(PMERR_BITMAP_NOT_SELECTED);
    return nullptr;
  }
  if (!info || (info->cbFix != 12 && (info->cbFix < 16 || info->cbFix > 64))) {
    setError(PMERR_INV_INFO_TABLE);
    return nullptr;
  }
  // The old header stores its sizes in 16 bits, so planes and bit count lie at other offsets than
  // in the newer one and need the other type to be read.
  const USHORT planes =
      info->cbFix == 12 ? reinterpret_cast<const BITMAPINFO*>(info)->cPlanes : info->cPlanes;
  const USHORT bits =
      info->cbFix == 12 ? reinterpret_cast<const BITMAPINFO*>(info)->cBitCount : info->cBitCount;
  if (planes != 1 || !usableBitCount(bits)) {
    setError(PMERR_INV_INFO_TABLE);
    return nullptr;
  }
  // Only negative values are refused. A start past the last row passes and later yields 0 rows.
  if (start < 0 || scans < 0) {
    setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return nullptr;
  }
  return bitmap;
}

// Reads info without checks, so bitsTarget must have accepted it first.
int bitCountOf(const BITMAPINFO2* info) {
  return info->cbFix == 12 ? reinterpret_cast<const BITMAPINFO*>(info)->cBitCount : info->cBitCount;
}

}  // namespace

LONG GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer, PBITMAPINFO2 pbmiInfoTable) {
  auto bitmap = bitsTarget(hps, pbmiInfoTable, lScanStart, lScans);
  if (!bitmap) {
    return -1;
  }
  if (!pbBuffer) {
    setError(PMERR_INV_INFO_TABLE);
    return -1;
  }
  std::vector<std::uint32_t> palette;
  const long rows = bitmap->queryBits(lScanStart, lScans, bitCountOf(pbmiInfoTable), pbBuffer, palette);
  if (rows < 0) {
    return -1;
  }
  // The colour table is written even when no rows were copied, so a call with lScans 0 can fetch
  // the table alone; the buffer pointer must still not be null.
  writeInfoTable(pbmiInfoTable, palette);
  return static_cast<LONG>(rows);
}

LONG GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, const BYTE* pbBuffer,
                      const BITMAPINFO2* pbmiInfoTable) {
  auto bitmap = bitsTarget(hps, pbmiInfoTable, lScanStart, lScans);
  if (!bitmap) {
    return -1;
  }
  int bitCount = 0;
  std::vector<std::uint32_t> palette;
  // bitsTarget has already checked the header's size, planes and depth; this call adds the
  // compression check and reads the colours that setBits needs.
  if (!pbBuffer || !readDataFormat(pbmiInfoTable, bitCount, palette)) {
    setError(PMERR_INV_INFO_TABLE);
    return -1;
  }
  const long rows = bitmap->setBits(lScanStart, lScans, bitCount, pbBuffer, palette);
  // The count can be smaller than lScans when the request runs past the top row.
  return rows < 0 ? -1 : static_cast<LONG>(rows);
}
