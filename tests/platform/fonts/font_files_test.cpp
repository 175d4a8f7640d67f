// Tests of opening system font files: what the path names is checked before FreeType reads it,
// and a file cut short while its face is open gives missing glyphs, not the end of the process.
#include "fonts/font_files.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/temp_folder.h"

namespace pm::fonts {
namespace {

// The file fontconfig gives for a family.
std::string fileOf(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  std::string path;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  if (match) {
    FcPatternDestroy(match);
  }
  return path;
}

FontRequest tenPoint() {
  FontRequest request;
  request.face = "Helv";
  request.pointSize = 10;
  return request;
}

std::shared_ptr<const Font> openAt(const std::string& path) {
  FaceFile file;
  file.file = path;
  file.face = path;
  return openFaceFile(file, tenPoint(), 96, 96, false);
}

TEST(FontFilesTest, PathsThatHoldNoFaceOpenNothing) {
  pm::testing::TempFolder folder;
  const std::string fifo = folder / "fifo.ttf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string empty = folder / "empty.ttf";
  std::ofstream(empty).close();
  const std::string cut = folder / "cut.ttf";
  {
    std::ifstream in(fileOf("DejaVu Sans"), std::ios::binary);
    std::string head(200, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(cut, std::ios::binary) << head;
  }
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"a FIFO, which is not waited on", fifo},   {"a folder", folder.path()},
      {"a missing file", folder / "missing.ttf"}, {"an empty file", empty},
      {"the first 200 bytes of a face", cut},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(openAt(c.path), nullptr) << c.what;
  }
}

TEST(FontFilesTest, FaceCutShortWhileOpenGivesEmptyGlyphs) {
  const std::string original = fileOf("DejaVu Sans");
  ASSERT_FALSE(original.empty());
  pm::testing::TempFolder folder;
  const std::string copy = folder / "face.ttf";
  std::filesystem::copy_file(original, copy);
  auto font = openAt(copy);
  ASSERT_NE(font, nullptr);
  const Glyph& before = font->glyph('A');
  EXPECT_GT(before.advance, 0);
  // The tables read at opening stay; the glyph outlines are read as they are first drawn.
  ASSERT_EQ(::truncate(copy.c_str(), 4096), 0);
  for (int c = 'B'; c <= 'Z'; ++c) {
    const Glyph& glyph = font->glyph(static_cast<std::uint8_t>(c));
    EXPECT_LE(glyph.width * glyph.height, 1)
        << static_cast<char>(c) << " drawn from a file that no longer holds it";
  }
  EXPECT_EQ(font->glyph('A').advance, before.advance) << "a glyph drawn before stays";
}

}  // namespace
}  // namespace pm::fonts
