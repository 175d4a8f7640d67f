// WinLoadPointer and GpiLoadBitmap: icons, pointers and bitmaps of a module's resources, read
// by the one image parser, the bitmap-array entry chosen for the screen.
#include <new>
#include <span>

#include "core/thread_state.h"
#include "display/display.h"
#include "gpi/bitmap_store.h"
#include "gpi/os2_image.h"
#include "gpi/pointer_store.h"
#include "gpi/presentation_space.h"
#include "pm/pmerr.h"
#include "resources/resource_table.h"

namespace pm::res {
namespace {

// The image data of a resource, or an empty span (with the error set) when there is none.
std::span<const std::uint8_t> imageData(HMODULE hmod, ULONG type, ULONG id) {
  const ResourceEntry* entry = findResource(hmod, type, id);
  if (!entry || !entry->data) {
    core::setError(PMERR_RESOURCE_NOT_FOUND);
    return {};
  }
  return {static_cast<const std::uint8_t*>(entry->data), entry->cbData};
}

// A nearest-pel copy of a bitmap at another size, keeping its format.
gpi::DecodedBitmap stretched(const gpi::DecodedBitmap& from, int cx, int cy) {
  gpi::DecodedBitmap to;
  to.width = cx;
  to.height = cy;
  to.bitCount = from.bitCount;
  to.palette = from.palette;
  const bool indexed = from.bitCount <= 8;
  const auto pels = static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy);
  if (indexed) {
    to.indices.resize(pels);
  } else {
    to.rgb.resize(pels);
  }
  for (int y = 0; y < cy; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * from.height / cy);
    for (int x = 0; x < cx; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * from.width / cx);
      const std::size_t src =
          static_cast<std::size_t>(sy) * static_cast<std::size_t>(from.width) + static_cast<std::size_t>(sx);
      const std::size_t dst =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(cx) + static_cast<std::size_t>(x);
      if (indexed) {
        to.indices[dst] = from.indices[src];
      } else {
        to.rgb[dst] = from.rgb[src];
      }
    }
  }
  return to;
}

// A stretched bitmap is limited as the image parser limits what it reads.
constexpr LONG kMaxStretch = 16384;

}  // namespace
}  // namespace pm::res

using namespace pm;

HPOINTER WinLoadPointer(HWND /*hwndDesktop*/, HMODULE hmod, ULONG idres) {
  const std::span<const std::uint8_t> data = res::imageData(hmod, res::kTypePointer, idres);
  if (data.empty()) {
    return 0;
  }
  const SIZEL screen = display::screenSize();
  const HPOINTER hptr = gpi::loadPointerData(data, screen.cx, screen.cy);
  if (hptr == 0) {
    core::setError(PMERR_INVALID_RESOURCE_FORMAT);
  }
  return hptr;
}

HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG cx, LONG cy) {
  if (!gpi::spaceOf(hps)) {
    return 0;  // PMERR_INVALID_HPS
  }
  if (cx < 0 || cy < 0 || cx > res::kMaxStretch || cy > res::kMaxStretch) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  const std::span<const std::uint8_t> data = res::imageData(hmod, res::kTypeBitmap, id);
  if (data.empty()) {
    return 0;
  }
  const SIZEL screen = display::screenSize();
  // Of a bitmap array only the entry for this screen is decoded.
  const gpi::DecodeResult decoded = gpi::decodeOs2ImageFor(data, screen.cx, screen.cy);
  const gpi::DecodedImage* image = gpi::chooseImage(decoded, screen.cx, screen.cy);
  if (!image || image->type != BFT_BMAP) {
    core::setError(decoded.error == gpi::ImageError::OutOfMemory ? PMERR_NOT_ENOUGH_MEMORY
                                                                 : PMERR_INVALID_RESOURCE_FORMAT);
    return 0;
  }
  // Both sizes 0 keep the bitmap's own; otherwise it is stretched to the size asked for, a 0
  // side keeping its own length. Memory running out for the pels fails the call.
  try {
    if (cx == 0 && cy == 0) {
      return gpi::createBitmapFromDecoded(image->bitmap);
    }
    const int width = cx != 0 ? static_cast<int>(cx) : image->bitmap.width;
    const int height = cy != 0 ? static_cast<int>(cy) : image->bitmap.height;
    return gpi::createBitmapFromDecoded(res::stretched(image->bitmap, width, height));
  } catch (const std::bad_alloc&) {
    core::setError(PMERR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}
