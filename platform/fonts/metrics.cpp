// FONTMETRICS from fonts, the font catalogue that GpiQueryFonts lists, and FATTRS as a request.
#include "fonts/metrics.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "core/platform_lock.h"
#include "fonts/font_files.h"

namespace pm::fonts {

namespace {

// The PM face names served from outline fonts, listed first in the catalogue.
constexpr const char* kPmFaces[] = {
    "System Proportional", "System Monospaced", "Helv",    "Courier", "Tms Rmn",
    "Helvetica",           "Times New Roman",   "WarpSans"};

// An outline face has no size of its own, so its catalogue metrics are taken at this one.
constexpr int kNominalPoints = 12;

// Copies a name into a FACESIZE field, terminated; true when it had to be cut.
bool copyName(CHAR (&field)[FACESIZE], const std::string& name) {
  // Clearing the field first supplies the terminator, as at most one byte less than its size is
  // copied. A 40-character name in a 32-byte field keeps 31 characters and reports the cut.
  std::memset(field, 0, sizeof field);
  const std::size_t n = std::min(name.size(), sizeof field - 1);
  std::memcpy(field, name.data(), n);
  return n < name.size();
}

// Values out of range stop at the limits instead of wrapping: 40000 becomes 32767, not a negative
// number.
SHORT toShort(long v) {
  return static_cast<SHORT>(std::clamp(v, -32768L, 32767L));
}

// Compares names without regard to ASCII case. The lengths are compared first because std::equal
// reads as many characters of the second name as the first one has.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Builds one catalogue entry. For a bitmap strike the resolution passed is the strike's own, and
// it is kept with the pixel height so that the strike can be asked for again.
CatalogueEntry entryFor(const Font& font, const std::string& face, const std::string& family, int dpiX,
                        int dpiY) {
  CatalogueEntry e;
  e.face = face;
  e.family = family;
  e.outline = font.details().scalable;
  if (!e.outline) {
    e.designDpiX = dpiX;
    e.designDpiY = dpiY;
    e.pixelHeight = font.emHeight();
  }
  // This clears the whole record and writes names of its own, so the catalogue's names and the
  // truncation flags have to be set after it.
  fillFontMetrics(font, dpiX, dpiY, e.metrics);
  const bool faceCut = copyName(e.metrics.szFacename, face);
  const bool familyCut = copyName(e.metrics.szFamilyname, family);
  e.metrics.fsType = static_cast<USHORT>(e.metrics.fsType | (faceCut ? FM_TYPE_FACETRUNC : 0) |
                                         (familyCut ? FM_TYPE_FAMTRUNC : 0));
  return e;
}

// The entries of one font file: one outline entry, or one per bitmap strike.
void addFaceEntries(const FaceFile& file, int dpiX, int dpiY, std::vector<CatalogueEntry>& outlines,
                    std::vector<CatalogueEntry>& strikes) {
  FontRequest request;
  request.face = file.face;
  if (file.scalable) {
    request.pointSize = kNominalPoints;
    // A file that FreeType cannot open gives no entry rather than failing the whole catalogue.
    if (auto font = openFaceFile(file, request, dpiX, dpiY, drawnCrisp(request.face))) {
      outlines.push_back(entryFor(*font, file.face, file.family, dpiX, dpiY));
    }
    return;
  }
  // Each strike is opened at its own height and resolution, so the font selects a strike of
  // exactly that height and its metrics are the real ones.
  for (const Strike& s : strikesOf(file)) {
    request.pixelHeight = s.pixelHeight;
    if (auto font = openFaceFile(file, request, s.dpiX, s.dpiY, drawnCrisp(request.face))) {
      strikes.push_back(entryFor(*font, file.face, file.family, s.dpiX, s.dpiY));
    }
  }
}

// Lists the PM names first, under those names rather than the names of the files that serve them,
// then the system's outline faces, then its bitmap strikes.
std::vector<CatalogueEntry> buildPublic(int dpiX, int dpiY) {
  std::vector<CatalogueEntry> out;
  for (const char* name : kPmFaces) {
    FontRequest request;
    request.face = name;
    request.pointSize = kNominalPoints;
    out.push_back(entryFor(*openFont(request, dpiX, dpiY), name, name, dpiX, dpiY));
  }
  std::vector<CatalogueEntry> outlines;
  std::vector<CatalogueEntry> strikes;
  std::vector<FaceFile> files = listSystemFaces();
  // fontconfig's order depends on its cache; sorting makes the catalogue's order stable.
  std::sort(files.begin(), files.end(), [](const FaceFile& a, const FaceFile& b) {
    // Sorting by face name first makes copies of a face neighbours, which the duplicate check in
    // the loop below depends on.
    return std::tie(a.face, a.file, a.index) < std::tie(b.face, b.file, b.index);
  });
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The same face installed twice (another format, another folder) is listed once.
    if (i > 0 && files[i].face == files[i - 1].face && files[i].scalable == files[i - 1].scalable) {
      continue;
    }
    addFaceEntries(files[i], dpiX, dpiY, outlines, strikes);
  }
  // Strikes of a face run from small to large, also when they come from several files; equal ones
  // keep the order of the files.
  std::stable_sort(strikes.begin(), strikes.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
    return std::tie(a.face, a.pixelHeight) < std::tie(b.face, b.pixelHeight);
  });
  out.insert(out.end(), outlines.begin(), outlines.end());
  out.insert(out.end(), strikes.begin(), strikes.end());
  return out;
}

// The public part of the catalogue per resolution, built on first use.
const std::vector<CatalogueEntry>& publicCatalogue(int dpiX, int dpiY) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, std::vector<CatalogueEntry>>* built =
      new std::map<std::pair<int, int>, std::vector<CatalogueEntry>>;
  // Held while the catalogue is built, so two threads do not build the same one. Building takes
  // the font system's lock inside this one, so the two must not be taken the other way round.
  core::PlatformLock lock(mutex);
  auto it = built->find({dpiX, dpiY});
  if (it == built->end()) {
    it = built->emplace(std::make_pair(dpiX, dpiY), buildPublic(dpiX, dpiY)).first;
  }
  // The reference stays valid after the lock is released: entries are neither changed nor erased
  // once built, and a std::map does not move its elements.
  return it->second;
}

// The private faces in the order they were added, outlines before strikes. Nothing is remembered
// here; numberedCatalogue keeps the result.
std::vector<CatalogueEntry> privateCatalogue(int dpiX, int dpiY) {
  std::vector<CatalogueEntry> outlines;
  std::vector<CatalogueEntry> strikes;
  for (const FaceFile& file : privateFaces()) {
    addFaceEntries(file, dpiX, dpiY, outlines, strikes);
  }
  outlines.insert(outlines.end(), strikes.begin(), strikes.end());
  return outlines;
}

// The whole catalogue at a resolution, public then private, numbered once. Private fonts are
// only ever added, so their count tells whether the private part is still the one numbered.
struct Numbered {
  // How many private faces there were when this catalogue was numbered, counted in faces and not
  // in entries, as one bitmap face can have several strikes.
  std::size_t privateFaces = 0;
  NumberedCatalogue catalogue;
};

}  // namespace

// The result shares its entries with the stored catalogue. A rebuild makes a new list instead of
// changing the old one, so a caller still reading the earlier list is not disturbed.
NumberedCatalogue numberedCatalogue(int dpiX, int dpiY) {
  static std::mutex mutex;
  static auto* built = new std::map<std::pair<int, int>, Numbered>;
  // Counted before the list is built. If the count is 2 and a third face arrives during the build,
  // 2 is stored, the next call sees 3 and builds again; counting afterwards could mark a list
  // without the new face as current.
  const std::size_t privateCount = privateFaces().size();
  core::PlatformLock lock(mutex);
  auto it = built->find({dpiX, dpiY});
  if (it != built->end() && it->second.privateFaces == privateCount) {
    return it->second.catalogue;
  }
  auto entries = std::make_shared<std::vector<CatalogueEntry>>(publicCatalogue(dpiX, dpiY));
  const std::size_t publicCount = entries->size();
  std::vector<CatalogueEntry> own = privateCatalogue(dpiX, dpiY);
  entries->insert(entries->end(), own.begin(), own.end());
  // Numbers start at 1, so that 0 can mean no particular font; requestFromAttrs subtracts the 1
  // again. With the private entries last, adding one leaves the public numbers as they were.
  for (std::size_t i = 0; i < entries->size(); ++i) {
    (*entries)[i].metrics.lMatch = static_cast<LONG>(i + 1);
  }
  Numbered& slot = (*built)[{dpiX, dpiY}];
  slot.privateFaces = privateCount;
  slot.catalogue = NumberedCatalogue{std::move(entries), publicCount};
  return slot.catalogue;
}

// Clears the record first, so fields not set below read as zero, among them lMatch, which
// numberedCatalogue fills in later.
void fillFontMetrics(const Font& font, int dpiX, int dpiY, FONTMETRICS& out) {
  std::memset(&out, 0, sizeof out);
  const FontRequest& request = font.request();
  const FaceDetails& d = font.details();
  // A PM face name is reported in its own spelling, whatever case the request used.
  std::string face = d.faceName.empty() ? request.face : d.faceName;
  for (const char* name : kPmFaces) {
    if (sameName(name, request.face)) {
      face = name;
    }
  }
  copyName(out.szFamilyname, font.familyName());
  copyName(out.szFacename, face);
  out.usCodePage = 850;
  out.lEmHeight = font.emHeight();
  out.lXHeight = d.xHeight;
  out.lMaxAscender = font.ascender();
  out.lMaxDescender = font.descender();
  out.lLowerCaseAscent = d.lowerCaseAscent;
  out.lLowerCaseDescent = d.lowerCaseDescent;
  out.lMaxBaselineExt = font.ascender() + font.descender();
  // The part of the line height beyond the em: ascender 15 and descender 4 make 19, and an em of
  // 16 leaves 3. It is not allowed to go negative.
  out.lInternalLeading = std::max(0, out.lMaxBaselineExt - out.lEmHeight);
  out.lExternalLeading = font.externalLeading();
  out.lAveCharWidth = font.averageCharWidth();
  out.lMaxCharInc = font.maxCharWidth();
  // A fixed-pitch font advances by its one character width. Otherwise the em height is converted
  // to the horizontal resolution: 16 pels at 120 by 96 dpi give 20.
  out.lEmInc = font.fixedPitch() ? font.averageCharWidth() : font.emHeight() * dpiX / std::max(1, dpiY);
  out.usWeightClass = static_cast<USHORT>(d.weightClass);
  out.usWidthClass = static_cast<USHORT>(d.widthClass);
  // A bitmap strike keeps the resolution it was drawn for, whatever device shows it.
  out.sXDeviceRes = toShort(!d.scalable && d.designDpiX > 0 ? d.designDpiX : dpiX);
  out.sYDeviceRes = toShort(!d.scalable && d.designDpiY > 0 ? d.designDpiY : dpiY);
  // Code points are offsets from sFirstChar: the font covers bytes 1 to 255, '?' stands in for a
  // missing glyph and the space is the break character.
  out.sFirstChar = 1;
  out.sLastChar = 254;
  out.sDefaultChar = '?' - 1;
  out.sBreakChar = ' ' - 1;
  const long resY = out.sYDeviceRes;
  // In tenths of a point, 720 to the inch, rounded to the nearest: 16 pels at 96 dpi give (11520 +
  // 48) / 96, which is 120 or 12 points. It uses the device resolution set just above, so a strike
  // is sized by the resolution it was drawn for.
  const long decipoints = request.pixelHeight > 0
                              ? (static_cast<long>(request.pixelHeight) * 720 + resY / 2) / std::max(1L, resY)
                              : static_cast<long>(request.pointSize) * 10;
  out.sNominalPointSize = toShort(decipoints);
  // An outline face is offered from 1 to 720 points; a strike has one size, so its minimum and
  // maximum equal the nominal size.
  out.sMinimumPointSize = d.scalable ? SHORT{10} : out.sNominalPointSize;
  out.sMaximumPointSize = d.scalable ? SHORT{7200} : out.sNominalPointSize;
  out.fsType =
      static_cast<USHORT>((font.fixedPitch() ? FM_TYPE_FIXED : 0) | (d.kerning ? FM_TYPE_KERNING : 0));
  out.fsDefn = d.scalable ? FM_DEFN_OUTLINE : 0;
  // Italic and bold are reported when either the face has them or the request asked for them;
  // underscore, outline and strikeout come from the request alone.
  out.fsSelection = static_cast<USHORT>(
      ((d.italic || request.italic) ? FM_SEL_ITALIC : 0) | (request.underscore ? FM_SEL_UNDERSCORE : 0) |
      (request.outline ? FM_SEL_OUTLINE : 0) | (request.strikeout ? FM_SEL_STRIKEOUT : 0) |
      ((d.bold || request.bold) ? FM_SEL_BOLD : 0));
  out.lSubscriptXSize = d.subscriptXSize;
  out.lSubscriptYSize = d.subscriptYSize;
  out.lSubscriptXOffset = d.subscriptXOffset;
  out.lSubscriptYOffset = d.subscriptYOffset;
  out.lSuperscriptXSize = d.superscriptXSize;
  out.lSuperscriptYSize = d.superscriptYSize;
  out.lSuperscriptXOffset = d.superscriptXOffset;
  out.lSuperscriptYOffset = d.superscriptYOffset;
  out.lUnderscoreSize = d.underscoreSize;
  out.lUnderscorePosition = d.underscorePosition;
  out.lStrikeoutSize = d.strikeoutSize;
  out.lStrikeoutPosition = d.strikeoutPosition;
  out.sKerningPairs = toShort(d.kerningPairs);
  out.sFamilyClass = toShort(d.familyClass);
  // The PANOSE fields are single bytes in a row, so the array is copied over them starting at the
  // first.
  BYTE* panose = &out.panose.bFamilyType;
  std::memcpy(panose, d.panose, sizeof d.panose);
}

std::vector<CatalogueEntry> fontCatalogue(int dpiX, int dpiY) {
  return *numberedCatalogue(dpiX, dpiY).entries;
}

// Copies matching metrics to the caller and returns how many did not fit, or -1 for bad arguments.
// `requested` holds the room on entry and the number copied on return; zero on entry asks just for
// the count and needs no buffer.
LONG queryFonts(ULONG options, const char* faceName, LONG* requested, LONG metricsLength, FONTMETRICS* out,
                int dpiX, int dpiY) {
  if (!requested || *requested < 0 || metricsLength < 0 || (*requested > 0 && (!out || metricsLength == 0))) {
    return -1;
  }
  // This local copy has to live to the end of the function: `matching` points into its entries.
  const NumberedCatalogue catalogue = numberedCatalogue(dpiX, dpiY);
  const std::size_t publicCount = catalogue.publicCount;
  const std::vector<CatalogueEntry>& all = *catalogue.entries;
  std::vector<const FONTMETRICS*> matching;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const bool isPublic = i < publicCount;
    if ((isPublic && (options & QF_PUBLIC) == 0) || (!isPublic && (options & QF_PRIVATE) == 0)) {
      continue;
    }
    // A null or empty name matches every face. The comparison is with the name as it stands in the
    // record, which may have been cut to fit.
    if (faceName && *faceName && !sameName(all[i].metrics.szFacename, faceName)) {
      continue;
    }
    matching.push_back(&all[i].metrics);
  }
  const auto total = static_cast<LONG>(matching.size());
  if (*requested == 0) {
    return total;
  }
  const LONG copied = std::min(*requested, total);
  // Records lie lMetricsLength bytes apart; each gets at most the whole FONTMETRICS.
  const std::size_t bytes = std::min(static_cast<std::size_t>(metricsLength), sizeof(FONTMETRICS));
  auto* base = reinterpret_cast<unsigned char*>(out);
  for (LONG i = 0; i < copied; ++i) {
    // A caller with a shorter record gets its first bytes: with a length of 100, record 2 starts
    // at byte 200 and 100 bytes are written. With a longer one the rest of each record is left
    // untouched.
    std::memcpy(base + static_cast<std::size_t>(i) * static_cast<std::size_t>(metricsLength),
                matching[static_cast<std::size_t>(i)], bytes);
  }
  *requested = copied;
  // With 30 matches and room for 10, `requested` becomes 10 and the result is 20.
  return total - copied;
}

FontRequest requestFromAttrs(const FATTRS& attrs) {
  FontRequest r;
  // The name may fill its field without a terminator, so the search for the end stops at the
  // field's size.
  r.face.assign(attrs.szFacename, strnlen(attrs.szFacename, sizeof attrs.szFacename));
  if (r.face.empty()) {
    r.face = "System Proportional";
  }
  // Zero or a negative height becomes 0, which leaves the size to the request's point size.
  r.pixelHeight = std::max<LONG>(0, attrs.lMaxBaselineExt);
  // lMatch names a font that GpiQueryFonts listed: a bitmap strike is taken at its own size.
  if (attrs.lMatch > 0) {
    // A match number is looked up in the catalogue at the screen's resolution, as the numbering is
    // kept separately for each resolution.
    const int dpi = screenFontDpi();
    const NumberedCatalogue catalogue = numberedCatalogue(dpi, dpi);
    const std::vector<CatalogueEntry>& all = *catalogue.entries;
    const auto i = static_cast<std::size_t>(attrs.lMatch - 1);
    // The number counts only if it is in range and the entry has the requested name, so one that
    // belongs to another face is ignored. An outline entry leaves the height from the attributes
    // in force.
    if (i < all.size() && sameName(all[i].face, r.face) && !all[i].outline) {
      r.pixelHeight = all[i].pixelHeight;
    }
  }
  r.italic = (attrs.fsSelection & FATTR_SEL_ITALIC) != 0;
  r.bold = (attrs.fsSelection & FATTR_SEL_BOLD) != 0;
  r.underscore = (attrs.fsSelection & FATTR_SEL_UNDERSCORE) != 0;
  r.strikeout = (attrs.fsSelection & FATTR_SEL_STRIKEOUT) != 0;
  r.outline = (attrs.fsSelection & FATTR_SEL_OUTLINE) != 0;
  return r;
}

DialogFontSize dialogFontSize() {
  return fontTextSize(kDialogFontText);
}

// The average character width and the line height, in pels at the screen's resolution, of the font
// a text names. A text that cannot be parsed is measured as the dialog font instead.
DialogFontSize fontTextSize(std::string_view fontText) {
  FontRequest request;
  if (!parseFontText(fontText, request)) {
    parseFontText(kDialogFontText, request);
  }
  const int dpi = screenFontDpi();
  const std::shared_ptr<const Font> font = openFont(request, dpi, dpi);
  FONTMETRICS m;
  fillFontMetrics(*font, dpi, dpi, m);
  return {m.lAveCharWidth, m.lMaxBaselineExt};
}

}  // namespace pm::fonts
