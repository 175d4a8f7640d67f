// SDL's keys as PM's.
#include "sdl/sdl_keys.h"

#include <string_view>

#include "core/cp850.h"
#include "pm/wininput.h"

namespace pm::sdl {
namespace {

// Turns a host key into a PM stroke by trying three sources in order: a table of named keys, the
// run of function keys, then the key's place among the character keys. For a character key, the PC
// scan code comes from its position on a US board, while the character comes from the host's own
// layout. Typed text takes a separate path that ends in code page 850 characters. No state is kept
// between calls.
struct Named {
  SDL_Scancode scancode;
  KeyStroke stroke;
};

// The keys with a virtual key.
constexpr Named kNamed[] = {
    {SDL_SCANCODE_TAB, core::pc::kTab},
    {SDL_SCANCODE_RETURN, core::pc::kNewline},
    {SDL_SCANCODE_KP_ENTER, core::pc::kEnter},
    {SDL_SCANCODE_ESCAPE, core::pc::kEsc},
    {SDL_SCANCODE_SPACE, core::pc::kSpace},
    {SDL_SCANCODE_BACKSPACE, core::pc::kBackspace},
    {SDL_SCANCODE_INSERT, core::pc::kInsert},
    {SDL_SCANCODE_DELETE, core::pc::kDelete},
    {SDL_SCANCODE_HOME, core::pc::kHome},
    {SDL_SCANCODE_END, core::pc::kEnd},
    {SDL_SCANCODE_PAGEUP, core::pc::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, core::pc::kPageDown},
    {SDL_SCANCODE_UP, core::pc::kUp},
    {SDL_SCANCODE_DOWN, core::pc::kDown},
    {SDL_SCANCODE_LEFT, core::pc::kLeft},
    {SDL_SCANCODE_RIGHT, core::pc::kRight},
    {SDL_SCANCODE_LALT, core::pc::kAlt},
    {SDL_SCANCODE_RALT, core::pc::kAltGraf},
    {SDL_SCANCODE_LCTRL, core::pc::kCtrl},
    {SDL_SCANCODE_RCTRL, core::pc::kRightCtrl},
    {SDL_SCANCODE_LSHIFT, core::pc::kShift},
    {SDL_SCANCODE_RSHIFT, core::pc::kRightShift},
    {SDL_SCANCODE_CAPSLOCK, core::pc::kCapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, core::pc::kNumLock},
    {SDL_SCANCODE_SCROLLLOCK, core::pc::kScrollLock},
    {SDL_SCANCODE_PAUSE, core::pc::kPause},
    {SDL_SCANCODE_PRINTSCREEN, core::pc::kPrintScreen},
};

// The character a US-layout key types unshifted, for its scan code; 0 for none.
char usCharacter(SDL_Scancode scancode) {
  // SDL numbers the letters in one run, so the offset is enough: SDL_SCANCODE_C is 2 past A and
  // gives 'c'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  // SDL numbers 0 after 9, so this sum would turn it into ':'; the switch below handles it.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '=';
    case SDL_SCANCODE_LEFTBRACKET: return '[';
    case SDL_SCANCODE_RIGHTBRACKET: return ']';
    case SDL_SCANCODE_BACKSLASH: return '\\';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return '\'';
    case SDL_SCANCODE_GRAVE: return '`';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    default: return 0;
  }
}

// PC scan codes of the character keys, by SDL's (USB) scan code: the main block's from the US
// layout, the others' here.
UCHAR characterScan(SDL_Scancode scancode) {
  if (const char c = usCharacter(scancode); c != 0) {
    return core::asciiScan(static_cast<unsigned char>(c));
  }
  // usCharacter gives 0 for keypad keys, so keypad 7 gets its own 0x47 here.
  switch (scancode) {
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
  // The table goes first: Space has keycode 0x20 and would otherwise pass the printable test below
  // as a character key.
  for (const Named& key : kNamed) {
    if (key.scancode == scancode) {
      return key.stroke;
    }
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return *core::functionKey(scancode - SDL_SCANCODE_F1 + 1);
  }
  KeyStroke stroke;
  // Position and character may differ: on a German layout the key at the US Y position gets the
  // scan code of 'y' but the character 'z'.
  stroke.scanCode = characterScan(scancode);
  // Keycodes outside printable ASCII, such as 0xE9 for é or SDL's keypad codes, set no character,
  // only the scan code.
  if (keycode >= 0x20 && keycode < 0x7F) {
    stroke.character = static_cast<USHORT>(keycode);
  }
  return stroke;
}

std::vector<USHORT> cp850OfText(const char* utf8) {
  std::vector<USHORT> out;
  // A string_view must not be built from a null pointer, so null text becomes an empty view.
  for (const char byte : core::cp850FromUtf8(utf8 == nullptr ? std::string_view() : std::string_view(utf8))) {
    // Without the unsigned step a signed char would extend its sign: é, 0x82 in code page 850,
    // would become 0xFF82.
    out.push_back(static_cast<unsigned char>(byte));
  }
  return out;
}

}  // namespace pm::sdl
