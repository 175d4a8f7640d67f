// SDL's keys as PM's.
#include "sdl/sdl_keys.h"

#include <string_view>

#include "core/cp850.h"
#include "pm/wininput.h"

namespace pm::sdl {
namespace {

struct Named {
  SDL_Scancode scancode;
  KeyStroke stroke;
};

// The keys with a virtual key. The grey cursor and editing keys carry PM's own scan codes
// (0x60 and up), distinct from the numeric keypad's.
constexpr Named kNamed[] = {
    {SDL_SCANCODE_TAB, {VK_TAB, 0x09, 0x0F}},
    {SDL_SCANCODE_RETURN, {VK_NEWLINE, 0x0D, 0x1C}},
    {SDL_SCANCODE_KP_ENTER, {VK_ENTER, 0x0D, 0x5A}},
    {SDL_SCANCODE_ESCAPE, {VK_ESC, 0x1B, 0x01}},
    {SDL_SCANCODE_SPACE, {VK_SPACE, 0x20, 0x39}},
    {SDL_SCANCODE_BACKSPACE, {VK_BACKSPACE, 0x08, 0x0E}},
    {SDL_SCANCODE_INSERT, {VK_INSERT, 0, 0x68}},
    {SDL_SCANCODE_DELETE, {VK_DELETE, 0, 0x69}},
    {SDL_SCANCODE_HOME, {VK_HOME, 0, 0x60}},
    {SDL_SCANCODE_END, {VK_END, 0, 0x65}},
    {SDL_SCANCODE_PAGEUP, {VK_PAGEUP, 0, 0x62}},
    {SDL_SCANCODE_PAGEDOWN, {VK_PAGEDOWN, 0, 0x67}},
    {SDL_SCANCODE_UP, {VK_UP, 0, 0x61}},
    {SDL_SCANCODE_DOWN, {VK_DOWN, 0, 0x66}},
    {SDL_SCANCODE_LEFT, {VK_LEFT, 0, 0x63}},
    {SDL_SCANCODE_RIGHT, {VK_RIGHT, 0, 0x64}},
    {SDL_SCANCODE_LALT, {VK_ALT, 0, 0x38}},
    {SDL_SCANCODE_RALT, {VK_ALTGRAF, 0, 0x5E}},
    {SDL_SCANCODE_LCTRL, {VK_CTRL, 0, 0x1D}},
    {SDL_SCANCODE_RCTRL, {VK_CTRL, 0, 0x5B}},
    {SDL_SCANCODE_LSHIFT, {VK_SHIFT, 0, 0x2A}},
    {SDL_SCANCODE_RSHIFT, {VK_SHIFT, 0, 0x36}},
    {SDL_SCANCODE_CAPSLOCK, {VK_CAPSLOCK, 0, 0x3A}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {VK_NUMLOCK, 0, 0x45}},
    {SDL_SCANCODE_SCROLLLOCK, {VK_SCRLLOCK, 0, 0x46}},
    {SDL_SCANCODE_PAUSE, {VK_PAUSE, 0, 0x5F}},
    {SDL_SCANCODE_PRINTSCREEN, {VK_PRINTSCRN, 0, 0x5D}},
};

// PC scan codes of the character keys, by SDL's (USB) scan code.
UCHAR characterScan(SDL_Scancode scancode) {
  static constexpr UCHAR kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                         0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                         0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kLetters[scancode - SDL_SCANCODE_A];
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return static_cast<UCHAR>(0x02 + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_DIVIDE: return 0x5C;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_0: return 0x52;
    default: return 0;
  }
}

}  // namespace

KeyStroke strokeOf(SDL_Scancode scancode, SDL_Keycode keycode) {
  for (const Named& key : kNamed) {
    if (key.scancode == scancode) {
      return key.stroke;
    }
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    const int n = scancode - SDL_SCANCODE_F1 + 1;
    return KeyStroke{static_cast<USHORT>(VK_F1 + n - 1), 0,
                     static_cast<UCHAR>(n <= 10 ? 0x3A + n : 0x57 + (n - 11))};
  }
  KeyStroke stroke;
  stroke.scanCode = characterScan(scancode);
  if (keycode >= 0x20 && keycode < 0x7F) {
    stroke.character = static_cast<USHORT>(keycode);
  }
  return stroke;
}

std::vector<USHORT> cp850OfText(const char* utf8) {
  std::vector<USHORT> out;
  for (const char byte : core::cp850FromUtf8(utf8 == nullptr ? std::string_view() : std::string_view(utf8))) {
    out.push_back(static_cast<unsigned char>(byte));
  }
  return out;
}

}  // namespace pm::sdl
