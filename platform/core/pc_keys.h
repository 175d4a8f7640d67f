// The PC keyboard in PM's terms, for everything that makes key strokes (a keyboard backend, the
// automation channel): each key's virtual key (0 for a character key), the character it types
// unshifted (code page 850, 0 for none) and its PC scan code. The grey cursor and editing keys
// carry the scan codes PM gives them (0x60 and up), distinct from the numeric keypad's.
#ifndef PM_CORE_PC_KEYS_H
#define PM_CORE_PC_KEYS_H

#include <array>
#include <optional>

#include "pm/types.h"
#include "pm/wininput.h"

namespace pm::core {

struct PcKey {
  USHORT virtualKey = 0;
  USHORT character = 0;  // code page 850
  UCHAR scanCode = 0;
  bool operator==(const PcKey&) const = default;
};

namespace pc {
inline constexpr PcKey kTab{VK_TAB, 0x09, 0x0F};
inline constexpr PcKey kBacktab{VK_BACKTAB, 0, 0x0F};
inline constexpr PcKey kNewline{VK_NEWLINE, 0x0D, 0x1C};
inline constexpr PcKey kEnter{VK_ENTER, 0x0D, 0x5A};  // the numeric keypad's
inline constexpr PcKey kEsc{VK_ESC, 0x1B, 0x01};
inline constexpr PcKey kSpace{VK_SPACE, 0x20, 0x39};
inline constexpr PcKey kBackspace{VK_BACKSPACE, 0x08, 0x0E};
inline constexpr PcKey kInsert{VK_INSERT, 0, 0x68};
inline constexpr PcKey kDelete{VK_DELETE, 0, 0x69};
inline constexpr PcKey kHome{VK_HOME, 0, 0x60};
inline constexpr PcKey kEnd{VK_END, 0, 0x65};
inline constexpr PcKey kPageUp{VK_PAGEUP, 0, 0x62};
inline constexpr PcKey kPageDown{VK_PAGEDOWN, 0, 0x67};
inline constexpr PcKey kUp{VK_UP, 0, 0x61};
inline constexpr PcKey kDown{VK_DOWN, 0, 0x66};
inline constexpr PcKey kLeft{VK_LEFT, 0, 0x63};
inline constexpr PcKey kRight{VK_RIGHT, 0, 0x64};
inline constexpr PcKey kAlt{VK_ALT, 0, 0x38};
inline constexpr PcKey kAltGraf{VK_ALTGRAF, 0, 0x5E};
inline constexpr PcKey kCtrl{VK_CTRL, 0, 0x1D};
inline constexpr PcKey kRightCtrl{VK_CTRL, 0, 0x5B};
inline constexpr PcKey kShift{VK_SHIFT, 0, 0x2A};
inline constexpr PcKey kRightShift{VK_SHIFT, 0, 0x36};
inline constexpr PcKey kCapsLock{VK_CAPSLOCK, 0, 0x3A};
inline constexpr PcKey kNumLock{VK_NUMLOCK, 0, 0x45};
inline constexpr PcKey kScrollLock{VK_SCRLLOCK, 0, 0x46};
inline constexpr PcKey kPause{VK_PAUSE, 0, 0x5F};
inline constexpr PcKey kPrintScreen{VK_PRINTSCRN, 0, 0x5D};
}  // namespace pc

// The scan code of the US layout's key that types a printable ASCII character (0x20 to 0x7E,
// shifted or not); 0 for any other byte.
constexpr UCHAR asciiScan(unsigned char c) {
  constexpr std::array<UCHAR, 95> kScan = {
      0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B,
      0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,                          // ' '../
      0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,  // 0..9
      0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                    // :..@
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24,
      0x25, 0x26, 0x32, 0x31, 0x18, 0x19,                          // A..P
      0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // Q..Z
      0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                          // [..`
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24,
      0x25, 0x26, 0x32, 0x31, 0x18, 0x19,                          // a..p
      0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // q..z
      0x1A, 0x2B, 0x1B, 0x29,                                      // {..~
  };
  return c >= 0x20 && c < 0x7F ? kScan[c - 0x20U] : 0;
}

// Function key n (1 to 12); nullopt for another n.
constexpr std::optional<PcKey> functionKey(int n) {
  if (n < 1 || n > 12) {
    return std::nullopt;
  }
  return PcKey{static_cast<USHORT>(VK_F1 + n - 1), 0,
               static_cast<UCHAR>(n <= 10 ? 0x3A + n : 0x57 + (n - 11))};
}

}  // namespace pm::core

#endif
