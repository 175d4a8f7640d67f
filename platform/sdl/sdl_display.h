// The sdl display backend's host side inside the SDL module (core/sdl_module.h describes the
// three entry points the module's table gives for it).
#ifndef PM_SDL_SDL_DISPLAY_H
#define PM_SDL_SDL_DISPLAY_H

#include "core/sdl_module.h"

namespace pm::sdl {

bool startDisplay(const core::SdlDisplayEvents* events, bool desktopMode, SIZEL desktopScreen, SIZEL* screen,
                  int* dpi, char* whyNot, std::size_t whyNotSize);
void wakeDisplay();
void presentDisplay(const core::SdlPelReader* pels, const RECTL* changed, std::size_t changedCount,
                    const core::SdlHostView* views, std::size_t viewCount);

void setPointer(LONG systemId, int width, int height, POINTL hotspot, const std::uint32_t* andMask,
                const std::uint32_t* xorMask);

bool setClipboardText(const char* utf8);
bool clipboardText(void (*take)(const char* utf8, void* context), void* context);

}  // namespace pm::sdl

#endif
