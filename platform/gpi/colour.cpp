// Colour values to pels, the system colours, and the colour, mix, pattern and line-type calls.
#include "gpi/colour.h"

#include <atomic>
#include <limits>

#include "core/thread_state.h"
#include "gpi/presentation_space.h"
#include "pm/pmerr.h"

namespace pm::gpi {
namespace {

// Turns the colour values programs use into 24-bit RGB, and checks and stores the colour, mix,
// pattern and line-type attributes of a presentation space. resolveColour tries the named values,
// then the system colours, then the space's own table or RGB mode. The colour setters use it as a
// test, store the value as given, and leave it to be resolved again at drawing time. Setters go
// through setAttribute and queries through queryAttribute, which find the space and settle what a
// bad handle returns. System colours come from one shared function pointer, with a built-in table
// while it is null.
constexpr LONG kFirstSystemColour = -50;
// Both ends belong to the range, so -50 to -10 makes 41 values, one for each entry of kScheme.
// Moving either bound means changing that table with it.
constexpr LONG kLastSystemColour = -10;

// The default scheme, for as long as the window manager has not installed its own lookup.
std::uint32_t builtInSystemColour(LONG sysclr) {
  static constexpr std::uint32_t kScheme[] = {
      0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF, 0x808080,  // -50 .. -44
      0xFFFFFF, 0xCCCCCC, 0xFFFFFF, 0xCCCCCC, 0x808080, 0x000000, 0xCCCCCC,  // -43 .. -37
      0x808080, 0xFFFFFF, 0xCCCCCC, 0xFFFFFF, 0x808080, 0xCCCCCC, 0x000080,  // -36 .. -30
      0x808080, 0xFFFFFF, 0x000000, 0x000080, 0xCCCCCC, 0x008080, 0x000080,  // -29 .. -23
      0xCCCCCC, 0xCCCCCC, 0xFFFFFF, 0x808080, 0x000000, 0x000000, 0xFFFFFF,  // -22 .. -16
      0xCCCCCC, 0xCCCCCC, 0xFFFFCC, 0xFFFFFF, 0x000080, 0x008080};           // -15 .. -10
  // The offset makes -50 index 0 and -10 index 40; -20, for example, reads index 30, which is
  // 0xFFFFFF. There is no range check here, so the value must have passed isSystemColour first.
  return kScheme[sysclr - kFirstSystemColour];
}

std::atomic<SystemColourSource> g_systemColourSource{nullptr};

// The value 3 lies between the two bounds but is not an accepted mix, so the range test alone
// would let it through.
bool validMix(LONG mix) {
  return mix >= FM_DEFAULT && mix <= FM_ONE && mix != 3;
}
bool validBackMix(LONG mix) {
  return mix == BM_DEFAULT || mix == BM_OR || mix == BM_OVERPAINT || mix == BM_XOR || mix == BM_LEAVEALONE ||
         mix == BM_SRCTRANSPARENT || mix == BM_DESTTRANSPARENT;
}

}  // namespace

bool isSystemColour(LONG colour) {
  return colour >= kFirstSystemColour && colour <= kLastSystemColour;
}

// Null is accepted and brings back the built-in scheme. A replaced function must stay callable for
// a while, since a lookup on another thread may already have loaded it.
void setSystemColourSource(SystemColourSource source) {
  g_systemColourSource.store(source);
}

std::uint32_t systemColour(LONG sysclr) {
  if (!isSystemColour(sysclr)) {
    // 0 is also black, so the result does not reveal a bad value; a caller that needs to know asks
    // isSystemColour first, as resolveColour does.
    return 0;
  }
  // The pointer is loaded once into a local, so the one tested is the one called even if another
  // thread swaps the source in between.
  if (SystemColourSource source = g_systemColourSource.load()) {
    return source(sysclr) & 0xFFFFFFU;
  }
  return builtInSystemColour(sysclr);
}

LONG nearestColourValue(const ColourTable& table, std::uint32_t rgb) {
  if (table.rgbMode) {
    return static_cast<LONG>(rgb & 0xFFFFFFU);
  }
  LONG best = 0;
  // Starting from the maximum lets the first entry replace it. With an empty table the loop does
  // not run and the answer is 0.
  long bestDistance = std::numeric_limits<long>::max();
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    long distance = 0;
    // Adds up the squared differences of the three colour bytes. For 0x000090 against entries
    // 0x000000 and 0x0000FF the distances are 144 * 144 = 20736 and 111 * 111 = 12321, so the
    // second entry wins.
    for (int shift = 0; shift <= 16; shift += 8) {
      const long d =
          static_cast<long>((table.entries[i] >> shift) & 0xFFU) - static_cast<long>((rgb >> shift) & 0xFFU);
      distance += d * d;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<LONG>(i);
    }
  }
  return best;
}

std::optional<std::uint32_t> resolveColour(const ColourTable& table, LONG colour, bool background) {
  switch (colour) {
    // Both entries are read without a range check, and in RGB mode too, so a table has to keep
    // them whichever mode it is in. GpiCreateLogColorTable respects this by growing or resetting
    // the entries, not cutting them down.
    case CLR_DEFAULT:
      // The neutral colour draws, the background colour is behind it, in either mode.
      return background ? table.entries[static_cast<std::size_t>(CLR_BACKGROUND)]
                        : table.entries[static_cast<std::size_t>(CLR_NEUTRAL)];
    case CLR_WHITE:
    case CLR_TRUE: return 0xFFFFFFU;
    case CLR_BLACK:
    case CLR_FALSE: return 0U;
    default: break;
  }
  if (isSystemColour(colour)) {
    return systemColour(colour);
  }
  // The named and system values have been answered by now, so a negative value that is left means
  // nothing in either mode.
  if (colour < 0) {
    return std::nullopt;
  }
  if (table.rgbMode) {
    if (colour > 0xFFFFFF) {
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(colour);
  }
  if (static_cast<std::size_t>(colour) >= table.entries.size()) {
    return std::nullopt;
  }
  return table.entries[static_cast<std::size_t>(colour)];
}

}  // namespace pm::gpi

using pm::gpi::PsAccess;

namespace {

// Runs a setter on a found space; FALSE and an error for a bad handle or a refused value.
template <typename F>
BOOL setAttribute(HPS hps, F&& apply) {
  PsAccess ps(hps);
  if (!ps) {
    return FALSE;
  }
  // The callback reports a refusal by returning false; the error code is set here, so the setters
  // need not set one themselves.
  if (!apply(*ps)) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
    return FALSE;
  }
  return TRUE;
}

// Unlike setAttribute, this sets no error when the callback fails: a reader that can refuse its
// input sets the error and returns the failure value itself.
template <typename F>
LONG queryAttribute(HPS hps, LONG failure, F&& read) {
  PsAccess ps(hps);
  return ps ? read(*ps) : failure;
}

}  // namespace

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    pm::gpi::ColourTable& table = ps.attrs.colours;
    // The reset comes first so that entries given in the same call are written onto the default
    // table.
    if ((flOptions & LCOL_RESET) != 0) {
      table = pm::gpi::ColourTable{};
    }
    if (lCount < 0 || (lCount > 0 && alTable == nullptr)) {
      return false;
    }
    switch (lFormat) {
      case LCOLF_DEFAULT: table = pm::gpi::ColourTable{}; return true;
      // The entries stay as they are, because CLR_DEFAULT still looks up its two colours in them.
      case LCOLF_RGB: table.rgbMode = true; return true;
      case LCOLF_CONSECRGB:
        // Subtracting from the limit avoids the overflow that lStart + lCount could cause. With a
        // count of 16 the highest start accepted is 65519; a count above 0xFFFF makes the right
        // side negative and refuses every start.
        if (lStart < 0 || lStart > 0xFFFF - lCount) {
          return false;
        }
        table.rgbMode = false;
        // Writing 4 entries at 20 into a table of 16 grows it to 24 and leaves entries 16 to 19 at
        // 0, black. A range that already fits leaves the size and the other entries alone.
        if (table.entries.size() < static_cast<std::size_t>(lStart) + static_cast<std::size_t>(lCount)) {
          table.entries.resize(static_cast<std::size_t>(lStart) + static_cast<std::size_t>(lCount), 0);
        }
        for (LONG i = 0; i < lCount; ++i) {
          table.entries[static_cast<std::size_t>(lStart) + static_cast<std::size_t>(i)] =
              static_cast<std::uint32_t>(alTable[i]) & 0xFFFFFFU;
        }
        return true;
      case LCOLF_INDRGB:
        // The array holds pairs of index and RGB value, and lCount counts both halves: {5,
        // 0xFF0000} has a count of 2 and sets entry 5.
        if ((lCount & 1) != 0) {
          return false;
        }
        table.rgbMode = false;
        for (LONG i = 0; i + 1 < lCount; i += 2) {
          const LONG index = alTable[i];
          if (index < 0 || index > 0xFFFF) {
            return false;
          }
          if (table.entries.size() <= static_cast<std::size_t>(index)) {
            table.entries.resize(static_cast<std::size_t>(index) + 1, 0);
          }
          table.entries[static_cast<std::size_t>(index)] =
              static_cast<std::uint32_t>(alTable[i + 1]) & 0xFFFFFFU;
        }
        return true;
      default: return false;
    }
  });
}

// These three fail with GPI_ALTERROR, as PM's do: CLR_ERROR belongs to the attribute queries.
LONG GpiQueryRGBColor(HPS hps, ULONG /*flOptions*/, LONG lColor) {
  return queryAttribute(hps, GPI_ALTERROR, [&](pm::gpi::PresentationSpace& ps) {
    const auto rgb = pm::gpi::resolveColour(ps.attrs.colours, lColor, false);
    if (!rgb) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return GPI_ALTERROR;
    }
    return static_cast<LONG>(*rgb);
  });
}

LONG GpiQueryNearestColor(HPS hps, ULONG /*flOptions*/, LONG lRgbIn) {
  // The display shows every RGB value, so the nearest colour is the colour itself.
  return queryAttribute(hps, GPI_ALTERROR, [&](pm::gpi::PresentationSpace&) {
    if (lRgbIn < 0 || lRgbIn > 0xFFFFFF) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return GPI_ALTERROR;
    }
    return lRgbIn;
  });
}

// With an index table the answer is the closest entry, so asking GpiQueryRGBColor for that index
// may give back a different colour.
LONG GpiQueryColorIndex(HPS hps, ULONG /*flOptions*/, LONG lRgbColor) {
  return queryAttribute(hps, GPI_ALTERROR, [&](pm::gpi::PresentationSpace& ps) {
    if (lRgbColor < 0 || lRgbColor > 0xFFFFFF) {
      pm::core::setError(PMERR_INVALID_PARAMETERS);
      return GPI_ALTERROR;
    }
    return pm::gpi::nearestColourValue(ps.attrs.colours, static_cast<std::uint32_t>(lRgbColor));
  });
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    if (!pm::gpi::resolveColour(ps.attrs.colours, lColor, false)) {
      return false;
    }
    // The value itself is kept, not its RGB, so a later change of the table or of the system
    // colours shows in what is drawn afterwards.
    ps.attrs.colour = lColor;
    return true;
  });
}

LONG GpiQueryColor(HPS hps) {
  return queryAttribute(hps, CLR_ERROR, [](pm::gpi::PresentationSpace& ps) { return ps.attrs.colour; });
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    if (!pm::gpi::resolveColour(ps.attrs.colours, lColor, true)) {
      return false;
    }
    ps.attrs.backColour = lColor;
    return true;
  });
}

LONG GpiQueryBackColor(HPS hps) {
  return queryAttribute(hps, CLR_ERROR, [](pm::gpi::PresentationSpace& ps) { return ps.attrs.backColour; });
}

BOOL GpiSetMix(HPS hps, LONG lMixMode) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    if (!pm::gpi::validMix(lMixMode)) {
      return false;
    }
    // The default is stored as the mix it stands for, so GpiQueryMix reports FM_OVERPAINT and
    // drawing code can compare against that one value.
    ps.attrs.mix = lMixMode == FM_DEFAULT ? FM_OVERPAINT : lMixMode;
    return true;
  });
}

LONG GpiQueryMix(HPS hps) {
  return queryAttribute(hps, FM_ERROR, [](pm::gpi::PresentationSpace& ps) { return ps.attrs.mix; });
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    if (!pm::gpi::validBackMix(lMixMode)) {
      return false;
    }
    ps.attrs.backMix = lMixMode == BM_DEFAULT ? BM_LEAVEALONE : lMixMode;
    return true;
  });
}

LONG GpiQueryBackMix(HPS hps) {
  return queryAttribute(hps, BM_ERROR, [](pm::gpi::PresentationSpace& ps) { return ps.attrs.backMix; });
}

BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    const bool valid = (lPatternSymbol >= PATSYM_DEFAULT && lPatternSymbol <= PATSYM_DIAGHATCH) ||
                       lPatternSymbol == PATSYM_BLANK;
    if (!valid) {
      return false;
    }
    ps.attrs.pattern = lPatternSymbol == PATSYM_DEFAULT ? PATSYM_SOLID : lPatternSymbol;
    return true;
  });
}

LONG GpiQueryPattern(HPS hps) {
  return queryAttribute(hps, PATSYM_ERROR, [](pm::gpi::PresentationSpace& ps) { return ps.attrs.pattern; });
}

BOOL GpiSetPatternRefPoint(HPS hps, PPOINTL pptlRefPoint) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    if (pptlRefPoint == nullptr) {
      return false;
    }
    ps.attrs.patternRef = *pptlRefPoint;
    return true;
  });
}

BOOL GpiSetLineType(HPS hps, LONG lLineType) {
  return setAttribute(hps, [&](pm::gpi::PresentationSpace& ps) {
    if (lLineType < LINETYPE_DEFAULT || lLineType > LINETYPE_ALTERNATE) {
      return false;
    }
    ps.attrs.lineType = lLineType == LINETYPE_DEFAULT ? LINETYPE_SOLID : lLineType;
    // A new line type starts at the beginning of its pattern instead of partway through the
    // previous one's.
    ps.dashPhase = 0;
    return true;
  });
}

LONG GpiQueryLineType(HPS hps) {
  return queryAttribute(hps, LINETYPE_ERROR,
                        [](pm::gpi::PresentationSpace& ps) { return ps.attrs.lineType; });
}
