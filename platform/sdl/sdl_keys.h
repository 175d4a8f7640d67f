// The host keyboard in PM's terms: SDL's scan codes as PM's virtual keys and PC scan codes,
// and SDL's typed text as code page 850 characters.
#ifndef PM_SDL_SDL_KEYS_H
#define PM_SDL_SDL_KEYS_H

#include <SDL.h>

#include <vector>

#include "pm/types.h"

namespace pm::sdl {

struct KeyStroke {
  USHORT virtualKey = 0;  // 0 for a character key
  USHORT character = 0;   // code page 850; for a character key, what it types without Shift
  UCHAR scanCode = 0;     // PC scan code (the grey editing keys 0x60 and up, as PM gives them)
};

// The stroke of a host key; all zero for a key PM does not know.
KeyStroke strokeOf(SDL_Scancode scancode, SDL_Keycode keycode);

// UTF-8 text as code page 850 characters; characters without a byte are dropped.
std::vector<USHORT> cp850OfText(const char* utf8);

}  // namespace pm::sdl

#endif
