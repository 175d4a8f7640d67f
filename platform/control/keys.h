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

#include "core/pc_keys.h"
#include "pm/types.h"
#include "pm/wininput.h"

namespace pm::control {

// PM's virtual-key codes that the channel sends.
namespace vk {
constexpr USHORT kBackspace = VK_BACKSPACE;
constexpr USHORT kTab = VK_TAB;
constexpr USHORT kBacktab = VK_BACKTAB;
constexpr USHORT kNewline = VK_NEWLINE;
constexpr USHORT kShift = VK_SHIFT;
constexpr USHORT kCtrl = VK_CTRL;
constexpr USHORT kAlt = VK_ALT;
constexpr USHORT kEsc = VK_ESC;
constexpr USHORT kSpace = VK_SPACE;
constexpr USHORT kPageUp = VK_PAGEUP;
constexpr USHORT kPageDown = VK_PAGEDOWN;
constexpr USHORT kEnd = VK_END;
constexpr USHORT kHome = VK_HOME;
constexpr USHORT kLeft = VK_LEFT;
constexpr USHORT kUp = VK_UP;
constexpr USHORT kRight = VK_RIGHT;
constexpr USHORT kDown = VK_DOWN;
constexpr USHORT kInsert = VK_INSERT;
constexpr USHORT kDelete = VK_DELETE;
constexpr USHORT kEnter = VK_ENTER;
constexpr USHORT kF1 = VK_F1;
}  // namespace vk

using KeyStroke = core::PcKey;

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
