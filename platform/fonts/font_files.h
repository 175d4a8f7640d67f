// The font files behind the catalogue and the fonts: the module's FreeType library and
// fontconfig, what fontconfig lists, the process's private fonts, and opening one face of a file
// as a Font. Internal to the fonts module.
//
// fontconfig and the FreeType library are used under one module lock (FontSystem::mutex); each
// open face has a lock of its own for rendering, so fonts render in parallel.
#ifndef PM_FONTS_FONT_FILES_H
#define PM_FONTS_FONT_FILES_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font.h"

namespace pm::fonts {

struct FaceFile {
  std::string file;
  // A private font file's content, read once when it was added and opened from memory after
  // that, so that no later open can block on whatever the path names by then; null for the
  // faces fontconfig lists, which are opened by path and read as they are used.
  std::shared_ptr<const std::string> bytes;
  int index = 0;
  std::string face;  // full name
  std::string family;
  bool scalable = true;
};

// A bitmap strike of a non-scalable face.
struct Strike {
  int pixelHeight = 0;  // the strike's em height (its y ppem)
  int dpiX = 0;         // its design resolution
  int dpiY = 0;
};

// The largest em height a font is opened at: glyphs of thousands of pels would cost hundreds of
// megabytes each, and no screen shows them.
constexpr int kMaxPels = 1024;

// ---- fonts/font_files.cpp: the font system, fontconfig and the private fonts ----------------

// The FreeType library and fontconfig, used only under `mutex`. Made once and never destroyed:
// fonts held in static objects elsewhere may outlive any destruction order at exit.
struct FontSystem {
  std::mutex mutex;
  FT_Library library = nullptr;
  FcConfig* config = nullptr;
  std::vector<FaceFile> privateFaces;
  // What each face name, weight and slant resolved to (nullopt: nothing), so that a font asked
  // for again skips fontconfig's matching; the configuration is loaded once, so a result holds
  // until a private face is added.
  std::map<std::string, std::optional<FaceFile>> resolved;
  // Moves on each time `resolved` is cleared (fontsGeneration).
  std::atomic<unsigned> generation{0};

  std::mutex cacheMutex;  // never held together with `mutex`
  std::map<std::string, std::shared_ptr<const Font>> cache;
};

// The process's font system, made on first use and never destroyed.
FontSystem& fontSystem();
// ASCII text in lower case, for comparing face names.
std::string lowerCase(std::string_view text);
// The file for a request (a private face of that name, a system face of that full name, else
// fontconfig's match for the mapped family), remembered per face name, weight and slant; false
// when nothing matches. The caller holds FontSystem::mutex.
bool resolveCachedLocked(FontSystem& sys, const FontRequest& request, FaceFile& out);
// The faces fontconfig knows, in fontconfig's order.
std::vector<FaceFile> listSystemFaces();
// The faces added with addPrivateFontFile, in the order added.
std::vector<FaceFile> privateFaces();
// Opens one face of a file: from memory when the file's content was read already (a private
// font), else by its path. The caller holds FontSystem::mutex.
FT_Error openFace(const FontSystem& sys, const FaceFile& file, FT_Long index, FT_Face* face);

// ---- fonts/freetype_font.cpp: faces opened through FreeType ---------------------------------

// The strikes of a bitmap face (empty for outline faces or an unreadable file).
std::vector<Strike> strikesOf(const FaceFile& face);
// One face of a file at a request's size; null when FreeType cannot open it. `crisp` renders
// its glyphs hinted for one colour per pel instead of anti-aliased.
std::shared_ptr<const Font> openFaceFile(const FaceFile& face, const FontRequest& request, int dpiX, int dpiY,
                                         bool crisp);

}  // namespace pm::fonts

#endif
