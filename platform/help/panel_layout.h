// Laying out a help panel's text in lines of a given width: words wrapped, list items indented
// with their bullets or numbers, a blank line between paragraphs.
//
// Pure computation over values; any thread. Widths come from the caller's measure function (the
// help window's presentation space), so the layout is that of the font the window draws with.
#ifndef PM_HELP_PANEL_LAYOUT_H
#define PM_HELP_PANEL_LAYOUT_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "help/ipf_document.h"

namespace pm::help {

// Text drawn at x (pels from the left edge of the text area) with one look.
struct LayoutRun {
  LONG x = 0;
  LONG width = 0;
  std::string text;
  bool highlight = false;
  USHORT link = 0;
};

struct LayoutLine {
  std::vector<LayoutRun> runs;
};

using MeasureText = std::function<LONG(std::string_view)>;

// The lines of the panel's blocks for a text area width pels wide. A word wider than the whole
// line gets a line of its own and is cut by the area's edge.
std::vector<LayoutLine> layoutPanel(const Panel& panel, LONG width, const MeasureText& measure);

}  // namespace pm::help

#endif
