// The pointer table and the pointer calls: pointers and icons from bitmaps, their info, the
// system pointers, the current pointer, and drawing a pointer's masks onto pels.
#include "gpi/pointer_store.h"

#include <map>
#include <mutex>
#include <new>

#include "core/handle_table.h"
#include "core/thread_state.h"
#include "display/display.h"
#include "gpi/bitmap_store.h"
#include "pm/pmerr.h"

namespace pm::gpi {

namespace {

// A pointer: its image, the bitmaps WinQueryPointerInfo reports (owned by the pointer), and
// whether it is one of the system's own.
struct Pointer {
  PointerImage image;
  HBITMAP hbmPointer = 0;
  HBITMAP hbmColor = 0;
  HBITMAP hbmMiniPointer = 0;
  HBITMAP hbmMiniColor = 0;
  bool system = false;

  // Frees the bitmaps the pointer owns, so handles handed out by WinQueryPointerInfo die with it.
  // It also cleans up after addPointer: when the colour bitmap cannot be made, the mask bitmap
  // already created is released here. Slots never filled stay 0 and are skipped.
  ~Pointer() {
    for (HBITMAP hbm : {hbmPointer, hbmColor, hbmMiniPointer, hbmMiniColor}) {
      if (hbm != 0) {
        removeBitmapHandle(hbm);
      }
    }
  }
};

// Made on the first call and never deleted, so the table's destructor does not run at process
// exit, when the bitmap store that ~Pointer calls into might already be gone.
core::HandleTable<Pointer>& pointerTable() {
  static auto* table = new core::HandleTable<Pointer>(core::HandleKind::Pointer);
  return *table;
}

// The mutex guards the other fields. It is not recursive, so a function here must let go of it
// before calling another that locks it, such as systemPointer or systemIdOf.
struct PointerState {
  std::mutex mutex;
  std::map<LONG, HPOINTER> system;  // made on first use
  // Read together with currentSet: 0 with currentSet true means the pointer is hidden, 0 with
  // currentSet false means the arrow shows.
  HPOINTER current = 0;
  bool currentSet = false;  // until the first WinSetPointer the arrow shows
  // Goes up under the mutex whenever the current pointer changes, so a reader can compare numbers
  // instead of images.
  std::uint64_t generation = 0;
};

PointerState& pointerState() {
  static auto* state = new PointerState;
  return *state;
}

// Widens before multiplying, so a large image does not overflow int. For width 32, pel (3, 2) is 2
// * 32 + 3 = 67.
std::size_t pel(int width, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The mask bitmap of an image: 1 bit per pel, the XOR mask in the lower half, the AND mask above.
DecodedBitmap maskBitmapOf(const PointerImage& image) {
  DecodedBitmap mask;
  mask.width = image.width;
  mask.height = image.height * 2;
  mask.bitCount = 1;
  // Black is index 0 and white index 1, so a mask value can be stored directly as a colour index.
  mask.palette = {0x000000, 0xFFFFFF};
  mask.indices.resize(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      mask.indices[pel(mask.width, x, y)] = image.xorMask[pel(image.width, x, y)];
      // The AND mask starts image.height rows up: in a 32 x 32 image, AND pel (3, 2) lands in row
      // 34 of the 32 x 64 bitmap, at index 34 * 32 + 3 = 1091.
      mask.indices[pel(mask.width, x, y + image.height)] = image.andMask[pel(image.width, x, y)];
    }
  }
  return mask;
}

// Both forms keep row 0 at the bottom and colours as 0x00RRGGBB, so the pels copy across without
// reordering. At 24 bits per pel no palette is needed.
DecodedBitmap colourBitmapOf(const PointerImage& image) {
  DecodedBitmap colour;
  colour.width = image.width;
  colour.height = image.height;
  colour.bitCount = 24;
  colour.rgb = image.colour;
  return colour;
}

// The bits of a mask: the colour index of a 1-bit bitmap, else whether the pel is nearer white.
std::vector<std::uint8_t> maskBits(const Bitmap& bitmap) {
  // The stored indices are used as they are, whatever colours the bitmap's palette gives them.
  if (bitmap.bitCount() == 1) {
    return bitmap.colourIndices();
  }
  const DecodedBitmap d = bitmap.decoded();
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      bits[pel(d.width, x, y)] = nearestIndex(standardPalette(1), d.colourAt(x, y));
    }
  }
  return bits;
}

// The image of a mask and an optional colour bitmap; false when they do not fit together.
bool imageFromBitmaps(const std::vector<std::uint8_t>& maskIndices, int width, int maskHeight,
                      const DecodedBitmap* colour, PointerImage& out) {
  // The height covers two masks stacked on each other, so an odd one cannot be split. A 32 x 64
  // mask gives a 32 x 32 image and accepts only a 32 x 32 colour bitmap. The indices must hold
  // width * maskHeight entries, which is the caller's part to ensure.
  if (width <= 0 || maskHeight <= 0 || maskHeight % 2 != 0) {
    return false;
  }
  const int height = maskHeight / 2;
  if (colour && (colour->width != width || colour->height != height)) {
    return false;
  }
  out.width = width;
  out.height = height;
  out.hasColour = colour != nullptr;
  const std::size_t pels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  out.andMask.assign(pels, 0);
  out.xorMask.assign(pels, 0);
  out.colour.assign(pels, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = pel(width, x, y);
      // Any non-zero index becomes 1, which keeps the 0 or 1 rule of PointerImage.
      out.xorMask[i] = maskIndices[pel(width, x, y)] != 0 ? 1 : 0;
      out.andMask[i] = maskIndices[pel(width, x, y + height)] != 0 ? 1 : 0;
      // Without a colour bitmap the colour comes from the XOR mask, white for 1 and black for 0,
      // so drawPointerImage can read `colour` for every opaque pel without asking whether the
      // image is monochrome.
      out.colour[i] = colour ? colour->colourAt(x, y) : (out.xorMask[i] ? 0xFFFFFFU : 0U);
    }
  }
  return true;
}

// Builds the bitmaps to report before the handle exists, so a handle is given out only for a
// pointer that has them. The masks are indexed without a size check: all three vectors must
// already hold width * height entries.
HPOINTER addPointer(const PointerImage& image, bool system) {
  auto pointer = std::make_shared<Pointer>();
  pointer->image = image;
  pointer->system = system;
  pointer->hbmPointer = createBitmapFromDecoded(maskBitmapOf(image));
  if (image.hasColour) {
    pointer->hbmColor = createBitmapFromDecoded(colourBitmapOf(image));
  }
  if (pointer->hbmPointer == 0 || (image.hasColour && pointer->hbmColor == 0)) {
    return 0;
  }
  return pointerTable().add(std::move(pointer));
}

bool inClip(const core::Region* clip, int x, int y) {
  return !clip || clip->contains(x, y);
}

}  // namespace

void drawPointerImage(core::Surface& surface, int x, int y, const PointerImage& image, PointerDrawMode mode,
                      const core::Region* clip) {
  for (int py = 0; py < image.height; ++py) {
    for (int px = 0; px < image.width; ++px) {
      const int sx = x + px;
      const int sy = y + py;
      // Must come before surface.at, since part of the image may hang over the surface's edge.
      if (!surface.inside(sx, sy) || !inClip(clip, sx, sy)) {
        continue;
      }
      // Halftoned pointers show every other pel, in a checkerboard fixed to the surface.
      const bool halftoned = mode == PointerDrawMode::Halftoned || mode == PointerDrawMode::HalftonedInverted;
      const bool inverted = mode == PointerDrawMode::Inverted || mode == PointerDrawMode::HalftonedInverted;
      // The test uses surface coordinates, not image ones: (10, 5) sums to 15 and is skipped, (11,
      // 5) sums to 16 and is drawn, wherever the pointer's corner lies.
      if (halftoned && (sx + sy) % 2 != 0) {
        continue;
      }
      const std::size_t i = pel(image.width, px, py);
      std::uint32_t& target = surface.at(sx, sy);
      // An opaque pel. Inverting flips all 24 colour bits, so red 0xFF0000 is drawn as 0x00FFFF.
      if (image.andMask[i] == 0) {
        target = inverted ? image.colour[i] ^ 0xFFFFFFU : image.colour[i];
      } else if (image.xorMask[i] != 0) {
        // The inverted modes do not alter this case, which already depends on the screen. Flipping
        // the same bits again would restore the pel. With AND 1 and XOR 0 neither branch runs and
        // the screen stays.
        target ^= 0xFFFFFFU;
      }
    }
  }
}

pm::display::PointerImage displayPointerImage(const PointerImage& image) {
  pm::display::PointerImage shown;
  shown.width = image.width;
  shown.height = image.height;
  shown.hotspot = POINTL{image.xHotspot, image.yHotspot};
  const auto count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // Starts with every pel transparent: AND with all ones and XOR with 0 leaves the screen as it
  // is. The loop then changes only opaque and inverting pels.
  shown.andMask.assign(count, 0xFFFFFFU);
  shown.xorMask.assign(count, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t from =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
      // The display keeps the top row first.
      const std::size_t to =
          static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width) +
          static_cast<std::size_t>(x);
      if (image.andMask[from] == 0) {
        const std::uint32_t monochrome = image.xorMask[from] != 0 ? 0xFFFFFFU : 0;
        // Clearing the screen's colour first makes the XOR value the colour that shows.
        shown.andMask[to] = 0;
        shown.xorMask[to] = (image.hasColour ? image.colour[from] : monochrome) & 0xFFFFFFU;
      } else if (image.xorMask[from] != 0) {
        shown.xorMask[to] = 0xFFFFFFU;
      }
    }
  }
  return shown;
}

// Returns a copy of the image, which stays usable after the pointer is destroyed.
std::optional<PointerImage> pointerImage(HPOINTER hptr) {
  auto pointer = pointerTable().find(hptr);
  if (!pointer) {
    return std::nullopt;
  }
  return pointer->image;
}

HPOINTER createPointerFromImage(const PointerImage& image) {
  const std::size_t pels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // The sign tests come first, so the pel count is compared only when both dimensions are
  // positive. The size tests are needed because addPointer indexes the vectors unchecked.
  if (image.width <= 0 || image.height <= 0 || image.andMask.size() != pels || image.xorMask.size() != pels ||
      image.colour.size() != pels) {
    return 0;
  }
  return addPointer(image, false);
}

HPOINTER createPointerFromDecoded(const DecodedImage& decoded) {
  if (decoded.type != BFT_ICON && decoded.type != BFT_POINTER && decoded.type != BFT_COLORICON &&
      decoded.type != BFT_COLORPOINTER) {
    return 0;
  }
  PointerImage image;
  const DecodedBitmap& mask = decoded.bitmap;
  // The mask must be 1 bit per pel because its colour indices are taken as the mask bits. Its
  // height is the doubled one, which imageFromBitmaps halves.
  if (mask.bitCount != 1 || !imageFromBitmaps(mask.indices, mask.width, mask.height,
                                              decoded.colour ? &*decoded.colour : nullptr, image)) {
    return 0;
  }
  image.isPointer = decoded.type == BFT_POINTER || decoded.type == BFT_COLORPOINTER;
  image.xHotspot = decoded.xHotspot;
  image.yHotspot = decoded.yHotspot;
  return addPointer(image, false);
}

HPOINTER loadPointerData(std::span<const std::uint8_t> data, int cxScreen, int cyScreen) {
  const DecodeResult result = decodeOs2ImageFor(data, cxScreen, cyScreen);
  // The result's error is not looked at: an array whose chain breaks after the chosen entry still
  // yields a pointer. The image points into `result`, which must live until the pointer is made.
  const DecodedImage* image = chooseImage(result, cxScreen, cyScreen);
  // The pointer's images take memory too; running out of it fails the load, as bad data does.
  try {
    return image ? createPointerFromDecoded(*image) : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

std::optional<PointerImage> currentPointerImage() {
  const HPOINTER current = WinQueryPointer(HWND_DESKTOP);
  // The handle is 0 when the pointer is hidden. A pointer destroyed between the two calls also
  // gives nullopt, through the failed lookup.
  return current == 0 ? std::nullopt : pointerImage(current);
}

std::uint64_t currentPointerGeneration() {
  PointerState& state = pointerState();
  std::lock_guard lock(state.mutex);
  return state.generation;
}

// Looks the id up under the lock, but makes the art and its bitmaps with the lock released, then
// locks again to store the handle.
HPOINTER systemPointer(LONG id) {
  PointerState& state = pointerState();
  {
    std::lock_guard lock(state.mutex);
    if (auto it = state.system.find(id); it != state.system.end()) {
      return it->second;
    }
  }
  const std::optional<PointerImage> art = systemPointerArt(id);
  if (!art) {
    return 0;
  }
  const HPOINTER made = addPointer(*art, true);
  std::lock_guard lock(state.mutex);
  // Two threads may make the same pointer at once; the first one made stays.
  auto [it, inserted] = state.system.emplace(id, made);
  // emplace leaves an existing entry alone, so the thread that comes second drops its own pointer
  // and returns the stored handle. Callers thus agree on one handle per id.
  if (!inserted && made != 0) {
    pointerTable().remove(made);
  }
  return it->second;
}

}  // namespace pm::gpi

using pm::core::setError;
using namespace pm::gpi;  // the helpers above

HPOINTER WinCreatePointerIndirect(HWND /*hwndDesktop*/, const POINTERINFO* pptri) {
  if (!pptri) {
    setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  auto mask = findBitmap(pptri->hbmPointer);
  auto colour = pptri->hbmColor != 0 ? findBitmap(pptri->hbmColor) : nullptr;
  // A colour handle of 0 means a monochrome pointer, while a non-zero one that finds no bitmap is
  // an error.
  if (!mask || (pptri->hbmColor != 0 && !colour)) {
    setError(PMERR_INV_HBITMAP);
    return 0;
  }
  PointerImage image;
  // Kept in a local because imageFromBitmaps takes a pointer to it.
  const DecodedBitmap colourPels = colour ? colour->decoded() : DecodedBitmap{};
  if (!imageFromBitmaps(maskBits(*mask), mask->width(), mask->height(), colour ? &colourPels : nullptr,
                        image)) {
    setError(PMERR_INV_BITMAP_DIMENSION);
    return 0;
  }
  image.isPointer = pptri->fPointer != FALSE;
  image.xHotspot = pptri->xHotspot;
  image.yHotspot = pptri->yHotspot;
  const HPOINTER hptr = addPointer(image, false);
  if (hptr == 0) {
    setError(PMERR_NO_HANDLE_ALLOC);
    return 0;
  }
  // The mini images are kept as copies and reported back; nothing here draws them.
  auto pointer = pointerTable().find(hptr);
  // Copies are needed since ~Pointer removes these handles, and the caller's own bitmaps must not
  // go with them. A mini handle that finds no bitmap is no error: the field stays 0.
  if (auto mini = findBitmap(pptri->hbmMiniPointer)) {
    pointer->hbmMiniPointer = copyBitmap(*mini);
  }
  if (auto mini = findBitmap(pptri->hbmMiniColor)) {
    pointer->hbmMiniColor = copyBitmap(*mini);
  }
  return hptr;
}

HPOINTER WinCreatePointer(HWND hwndDesktop, HBITMAP hbmPointer, BOOL fPointer, LONG xHotspot, LONG yHotspot) {
  // The trailing zeros leave out the colour and mini bitmaps, so the result is monochrome.
  const POINTERINFO info{fPointer, xHotspot, yHotspot, hbmPointer, 0, 0, 0};
  return WinCreatePointerIndirect(hwndDesktop, &info);
}

BOOL WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pptri) {
  auto pointer = pointerTable().find(hptr);
  if (!pointer) {
    setError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  if (!pptri) {
    setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  pptri->fPointer = pointer->image.isPointer ? TRUE : FALSE;
  pptri->xHotspot = pointer->image.xHotspot;
  pptri->yHotspot = pointer->image.yHotspot;
  // These are the pointer's own handles, not copies: they end when the pointer is destroyed.
  pptri->hbmPointer = pointer->hbmPointer;
  pptri->hbmColor = pointer->hbmColor;
  pptri->hbmMiniPointer = pointer->hbmMiniPointer;
  pptri->hbmMiniColor = pointer->hbmMiniColor;
  return TRUE;
}

BOOL WinDestroyPointer(HPOINTER hptr) {
  auto pointer = pointerTable().find(hptr);
  // System pointers are refused because pointerState keeps their handles for later calls.
  if (!pointer || pointer->system) {
    setError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  pointerTable().remove(hptr);
  PointerState& state = pointerState();
  std::lock_guard lock(state.mutex);
  // The pointer shown cannot stay a destroyed one: the display falls back to the arrow.
  if (state.currentSet && state.current == hptr) {
    state.currentSet = false;
    state.current = 0;
    ++state.generation;
  }
  return TRUE;
}

HPOINTER WinQuerySysPointer(HWND /*hwndDesktop*/, LONG lId, BOOL fCopy) {
  const HPOINTER hptr = systemPointer(lId);
  if (hptr == 0) {
    setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  if (!fCopy) {
    return hptr;
  }
  const std::optional<PointerImage> image = pointerImage(hptr);
  // The copy is an ordinary pointer with its own handle, so WinDestroyPointer accepts it, unlike
  // the shared system one.
  return image ? createPointerFromImage(*image) : 0;
}

HBITMAP WinGetSysBitmap(HWND /*hwndDesktop*/, ULONG ibm) {
  const std::optional<DecodedBitmap> art = systemBitmapArt(ibm);
  if (!art) {
    setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  return createBitmapFromDecoded(*art);
}

namespace {

// The SPTR_ id of a system pointer handle, 0 for any other pointer.
LONG systemIdOf(HPOINTER hptr) {
  PointerState& state = pm::gpi::pointerState();
  std::lock_guard lock(state.mutex);
  for (const auto& [id, handle] : state.system) {
    if (handle == hptr) {
      return id;
    }
  }
  return 0;
}

}  // namespace

BOOL WinSetPointer(HWND /*hwndDesktop*/, HPOINTER hptrNew) {
  if (hptrNew != 0 && !pointerTable().find(hptrNew)) {
    setError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  bool changed = false;
  {
    PointerState& state = pointerState();
    std::lock_guard lock(state.mutex);
    // Testing currentSet matters for a first call with 0: `current` is already 0 then, but the
    // arrow shows, and hiding it is a change. Setting the same pointer twice changes nothing and
    // sends nothing to the display.
    if (!state.currentSet || state.current != hptrNew) {
      state.current = hptrNew;
      state.currentSet = true;
      ++state.generation;
      changed = true;
    }
  }
  // The display shows the new shape; a null pointer hides it, as PM does.
  if (changed) {
    const std::optional<pm::gpi::PointerImage> image =
        hptrNew != 0 ? pm::gpi::pointerImage(hptrNew) : std::nullopt;
    pm::display::PointerImage shown =
        image ? pm::gpi::displayPointerImage(*image) : pm::display::PointerImage{};
    // systemIdOf locks the state mutex itself, so this has to come after the block above has
    // released it.
    shown.systemId = hptrNew != 0 ? systemIdOf(hptrNew) : 0;
    pm::display::setPointerImage(std::move(shown));
  }
  return TRUE;
}

HPOINTER WinQueryPointer(HWND /*hwndDesktop*/) {
  {
    PointerState& state = pointerState();
    std::lock_guard lock(state.mutex);
    if (state.currentSet) {
      return state.current;
    }
  }
  return systemPointer(SPTR_ARROW);
}
