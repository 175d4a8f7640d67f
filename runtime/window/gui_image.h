// Shared images: icons, pointers and bitmaps as PM handles wrapped in reference-counted entries
// of one process-wide image list.
//
// A GuiImage holds one reference to an entry, or none (the empty image). Copying adds a
// reference; destroying or overwriting one releases it, and the last release destroys the handle
// as its kind requires and unlinks the entry. The list and the shared empty image have no lock:
// they are used on the main thread only (window properties and painting).
#ifndef GUI_IMAGE_H
#define GUI_IMAGE_H

#include "pm/gpi.h"
#include "values/gui_string.h"

constexpr ULONG IMAGE_NONE = 0;
constexpr ULONG IMAGE_ICON = 1;
constexpr ULONG IMAGE_POINTER = 2;
constexpr ULONG IMAGE_BITMAP = 3;
constexpr ULONG IMAGE_SYSPOINTER = 4;
constexpr ULONG IMAGE_SYSICON = 5;
constexpr ULONG IMAGE_SYSBITMAP = 6;

struct GuiImageEntry {
  LONG refCount;
  ULONG kind;
  ULONG handle;  // HPOINTER or HBITMAP; 0 when loading failed
  GuiImageEntry* next;
  GuiImageEntry* prev;
};

class GuiImage {
 public:
  GuiImage() noexcept = default;
  GuiImage(const GuiImage& other) noexcept;
  GuiImage& operator=(const GuiImage& other) noexcept;
  ~GuiImage();

  GuiImageEntry* entry() const noexcept { return m_entry; }
  // Takes over a reference the caller already counted (the loaders' new entries).
  void adopt(GuiImageEntry* entry) noexcept;

 private:
  GuiImageEntry* m_entry = nullptr;
};

// Draw flags of GuiDrawImage.
constexpr ULONG GUI_IMAGE_HALFTONED = 1;
constexpr ULONG GUI_IMAGE_INVERTED = 2;

GuiImage& GuiImageAssign(GuiImage& target, const GuiImage& source);
GuiImage GuiImageEmpty();
ULONG GuiImageKind(const GuiImage& image);
ULONG GuiImageHandle(const GuiImage& image);
ULONG GuiImageSame(const GuiImage& a, const GuiImage& b);
ULONG GuiImageDiffer(const GuiImage& a, const GuiImage& b);
// Width and height in pels; 0 x 0 for the empty image or a failed load.
void GuiImageSize(const GuiImage& image, LONG& width, LONG& height);
// Draws with the lower left corner at the current position, which does not move; the drawing
// call's result, 0 when there is nothing to draw.
BOOL GuiDrawImage(HPS hps, const GuiImage& image, ULONG flags);

// Always a new entry of that kind, with the handle loaded from the module (0 when that failed).
GuiImage& GuiImageLoad(GuiImage& image, ULONG kind, ULONG id, HMODULE hmod);
// The handle that kind and id give: from resources, or a system pointer or bitmap.
ULONG GuiImageLoadHandle(ULONG kind, ULONG id, HMODULE hmod);
// The first entry with that kind and handle, one reference more; else a new entry. The runtime
// destroys the handle when the last reference goes.
GuiImage& GuiImageFromHandle(GuiImage& image, ULONG kind, ULONG handle);
// For code that keeps bare handles: the first entry with the handle gains or loses a reference;
// 1 when one was found.
ULONG GuiImageAddRefByHandle(ULONG handle);
ULONG GuiImageReleaseByHandle(ULONG handle);

namespace gui {
// A new entry of that kind and handle at the tail of the list, with one reference; null when the
// heap fails.
GuiImageEntry* newImageEntry(ULONG kind, ULONG handle);
}  // namespace gui

#endif
