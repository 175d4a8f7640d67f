// Images of the static and button controls: ids in texts, loading from resources, drawing.
#include "controls/control_image.h"

#include <atomic>
#include <charconv>

#include "gpi/bitmap_store.h"
#include "gpi/pointer_store.h"

namespace pm::controls {
namespace {

// Takes an image control from its text to a picture on the screen. The text yields a resource id
// and the owner's handle yields a module, through a callback set from outside; the loaders turn
// that pair into a handle for the centred drawing routines. The callback is the one piece of
// shared state, atomic so that it can be set while other threads read it. Nothing here frees the
// handles the loaders return.
std::atomic<ResourceModuleSource> g_moduleSource{nullptr};

}  // namespace

std::optional<USHORT> imageIdFromText(std::string_view text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xFF) {
    // The bytes FF E8 03 give 0x03E8, which is 1000; anything after the third byte is ignored.
    return static_cast<USHORT>(static_cast<unsigned char>(text[1]) |
                               (static_cast<unsigned char>(text[2]) << 8U));
  }
  if (text.size() < 2 || text[0] != '#') {
    return std::nullopt;
  }
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data() + 1, end, value);
  // Trailing characters, as in "#12a", and ids too large for a USHORT, as in "#65537", name
  // nothing.
  if (ec != std::errc() || ptr != end || value > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<USHORT>(value);
}

void setResourceModuleSource(ResourceModuleSource source) {
  g_moduleSource.store(source);
}

HMODULE resourceModuleOf(HWND owner) {
  // Loaded once, so that the null test and the call use the same pointer.
  const ResourceModuleSource source = g_moduleSource.load();
  return source && owner != 0 ? source(owner) : 0;
}

HPOINTER loadIconResource(HMODULE hmod, USHORT id) {
  return WinLoadPointer(HWND_DESKTOP, hmod, id);
}

// A bitmap is loaded at its own size, so the presentation space only has to be a valid one.
HBITMAP loadBitmapResource(HMODULE hmod, USHORT id) {
  const HPS hps = WinGetScreenPS(HWND_DESKTOP);
  const HBITMAP hbm = GpiLoadBitmap(hps, hmod, id, 0, 0);
  WinReleasePS(hps);
  return hbm;
}

SIZEL pointerSize(HPOINTER hptr) {
  const auto image = gpi::pointerImage(hptr);
  return image ? SIZEL{image->width, image->height} : SIZEL{0, 0};
}

SIZEL bitmapSize(HBITMAP hbm) {
  const auto bitmap = gpi::findBitmap(hbm);
  return bitmap ? SIZEL{bitmap->width(), bitmap->height()} : SIZEL{0, 0};
}

void drawPointerCentred(HPS hps, const RECTL& r, HPOINTER hptr, bool halftone) {
  const SIZEL size = pointerSize(hptr);
  if (size.cx == 0) {
    return;
  }
  // An image larger than r overhangs it evenly: 40 pels in a width of 20 start 10 pels left of it.
  const LONG x = r.xLeft + (r.xRight - r.xLeft - size.cx) / 2;
  const LONG y = r.yBottom + (r.yTop - r.yBottom - size.cy) / 2;
  WinDrawPointer(hps, x, y, hptr, halftone ? DP_HALFTONED : DP_NORMAL);
}

void drawBitmapCentred(HPS hps, const RECTL& r, HBITMAP hbm, bool halftone) {
  const SIZEL size = bitmapSize(hbm);
  if (size.cx == 0) {
    return;
  }
  POINTL at{r.xLeft + (r.xRight - r.xLeft - size.cx) / 2, r.yBottom + (r.yTop - r.yBottom - size.cy) / 2};
  WinDrawBitmap(hps, hbm, nullptr, &at, 0, 0, halftone ? DBM_HALFTONE : DBM_NORMAL);
}

}  // namespace pm::controls
