// The window tree as JSON.
#include "control/json.h"
#include "control/window_tree.h"

namespace pm::control {
namespace {

void appendRect(std::string& out, const RECTL& r) {
  out += "{\"xLeft\":" + std::to_string(r.xLeft) + ",\"yBottom\":" + std::to_string(r.yBottom) +
         ",\"xRight\":" + std::to_string(r.xRight) + ",\"yTop\":" + std::to_string(r.yTop) + "}";
}

void appendNode(std::string& out, const WindowNode& node, int depth) {
  out += "{\"handle\":" + jsonHex(node.hwnd) + ",\"class\":" + jsonCp850String(node.className) +
         ",\"id\":" + std::to_string(node.id) + ",\"text\":" + jsonCp850String(node.text) + ",\"rect\":";
  appendRect(out, node.rect);
  out += std::string(",\"style\":") + jsonHex(node.style) + ",\"visible\":" + jsonBool(node.visible) +
         ",\"enabled\":" + jsonBool(node.enabled) + ",\"focus\":" + jsonBool(node.focus) +
         ",\"active\":" + jsonBool(node.active) + ",\"children\":[";
  // The window manager bounds the depth of its tree; this bound only keeps a damaged tree from
  // exhausting the stack.
  if (depth < 256) {
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      if (i > 0) {
        out += ',';
      }
      appendNode(out, node.children[i], depth + 1);
    }
  }
  out += "]}";
}

}  // namespace

std::string windowTreeJson(const WindowNode& root) {
  std::string out;
  appendNode(out, root, 0);
  return out;
}

}  // namespace pm::control
