// Message boxes as JSON.
#include "control/boxes.h"

#include "control/json.h"

namespace pm::control {
namespace {

std::string buttonsJson(ULONG style) {
  std::string out = "[";
  bool first = true;
  for (const ULONG mbid : frame::messageBoxButtons(style)) {
    std::string label;
    for (const char* p = frame::messageBoxButtonText(mbid); p != nullptr && *p != '\0'; ++p) {
      if (*p != '~') {
        label += *p;
      }
    }
    out += (first ? "" : ",") + jsonCp850String(label);
    first = false;
  }
  return out + "]";
}

}  // namespace

std::string boxesJson(const std::vector<frame::MessageBoxRecord>& boxes) {
  std::string out = "[";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const frame::MessageBoxRecord& box = boxes[i];
    out += (i > 0 ? ",{" : "{");
    // A box still open has its window, which `tree` shows and `key` and `click` reach; its
    // answer is 0 until a button is pressed.
    out += "\"window\":" + jsonHex(box.hwnd) + ",\"open\":" + (box.answer == 0 ? "true" : "false") + ",";
    out += "\"owner\":" + jsonHex(box.owner) + ",\"parent\":" + jsonHex(box.parent) +
           ",\"title\":" + jsonCp850String(box.title) + ",\"text\":" + jsonCp850String(box.text) +
           ",\"id\":" + std::to_string(box.id) + ",\"style\":" + jsonHex(box.style) +
           ",\"buttons\":" + buttonsJson(box.style) + ",\"answer\":" + std::to_string(box.answer) + "}";
  }
  return out + "]";
}

}  // namespace pm::control
