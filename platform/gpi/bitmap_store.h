// The bitmap table: what an HBITMAP stands for, and the internal calls that drawing, blits,
// resources and pointers use on bitmaps.
//
// A Bitmap owns its pels as a SharedSurface (32-bit 0x00RRGGBB, so drawing code treats a
// bitmap selected into a memory presentation space like any other target) and remembers its
// format: bits per pel, colour table and, for 8 bits or fewer, the colour index of every pel.
// Objects are held by shared_ptr: a caller that found one may use it while another thread
// deletes its handle. The format is fixed at creation; the pels and the colour indices are
// guarded by the surface's lock (a leaf lock). Drawing code that changes the pels directly calls
// noteDrawn afterwards (with or without the lock held), so the indices are worked out again
// from the pels when next asked for.
#ifndef PM_GPI_BITMAP_STORE_H
#define PM_GPI_BITMAP_STORE_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/shared_surface.h"
#include "gpi/os2_image.h"
#include "pm/gpibitmap.h"

namespace pm::gpi {

class Bitmap {
 public:
  Bitmap(int width, int height, int bitCount, std::vector<std::uint32_t> palette);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int bitCount() const { return m_bitCount; }
  // The colour table (1 << bitCount entries for 8 bits or fewer; empty for 24).
  const std::vector<std::uint32_t>& palette() const { return m_palette; }
  // The pels. Lock with core::SurfaceLock while reading or writing them.
  const std::shared_ptr<core::SharedSurface>& surface() const { return m_surface; }

  // The colour index of every pel (y * width + x, row 0 the bottom) for 8 bits or fewer. After
  // drawing (noteDrawn) they are worked out again from the pels: the exact palette colour when
  // there is one, else the nearest.
  std::vector<std::uint8_t> colourIndices() const;
  // Drawing code calls this after changing the pels other than through setBits.
  void noteDrawn();

  // Presentation spaces the bitmap is selected in (GpiSetBitmap keeps this count); while it is
  // not 0 the bitmap cannot be deleted.
  void noteSelected(bool selected);
  int selections() const { return m_selections.load(); }

  // Rows [start, start + count) (row 0 the bottom) in the OS/2 bits layout of `bitCount`
  // (1, 4, 8 or 24): rows padded to 4 bytes; for 8 bits or fewer the colour table is written to
  // `palette` (1 << bitCount entries). Returns the rows copied (clipped to the bitmap), -1 for
  // an unusable bit count.
  long queryBits(long start, long count, int bitCount, std::uint8_t* bits,
                 std::vector<std::uint32_t>& palette) const;
  // The reverse: rows of bits in `bitCount` with a colour table (for 8 bits or fewer) set the
  // pels. Returns the rows set, -1 for an unusable bit count.
  long setBits(long start, long count, int bitCount, const std::uint8_t* bits,
               const std::vector<std::uint32_t>& palette);

  // The decoded form of the whole bitmap (palette and indices, or RGB).
  DecodedBitmap decoded() const;

 private:
  friend std::shared_ptr<Bitmap> bitmapFromDecoded(const DecodedBitmap& decoded);
  std::uint32_t pelColour(int x, int y) const;  // the caller holds the surface lock

  const int m_width;
  const int m_height;
  const int m_bitCount;
  const std::vector<std::uint32_t> m_palette;
  std::shared_ptr<core::SharedSurface> m_surface;
  void refreshIndices() const;  // the caller holds the surface lock

  mutable std::vector<std::uint8_t> m_indices;
  mutable std::atomic<bool> m_indicesValid{true};
  std::atomic<int> m_selections{0};
};

// The bitmap behind a handle, or null (a stale, foreign or made-up handle).
std::shared_ptr<Bitmap> findBitmap(HBITMAP hbm);
// Adds a bitmap to the table; 0 when the table is full.
HBITMAP addBitmap(std::shared_ptr<Bitmap> bitmap);
// A new bitmap from a decoded one (resources, files, pointers, system bitmaps).
std::shared_ptr<Bitmap> bitmapFromDecoded(const DecodedBitmap& decoded);
HBITMAP createBitmapFromDecoded(const DecodedBitmap& decoded);
// A bitmap from OS/2 bitmap data (a "BM" file or resource, or an array of them), the array entry
// chosen for the screen size; 0 when the data does not hold a usable bitmap.
HBITMAP loadBitmapData(std::span<const std::uint8_t> data, int cxScreen, int cyScreen);
// A new, independent copy of a bitmap's format and pels, as a new handle.
HBITMAP copyBitmap(const Bitmap& bitmap);
// Removes a handle whatever its selections (for owners such as pointers); false when invalid.
bool removeBitmapHandle(HBITMAP hbm);

// Which bitmap each memory presentation space has selected. GpiSetBitmap records its selection
// here (selectBitmap keeps the bitmaps' selection counts), GpiDestroyPS and GpiAssociate with 0
// clear it, and the bits calls find their bitmap through it. selectBitmap returns the handle
// selected before (0 for none), or -1 (HBITMAP_ERROR) when hbm is neither 0 nor a bitmap, or is
// selected in another presentation space already.
constexpr HBITMAP kBitmapError = 0xFFFFFFFFU;
HBITMAP selectBitmap(HPS hps, HBITMAP hbm);
HBITMAP selectedBitmap(HPS hps);
void forgetPresentationSpace(HPS hps);

// Colour tables of the standard formats, used when bits are asked for in a format of 8 bits or
// fewer that the bitmap does not have, and for bitmaps made without one (1: black and white;
// 4: the 16 colours of the display in VGA order; 8: a 6 x 6 x 6 colour cube and 40 greys).
const std::vector<std::uint32_t>& standardPalette(int bitCount);
// The index of a colour in a palette: an exact entry when there is one, else the nearest.
std::uint8_t nearestIndex(const std::vector<std::uint32_t>& palette, std::uint32_t rgb);

}  // namespace pm::gpi

#endif
