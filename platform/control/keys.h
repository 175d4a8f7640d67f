// Key names of the automation channel ("F1", "Tab", "Alt+F4", "Ctrl+Shift+Home", "a") and
// typed text, turned into the key strokes the system input queue takes.
//
// A key stroke carries what a keyboard backend reports: PM's virtual key (0 for a plain
// character key), the character in code page 850 (0 for none) and the PC scan code. Modifiers
// are strokes of their own (VK_ALT, VK_CTRL, VK_SHIFT), pressed before the key and released
// after it, so the window manager sees the same key states a real keyboard gives it.
#ifndef PM_CONTROL_KEYS_H
#define PM_CONTROL_KEYS_H

#include <optional>
#include <string_view>
#include <vector>

#include "pm/types.h"

namespace pm::control {

// PM's virtual-key codes that the channel sends.
// FIXME: use pm/win.h's VK_ names once the window manager's header carries them.
namespace vk {
constexpr USHORT kBackspace = 0x05;
constexpr USHORT kTab = 0x06;
constexpr USHORT kBacktab = 0x07;
constexpr USHORT kNewline = 0x08;
constexpr USHORT kShift = 0x09;
constexpr USHORT kCtrl = 0x0A;
constexpr USHORT kAlt = 0x0B;
constexpr USHORT kEsc = 0x0F;
constexpr USHORT kSpace = 0x10;
constexpr USHORT kPageUp = 0x11;
constexpr USHORT kPageDown = 0x12;
constexpr USHORT kEnd = 0x13;
constexpr USHORT kHome = 0x14;
constexpr USHORT kLeft = 0x15;
constexpr USHORT kUp = 0x16;
constexpr USHORT kRight = 0x17;
constexpr USHORT kDown = 0x18;
constexpr USHORT kInsert = 0x1A;
constexpr USHORT kDelete = 0x1B;
constexpr USHORT kEnter = 0x1E;
constexpr USHORT kF1 = 0x20;
}  // namespace vk

struct KeyStroke {
  USHORT virtualKey = 0;
  USHORT character = 0;  // code page 850
  UCHAR scanCode = 0;
  bool operator==(const KeyStroke&) const = default;
};

struct KeyChord {
  std::vector<KeyStroke> modifiers;  // in the order they are pressed
  KeyStroke key;
};

// A key name, with any of the prefixes "Alt+", "Ctrl+" and "Shift+" (names are not case
// sensitive); empty for a name that is not a key. Shift+Tab is the back-tab key, as a PC
// keyboard reports it.
std::optional<KeyChord> parseKeyName(std::string_view name);

// The strokes that type UTF-8 text: one per character, characters without a CP850 byte left
// out. Empty when the text is not UTF-8.
std::optional<std::vector<KeyStroke>> typedKeys(std::string_view utf8);

}  // namespace pm::control

#endif
