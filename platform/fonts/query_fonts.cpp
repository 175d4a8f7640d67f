// GpiQueryFonts: the font catalogue at the screen's font resolution.
#include "core/thread_state.h"
#include "fonts/font.h"
#include "fonts/metrics.h"
#include "pm/pmerr.h"

// FIXME: the presentation space is not checked until the presentation spaces offer a validity
// test; every device here (the screen and memory contexts compatible with it) has the screen's
// font resolution, so any value lists the same fonts.
LONG GpiQueryFonts(HPS /*hps*/, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts, LONG lMetricsLength,
                   PFONTMETRICS afmMetrics) {
  const int dpi = pm::fonts::screenFontDpi();
  const LONG result =
      pm::fonts::queryFonts(flOptions, pszFacename, plReqFonts, lMetricsLength, afmMetrics, dpi, dpi);
  if (result < 0) {
    pm::core::setError(PMERR_INVALID_PARAMETERS);
  }
  return result;
}
