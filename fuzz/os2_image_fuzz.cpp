// Feeds arbitrary bytes to the OS/2 image parser: it must refuse or decode, never read past the
// data, and what it decodes must be self-consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gpi/os2_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pm::gpi::DecodeResult result = pm::gpi::decodeOs2Image(std::span<const std::uint8_t>(data, size));
  for (const pm::gpi::DecodedImage& image : result.images) {
    const pm::gpi::DecodedBitmap& b = image.bitmap;
    const auto pels = static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
    if (b.bitCount == 24 ? b.rgb.size() != pels : b.indices.size() != pels) {
      std::abort();
    }
    if (b.width > 0 && b.height > 0) {
      (void)b.colourAt(b.width - 1, b.height - 1);
    }
    if (image.colour && image.colour->height * 2 != b.height) {
      std::abort();
    }
  }
  return 0;
}
