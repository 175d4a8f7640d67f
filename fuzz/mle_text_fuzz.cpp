// Feeds arbitrary bytes to the multi-line entry's text: imported in the format the first byte
// picks, then edited as the rest of the bytes say, with the line index checked against the
// bytes and the formats' round trips checked after every step.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/mle_text.h"
#include "pm/winctl.h"

namespace {

using pm::controls::mle::Text;

void check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

// Every line starts after an LF (or at 0) and the LF count is the line count less one.
void checkLines(const Text& text) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.at(i) == '\n') {
      check(text.lineStart(lines) == i + 1);
      check(text.lineOf(i) == lines - 1);
      ++lines;
    }
  }
  check(text.lineCount() == lines);
  check(text.lineOf(text.size()) == lines - 1);
}

std::string withoutCr(std::string s) {
  std::erase(s, '\r');
  return s;
}

// Without translation export gives the bytes kept; through a text format, importing what was
// exported keeps every byte but the CRs of line breaks, and every line break.
void checkFormats(const Text& text) {
  const std::string kept = text.copy(0, text.size());
  check(pm::controls::mle::formatString(text, 0, text.size(), MLFIE_NOTRANS) == kept);
  for (const ULONG format : {MLFIE_CFTEXT, MLFIE_WINFMT}) {
    const std::string out = pm::controls::mle::formatString(text, 0, text.size(), format);
    check(out.size() == pm::controls::mle::formatLength(text, 0, text.size(), format));
    Text again;
    again.insert(0, pm::controls::mle::fromFormat(out, MLFIE_CFTEXT));
    check(withoutCr(again.copy(0, again.size())) == withoutCr(kept));
    check(again.lineCount() == text.lineCount());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const ULONG format = data[0] % 3;
  const std::size_t half = 1 + (size - 1) / 2;
  Text text;
  text.insert(0, pm::controls::mle::fromFormat(std::string(reinterpret_cast<const char*>(data + 1), half - 1),
                                               format));
  checkLines(text);
  // The second half: edits of three bytes each (what, where, how many).
  for (std::size_t i = half; i + 2 < size; i += 3) {
    const std::size_t at = text.size() == 0 ? 0 : data[i + 1] % (text.size() + 1);
    if ((data[i] & 1) != 0) {
      text.insert(at, std::string(data[i + 2] % 8, static_cast<char>(data[i] >> 1 & 1 ? '\n' : 'x')));
    } else {
      text.erase(at, data[i + 2] % 16);
    }
    checkLines(text);
  }
  checkFormats(text);
  return 0;
}
