// The host keyboard in PM's terms: SDL's scan codes as PM's virtual keys and PC scan codes,
// and SDL's typed text as code page 850 characters.
#ifndef PM_SDL_SDL_KEYS_H
#define PM_SDL_SDL_KEYS_H

#include <SDL.h>

#include <vector>

#include "core/pc_keys.h"
#include "pm/types.h"

namespace pm::sdl {

// For a character key: virtual key 0, the character it types without Shift.
using KeyStroke = core::PcKey;

// The stroke of a host key; all zero for a key PM does not know.
KeyStroke strokeOf(SDL_Scancode scancode, SDL_Keycode keycode);

// UTF-8 text as code page 850 characters; characters without a byte are dropped.
std::vector<USHORT> cp850OfText(const char* utf8);

}  // namespace pm::sdl

#endif
