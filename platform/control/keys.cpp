// Key names and typed characters as key strokes.
#include "control/keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/cp850.h"

namespace pm::control {
namespace {

struct NamedKey {
  const char* name;
  KeyStroke stroke;
};

// The keys with names. The grey cursor and editing keys carry the scan codes PM gives them
// (0x60 and up), distinct from the numeric keypad's.
constexpr NamedKey kNamedKeys[] = {
    {"tab", {vk::kTab, 0x09, 0x0F}},
    {"backtab", {vk::kBacktab, 0, 0x0F}},
    {"enter", {vk::kNewline, 0x0D, 0x1C}},
    {"return", {vk::kNewline, 0x0D, 0x1C}},
    {"kpenter", {vk::kEnter, 0x0D, 0x5A}},
    {"esc", {vk::kEsc, 0x1B, 0x01}},
    {"escape", {vk::kEsc, 0x1B, 0x01}},
    {"space", {vk::kSpace, 0x20, 0x39}},
    {"backspace", {vk::kBackspace, 0x08, 0x0E}},
    {"insert", {vk::kInsert, 0, 0x68}},
    {"ins", {vk::kInsert, 0, 0x68}},
    {"delete", {vk::kDelete, 0, 0x69}},
    {"del", {vk::kDelete, 0, 0x69}},
    {"home", {vk::kHome, 0, 0x60}},
    {"end", {vk::kEnd, 0, 0x65}},
    {"pageup", {vk::kPageUp, 0, 0x62}},
    {"pgup", {vk::kPageUp, 0, 0x62}},
    {"pagedown", {vk::kPageDown, 0, 0x67}},
    {"pgdn", {vk::kPageDown, 0, 0x67}},
    {"up", {vk::kUp, 0, 0x61}},
    {"down", {vk::kDown, 0, 0x66}},
    {"left", {vk::kLeft, 0, 0x63}},
    {"right", {vk::kRight, 0, 0x64}},
    {"alt", {vk::kAlt, 0, 0x38}},
    {"ctrl", {vk::kCtrl, 0, 0x1D}},
    {"shift", {vk::kShift, 0, 0x2A}},
    {"plus", {0, '+', 0x0D}},
    {"minus", {0, '-', 0x0C}},
    {"comma", {0, ',', 0x33}},
    {"period", {0, '.', 0x34}},
};

constexpr KeyStroke kAltStroke{vk::kAlt, 0, 0x38};
constexpr KeyStroke kCtrlStroke{vk::kCtrl, 0, 0x1D};
constexpr KeyStroke kShiftStroke{vk::kShift, 0, 0x2A};

// Scan codes of the US layout for the printable ASCII characters, from 0x20 on (0 for none).
constexpr std::array<UCHAR, 95> kAsciiScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ' '../
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0..9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :..@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19,  // A..P
    0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                                      // Q..Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [..`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19,  // a..p
    0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                                      // q..z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // {..~
};

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return out;
}

// The stroke of one typed character.
KeyStroke characterStroke(unsigned char byte) {
  if (byte == ' ') {
    return KeyStroke{vk::kSpace, ' ', 0x39};
  }
  const UCHAR scan = byte > 0x20 && byte < 0x7F ? kAsciiScan[byte - 0x20U] : 0;
  return KeyStroke{0, byte, scan};
}

std::optional<KeyStroke> functionKey(const std::string& name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f' || name[1] == '0' ||
      !std::all_of(name.begin() + 1, name.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  const int n = std::stoi(name.substr(1));
  if (n < 1 || n > 12) {
    return std::nullopt;
  }
  const auto scan = static_cast<UCHAR>(n <= 10 ? 0x3A + n : 0x57 + (n - 11));
  return KeyStroke{static_cast<USHORT>(vk::kF1 + n - 1), 0, scan};
}

// A key without modifiers: a name, a function key, or one character.
std::optional<KeyStroke> plainKey(std::string_view text) {
  const std::string name = lowered(text);
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) {
      return key.stroke;
    }
  }
  if (auto f = functionKey(name)) {
    return f;
  }
  const auto decoded = core::decodeUtf8(text);
  if (!decoded || decoded->size() != 1 || (*decoded)[0] < 0x20 || (*decoded)[0] == 0x7F) {
    return std::nullopt;
  }
  const int byte = core::cp850FromUnicode((*decoded)[0]);
  if (byte < 0) {
    return std::nullopt;
  }
  return characterStroke(static_cast<unsigned char>(byte));
}

// Takes a leading "alt+", "ctrl+" or "shift+" off the name; false when there is none.
bool takeModifier(std::string_view& name, KeyChord& chord) {
  static constexpr std::pair<const char*, KeyStroke> kPrefixes[] = {
      {"alt+", kAltStroke}, {"ctrl+", kCtrlStroke}, {"shift+", kShiftStroke}};
  const std::string low = lowered(name.substr(0, 6));
  for (const auto& [prefix, stroke] : kPrefixes) {
    const std::string_view p(prefix);
    if (name.size() > p.size() && low.compare(0, p.size(), p) == 0) {
      if (std::find(chord.modifiers.begin(), chord.modifiers.end(), stroke) == chord.modifiers.end()) {
        chord.modifiers.push_back(stroke);
      }
      name.remove_prefix(p.size());
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<KeyChord> parseKeyName(std::string_view name) {
  KeyChord chord;
  while (takeModifier(name, chord)) {
  }
  const auto key = plainKey(name);
  if (!key) {
    return std::nullopt;
  }
  chord.key = *key;
  const bool shifted =
      std::find(chord.modifiers.begin(), chord.modifiers.end(), kShiftStroke) != chord.modifiers.end();
  if (shifted && chord.key.virtualKey == vk::kTab) {
    chord.key = KeyStroke{vk::kBacktab, 0, 0x0F};
  }
  return chord;
}

std::optional<std::vector<KeyStroke>> typedKeys(std::string_view utf8) {
  const auto decoded = core::decodeUtf8(utf8);
  if (!decoded) {
    return std::nullopt;
  }
  std::vector<KeyStroke> strokes;
  for (const char32_t c : *decoded) {
    const int byte = core::cp850FromUnicode(c);
    if (byte >= 0x20 && byte != 0x7F) {
      strokes.push_back(characterStroke(static_cast<unsigned char>(byte)));
    }
  }
  return strokes;
}

}  // namespace pm::control
