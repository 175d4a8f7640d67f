// Text and fonts of presentation spaces: GpiCharString, GpiQueryTextBox, the logical fonts and
// font metrics, and the window manager's WinDrawText.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/thread_state.h"
#include "fonts/font.h"
#include "fonts/metrics.h"
#include "gpi/drawing.h"
#include "pm/gpifont.h"
#include "pm/pmerr.h"

namespace pm::gpi {

namespace {

// The font of a font text (a window's font presentation parameter; empty or not a font text:
// the default font). A window space is handed out at every paint and opens its font afresh, so
// each thread keeps the last one it opened, for as long as the same text at the same resolution
// would open the same font: no face added since, and the bitmap faces still drawn crisp or
// smooth as then.
std::shared_ptr<const fonts::Font> fontOfText(const std::string& text, int dpi) {
  struct Kept {
    std::string text;
    int dpi = 0;
    unsigned generation = 0;
    bool crisp = false;
    std::shared_ptr<const fonts::Font> font;
  };
  thread_local Kept kept;
  const unsigned generation = fonts::fontsGeneration();
  const bool crisp = fonts::drawnCrisp("System Proportional");
  if (!kept.font || kept.dpi != dpi || kept.generation != generation || kept.crisp != crisp ||
      kept.text != text) {
    fonts::FontRequest request;
    kept.font = !text.empty() && fonts::parseFontText(text, request) ? fonts::openFont(request, dpi, dpi)
                                                                     : fonts::defaultFont();
    kept.text = text;
    kept.dpi = dpi;
    kept.generation = generation;
    kept.crisp = crisp;
  }
  return kept.font;
}

}  // namespace

const fonts::Font& currentFont(PresentationSpace& ps) {
  if (!ps.font) {
    const int dpi = fonts::screenFontDpi();
    const auto logical = ps.logicalFonts.find(ps.attrs.charSet);
    if (ps.attrs.charSet != LCID_DEFAULT && logical != ps.logicalFonts.end()) {
      ps.font = fonts::openFont(fonts::requestFromAttrs(logical->second), dpi, dpi);
    } else {
      static const std::string kNoText;
      ps.font = fontOfText(ps.kind == SpaceKind::Window ? ps.target.fontNameSize : kNoText, dpi);
    }
  }
  return *ps.font;
}

namespace {

// How a run of text is painted.
struct TextPaint {
  std::uint32_t fore = 0;
  std::uint32_t back = 0xFFFFFF;
  LONG mix = FM_OVERPAINT;
  LONG backMix = BM_LEAVEALONE;
  bool halftone = false;  // every other pel, in a checkerboard
};

// The mask of a run in a font. A window draws the same labels at every paint, so each thread
// keeps the masks of the last few short runs it drew (a font's glyphs never change); the
// reference holds until the thread's next call.
const fonts::TextMask& maskOf(const std::shared_ptr<const fonts::Font>& font, std::string_view text) {
  constexpr std::size_t kKept = 16;
  constexpr std::size_t kLongestKept = 64;     // bytes of text
  constexpr std::size_t kLargestKept = 16384;  // pels of mask
  struct Kept {
    std::shared_ptr<const fonts::Font> font;  // keeps the font, so its address names it
    std::string text;
    fonts::TextMask mask;
    std::uint64_t used = 0;
  };
  thread_local std::vector<Kept> kept;
  thread_local std::uint64_t clock = 0;
  thread_local fonts::TextMask unkept;
  if (text.size() > kLongestKept) {
    unkept = fonts::renderText(*font, text);
    return unkept;
  }
  ++clock;
  Kept* oldest = nullptr;
  for (Kept& k : kept) {
    if (k.font == font && k.text == text) {
      k.used = clock;
      return k.mask;
    }
    if (oldest == nullptr || k.used < oldest->used) {
      oldest = &k;
    }
  }
  fonts::TextMask mask = fonts::renderText(*font, text);
  if (mask.coverage.size() > kLargestKept) {
    unkept = std::move(mask);
    return unkept;
  }
  if (kept.size() < kKept) {
    oldest = &kept.emplace_back();
  }
  oldest->font = font;
  oldest->text.assign(text);
  oldest->mask = std::move(mask);
  oldest->used = clock;
  return oldest->mask;
}

// Draws a run with its baseline starting at pen; returns its advance.
LONG drawRun(PresentationSpace& ps, POINTL pen, std::string_view text, const TextPaint& paint,
             const RECTL* within = nullptr) {
  const fonts::Font& font = currentFont(ps);
  const fonts::TextMask& mask = maskOf(ps.font, text);
  paintOn(
      ps,
      [&](Canvas& canvas) {
        if (paint.backMix != BM_LEAVEALONE && mask.advance > 0) {
          // The character boxes: the advance wide, from the descender to the ascender.
          AreaPaint box;
          box.fore = paint.back;
          box.mix = paint.backMix;
          canvas.fillRect(
              RECTL{pen.x, pen.y - font.descender(), pen.x + mask.advance, pen.y + font.ascender()}, box);
        }
        std::vector<std::uint8_t> row(static_cast<std::size_t>(std::max(mask.width, 0)));
        const LONG left = pen.x - mask.originX;
        for (int r = 0; r < mask.height; ++r) {
          const std::uint8_t* coverage = mask.coverage.data() + static_cast<std::size_t>(r) * row.size();
          const LONG y = pen.y + mask.baseline - 1 - r;
          if (paint.halftone) {
            for (int x = 0; x < mask.width; ++x) {
              row[static_cast<std::size_t>(x)] = ((left + x + y) & 1) == 0 ? coverage[x] : 0;
            }
            coverage = row.data();
          }
          canvas.coverageRun(left, y, mask.width, coverage, paint.fore, paint.mix);
        }
      },
      within);
  return mask.advance;
}

TextPaint spaceTextPaint(const PresentationSpace& ps) {
  return TextPaint{foregroundPel(ps), backgroundPel(ps), ps.attrs.mix, primitiveBackMix(ps), false};
}

bool badText(LONG count, PCSZ text) {
  if (count < 0 || (count > 0 && text == nullptr)) {
    core::setError(PMERR_INVALID_PARAMETERS);
    return true;
  }
  return false;
}

}  // namespace
}  // namespace pm::gpi

using pm::gpi::PsAccess;

LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString) {
  PsAccess ps(hps);
  if (!ps || pm::gpi::badText(lCount, pchString)) {
    return GPI_ERROR;
  }
  if (lCount == 0) {
    return GPI_OK;
  }
  const std::string_view text(pchString, static_cast<std::size_t>(lCount));
  LONG advance = 0;
  if (pm::gpi::definingPath(*ps)) {
    // Text adds nothing to a path here; it still moves the position.
    advance = pm::gpi::currentFont(*ps).textWidth(text);
  } else {
    advance = pm::gpi::drawRun(*ps, ps->attrs.position, text, pm::gpi::spaceTextPaint(*ps));
  }
  // The position stops at the coordinate range rather than wrapping round.
  ps->attrs.position.x = static_cast<LONG>(
      std::min<long long>(static_cast<long long>(ps->attrs.position.x) + advance, 0x7FFFFFFFLL));
  return GPI_OK;
}

LONG GpiCharStringAt(HPS hps, PPOINTL pptlStart, LONG lCount, PCSZ pchString) {
  if (pptlStart == nullptr) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  if (!GpiMove(hps, pptlStart)) {
    return GPI_ERROR;
  }
  return GpiCharString(hps, lCount, pchString);
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints) {
  PsAccess ps(hps);
  if (!ps || pm::gpi::badText(lCount1, pchString)) {
    return FALSE;
  }
  if (lCount2 < 0 || lCount2 > TXTBOX_COUNT || (lCount2 > 0 && aptlPoints == nullptr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  const pm::fonts::Font& font = pm::gpi::currentFont(*ps);
  const LONG width =
      lCount1 == 0 ? 0 : font.textWidth(std::string_view(pchString, static_cast<std::size_t>(lCount1)));
  const LONG top = font.ascender();
  const LONG bottom = -font.descender();
  const POINTL box[TXTBOX_COUNT] = {{0, top}, {0, bottom}, {width, top}, {width, bottom}, {width, 0}};
  std::copy(box, box + lCount2, aptlPoints);
  return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if (lMetricsLength < 0 || (lMetricsLength > 0 && pfmMetrics == nullptr)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  const int dpi = pm::fonts::screenFontDpi();
  FONTMETRICS metrics{};
  pm::fonts::fillFontMetrics(pm::gpi::currentFont(*ps), dpi, dpi, metrics);
  std::memcpy(pfmMetrics, &metrics,
              std::min<std::size_t>(static_cast<std::size_t>(lMetricsLength), sizeof metrics));
  return TRUE;
}

LONG GpiCreateLogFont(HPS hps, const STR8* /*pName*/, LONG lLcid, const FATTRS* pfat) {
  PsAccess ps(hps);
  if (!ps) {
    return GPI_ERROR;
  }
  if (pfat == nullptr || lLcid < 1 || lLcid > LCID_MAX) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  // The id of the selected font cannot be redefined while it is selected.
  if (ps->attrs.charSet == lLcid) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return GPI_ERROR;
  }
  ps->logicalFonts[lLcid] = *pfat;
  return pfat->szFacename[0] != '\0' ? FONT_MATCH : FONT_DEFAULT;
}

BOOL GpiSetCharSet(HPS hps, LONG llcid) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  if (llcid != LCID_DEFAULT && ps->logicalFonts.count(llcid) == 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  if (ps->attrs.charSet != llcid) {
    ps->attrs.charSet = llcid;
    ps->font.reset();
  }
  return TRUE;
}

BOOL GpiDeleteSetId(HPS hps, LONG lLcid) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  constexpr LONG kAll = -1;
  if (lLcid == kAll) {
    ps->logicalFonts.clear();
  } else if (ps->logicalFonts.erase(lLcid) == 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  if (ps->attrs.charSet != LCID_DEFAULT && ps->logicalFonts.count(ps->attrs.charSet) == 0) {
    ps->attrs.charSet = LCID_DEFAULT;
    ps->font.reset();
  }
  return TRUE;
}

LONG GpiQueryCharSet(HPS hps) {
  PsAccess ps(hps);
  // NOLINTNEXTLINE(clang-analyzer-core.NullDereference): operator bool guards the access
  return ps ? ps->attrs.charSet : LCID_ERROR;
}

namespace {

// One line of WinDrawText: the bytes it shows (mnemonic markers taken out), which shown byte
// the mnemonic underlines (-1 for none), and how many bytes of the input it used.
struct DrawnLine {
  std::string shown;
  int mnemonic = -1;
  LONG consumed = 0;
};

DrawnLine takeLine(std::string_view text, bool mnemonics) {
  DrawnLine line;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // The line ends here; its line end is used up with it.
      ++i;
      if (c == '\r' && i < text.size() && text[i] == '\n') {
        ++i;
      }
      break;
    }
    if (mnemonics && c == '~' && i + 1 < text.size()) {
      if (line.mnemonic < 0) {
        line.mnemonic = static_cast<int>(line.shown.size());
      }
      continue;
    }
    line.shown.push_back(c);
  }
  line.consumed = static_cast<LONG>(i);
  return line;
}

// The words of a line that fit a width: shortens the line to them and counts what it used
// (the blanks after the last word included, so the next call starts at the next word). A
// first word that does not fit is kept whole.
void breakToWidth(DrawnLine& line, std::string_view text, bool mnemonics, const pm::fonts::Font& font,
                  LONG width) {
  if (font.textWidth(line.shown) <= width) {
    return;
  }
  // Walk the input again, tracking where the shown text is at each blank.
  std::size_t shownAt = 0;
  std::size_t lastFitShown = 0;
  std::size_t lastFitInput = 0;
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      break;
    }
    if (mnemonics && c == '~' && i + 1 < text.size()) {
      continue;
    }
    if (c == ' ') {
      if (font.textWidth(shown) > width) {
        break;
      }
      lastFitShown = shownAt;
      std::size_t j = i;
      while (j < text.size() && text[j] == ' ') {
        ++j;
      }
      lastFitInput = j;
    }
    shown.push_back(c);
    ++shownAt;
  }
  if (lastFitInput == 0) {
    // Not even one word fits: show the first word alone.
    std::size_t j = 0;
    while (j < text.size() && text[j] != ' ' && text[j] != '\r' && text[j] != '\n') {
      ++j;
    }
    const DrawnLine word = takeLine(text.substr(0, j), mnemonics);
    std::size_t k = j;
    while (k < text.size() && text[k] == ' ') {
      ++k;
    }
    line = word;
    line.consumed = static_cast<LONG>(k);
    return;
  }
  const int mnemonic = line.mnemonic;
  line.shown.resize(lastFitShown);
  while (!line.shown.empty() && line.shown.back() == ' ') {
    line.shown.pop_back();
  }
  line.mnemonic = mnemonic < static_cast<int>(line.shown.size()) ? mnemonic : -1;
  line.consumed = static_cast<LONG>(lastFitInput);
}

}  // namespace

namespace {

// Where a line goes in the rectangle by the DT_ flags: its pen start on the baseline and the
// box it fills.
struct Placement {
  POINTL pen{0, 0};
  RECTL box{0, 0, 0, 0};
};

Placement placeLine(const pm::fonts::Font& font, const RECTL& rect, LONG width, ULONG flCmd) {
  const LONG lineHeight =
      font.ascender() + font.descender() + ((flCmd & DT_EXTERNALLEADING) ? font.externalLeading() : 0);
  LONG x = rect.xLeft;
  if ((flCmd & DT_CENTER) != 0) {
    x = rect.xLeft + (rect.xRight - rect.xLeft - width) / 2;
  } else if ((flCmd & DT_RIGHT) != 0) {
    x = rect.xRight - width;
  }
  LONG baseline = rect.yTop - font.ascender();
  if ((flCmd & DT_VCENTER) != 0) {
    baseline = rect.yBottom + (rect.yTop - rect.yBottom - lineHeight) / 2 + font.descender();
  } else if ((flCmd & DT_BOTTOM) != 0) {
    baseline = rect.yBottom + font.descender();
  }
  const LONG bottom = baseline - font.descender();
  return Placement{POINTL{x, baseline}, RECTL{x, bottom, x + width, bottom + lineHeight}};
}

// The lines under the mnemonic character, under the whole text (DT_UNDERSCORE) and through it
// (DT_STRIKEOUT), one pel thick.
std::vector<RECTL> decorations(const pm::fonts::Font& font, const DrawnLine& line, POINTL pen, LONG width,
                               ULONG flCmd) {
  std::vector<RECTL> lines;
  const std::vector<int> advances = pm::fonts::textAdvances(font, line.shown);
  if (line.mnemonic >= 0 && line.mnemonic < static_cast<int>(advances.size())) {
    LONG start = pen.x;
    for (int i = 0; i < line.mnemonic; ++i) {
      start += advances[static_cast<std::size_t>(i)];
    }
    lines.push_back(
        RECTL{start, pen.y - 1, start + advances[static_cast<std::size_t>(line.mnemonic)], pen.y});
  }
  if ((flCmd & DT_UNDERSCORE) != 0) {
    lines.push_back(RECTL{pen.x, pen.y - 1, pen.x + width, pen.y});
  }
  if ((flCmd & DT_STRIKEOUT) != 0) {
    const LONG middle = pen.y + font.ascender() / 3;
    lines.push_back(RECTL{pen.x, middle, pen.x + width, middle + 1});
  }
  return lines;
}

// The paint of WinDrawText: the colours given, or the space's with DT_TEXTATTRS.
std::optional<pm::gpi::TextPaint> drawTextPaint(const pm::gpi::PresentationSpace& ps, LONG clrFore,
                                                LONG clrBack, ULONG flCmd) {
  pm::gpi::TextPaint paint = pm::gpi::spaceTextPaint(ps);
  if ((flCmd & DT_TEXTATTRS) == 0) {
    const auto fore = pm::gpi::resolveColour(ps.attrs.colours, clrFore, false);
    const auto back = pm::gpi::resolveColour(ps.attrs.colours, clrBack, true);
    if (!fore || !back) {
      return std::nullopt;
    }
    paint = pm::gpi::TextPaint{*fore, *back, FM_OVERPAINT, BM_LEAVEALONE, false};
  }
  paint.halftone = (flCmd & DT_HALFTONE) != 0;
  return paint;
}

}  // namespace

LONG WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd) {
  PsAccess ps(hps);
  if (!ps) {
    return 0;
  }
  const auto paint =
      lpchText != nullptr && prcl != nullptr ? drawTextPaint(*ps, clrFore, clrBack, flCmd) : std::nullopt;
  if (!paint) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  const std::size_t length = cchText < 0 ? std::strlen(lpchText) : static_cast<std::size_t>(cchText);
  const std::string_view text(lpchText, length);
  const bool mnemonics = (flCmd & DT_MNEMONIC) != 0;
  const pm::fonts::Font& font = pm::gpi::currentFont(*ps);
  // The rectangle is taken within ±2^28, as every drawing call takes coordinates.
  auto clampTo = [](LONG v) { return std::clamp<LONG>(v, -(1 << 28), 1 << 28); };
  const RECTL rect{clampTo(prcl->xLeft), clampTo(prcl->yBottom), clampTo(prcl->xRight), clampTo(prcl->yTop)};
  DrawnLine line = takeLine(text, mnemonics);
  if ((flCmd & DT_WORDBREAK) != 0) {
    breakToWidth(line, text, mnemonics, font, rect.xRight - rect.xLeft);
  }
  const LONG width = font.textWidth(line.shown);
  const Placement place = placeLine(font, rect, width, flCmd);
  if ((flCmd & DT_QUERYEXTENT) != 0) {
    *prcl = place.box;
    return line.consumed;
  }
  if ((flCmd & DT_ERASERECT) != 0) {
    pm::gpi::AreaPaint erase;
    erase.fore = paint->back;
    pm::gpi::paintOn(*ps, [&](pm::gpi::Canvas& canvas) { canvas.fillRect(rect, erase); });
  }
  // Text and its lines stay inside the rectangle.
  pm::gpi::drawRun(*ps, place.pen, line.shown, *paint, &rect);
  const std::vector<RECTL> lines = decorations(font, line, place.pen, width, flCmd);
  if (!lines.empty()) {
    pm::gpi::AreaPaint ink;
    ink.fore = paint->fore;
    ink.mix = paint->mix;
    if (paint->halftone) {
      // The same checkerboard as the characters', counted from the page's origin.
      ink.pattern = pm::gpi::patternMask(PATSYM_HALFTONE);
      ink.phase = ps->kind == pm::gpi::SpaceKind::Window ? ps->target.origin : POINTL{0, 0};
    }
    pm::gpi::paintOn(
        *ps,
        [&](pm::gpi::Canvas& canvas) {
          for (const RECTL& r : lines) {
            canvas.fillRect(r, ink);
          }
        },
        &rect);
  }
  return line.consumed;
}
