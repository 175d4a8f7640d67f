// Pixel-test helpers: the drawing canvas, palette text and PNG output.
#include "pixel_image.h"

#include <png.h>

#include <cstdio>
#include <sstream>
#include <vector>

namespace pm::test {
namespace {

std::vector<std::string> expectedRows(std::string_view text) {
  std::vector<std::string> rows;
  std::string row;
  auto flush = [&] {
    if (!row.empty()) {
      rows.push_back(row);
    }
    row.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      flush();
    } else if (c != ' ' && c != '\t') {
      row.push_back(c);
    }
  }
  flush();
  return rows;
}

}  // namespace

const Palette& standardPalette() {
  static const Palette palette{{'.', 0xFFFFFF}, {'#', 0x000000}, {'n', 0x000080}, {'r', 0xFF0000},
                               {'g', 0xCCCCCC}, {'b', 0x0000FF}, {'G', 0x00FF00}, {'d', 0x808080},
                               {'y', 0xFFFF00}, {'c', 0x00FFFF}, {'p', 0xFF00FF}, {'w', 0x7F7F7F}};
  return palette;
}

bool writeSurfacePng(const core::Surface& surface, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
    for (int y = 0; y < surface.height; ++y) {
      for (int x = 0; x < surface.width; ++x) {
        const std::uint32_t p = surface.pixels[static_cast<std::size_t>(y * surface.width + x)];
        row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>((p >> 16) & 0xFF);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 0xFF);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 0xFF);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return ok;
}

PixelCanvas::PixelCanvas(int width, int height, std::uint32_t fill)
    : m_surface(std::make_shared<core::SharedSurface>()) {
  m_surface->surface = core::Surface(width, height, fill);
  gpi::DrawTarget target;
  target.surface = m_surface;
  target.clip = core::Region(RECTL{0, 0, width, height});
  target.size = SIZEL{width, height};
  m_hps = gpi::createWindowPS(target);
}

PixelCanvas::~PixelCanvas() {
  gpi::releaseWindowPS(m_hps);
}

core::Surface PixelCanvas::pels() const {
  core::SurfaceLock lock(*m_surface);
  return lock.surface();
}

std::uint32_t PixelCanvas::pel(int x, int y) const {
  core::SurfaceLock lock(*m_surface);
  return lock.surface().at(x, y);
}

std::string surfaceText(const core::Surface& surface, const Palette& palette) {
  std::ostringstream out;
  for (int y = surface.height - 1; y >= 0; --y) {
    out << "    \"";
    for (int x = 0; x < surface.width; ++x) {
      const std::uint32_t p = surface.at(x, y);
      char c = '?';
      for (const auto& [key, colour] : palette) {
        if (colour == p) {
          c = key;
          break;
        }
      }
      out << c;
    }
    out << "\"\n";
  }
  return out.str();
}

::testing::AssertionResult PixelCanvas::matches(std::string_view expected, const std::string& name,
                                                const Palette& palette) const {
  const core::Surface actual = pels();
  const std::vector<std::string> rows = expectedRows(expected);
  core::Surface want(actual.width, actual.height, 0xFF00FF);
  bool same = static_cast<int>(rows.size()) == actual.height;
  for (int row = 0; row < static_cast<int>(rows.size()) && row < actual.height; ++row) {
    const std::string& text = rows[static_cast<std::size_t>(row)];
    same = same && static_cast<int>(text.size()) == actual.width;
    for (int x = 0; x < static_cast<int>(text.size()) && x < actual.width; ++x) {
      const auto it = palette.find(text[static_cast<std::size_t>(x)]);
      const std::uint32_t colour = it == palette.end() ? 0xFF00FE : it->second;
      want.at(x, actual.height - 1 - row) = colour;
      same = same && colour == actual.at(x, actual.height - 1 - row);
    }
  }
  if (same) {
    return ::testing::AssertionSuccess();
  }
  core::Surface diff(actual.width, actual.height, 0xFFFFFF);
  for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
    if (actual.pixels[i] != want.pixels[i]) {
      diff.pixels[i] = 0xFF0000;
    }
  }
  writeSurfacePng(actual, name + ".actual.png");
  writeSurfacePng(want, name + ".expected.png");
  writeSurfacePng(diff, name + ".diff.png");
  return ::testing::AssertionFailure() << "pels differ (PNGs written as " << name << ".*.png); actual:\n"
                                       << surfaceText(actual, palette) << "expected:\n"
                                       << surfaceText(want, palette);
}

}  // namespace pm::test
