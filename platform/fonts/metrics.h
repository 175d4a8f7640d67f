// Font metrics and the font catalogue in PM's records: FONTMETRICS from a Font, the list that
// GpiQueryFonts answers, and FATTRS turned into a FontRequest.
//
// The catalogue is built once per process (from fontconfig) and never changes afterwards, so
// its order is stable for the whole run; every function here is safe on any thread.
#ifndef PM_FONTS_METRICS_H
#define PM_FONTS_METRICS_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font.h"
#include "pm/gpifont.h"

namespace pm::fonts {

// Fills every field of FONTMETRICS for a font opened at dpiX by dpiY. lMatch is left 0 (the
// caller sets it when it knows the catalogue entry).
void fillFontMetrics(const Font& font, int dpiX, int dpiY, FONTMETRICS& out);

// One font of the catalogue.
struct CatalogueEntry {
  std::string face;     // the face name as GpiQueryFonts reports it (szFacename)
  std::string family;   // szFamilyname
  bool outline = true;  // FM_DEFN_OUTLINE
  int designDpiX = 0;   // bitmap strikes: their design resolution; outlines: 0 (any)
  int designDpiY = 0;
  int pixelHeight = 0;    // bitmap strikes: the strike's em height in pels
  FONTMETRICS metrics{};  // as GpiQueryFonts copies it (at the screen resolution for outlines)
};

// The public catalogue, in its stable order: first the PM face names this system serves from
// outline fonts ("System Proportional", "System Monospaced", "Helv", "Courier", "Tms Rmn"...),
// then every outline face fontconfig finds, sorted by name, then the bitmap strikes, sorted by
// name and size. Then the private fonts, in the order they were added. lMatch of entry i is
// i + 1. Outline metrics are those of the nominal 12-point size at the given resolution.
std::vector<CatalogueEntry> fontCatalogue(int dpiX, int dpiY);

// The same catalogue without a copy: made and numbered once per resolution, and again only
// after a private font was added. publicCount entries come first, the private ones after.
struct NumberedCatalogue {
  std::shared_ptr<const std::vector<CatalogueEntry>> entries;
  std::size_t publicCount = 0;
};
NumberedCatalogue numberedCatalogue(int dpiX, int dpiY);

// Adds the faces of a font file to the process's private fonts (QF_PRIVATE); false when
// FreeType cannot read it. Its faces can be selected by face name from then on.
bool addPrivateFontFile(const std::string& path);

// GpiQueryFonts over the catalogue: QF_PUBLIC lists the system's fonts, QF_PRIVATE the
// process's own (QF_NO_GENERIC and QF_NO_DEVICE change nothing here), an optional face name
// (compared case-insensitively), the count in and out as GpiQueryFonts defines it. Returns the
// number of matching fonts not copied, or -1 for bad arguments.
LONG queryFonts(ULONG options, const char* faceName, LONG* requested, LONG metricsLength, FONTMETRICS* out,
                int dpiX, int dpiY);

// The default dialog font, "10.System Proportional", at the screen's resolution: its average
// character width and its height (lMaxBaselineExt). A dialog unit is a quarter of the width
// across and an eighth of the height up.
inline constexpr const char* kDialogFontText = "10.System Proportional";
struct DialogFontSize {
  int averageCharWidth = 0;
  int height = 0;
};
DialogFontSize dialogFontSize();
// The same sizes for the font a font text ("18.Helv") names at the screen's resolution; those
// of the default dialog font when the text names none.
DialogFontSize fontTextSize(std::string_view fontText);

// The request that FATTRS makes: face, em height in pels from lMaxBaselineExt (0 means the
// face's default size), attributes from fsSelection. An lMatch of a bitmap strike that
// GpiQueryFonts listed under that face selects the strike's own size.
FontRequest requestFromAttrs(const FATTRS& attrs);

}  // namespace pm::fonts

#endif
