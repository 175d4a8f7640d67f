// Feeds arbitrary bytes to the OS/2 image parser: it must refuse or decode, never read past the
// data, and what it decodes must be self-consistent and accepted by the bitmap and pointer
// tables that resources and files hand it to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gpi/bitmap_store.h"
#include "gpi/os2_image.h"
#include "gpi/pointer_store.h"

namespace {

void checkBitmap(const pm::gpi::DecodedBitmap& b) {
  const auto pels = static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
  if (b.bitCount == 24 ? b.rgb.size() != pels : b.indices.size() != pels) {
    std::abort();
  }
  if (b.bitCount != 24 && b.palette.size() != (std::size_t{1} << static_cast<unsigned>(b.bitCount))) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // A load decodes one image at most, and never more pels than eight for each byte of data.
  const pm::gpi::DecodeResult chosen = pm::gpi::decodeOs2ImageFor(bytes, 1024, 768);
  if (chosen.images.size() > 1) {
    std::abort();
  }
  for (const pm::gpi::DecodedImage& image : chosen.images) {
    checkBitmap(image.bitmap);
    if (static_cast<std::uint64_t>(image.bitmap.width) * static_cast<std::uint64_t>(image.bitmap.height) >
        size * 8) {
      std::abort();
    }
  }
  const pm::gpi::DecodeResult result = pm::gpi::decodeOs2Image(bytes);
  for (const pm::gpi::DecodedImage& image : result.images) {
    checkBitmap(image.bitmap);
    if (image.colour) {
      checkBitmap(*image.colour);
      if (image.colour->height * 2 != image.bitmap.height) {
        std::abort();
      }
    }
    // Keep the tables small: only modest images go on to become handles.
    if (static_cast<long>(image.bitmap.width) * image.bitmap.height > 4096) {
      continue;
    }
    if (image.type == BFT_BMAP) {
      const HBITMAP hbm = pm::gpi::createBitmapFromDecoded(image.bitmap);
      if (hbm == 0 || GpiDeleteBitmap(hbm) != TRUE) {
        std::abort();
      }
    } else {
      const HPOINTER hptr = pm::gpi::createPointerFromDecoded(image);
      if (hptr == 0 || WinDestroyPointer(hptr) != TRUE) {
        std::abort();
      }
    }
  }
  return 0;
}
