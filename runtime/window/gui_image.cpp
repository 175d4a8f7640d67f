// The image list: references, lookups by handle, sizes and drawing.
#include "window/gui_image.h"

#include <new>

#include "pm/gpibitmap.h"

namespace {

// Both ends are null when the list is empty, and otherwise both are set; new entries go in at the
// tail.
GuiImageEntry* g_head = nullptr;
GuiImageEntry* g_tail = nullptr;

// Handle 0 marks a failed load and owns nothing. The kind decides which PM call frees the handle,
// so an entry must carry the kind its handle was made as.
void destroyHandle(const GuiImageEntry& e) {
  if (e.handle == 0) {
    return;
  }
  switch (e.kind) {
    case IMAGE_ICON:
    case IMAGE_POINTER:
    case IMAGE_SYSPOINTER:
    case IMAGE_SYSICON: WinDestroyPointer(e.handle); break;
    case IMAGE_BITMAP:
    case IMAGE_SYSBITMAP: GpiDeleteBitmap(e.handle); break;
    default: break;
  }
}

// The entry must be in the list: one that is not the head has a prev, and one that is not the tail
// has a next, which is why neither is checked. For a sole entry both first branches run and leave
// head and tail null.
void unlink(GuiImageEntry* e) {
  if (e == g_head) {
    g_head = e->next;
    if (g_head) {
      g_head->prev = nullptr;
    }
  } else {
    e->prev->next = e->next;
  }
  if (e == g_tail) {
    g_tail = e->prev;
    if (g_tail) {
      g_tail->next = nullptr;
    }
  } else {
    e->next->prev = e->prev;
  }
}

void release(GuiImageEntry* e) {
  if (!e) {
    return;
  }
  // With a count of 2 the entry stays at 1; with a count of 1 the handle, the link and the entry
  // all go.
  if (--e->refCount <= 0) {
    destroyHandle(*e);
    unlink(e);
    delete e;
  }
}

void addReference(GuiImageEntry* e) {
  if (e) {
    ++e->refCount;
  }
}

// The first entry, from the oldest, with that handle (and kind, unless any kind will do).
GuiImageEntry* find(ULONG handle, const ULONG* kind) {
  for (GuiImageEntry* e = g_head; e; e = e->next) {
    if (e->handle == handle && (!kind || e->kind == *kind)) {
      return e;
    }
  }
  return nullptr;
}

}  // namespace

GuiImageEntry* gui::newImageEntry(ULONG kind, ULONG handle) {
  // The count starts at 1 for the caller, and prev takes the old tail, so g_tail may only move on
  // afterwards.
  auto* e = new (std::nothrow) GuiImageEntry{1, kind, handle, nullptr, g_tail};
  if (!e) {
    return nullptr;
  }
  if (g_tail) {
    g_tail->next = e;
  } else {
    g_head = e;
  }
  g_tail = e;
  return e;
}

GuiImage::GuiImage(const GuiImage& other) noexcept : m_entry(other.m_entry) {
  addReference(m_entry);
}

GuiImage& GuiImage::operator=(const GuiImage& other) noexcept {
  // Images that share an entry are left alone, since the count would end unchanged.
  if (this != &other && m_entry != other.m_entry) {
    release(m_entry);
    m_entry = other.m_entry;
    addReference(m_entry);
  }
  return *this;
}

GuiImage::~GuiImage() {
  release(m_entry);
}

// The count of the new entry is not raised. An entry that already has holders needs addReference
// first, as in GuiImageFromHandle.
void GuiImage::adopt(GuiImageEntry* entry) noexcept {
  release(m_entry);
  m_entry = entry;
}

GuiImage& GuiImageAssign(GuiImage& target, const GuiImage& source) {
  return target = source;
}

GuiImage GuiImageEmpty() {
  static const GuiImage empty;
  return empty;
}

ULONG GuiImageKind(const GuiImage& image) {
  return image.entry() ? image.entry()->kind : IMAGE_NONE;
}

ULONG GuiImageHandle(const GuiImage& image) {
  return image.entry() ? image.entry()->handle : 0;
}

// Compares handles, not entries or kinds, so the empty image and any failed load count as the
// same: both have handle 0.
ULONG GuiImageSame(const GuiImage& a, const GuiImage& b) {
  return GuiImageHandle(a) == GuiImageHandle(b) ? 1 : 0;
}

ULONG GuiImageDiffer(const GuiImage& a, const GuiImage& b) {
  return GuiImageHandle(a) != GuiImageHandle(b) ? 1 : 0;
}

void GuiImageSize(const GuiImage& image, LONG& width, LONG& height) {
  // Set before any test, so each early return below leaves 0 x 0.
  width = 0;
  height = 0;
  const ULONG handle = GuiImageHandle(image);
  if (handle == 0) {
    return;
  }
  HBITMAP bitmap = handle;
  const ULONG kind = GuiImageKind(image);
  // Icons and pointers have no size of their own to query here; their colour bitmap is measured
  // instead.
  if (kind != IMAGE_BITMAP && kind != IMAGE_SYSBITMAP) {
    POINTERINFO info{};
    if (!WinQueryPointerInfo(handle, &info)) {
      return;
    }
    bitmap = info.hbmColor;
  }
  BITMAPINFOHEADER header{};
  // GPI reads cbFix to learn which header form it is to fill, so it must be set before the query.
  header.cbFix = sizeof header;
  if (GpiQueryBitmapParameters(bitmap, &header)) {
    width = header.cx;
    height = header.cy;
  }
}

BOOL GuiDrawImage(HPS hps, const GuiImage& image, ULONG flags) {
  const ULONG handle = GuiImageHandle(image);
  if (handle == 0) {
    return 0;
  }
  POINTL at{};
  GpiQueryCurrentPosition(hps, &at);
  switch (GuiImageKind(image)) {
    case IMAGE_ICON:
    case IMAGE_POINTER:
    case IMAGE_SYSICON: {
      // Here the flags combine: GUI_IMAGE_HALFTONED and GUI_IMAGE_INVERTED together set both DP
      // bits, unlike for bitmaps below.
      ULONG fs = DP_NORMAL;
      fs |= (flags & GUI_IMAGE_HALFTONED) != 0 ? DP_HALFTONED : 0;
      fs |= (flags & GUI_IMAGE_INVERTED) != 0 ? DP_INVERTED : 0;
      return WinDrawPointer(hps, at.x, at.y, handle, fs);
    }
    case IMAGE_BITMAP:
    case IMAGE_SYSBITMAP: {
      // Inverted wins over halftoned.
      ULONG fl = DBM_IMAGEATTRS;
      if ((flags & GUI_IMAGE_INVERTED) != 0) {
        fl |= DBM_INVERT;
      } else if ((flags & GUI_IMAGE_HALFTONED) != 0) {
        fl |= DBM_HALFTONE;
      }
      // The null rectangle draws the whole bitmap, and with DBM_IMAGEATTRS the two colour
      // arguments are not used.
      return WinDrawBitmap(hps, handle, nullptr, &at, 0, 0, fl);
    }
    default: return 0;
  }
}

GuiImage& GuiImageFromHandle(GuiImage& image, ULONG kind, ULONG handle) {
  if (GuiImageEntry* known = find(handle, &kind)) {
    // Must come before adopt. If image already holds this entry as its only reference, the count
    // goes from 1 to 2 and back to 1; the other way round, adopt would destroy it first.
    addReference(known);
    image.adopt(known);
  } else {
    image.adopt(gui::newImageEntry(kind, handle));
  }
  return image;
}

ULONG GuiImageAddRefByHandle(ULONG handle) {
  GuiImageEntry* e = find(handle, nullptr);
  if (!e) {
    return 0;
  }
  addReference(e);
  return 1;
}

// Releasing the last reference also destroys the handle, so the caller must not use it afterwards
// unless it knows of another holder.
ULONG GuiImageReleaseByHandle(ULONG handle) {
  GuiImageEntry* e = find(handle, nullptr);
  if (!e) {
    return 0;
  }
  release(e);
  return 1;
}
