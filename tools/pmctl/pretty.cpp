// Indenting JSON.
#include "pretty.h"

namespace pmctl {
namespace {

// Re-indents JSON in one pass over its characters, without parsing or validating it. Outside
// strings, brackets and commas drive the line breaks and existing white space is dropped; inside
// them everything is copied. A surplus closing bracket can make the depth negative, so the indent
// is clamped at zero before it becomes an unsigned count.
void newLine(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<std::size_t>(depth > 0 ? depth : 0) * 2, ' ');
}

}  // namespace

std::string prettyJson(std::string_view json) {
  std::string out;
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      out += c;
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        out += c;
        break;
      case '{':
      case '[': {
        out += c;
        // An empty object or array stays on its line.
        const char close = c == '{' ? '}' : ']';
        if (i + 1 < json.size() && json[i + 1] == close) {
          out += close;
          // Skips the closing bracket already written, leaving the depth unchanged.
          ++i;
        } else {
          newLine(out, ++depth);
        }
        break;
      }
      case '}':
      case ']':
        newLine(out, --depth);
        out += c;
        break;
      case ',':
        out += c;
        newLine(out, depth);
        break;
      case ':': out += ": "; break;
      case ' ':
      case '\t':
      case '\r':
      case '\n': break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace pmctl
