// Loading images: from the program's resources and from the system's pointers and bitmaps.
#include "pm/gpibitmap.h"
#include "pm/winframe.h"
#include "pm/winpaint.h"
#include "window/gui_image.h"

ULONG GuiImageLoadHandle(ULONG kind, ULONG id, HMODULE hmod) {
  switch (kind) {
    case IMAGE_ICON:
    case IMAGE_POINTER: return WinLoadPointer(HWND_DESKTOP, hmod, id);
    case IMAGE_BITMAP: {
      const HPS screen = WinGetScreenPS(HWND_DESKTOP);
      const HBITMAP bitmap = GpiLoadBitmap(screen, hmod, id, 0, 0);
      WinReleasePS(screen);
      return bitmap;
    }
    case IMAGE_SYSPOINTER:
    case IMAGE_SYSICON:
      // A copy, which the entry owns and destroys.
      return WinQuerySysPointer(HWND_DESKTOP, static_cast<LONG>(id), TRUE);
    case IMAGE_SYSBITMAP: return WinGetSysBitmap(HWND_DESKTOP, id);
    default: return 0;
  }
}

GuiImage& GuiImageLoad(GuiImage& image, ULONG kind, ULONG id, HMODULE hmod) {
  image.adopt(gui::newImageEntry(kind, GuiImageLoadHandle(kind, id, hmod)));
  return image;
}
