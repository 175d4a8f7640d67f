// The one parser of OS/2 bitmap, icon, pointer and bitmap-array data, and the conversion of
// OS/2 bits (rows bottom-up, padded to 4 bytes) to and from pels.
//
// Input is never trusted: every offset, size and count is checked against the data before it
// is read, in 64-bit arithmetic so nothing overflows, and bad data gives an error code and no
// images. The functions keep no state and may run on any thread.
#ifndef PM_GPI_OS2_IMAGE_H
#define PM_GPI_OS2_IMAGE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pm/gpibitmap.h"
#include "pm/types.h"

namespace pm::gpi {

// What went wrong with image data.
enum class ImageError {
  None,
  Truncated,    // a header, colour table or the bits lie (partly) past the end of the data
  BadType,      // the file type is none of BM, IC, PT, CI, CP, BA
  BadHeader,    // information header length, planes or dimensions not usable
  BadBitCount,  // bits per pel other than 1, 4, 8, 24
  Compressed,   // a compressed bitmap (only uncompressed bits are supported)
  BadMask,      // an icon or pointer whose mask is not 1 bit per pel of even height, or
                // whose colour bitmap does not fit the mask
  BadArray,     // a bitmap-array entry that is not one, or a chain link outside the data
  ArrayLoop,    // a bitmap-array chain that comes back to an entry already visited
  TooLarge,     // the headers describe more pels than the data holds bits for (images sharing
                // one block of bits): decoding them would cost far more memory than the data
  OutOfMemory,  // memory ran out while the image was decoded
};
std::string_view imageErrorText(ImageError error);

// The format of a bitmap as an information header gives it (either form, normalised).
struct BitmapFormat {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitCount = 0;                   // 1, 4, 8 or 24
  std::uint32_t headerLength = 0;     // cbFix: 12, or 16 to 64
  std::uint32_t colourCount = 0;      // entries in the colour table that follows the header
  std::uint32_t colourEntrySize = 0;  // 3 after the 12-byte header, 4 after the other form
  std::uint32_t compression = 0;
};

// One bitmap, decoded. Pels are addressed in PM order: index y * width + x, row 0 the bottom.
struct DecodedBitmap {
  int width = 0;
  int height = 0;
  int bitCount = 0;                    // 1, 4, 8 or 24
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB; exactly 1 << bitCount entries for <= 8
  std::vector<std::uint8_t> indices;   // <= 8 bpp: the colour index of every pel
  std::vector<std::uint32_t> rgb;      // 24 bpp: 0x00RRGGBB of every pel

  // The colour of a pel.
  std::uint32_t colourAt(int x, int y) const;
};

// One image of the data: a bitmap, or an icon or pointer. For icons and pointers `bitmap` is
// the AND/XOR mask (1 bpp, twice the height: the XOR mask in rows 0..h-1, the AND mask in rows
// h..2h-1) and `colour` the colour bitmap of CI/CP data.
struct DecodedImage {
  USHORT type = 0;  // BFT_BMAP, BFT_ICON, BFT_POINTER, BFT_COLORICON, BFT_COLORPOINTER
  int xHotspot = 0;
  int yHotspot = 0;
  int cxDisplay = 0;  // the bitmap-array entry's display size, 0 outside an array
  int cyDisplay = 0;
  DecodedBitmap bitmap;
  std::optional<DecodedBitmap> colour;
};

struct DecodeResult {
  ImageError error = ImageError::None;
  // One image, or one per bitmap-array entry in chain order. When an array's chain breaks (a
  // bad entry, a link outside the data, a loop) `error` says so and `images` keeps the entries
  // read before the break, so a caller may still fall back to the first one.
  std::vector<DecodedImage> images;
  bool ok() const { return error == ImageError::None; }
};

// Decodes a whole bitmap, icon, pointer or bitmap-array file (or resource). What one call
// decodes in all is bounded by the data: no more pels than eight for each byte of it, which any
// honest file keeps to; past that the decode stops with TooLarge. Memory running out gives
// OutOfMemory; no exception leaves the call.
DecodeResult decodeOs2Image(std::span<const std::uint8_t> data);

// As decodeOs2Image, but an array's entries are only checked, and the one that chooseImage
// would pick for a screen of cxScreen by cyScreen pels is the only one decoded: `images` holds
// that entry alone (and `error` any break in the chain after it). What loading a bitmap or
// pointer uses.
DecodeResult decodeOs2ImageFor(std::span<const std::uint8_t> data, int cxScreen, int cyScreen);

// The image to use on a screen of cxScreen by cyScreen pels: outside an array the one image;
// in an array the first entry made for that display size, else the first entry. Null when
// nothing was decoded.
const DecodedImage* chooseImage(const DecodeResult& result, int cxScreen, int cyScreen);

// Reads an information header (either form, told apart by its length) from the start of
// `header`; the span must hold at least the header's cbFix bytes.
ImageError readBitmapFormat(std::span<const std::uint8_t> header, BitmapFormat& out);

// Bytes of one row of bits: padded to 4 bytes. 0 when the numbers do not make sense.
std::uint64_t os2RowBytes(std::uint64_t width, int bitCount);

// Decodes rows of OS/2 bits (rows bottom-up) into a DecodedBitmap of width x height with the
// palette given (padded to 1 << bitCount entries with black). `bits` must hold
// height * os2RowBytes bytes; false otherwise.
bool decodeBits(std::span<const std::uint8_t> bits, int width, int height, int bitCount,
                std::vector<std::uint32_t> palette, DecodedBitmap& out);

// Reads the colour table of a format from `table` (colourCount entries of colourEntrySize
// bytes); false when the span is too short.
bool readColourTable(std::span<const std::uint8_t> table, const BitmapFormat& format,
                     std::vector<std::uint32_t>& out);

}  // namespace pm::gpi

#endif
