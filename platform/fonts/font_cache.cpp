// Opening fonts: the request resolved to a face file, the font made once per request and
// resolution and kept for the life of the process, and the stand-in when nothing can be opened.
#include <algorithm>

#include "fonts/font.h"
#include "fonts/font_files.h"

namespace pm::fonts {
namespace {

// The stand-in when no font file can be opened: text still measures, but draws nothing.
class EmptyFont final : public Font {
 public:
  EmptyFont(const FontRequest& request, int em) : m_request(request), m_em(std::max(1, em)) {
    // The floor of 1 keeps the advance above zero when m_em is 1, where the halving gives 0; an em
    // of 13 gives 6.
    m_glyph.advance = std::max(1, m_em / 2);
    m_details.faceName = request.face;
  }
  // Subtracting the same rounded fifth that descender() returns makes the two add up to m_em
  // exactly: 13 splits into 11 and 2.
  int ascender() const override { return m_em - m_em / 5; }
  int descender() const override { return m_em / 5; }
  int emHeight() const override { return m_em; }
  int averageCharWidth() const override { return m_glyph.advance; }
  int maxCharWidth() const override { return m_glyph.advance; }
  int externalLeading() const override { return 0; }
  bool fixedPitch() const override { return true; }
  const FontRequest& request() const override { return m_request; }
  std::string familyName() const override { return m_request.face; }
  const FaceDetails& details() const override { return m_details; }
  const Glyph& glyph(std::uint8_t) const override { return m_glyph; }
  int kerning(std::uint8_t, std::uint8_t) const override { return 0; }
  int textWidth(std::string_view text) const override {
    return static_cast<int>(text.size()) * m_glyph.advance;
  }

 private:
  FontRequest m_request;
  int m_em;
  Glyph m_glyph;
  FaceDetails m_details;
};

// Every input that can change the resulting font must be in the key, or two different fonts would
// share one entry. The file is there because a face name can resolve to another file once a
// private face is added, and crisp because its setting can change between calls. The face is
// lowercased, so spellings that differ only in case share a font.
std::string cacheKey(const FontRequest& r, int dpiX, int dpiY, const std::string& file, bool crisp) {
  std::string key = lowerCase(r.face) + '|' + file + '|' + std::to_string(r.pointSize) + '|' +
                    std::to_string(r.pixelHeight) + '|' + std::to_string(dpiX) + 'x' + std::to_string(dpiY) +
                    '|';
  key += r.bold ? 'b' : '-';
  key += r.italic ? 'i' : '-';
  key += r.underscore ? 'u' : '-';
  key += r.strikeout ? 's' : '-';
  key += r.outline ? 'o' : '-';
  key += crisp ? 'c' : '-';
  return key;
}

// A value out of range is replaced, not clamped: 700 becomes 96, not 600.
int sanitiseDpi(int dpi) {
  return dpi >= 36 && dpi <= 600 ? dpi : 96;
}

std::shared_ptr<const Font> cachedOrOpen(const FaceFile& face, const FontRequest& request, int dpiX,
                                         int dpiY) {
  FontSystem& sys = fontSystem();
  // Read once, so that the key and the opened font agree even if the setting changes meanwhile.
  const bool crisp = drawnCrisp(request.face);
  const std::string key = cacheKey(request, dpiX, dpiY, face.file + '#' + std::to_string(face.index), crisp);
  {
    std::lock_guard lock(sys.cacheMutex);
    if (auto it = sys.cache.find(key); it != sys.cache.end()) {
      return it->second;
    }
  }
  // The file is opened with cacheMutex released, so other threads can still look up fonts. A
  // failure is not cached, and a later request tries again.
  std::shared_ptr<const Font> font = openFaceFile(face, request, dpiX, dpiY, crisp);
  if (!font) {
    return nullptr;
  }
  std::lock_guard lock(sys.cacheMutex);
  // Another thread may have opened the same font meanwhile; the first one stays.
  return sys.cache.emplace(key, std::move(font)).first->second;
}

}  // namespace

std::shared_ptr<const Font> openFont(const FontRequest& request, int dpiX, int dpiY) {
  dpiX = sanitiseDpi(dpiX);
  dpiY = sanitiseDpi(dpiY);
  FontSystem& sys = fontSystem();
  FaceFile face;
  bool found = false;
  {
    std::lock_guard lock(sys.mutex);
    found = resolveCachedLocked(sys, request, face);
    if (!found) {
      // Only the face is replaced, so the style and size still take part in the match. The
      // original request goes on to cachedOrOpen, which decides crispness by the name asked for.
      FontRequest fallback = request;
      fallback.face = "System Proportional";
      found = resolveCachedLocked(sys, fallback, face);
    }
  }
  if (found) {
    if (auto font = cachedOrOpen(face, request, dpiX, dpiY)) {
      return font;
    }
  }
  // Reached also when a resolved face fails to open. Height follows the vertical resolution, so
  // dpiX plays no part.
  const int em = request.pixelHeight > 0 ? request.pixelHeight : pointsToPels(request.pointSize, dpiY);
  return std::make_shared<EmptyFont>(request, std::clamp(em, 1, kMaxPels));
}

std::shared_ptr<const Font> defaultFont() {
  FontRequest request;
  request.face = "System Proportional";
  request.pointSize = 10;
  const int dpi = screenFontDpi();
  return openFont(request, dpi, dpi);
}

// A caller that keeps a font should read the count before opening it; read afterwards, a face
// added in between would go unnoticed.
unsigned fontsGeneration() {
  return fontSystem().generation.load(std::memory_order_acquire);
}

}  // namespace pm::fonts
