// Dialog units to pels by the default dialog font.
#include "frame/dialog_units.h"

#include "fonts/metrics.h"

namespace pm::frame {

RECTL dialogUnitsToPels(LONG x, LONG y, LONG cx, LONG cy) {
  // FIXME: WinMapDlgPoints does this by the dialog's own font once it exists.
  const fonts::DialogFontSize font = fonts::dialogFontSize();
  const auto across = [&font](LONG v) { return v * font.averageCharWidth / 4; };
  const auto up = [&font](LONG v) { return v * font.height / 8; };
  return RECTL{across(x), up(y), across(x) + across(cx), up(y) + up(cy)};
}

}  // namespace pm::frame
