// Images of the static and button controls: the resource id in a control's text, loading an
// icon or bitmap from a module's resources, and drawing them centred in a rectangle.
//
// Which module holds a control's images is the business of whoever made its owner (a dialog
// loaded from a module); that layer lies above this one, so it tells the controls through
// setResourceModuleSource. Without a source, or when it answers nothing, images come from the
// program's own resources (module 0).
#ifndef PM_CONTROLS_CONTROL_IMAGE_H
#define PM_CONTROLS_CONTROL_IMAGE_H

#include <optional>
#include <string_view>

#include "pm/os2.h"

namespace pm::controls {

// The resource id an image control's text names: "#1000" (decimal after '#'), or PM's binary
// form, the byte 0xFF followed by the id as a 16-bit little-endian number. Nothing for any
// other text.
std::optional<USHORT> imageIdFromText(std::string_view text);

// The module whose resources a control owned by `owner` loads its images from.
using ResourceModuleSource = HMODULE (*)(HWND owner);
void setResourceModuleSource(ResourceModuleSource source);
HMODULE resourceModuleOf(HWND owner);

// An ICON or POINTER resource as a pointer, a BITMAP resource as a bitmap; 0 when the module
// has none of that id or its data is not an image.
HPOINTER loadIconResource(HMODULE hmod, USHORT id);
HBITMAP loadBitmapResource(HMODULE hmod, USHORT id);

// The size of a pointer or bitmap in pels; 0 by 0 for a handle that is not one.
SIZEL pointerSize(HPOINTER hptr);
SIZEL bitmapSize(HBITMAP hbm);

// Draws a pointer or a bitmap centred in r (halftoned for a disabled control).
void drawPointerCentred(HPS hps, const RECTL& r, HPOINTER hptr, bool halftone);
void drawBitmapCentred(HPS hps, const RECTL& r, HBITMAP hbm, bool halftone);

}  // namespace pm::controls

#endif
