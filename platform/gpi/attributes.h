// The attribute bundle of a presentation space: everything GpiSavePS saves and GpiResetPS resets.
//
// A plain value owned by its presentation space; copied whole onto the save stack.
#ifndef PM_GPI_ATTRIBUTES_H
#define PM_GPI_ATTRIBUTES_H

#include <cstdint>
#include <vector>

#include "pm/gpi.h"
#include "pm/gpifont.h"

namespace pm::gpi {

// The logical colour table: index mode with PM's sixteen default colours, or RGB mode, where a
// colour value is 0xRRGGBB itself.
struct ColourTable {
  bool rgbMode = false;
  std::vector<std::uint32_t> entries = defaultEntries();

  static std::vector<std::uint32_t> defaultEntries();
};

struct Attributes {
  // Colours as the caller set them (index, RGB value or one of the negative special values);
  // resolved to pels when a primitive draws.
  LONG colour = CLR_DEFAULT;
  LONG backColour = CLR_DEFAULT;
  LONG mix = FM_OVERPAINT;
  LONG backMix = BM_LEAVEALONE;
  LONG pattern = PATSYM_SOLID;
  POINTL patternRef{0, 0};
  LONG lineType = LINETYPE_SOLID;
  ARCPARAMS arc{1, 1, 0, 0};
  POINTL position{0, 0};
  LONG charSet = LCID_DEFAULT;
  ColourTable colours;
};

}  // namespace pm::gpi

#endif
