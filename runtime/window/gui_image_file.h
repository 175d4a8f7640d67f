// Image files and copies: OS/2 bitmap, icon, pointer and bitmap-array files read into shared
// images, and independent copies of bitmaps and pointers.
//
// A file is never trusted: every header, colour table and block of bits is checked against the
// file's size before it is read, so a broken or hostile file gives handle 0, never a read past
// the file. Main thread only; nothing is kept between calls.
#ifndef GUI_IMAGE_FILE_H
#define GUI_IMAGE_FILE_H

#include "values/gui_string.h"
#include "window/gui_image.h"

// A new entry whose kind and handle come from the file (handle 0 when it cannot be read); the
// empty image for a string without buffer or a null name.
GuiImage& GuiImageFromFile(GuiImage& image, const GuiString& fileName);
GuiImage& GuiImageFromFileName(GuiImage& image, const char* fileName);
// A new PM handle made from the file, its kind in kind; 0 on any failure.
ULONG GuiReadImageFile(const char* fileName, ULONG& kind);
// A new bitmap with the same size, format and pels; 0 on failure.
HBITMAP GuiCopyBitmap(HBITMAP bitmap);
// A new pointer from the pointer's information; 0 for handle 0 or a failed query.
HPOINTER GuiCopyPointer(HPOINTER pointer);

#endif
