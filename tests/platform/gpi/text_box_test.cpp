// The text box that GpiQueryTextBox reports is the box that GpiCharStringAt paints: with the
// background mix BM_OVERPAINT the background fills exactly its corners, for monospaced and
// proportional faces, and the current position ends at its concatenation point.
#include <gtest/gtest.h>

#include <memory>

#include "core/shared_surface.h"
#include "gpi/window_ps.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"

namespace {

constexpr std::uint32_t kPaper = 0xFFFFFF;
constexpr std::uint32_t kBox = 0xCCCCCC;

// A window space of its own surface with a font presentation parameter.
class TextCanvas {
 public:
  TextCanvas(int width, int height, const char* font)
      : m_surface(std::make_shared<pm::core::SharedSurface>()) {
    m_surface->surface = pm::core::Surface(width, height, kPaper);
    pm::gpi::DrawTarget target;
    target.surface = m_surface;
    target.clip = pm::core::Region(RECTL{0, 0, width, height});
    target.fontNameSize = font;
    m_hps = pm::gpi::createWindowPS(target);
  }
  ~TextCanvas() { pm::gpi::releaseWindowPS(m_hps); }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;
  HPS hps() const { return m_hps; }
  pm::core::Surface pels() const { return pm::core::SurfaceLock(*m_surface).surface(); }

 private:
  std::shared_ptr<pm::core::SharedSurface> m_surface;
  HPS m_hps = 0;
};

TEST(TextBoxTest, CharStringPaintsTheBoxItsQueryReports) {
  struct Case {
    const char* font;
    const char* text;
  };
  for (const Case& c :
       {Case{"10.System Monospaced", "42%"}, Case{"10.Helv", "Wil1 ."}, Case{"12.Tms Rmn", "Vg|"}}) {
    SCOPED_TRACE(testing::Message() << c.font << " \"" << c.text << "\"");
    TextCanvas canvas(90, 40, c.font);
    const HPS hps = canvas.hps();
    const auto length = static_cast<LONG>(std::char_traits<char>::length(c.text));
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(hps, length, c.text, TXTBOX_COUNT, box));
    // The box stands upright: left and right edges, top and bottom shared by the corners.
    EXPECT_EQ(box[TXTBOX_TOPLEFT].x, box[TXTBOX_BOTTOMLEFT].x);
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, box[TXTBOX_BOTTOMRIGHT].x);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y, box[TXTBOX_TOPRIGHT].y);
    EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, box[TXTBOX_BOTTOMRIGHT].y);
    EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);

    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(hps, 0x000080);
    GpiSetBackColor(hps, static_cast<LONG>(kBox));
    GpiSetBackMix(hps, BM_OVERPAINT);
    const POINTL start{7, 15};
    POINTL at = start;
    ASSERT_EQ(GpiCharStringAt(hps, &at, length, c.text), GPI_OK);
    POINTL end{};
    GpiQueryCurrentPosition(hps, &end);
    EXPECT_EQ(end.x, start.x + box[TXTBOX_CONCAT].x);
    EXPECT_EQ(end.y, start.y + box[TXTBOX_CONCAT].y);

    // Every pel inside the box is painted (background or ink); outside it the background colour
    // never appears. Only the ink of an outline glyph may reach past its cell, as a serif's does.
    const LONG left = start.x + box[TXTBOX_BOTTOMLEFT].x;
    const LONG right = start.x + box[TXTBOX_BOTTOMRIGHT].x;  // excluded
    const LONG bottom = start.y + box[TXTBOX_BOTTOMLEFT].y;
    const LONG top = start.y + box[TXTBOX_TOPLEFT].y;  // excluded
    const pm::core::Surface pels = canvas.pels();
    int background = 0;
    int wrong = 0;
    for (int y = 0; y < pels.height && wrong < 5; ++y) {
      for (int x = 0; x < pels.width && wrong < 5; ++x) {
        const bool inside = x >= left && x < right && y >= bottom && y < top;
        const std::uint32_t pel = pels.at(x, y) & 0xFFFFFFU;
        if (inside ? pel == kPaper : pel == kBox) {
          ADD_FAILURE() << (inside ? "unpainted pel inside" : "background outside") << " the text box at "
                        << x << "," << y;
          ++wrong;
        }
        background += pel == kBox ? 1 : 0;
      }
    }
    EXPECT_GT(background, (right - left) * (top - bottom) / 3) << "the background is there";
  }
}

}  // namespace
