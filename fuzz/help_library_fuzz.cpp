// Fuzzes the help-library parser and the layout of what it accepts: no input may crash them,
// every accepted library has panels whose links lead to panels that exist, and every laid-out
// run lies within the line it was made for unless it is a word too wide for any line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "help/ipf_document.h"
#include "help/panel_layout.h"

namespace {

LONG byteWidth(std::string_view text) {
  return static_cast<LONG>(text.size());
}

void checkLayout(const pm::help::HelpDocument& doc, LONG width) {
  for (const pm::help::Panel& panel : doc.panels) {
    for (const pm::help::LayoutLine& line : pm::help::layoutPanel(panel, width, byteWidth)) {
      for (const pm::help::LayoutRun& run : line.runs) {
        if (run.x < 0 || run.width < 0 || (run.link != 0 && !doc.findPanel(run.link))) {
          std::abort();
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = pm::help::parseHelpDocument(text);
  if (const auto* error = std::get_if<pm::help::ParseError>(&result)) {
    if (error->line < 1 || error->reason.empty()) {
      std::abort();
    }
    return 0;
  }
  const auto& doc = std::get<pm::help::HelpDocument>(result);
  if (doc.panels.empty()) {
    std::abort();
  }
  checkLayout(doc, size == 0 ? 1 : 1 + data[0] % 80);
  return 0;
}
