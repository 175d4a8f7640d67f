// Key names and typed characters as key strokes.
#include "control/keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/cp850.h"

namespace pm::control {
namespace {

// Turns key names and UTF-8 text into key strokes. parseKeyName first strips modifier prefixes
// through takeModifier, then gives what remains to plainKey, which tries the name table, the
// function keys and at last a single character. typedKeys knows no names and makes one stroke per
// usable character. Both reach characterStroke, so a lone character gives the same stroke either
// way. Nothing is kept between calls.
struct NamedKey {
  const char* name;
  KeyStroke stroke;
};

// The keys with names.
constexpr NamedKey kNamedKeys[] = {
    {"tab", core::pc::kTab},
    {"backtab", core::pc::kBacktab},
    {"enter", core::pc::kNewline},
    {"return", core::pc::kNewline},
    {"kpenter", core::pc::kEnter},
    {"esc", core::pc::kEsc},
    {"escape", core::pc::kEsc},
    {"space", core::pc::kSpace},
    {"backspace", core::pc::kBackspace},
    {"insert", core::pc::kInsert},
    {"ins", core::pc::kInsert},
    {"delete", core::pc::kDelete},
    {"del", core::pc::kDelete},
    {"home", core::pc::kHome},
    {"end", core::pc::kEnd},
    {"pageup", core::pc::kPageUp},
    {"pgup", core::pc::kPageUp},
    {"pagedown", core::pc::kPageDown},
    {"pgdn", core::pc::kPageDown},
    {"up", core::pc::kUp},
    {"down", core::pc::kDown},
    {"left", core::pc::kLeft},
    {"right", core::pc::kRight},
    {"alt", core::pc::kAlt},
    {"ctrl", core::pc::kCtrl},
    {"shift", core::pc::kShift},
    {"plus", {0, '+', core::asciiScan('+')}},
    {"minus", {0, '-', core::asciiScan('-')}},
    {"comma", {0, ',', core::asciiScan(',')}},
    {"period", {0, '.', core::asciiScan('.')}},
};

constexpr KeyStroke kAltStroke = core::pc::kAlt;
constexpr KeyStroke kCtrlStroke = core::pc::kCtrl;
constexpr KeyStroke kShiftStroke = core::pc::kShift;

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return out;
}

// The stroke of one typed character.
KeyStroke characterStroke(unsigned char byte) {
  // A typed space gives the same stroke as the name "space".
  if (byte == ' ') {
    return core::pc::kSpace;
  }
  return KeyStroke{0, byte, core::asciiScan(byte)};
}

// Takes "f" and one or two digits without a leading zero: "f12" passes 12 on, while "f", "f0" and
// "f123" are refused. The length limit also keeps std::stoi from overflowing.
std::optional<KeyStroke> functionKey(const std::string& name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f' || name[1] == '0' ||
      !std::all_of(name.begin() + 1, name.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  return core::functionKey(std::stoi(name.substr(1)));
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
  // Decodes the text as given, not the lowered name, so "A" stays a capital.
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
  // Six characters cover the longest prefix, "shift+".
  const std::string low = lowered(name.substr(0, 6));
  for (const auto& [prefix, stroke] : kPrefixes) {
    const std::string_view p(prefix);
    // Something must follow the prefix: "Ctrl++" leaves "+" as the key, while a bare "ctrl+" is
    // not taken and then fails in plainKey.
    if (name.size() > p.size() && low.compare(0, p.size(), p) == 0) {
      // A repeated modifier is stored once but its prefix still comes off, so "Ctrl+Ctrl+a"
      // presses Ctrl once.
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
  // Ends because each prefix taken shortens the name. "Alt" alone has no prefix and becomes the
  // key itself.
  while (takeModifier(name, chord)) {
  }
  const auto key = plainKey(name);
  if (!key) {
    return std::nullopt;
  }
  chord.key = *key;
  const bool shifted =
      std::find(chord.modifiers.begin(), chord.modifiers.end(), kShiftStroke) != chord.modifiers.end();
  // Only the key changes; Shift stays among the modifiers.
  if (shifted && chord.key.virtualKey == vk::kTab) {
    chord.key = core::pc::kBacktab;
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
    // Drops negative results (no byte) and control codes alike, so one unusable character does not
    // fail the whole text as it does in plainKey.
    if (byte >= 0x20 && byte != 0x7F) {
      strokes.push_back(characterStroke(static_cast<unsigned char>(byte)));
    }
  }
  return strokes;
}

}  // namespace pm::control
