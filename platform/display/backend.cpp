// Choosing and making display backends.
#include "display/backend.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "core/setting_note.h"
#include "display/headless_backend.h"
#include "display/sdl_backend.h"

namespace pm::display {
namespace {

// Turns a backend name and PM_SCREEN into a backend object that the caller still has to start. An
// unusable size falls back to this default, while an unknown name yields null and a reason.
constexpr SIZEL kDefaultScreen{1024, 768};

// One dimension of "WxH": digits only, 1 to kMaxScreenSide.
bool parseSide(std::string_view text, LONG& out) {
  if (text.empty()) {
    return false;
  }
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Parsing stops at the first non-digit, so the end check refuses "768p"; a minus sign does
  // parse, and the range check refuses it.
  return ec == std::errc() && ptr == end && out > 0 && out <= kMaxScreenSide;
}

}  // namespace

SIZEL screenSizeFromEnvironment() {
  const char* text = std::getenv("PM_SCREEN");
  if (text == nullptr) {
    return kDefaultScreen;
  }
  const std::string_view asked(text);
  const std::size_t cross = asked.find('x');
  SIZEL size{0, 0};
  // The missing 'x' is tested first because npos + 1 would wrap to 0. "800x600x2" splits at the
  // first 'x' and fails on "600x2".
  if (cross == std::string_view::npos || !parseSide(asked.substr(0, cross), size.cx) ||
      !parseSide(asked.substr(cross + 1), size.cy)) {
    const std::string side = std::to_string(kMaxScreenSide);
    core::tellRefusedSetting("PM_SCREEN", asked,
                             "expected WIDTHxHEIGHT, each a whole number from 1 to " + side +
                                 "; the screen is " + std::to_string(kDefaultScreen.cx) + "x" +
                                 std::to_string(kDefaultScreen.cy));
    return kDefaultScreen;
  }
  return size;
}

std::unique_ptr<Backend> createBackend(std::string_view name, std::string& whyNot) {
  if (name == "headless") {
    return std::make_unique<HeadlessBackend>(screenSizeFromEnvironment());
  }
  if (name == "sdl" || name == "sdl-desktop") {
    return std::make_unique<SdlBackend>(name == "sdl-desktop");
  }
  // Only an unknown name writes whyNot here.
  whyNot = "no display backend named \"" + std::string(name) + "\" in this build";
  return nullptr;
}

}  // namespace pm::display
