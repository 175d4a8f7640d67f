// PM's face names and font texts: the family a face name stands for, font texts such as
// "10.System Proportional", and the screen's font resolution.
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/setting_note.h"
#include "display/display.h"
#include "fonts/font.h"
#include "fonts/font_files.h"

namespace pm::fonts {

// Names match whatever their case. A face outside the table comes back exactly as given, case
// included, so a caller can tell that no mapping took place by comparing the result with the name
// it passed in.
std::string familyForFace(std::string_view face) {
  const std::string name = lowerCase(face);
  if (name == "system monospaced" || name == "courier") {
    return "monospace";
  }
  if (name == "system proportional" || name == "helv" || name == "helvetica" || name == "warpsans") {
    return "sans-serif";
  }
  if (name == "tms rmn" || name == "times new roman") {
    return "serif";
  }
  return std::string(face);
}

bool isBitmapFace(std::string_view face) {
  const std::string name = lowerCase(face);
  for (const char* bitmapFace :
       {"system proportional", "system monospaced", "helv", "courier", "tms rmn", "warpsans"}) {
    if (name == bitmapFace) {
      return true;
    }
  }
  return false;
}

// Unset and empty both mean crisp and are not reported; other values than "0" and "1" are reported
// and also count as crisp. The match is exact, so "1 " with a trailing space is refused.
bool smoothTextSetting() {
  const char* setting = std::getenv("PM_SMOOTH_TEXT");
  if (setting == nullptr || *setting == '\0') {
    return false;
  }
  const std::string_view value(setting);
  if (value != "1" && value != "0") {
    core::tellRefusedSetting("PM_SMOOTH_TEXT", value, "expected 1 (smooth) or 0 (crisp); drawing crisp");
  }
  return value == "1";
}

bool drawnCrisp(std::string_view face) {
  return isBitmapFace(face) && !smoothTextSetting();
}

// Adding 36, half of 72, rounds to the nearest pel: 10 points at 96 dpi give 996 / 72 = 13, and at
// 120 dpi 1236 / 72 = 17.
int pointsToPels(int points, int dpi) {
  return (points * dpi + 36) / 72;
}

int screenFontDpi() {
  const char* setting = std::getenv("PM_FONT_DPI");
  if (!setting || !*setting) {
    return display::fontDpi();
  }
  int dpi = 0;
  const char* end = setting + std::strlen(setting);
  const auto [ptr, ec] = std::from_chars(setting, end, dpi);
  // The number must fill the whole setting and lie in range: "120x" stops short of `end`, and a
  // value too big for an int sets `ec`.
  if (ec != std::errc() || ptr != end || dpi < kMinFontDpi || dpi > kMaxFontDpi) {
    const int fallback = display::fontDpi();
    core::tellRefusedSetting("PM_FONT_DPI", setting,
                             "expected a whole number from " + std::to_string(kMinFontDpi) + " to " +
                                 std::to_string(kMaxFontDpi) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return dpi;
}

// `out` is written only on success. "10.Helv.Bold" has two digits, then `rest` is "Helv.Bold", the
// face ends at index 4 and ".Bold" is left for the loop.
bool parseFontText(std::string_view text, FontRequest& out) {
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  // At most four digits keeps std::stoi within range, and the size test comes before the look at
  // the character after the digits.
  if (digits == 0 || digits > 4 || digits >= text.size() || text[digits] != '.') {
    return false;
  }
  FontRequest r;
  r.pointSize = std::stoi(std::string(text.substr(0, digits)));
  std::string_view rest = text.substr(digits + 1);
  const std::size_t faceEnd = rest.find('.');
  r.face = std::string(rest.substr(0, faceEnd));
  if (r.pointSize <= 0 || r.face.empty()) {
    return false;
  }
  rest = faceEnd == std::string_view::npos ? std::string_view{} : rest.substr(faceEnd);
  // Attribute words follow, each introduced by a dot; words PM does not know are ignored.
  while (!rest.empty()) {
    // `rest` starts with a dot on each pass, since both places that set it cut at a dot or leave
    // it empty.
    rest.remove_prefix(1);
    const std::size_t end = rest.find('.');
    const std::string_view word = rest.substr(0, end);
    if (word == "Bold") r.bold = true;
    if (word == "Italic") r.italic = true;
    if (word == "Underscore") r.underscore = true;
    if (word == "Strikeout") r.strikeout = true;
    if (word == "Outline") r.outline = true;
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  }
  out = r;
  return true;
}

}  // namespace pm::fonts
