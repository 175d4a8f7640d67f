// The pointer table: pointers and icons (HPOINTER), the system pointers, the current pointer
// and the image the display draws for it.
//
// A Pointer is immutable once made: its mask and colour pels are copied at creation, so the
// bitmaps it was made from may be deleted. It also holds bitmap handles of its own (the ones
// WinQueryPointerInfo reports), freed with it. System pointers are made on first use and live
// for the process. The current pointer is one process-wide value, safe on any thread.
#ifndef PM_GPI_POINTER_STORE_H
#define PM_GPI_POINTER_STORE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/region.h"
#include "core/surface.h"
#include "display/pointer.h"
#include "gpi/os2_image.h"
#include "pm/gpibitmap.h"

namespace pm::gpi {

// A pointer's pels in a neutral form. Index y * width + x, row 0 the bottom. A pel is drawn by
// its masks: AND 0 shows `colour` (for a monochrome pointer: white where XOR is 1, black where
// it is 0); AND 1 with XOR 0 leaves the screen; AND 1 with XOR 1 inverts the screen.
struct PointerImage {
  int width = 0;
  int height = 0;
  int xHotspot = 0;  // from the lower-left corner
  int yHotspot = 0;
  bool isPointer = true;
  std::vector<std::uint8_t> andMask;  // 0 or 1 per pel
  std::vector<std::uint8_t> xorMask;  // 0 or 1 per pel
  std::vector<std::uint32_t> colour;  // 0x00RRGGBB per pel
  bool hasColour = false;             // made with a colour bitmap
};

// How drawPointerImage renders a pointer.
// DP_HALFTONED and DP_INVERTED together give HalftonedInverted.
enum class PointerDrawMode { Normal, Halftoned, Inverted, HalftonedInverted };

// Draws a pointer image with its lower-left corner at (x, y) of a surface (PM coordinates),
// clipped to the surface. Halftoned draws every other pel in a checkerboard; Inverted swaps
// black and white of the drawn colours as PM's inverted pointers show.
// `clip`, when given, limits the pels touched (surface coordinates). The caller holds whatever
// lock guards the surface.
void drawPointerImage(core::Surface& surface, int x, int y, const PointerImage& image,
                      PointerDrawMode mode = PointerDrawMode::Normal, const core::Region* clip = nullptr);

// The image in the display's AND/XOR form, as the screen shows it for WinSetPointer.
pm::display::PointerImage displayPointerImage(const PointerImage& image);

// The image of a pointer handle; nullopt for an invalid handle.
std::optional<PointerImage> pointerImage(HPOINTER hptr);
// Makes a pointer from a neutral image (system pointers, resources, files); 0 on failure.
HPOINTER createPointerFromImage(const PointerImage& image);
// Makes a pointer from a decoded icon or pointer (IC, PT, CI, CP; a pointer for PT and CP, an
// icon for IC and CI) with the hot spot of the data; 0 when it is not one.
HPOINTER createPointerFromDecoded(const DecodedImage& decoded);
// A pointer or icon from OS/2 data (an icon or pointer file or resource, or an array of them),
// the array entry chosen for the screen size; 0 when the data does not hold one.
HPOINTER loadPointerData(std::span<const std::uint8_t> data, int cxScreen, int cyScreen);

// The current pointer (WinSetPointer) for the display: its image with the hot spot, or nullopt
// when the pointer is hidden. The generation changes with every WinSetPointer that changes it.
std::optional<PointerImage> currentPointerImage();
std::uint64_t currentPointerGeneration();

// The system pointer handles (not copies), made on first use; 0 for an unknown id.
HPOINTER systemPointer(LONG id);
// The neutral image of a system pointer or icon (drawn in code).
std::optional<PointerImage> systemPointerArt(LONG id);
// The decoded form of a system bitmap (drawn in code); nullopt for an unknown id. Monochrome
// ones (the menu check mark and arrow, the tree boxes, the size box) are 1 bit per pel with
// the shape in the 1 bits, so they draw in the image colours. SBMP_CHECKBOXES is a grid of
// 13 x 13 cells: rows from the top check box, radio button, three-state box; columns from the
// left unchecked, checked, indeterminate, pressed. The SBMP_OLD_ ids give the current images.
std::optional<DecodedBitmap> systemBitmapArt(ULONG id);

}  // namespace pm::gpi

#endif
