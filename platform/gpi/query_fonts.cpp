// GpiQueryFonts: the font catalogue at the screen's font resolution.
#include "core/thread_state.h"
#include "fonts/font.h"
#include "fonts/metrics.h"
#include "gpi/presentation_space.h"
#include "pm/gpi.h"
#include "pm/pmerr.h"

// Every device here (the screen and the memory contexts compatible with it) has the screen's
// font resolution, so every valid presentation space lists the same fonts; an invalid one is
// refused as PM refuses it.
LONG GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics) {
  if (!pm::gpi::spaceOf(hps)) {
    return GPI_ALTERROR;  // PMERR_INVALID_HPS
  }
  const int dpi = pm::fonts::screenFontDpi();
  const LONG result =
      pm::fonts::queryFonts(flOptions, pszFacename, plReqFonts, lMetricsLength, afmMetrics, dpi, dpi);
  if (result < 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
  }
  return result;
}
