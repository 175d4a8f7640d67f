// The font files behind the catalogue: what fontconfig lists, the process's private fonts, and
// opening one face of a file as a Font. Internal to the fonts module.
//
// fontconfig and the FreeType library are used under one module lock; each open face has a lock
// of its own for rendering, so fonts render in parallel.
#ifndef PM_FONTS_FONT_FILES_H
#define PM_FONTS_FONT_FILES_H

#include <memory>
#include <string>
#include <vector>

#include "fonts/font.h"

namespace pm::fonts {

struct FaceFile {
  std::string file;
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

// The faces fontconfig knows, in fontconfig's order.
std::vector<FaceFile> listSystemFaces();
// The faces added with addPrivateFontFile, in the order added.
std::vector<FaceFile> privateFaces();
// The strikes of a bitmap face (empty for outline faces or an unreadable file).
std::vector<Strike> strikesOf(const FaceFile& face);
// One face of a file at a request's size; null when FreeType cannot open it.
std::shared_ptr<const Font> openFaceFile(const FaceFile& face, const FontRequest& request, int dpiX,
                                         int dpiY);

}  // namespace pm::fonts

#endif
