// Tests of the font catalogue as GpiQueryFonts lists it: counts, records, order, face filter,
// private fonts and bitmap strikes with their design resolution.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "core/shared_surface.h"
#include "core/thread_state.h"
#include "fonts/metrics.h"
#include "gpi/window_ps.h"
#include "pm/gpi.h"
#include "pm/gpifont.h"
#include "pm/pmerr.h"

namespace pm::fonts {
namespace {

std::vector<FONTMETRICS> query(ULONG options, const char* face, int dpi = 96) {
  LONG count = 0;
  const LONG total = queryFonts(options, face, &count, sizeof(FONTMETRICS), nullptr, dpi, dpi);
  EXPECT_GE(total, 0);
  std::vector<FONTMETRICS> out(static_cast<std::size_t>(std::max(total, 0)));
  count = total;
  if (total > 0) {
    EXPECT_EQ(queryFonts(options, face, &count, sizeof(FONTMETRICS), out.data(), dpi, dpi), 0);
    EXPECT_EQ(count, total);
  }
  return out;
}

TEST(QueryFontsTest, CountsThenCopiesOutlineFacesInAStableOrder) {
  const std::vector<FONTMETRICS> fonts = query(QF_PUBLIC | QF_PRIVATE, nullptr);
  ASSERT_GE(fonts.size(), 9U);  // the PM faces and at least the DejaVu faces
  EXPECT_STREQ(fonts[0].szFacename, "System Proportional");
  EXPECT_STREQ(fonts[1].szFacename, "System Monospaced");
  bool sawDejaVu = false;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    EXPECT_EQ(fonts[i].lMatch, static_cast<LONG>(i + 1));
    if (std::strncmp(fonts[i].szFacename, "DejaVu", 6) == 0) {
      sawDejaVu = true;
      EXPECT_EQ(fonts[i].fsDefn & FM_DEFN_OUTLINE, FM_DEFN_OUTLINE) << fonts[i].szFacename;
      EXPECT_EQ(fonts[i].sNominalPointSize, 120);
    }
  }
  EXPECT_TRUE(sawDejaVu);
  const std::vector<FONTMETRICS> again = query(QF_PUBLIC | QF_PRIVATE, nullptr);
  ASSERT_EQ(again.size(), fonts.size());
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    EXPECT_STREQ(again[i].szFacename, fonts[i].szFacename);
  }
}

TEST(QueryFontsTest, FiltersByFaceNameAndCopiesNoMoreThanAskedFor) {
  const std::vector<FONTMETRICS> helv = query(QF_PUBLIC, "helv");
  ASSERT_EQ(helv.size(), 1U);
  EXPECT_STREQ(helv[0].szFacename, "Helv");
  EXPECT_TRUE(query(QF_PUBLIC, "No Such Face").empty());
  EXPECT_TRUE(query(0, nullptr).empty());

  // Asking for 2 of many: 2 copied, the rest counted as not copied.
  std::vector<FONTMETRICS> two(3);
  std::memset(&two[2], 0x5A, sizeof two[2]);
  LONG count = 2;
  const LONG total = static_cast<LONG>(query(QF_PUBLIC, nullptr).size());
  EXPECT_EQ(queryFonts(QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), two.data(), 96, 96), total - 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&two[2])[0], 0x5A);  // nothing written past the records

  // A short record length copies that many bytes of each record, records that far apart.
  std::vector<unsigned char> names(std::size_t{2} * 64, 0xEE);
  count = 2;
  queryFonts(QF_PUBLIC, nullptr, &count, 64, reinterpret_cast<FONTMETRICS*>(names.data()), 96, 96);
  EXPECT_STREQ(reinterpret_cast<char*>(names.data() + 64 + 32), "System Monospaced");

  LONG bad = -1;
  EXPECT_EQ(queryFonts(QF_PUBLIC, nullptr, &bad, sizeof(FONTMETRICS), two.data(), 96, 96), -1);
  EXPECT_EQ(queryFonts(QF_PUBLIC, nullptr, nullptr, sizeof(FONTMETRICS), two.data(), 96, 96), -1);
  count = 1;
  EXPECT_EQ(queryFonts(QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr, 96, 96), -1);
}

// A two-glyph BDF font of one 8-pel strike designed for 75 dpi.
const char kBitmapFont[] = R"(STARTFONT 2.1
FONT -plenora-testbitmap-medium-r-normal--8-80-75-75-c-40-iso8859-1
SIZE 8 75 75
FONTBOUNDINGBOX 4 8 0 -1
STARTPROPERTIES 7
FAMILY_NAME "Plenora Test Bitmap"
WEIGHT_NAME "Medium"
PIXEL_SIZE 8
RESOLUTION_X 75
RESOLUTION_Y 75
FONT_ASCENT 7
FONT_DESCENT 1
ENDPROPERTIES
CHARS 2
STARTCHAR space
ENCODING 32
SWIDTH 500 0
DWIDTH 4 0
BBX 4 8 0 -1
BITMAP
00
00
00
00
00
00
00
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 4 0
BBX 4 8 0 -1
BITMAP
60
90
90
F0
90
90
00
00
ENDCHAR
ENDFONT
)";

TEST(QueryFontsTest, PrivateBitmapStrikesCarryTheirDesignResolution) {
  const std::size_t publicCount = query(QF_PUBLIC, nullptr).size();
  char path[] = "/tmp/plenora-font-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  std::ofstream(path) << kBitmapFont;
  // Asked for before the file is added, the name falls back to the system face.
  FontRequest request;
  ASSERT_TRUE(parseFontText("6.Plenora Test Bitmap", request));
  EXPECT_TRUE(openFont(request, 96, 96)->details().scalable);
  // So does a window space whose font presentation parameter names it; one handed out after
  // the file is added has the added face (the font a window space opened is not kept past it).
  const auto windowFontIsOutline = [] {
    auto surface = std::make_shared<core::SharedSurface>();
    surface->surface = core::Surface(8, 8);
    gpi::DrawTarget target;
    target.surface = surface;
    target.clip = core::Region(RECTL{0, 0, 8, 8});
    target.fontNameSize = "6.Plenora Test Bitmap";
    const HPS hps = gpi::createWindowPS(target);
    FONTMETRICS m{};
    GpiQueryFontMetrics(hps, sizeof m, &m);
    gpi::releaseWindowPS(hps);
    return (m.fsDefn & FM_DEFN_OUTLINE) != 0;
  };
  EXPECT_TRUE(windowFontIsOutline());
  EXPECT_TRUE(windowFontIsOutline());
  ASSERT_TRUE(addPrivateFontFile(path));
  EXPECT_FALSE(windowFontIsOutline());
  EXPECT_FALSE(addPrivateFontFile("/nonexistent/font.bdf"));

  const std::vector<FONTMETRICS> own = query(QF_PRIVATE, nullptr);
  ASSERT_EQ(own.size(), 1U);
  EXPECT_STREQ(own[0].szFacename, "Plenora Test Bitmap");
  EXPECT_EQ(own[0].fsDefn & FM_DEFN_OUTLINE, 0);
  EXPECT_EQ(own[0].sXDeviceRes, 75);
  EXPECT_EQ(own[0].sYDeviceRes, 75);
  EXPECT_EQ(own[0].lEmHeight, 8);
  EXPECT_EQ(own[0].sNominalPointSize, 77);  // 8 pels at 75 dpi
  EXPECT_EQ(query(QF_PUBLIC, nullptr).size(), publicCount);
  const std::vector<FONTMETRICS> all = query(QF_PUBLIC | QF_PRIVATE, nullptr);
  ASSERT_EQ(all.size(), publicCount + 1);
  EXPECT_EQ(all.back().lMatch, static_cast<LONG>(publicCount + 1));

  // The face can be chosen by its name now.
  const auto font = openFont(request, 96, 96);
  EXPECT_EQ(font->details().scalable, false);
  EXPECT_EQ(font->glyph('A').advance, 4);
  // Chosen by its lMatch, the strike keeps its design resolution and size.
  FATTRS attrs{};
  std::memcpy(attrs.szFacename, "Plenora Test Bitmap", 20);
  attrs.lMatch = all.back().lMatch;
  const FontRequest matched = requestFromAttrs(attrs);
  EXPECT_EQ(matched.pixelHeight, 8);
  FONTMETRICS m;
  fillFontMetrics(*openFont(matched, 96, 96), 96, 96, m);
  EXPECT_EQ(m.sYDeviceRes, 75);
  EXPECT_EQ(m.sNominalPointSize, 77);

  // The added file was read once: the name now leading to a FIFO neither blocks a later open
  // of its face nor adds anything. A hang shows as a failure, released through the FIFO's
  // other end.
  std::remove(path);
  ASSERT_EQ(mkfifo(path, 0600), 0);
  auto later = std::async(std::launch::async, [&] {
    const bool added = addPrivateFontFile(path);
    return std::pair(added, openFont(request, 75, 75)->details().scalable);
  });
  if (later.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "a FIFO named as a font file blocked";
    const int other = open(path, O_RDWR | O_NONBLOCK);
    close(other);
  }
  EXPECT_EQ(later.get(), std::pair(false, false));
  EXPECT_EQ(query(QF_PRIVATE, nullptr).size(), 1U);
  std::remove(path);
}

// The two-step walk that font enumeration does: count, then fetch into a buffer of that size,
// on the memory space a program keeps for measuring. A handle that is no space is refused.
TEST(QueryFontsTest, GpiQueryFontsCountsThenFillsAtTheScreenResolution) {
  const HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
  SIZEL size{0, 0};
  const HPS hps = GpiCreatePS(0, hdc, &size, PU_PELS | GPIA_ASSOC);
  ASSERT_NE(hps, 0U);
  LONG count = 0;
  const LONG total =
      GpiQueryFonts(hps, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), nullptr);
  ASSERT_GT(total, 0);
  std::vector<FONTMETRICS> fonts(static_cast<std::size_t>(total));
  count = total;
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), fonts.data()),
            0);
  EXPECT_EQ(count, total);
  EXPECT_EQ(fonts[0].sXDeviceRes, 96);
  EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, nullptr, sizeof(FONTMETRICS), nullptr), -1);
  EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INVALID_PARAMETERS);

  GpiDestroyPS(hps);
  DevCloseDC(hdc);
  for (const HPS bad : {HPS{0}, HPS{0x1234}, hps}) {
    count = 0;
    EXPECT_EQ(GpiQueryFonts(bad, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr), GPI_ALTERROR)
        << bad;
    EXPECT_EQ(ERRORIDERROR(core::takeError()), PMERR_INVALID_HPS) << bad;
  }
}

TEST(QueryFontsTest, FontAttributesBecomeARequest) {
  FATTRS attrs{};
  attrs.usRecordLength = sizeof attrs;
  attrs.fsSelection = FATTR_SEL_UNDERSCORE | FATTR_SEL_BOLD;
  std::memcpy(attrs.szFacename, "Courier", 8);
  attrs.lMaxBaselineExt = 16;
  FontRequest r = requestFromAttrs(attrs);
  EXPECT_EQ(r.face, "Courier");
  EXPECT_EQ(r.pixelHeight, 16);
  EXPECT_TRUE(r.underscore);
  EXPECT_TRUE(r.bold);
  EXPECT_FALSE(r.italic);
  // A 32-character name fills the field without a terminator.
  std::memset(attrs.szFacename, 'x', sizeof attrs.szFacename);
  EXPECT_EQ(requestFromAttrs(attrs).face, std::string(32, 'x'));
}

}  // namespace
}  // namespace pm::fonts
