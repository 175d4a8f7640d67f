// Font enumeration, window fonts and 4-byte presentation parameters.
#include "window/gui_fonts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pm/gpi.h"
#include "pm/winctl.h"
#include "pm/winpaint.h"
#include "pm/winpres.h"

namespace {

// The device's font resolution in pels per inch, which converts between points (72 to the inch)
// and pels.
struct Resolution {
  LONG x = 0;
  LONG y = 0;
};

Resolution screenResolution(HPS screen) {
  Resolution r;
  const HDC hdc = GpiQueryDevice(screen);
  DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 1, &r.x);
  DevQueryCaps(hdc, CAPS_VERTICAL_FONT_RES, 1, &r.y);
  return r;
}

Resolution screenResolution() {
  const HPS screen = WinGetScreenPS(HWND_DESKTOP);
  const Resolution r = screenResolution(screen);
  WinReleasePS(screen);
  return r;
}

// The screen's fonts and its font resolution; empty when the list cannot be read.
std::vector<FONTMETRICS> screenFonts(Resolution& resolution) {
  const HPS screen = WinGetScreenPS(HWND_DESKTOP);
  resolution = screenResolution(screen);
  LONG count = 0;
  // Asked for 0 fonts, the call fills in nothing and returns how many there are, which sizes the
  // vector.
  const LONG total =
      GpiQueryFonts(screen, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), nullptr);
  std::vector<FONTMETRICS> fonts;
  if (total > 0) {
    fonts.resize(static_cast<std::size_t>(total));
    // The count goes in as the room available and comes back as the number of records written. The
    // clamp below keeps the vector within both bounds if the second call fails or returns fewer
    // fonts.
    count = total;
    GpiQueryFonts(screen, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), fonts.data());
    fonts.resize(static_cast<std::size_t>(std::max<LONG>(0, std::min(count, total))));
  }
  WinReleasePS(screen);
  return fonts;
}

// An outline font scales to any device; a bitmap font is accepted only when it was made for
// exactly the screen's resolution in both directions.
bool usable(const FONTMETRICS& font, Resolution screen) {
  return (font.fsDefn & FM_DEFN_OUTLINE) != 0 ||
         (font.sXDeviceRes == screen.x && font.sYDeviceRes == screen.y);
}

// The face name of a metrics or attributes record: at most the field's 32 bytes.
std::string faceOf(const char (&field)[FACESIZE]) {
  return std::string(field, strnlen(field, FACESIZE));
}

// Builds the "points.face" form that GuiFontAttrsFromName takes apart, such as "12.Courier".
GuiString fontText(LONG points, const std::string& face) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%ld.", static_cast<long>(points));
  return GuiStrFromText((std::string(text.data()) + face).c_str());
}

// The multi-line entry takes its font through MLM_ messages rather than a presentation parameter,
// so reading and setting a font both branch on this type name.
bool isMle(const GuiWindow& w) {
  return std::strcmp(w.szType, "Multi-Line Entry") == 0;
}

}  // namespace

LONG GuiFontCount() {
  Resolution screen;
  LONG count = 0;
  for (const FONTMETRICS& font : screenFonts(screen)) {
    count += usable(font, screen) ? 1 : 0;
  }
  return count;
}

// n counts from 0 over the usable fonts only, the same ones GuiFontCount counts, so valid numbers
// run from 0 to that count less 1. Others, negative ones included, give an empty string. The list
// is read afresh on each call.
GuiString GuiFontName(LONG n) {
  Resolution screen;
  for (const FONTMETRICS& font : screenFonts(screen)) {
    if (!usable(font, screen)) {
      continue;
    }
    if (n-- == 0) {
      // The nominal size is in tenths of a point: 120 becomes 12.
      return fontText(font.sNominalPointSize / 10, faceOf(font.szFacename));
    }
  }
  return GuiStrEmpty();
}

GuiString GuiQueryFont(const GuiWindow& w) {
  if (isMle(w)) {
    FATTRS attrs{};
    attrs.usRecordLength = sizeof attrs;
    if (WinSendMsg(w.hwndFrame, MLM_QUERYFONT, MPFROMP(&attrs), MPVOID) == nullptr) {
      return GuiStrEmpty();
    }
    // The control keeps the height in pels; it is read back in points, rounded to the nearest,
    // so that a font that was set reads back as the same text.
    const Resolution screen = screenResolution();
    // Adding half the divisor rounds to nearest. At 96 pels per inch, 10 points are stored as 13
    // pels; 13 * 72 + 48 is 984, and divided by 96 that gives 10 again, where plain division would
    // give 9. A resolution of 0 gives 0 points instead of a division by zero.
    const LONG points = screen.y > 0 ? (attrs.lMaxBaselineExt * 72 + screen.y / 2) / screen.y : 0;
    return fontText(points, faceOf(attrs.szFacename));
  }
  std::array<char, 100> text{};
  ULONG found = 0;
  // QPF_NOINHERIT limits the query to the window's own parameter; a font that comes from its owner
  // reads as empty.
  if (WinQueryPresParam(w.hwndClient, PP_FONTNAMESIZE, 0, &found, static_cast<ULONG>(text.size()),
                        text.data(), QPF_NOINHERIT) == 0) {
    return GuiStrEmpty();
  }
  text.back() = '\0';
  return GuiStrFromText(text.data());
}

// An empty or null text removes the window's own font: the multi-line entry gets a null attribute
// pointer, and other windows lose the presentation parameter.
ULONG GuiSetFont(const GuiWindow& w, const GuiString& font) {
  const char* text = GuiStrText(font);
  const bool empty = !text || text[0] == '\0';
  if (isMle(w)) {
    FATTRS attrs{};
    if (!empty) {
      GuiFontAttrsFromName(text, attrs);
    }
    return LONGFROMMR(WinSendMsg(w.hwndFrame, MLM_SETFONT, empty ? MPVOID : MPFROMP(&attrs), MPVOID));
  }
  if (empty) {
    return WinRemovePresParam(w.hwndClient, PP_FONTNAMESIZE);
  }
  // The length includes the terminating zero, which is part of the stored parameter.
  return WinSetPresParam(w.hwndClient, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(text) + 1),
                         const_cast<char*>(text));
}

// Splits "points.face.style...". For "12.Courier.Outline" the points are 12, the face is the text
// between the first two dots, and the rest selects styles. Without a dot the whole text is the
// face, and the points are whatever number it starts with, else 0. A null font is treated as empty
// text.
ULONG GuiFontAttrsFromName(const char* font, FATTRS& attrs) {
  const Resolution screen = screenResolution();
  const char* text = font ? font : "";
  const char* dot = std::strchr(text, '.');
  std::array<char, 100> face{};
  std::snprintf(face.data(), face.size(), "%s", dot ? dot + 1 : text);
  if (char* end = std::strchr(face.data(), '.')) {
    *end = '\0';
  }
  const LONG points = static_cast<LONG>(std::strtol(text, nullptr, 10));
  attrs = FATTRS{};
  attrs.usRecordLength = sizeof attrs;
  // A name of up to 31 characters keeps its terminator; a longer one fills all 32 bytes.
  std::memcpy(attrs.szFacename, face.data(), std::min<std::size_t>(std::strlen(face.data()), FACESIZE));
  // Points become pels, rounded down: 12 points at 96 pels per inch are 12 * 96 / 72 = 16.
  attrs.lMaxBaselineExt = points * screen.y / 72;
  attrs.lAveCharWidth = points * screen.x / 72;
  attrs.fsFontUse = FATTR_FONTUSE_OUTLINE | FATTR_FONTUSE_TRANSFORMABLE;
  // Visits each dot in turn and compares the text from there, so styles may come in any order and
  // combine. Unknown ones are skipped.
  for (const char* at = dot; at; at = std::strchr(at + 1, '.')) {
    if (std::strncmp(at, ".Outline", 8) == 0) {
      attrs.fsSelection |= FATTR_SEL_OUTLINE;
    } else if (std::strncmp(at, ".Underscore", 11) == 0) {
      attrs.fsSelection |= FATTR_SEL_UNDERSCORE;
    } else if (std::strncmp(at, ".Strikeout", 10) == 0) {
      attrs.fsSelection |= FATTR_SEL_STRIKEOUT;
    }
  }
  return 1;
}

// Answers -1 when the window itself does not have the parameter; GuiSetPresParam takes the same
// value as the request to remove it.
LONG GuiQueryPresParam(const GuiWindow& w, ULONG id) {
  LONG value = 0;
  ULONG found = 0;
  if (WinQueryPresParam(w.hwndClient, id, 0, &found, sizeof value, &value, QPF_NOINHERIT) != 0 &&
      found == id) {
    return value;
  }
  return -1;
}

BOOL GuiSetPresParam(const GuiWindow& w, ULONG id, LONG value) {
  if (value == -1) {
    return WinRemovePresParam(w.hwndClient, id);
  }
  if (id == PP_BACKGROUNDCOLOR) {
    const HPS hps = WinGetPS(w.hwndClient);
    // The background is stored as the nearest colour the device can show, so a later query may
    // return a different value from the one given here.
    value = GpiQueryNearestColor(hps, 0, value);
    WinReleasePS(hps);
  }
  return WinSetPresParam(w.hwndClient, id, sizeof value, &value);
}
