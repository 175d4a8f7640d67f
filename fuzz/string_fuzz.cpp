// Fuzz target for the string parts, search, trimming, field and stream functions of GuiString.
//
// Each input picks the operands (texts with arbitrary bytes, positions and counts, whether a
// string has a buffer, and optionally a heap failure) and every result is checked against a
// plain model built on std::string: a result is what the model says, or, only while the heap
// fails, a string without buffer. Lengths always agree with the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "values/gui_heap.h"
#include "values/gui_string.h"

namespace {

using Model = std::optional<std::string>;  // nullopt: no buffer

// True only while a heap failure is armed. It loosens check and checkPadding and skips the
// recomposition test in checkParts, so it must be false again before the next input.
bool g_heapMayFail = false;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "string invariant broken: %s\n", what);
  std::abort();
}

// Keeps a missing buffer (nullopt) apart from an empty text (""), and tests the stored length of
// each string that passes through it.
Model modelOf(const GuiString& s) {
  const char* text = GuiStrText(s);
  if (text == nullptr) {
    return std::nullopt;
  }
  if (static_cast<std::size_t>(GuiStrLength(s)) != std::strlen(text)) {
    fail("length differs from the text");
  }
  return std::string(text);
}

// Two missing buffers compare equal. A failing heap excuses only a missing result: a wrong text is
// reported even then.
void check(const GuiString& got, const Model& expected, const char* what) {
  const Model actual = modelOf(got);
  if (actual == expected || (g_heapMayFail && !actual.has_value())) {
    return;
  }
  fail(what);
}

GuiString build(const Model& m) {
  return m ? GuiStrFromText(m->c_str()) : GuiString();
}

// Where the model says "the count characters from start, clamped".
Model part(const Model& s, std::size_t start, LONG count) {
  // The start is tested first because substr throws beyond the end. For "abc", start 3 gives an
  // empty text and start 4 gives no buffer.
  if (!s || count < 0 || start > s->size()) {
    return std::nullopt;
  }
  return s->substr(start, static_cast<std::size_t>(count));
}

void checkParts(const GuiString& s, const Model& m, LONG start, LONG count) {
  check(GuiStrLeft(s, count), part(m, 0, count), "Left");
  const std::size_t length = m ? m->size() : 0;
  // A negative count is replaced before the cast, which would turn it into a huge size. With
  // length 5, count 2 the right part starts at 3; with count 9, taken is 5 and it starts at 0.
  const std::size_t taken = count < 0 ? 0 : std::min<std::size_t>(length, static_cast<std::size_t>(count));
  check(GuiStrRight(s, count), count < 0 ? Model() : part(m, length - taken, count), "Right");
  // A negative start becomes a very large unsigned value, beyond any text here, so the model
  // expects no buffer.
  check(GuiStrMid(s, start, count), part(m, static_cast<ULONG>(start), count), "Mid");
  if (m && !g_heapMayFail) {
    // The clamped count splits the text into two parts that must join to the original. This needs
    // several allocations in a row to succeed, hence the test for a sound heap.
    const LONG k = static_cast<LONG>(taken);
    const GuiString again = GuiStrConcat(GuiStrLeft(s, k), GuiStrRight(s, static_cast<LONG>(length) - k));
    if (GuiStrEqual(again, s) == 0U) {
      fail("Left and Right do not recompose the string");
    }
  }
}

// A missing buffer sorts before every text, even an empty one. The exact difference is expected,
// not just its sign: "ab" against "abc" gives 0 - 99 = -99.
LONG modelCompare(const Model& a, const Model& b) {
  if (!a) {
    return b ? -1 : 0;
  }
  if (!b) {
    return 1;
  }
  std::size_t i = 0;
  while (i < b->size() && i < a->size() && (*a)[i] == (*b)[i]) {
    ++i;
  }
  // Bytes compare as unsigned, so those above 127 sort after ASCII, and the end of a text counts
  // as 0.
  const auto x = i < a->size() ? static_cast<unsigned char>((*a)[i]) : 0U;
  const auto y = i < b->size() ? static_cast<unsigned char>((*b)[i]) : 0U;
  return static_cast<LONG>(x) - static_cast<LONG>(y);
}

void checkSearchAndCompare(const GuiString& h, const Model& hm, const GuiString& n, const Model& nm,
                           LONG start) {
  LONG expected = -1;
  if (hm && nm && start >= 0) {
    // A start beyond the text finds nothing and gives -1, while an empty needle is found at start
    // itself as long as start is within the text or at its end.
    const std::size_t at = hm->find(*nm, static_cast<std::size_t>(start));
    expected = at == std::string::npos ? -1 : static_cast<LONG>(at);
  }
  if (GuiStrFind(h, n, start) != expected) {
    fail("Find");
  }
  if (GuiStrCompare(h, n) != modelCompare(hm, nm) || GuiStrCompare(n, h) != modelCompare(nm, hm)) {
    fail("Compare");
  }
}

Model trimmed(const Model& m, bool left, bool right) {
  if (!m) {
    return std::nullopt;
  }
  std::size_t first = 0;
  std::size_t end = m->size();
  // Only the space character is trimmed. For a text of spaces alone, this loop brings end to 0 and
  // the left loop then stops at once, leaving an empty text.
  while (right && end > 0 && (*m)[end - 1] == ' ') {
    --end;
  }
  while (left && first < end && (*m)[first] == ' ') {
    ++first;
  }
  return m->substr(first, end - first);
}

void checkTextFunctions(const GuiString& s, const Model& m, LONG count) {
  check(GuiStrTrimLeft(s), trimmed(m, true, false), "TrimLeft");
  check(GuiStrTrimRight(s), trimmed(m, false, true), "TrimRight");
  check(GuiStrTrim(s), trimmed(m, true, true), "Trim");
  const Model upper = modelOf(GuiStrUpper(s));
  const Model lower = modelOf(GuiStrLower(s));
  // The mapping of letters is not modelled, only that the length stays and that no text comes from
  // an operand without buffer.
  if ((upper && (!m || upper->size() != m->size())) || (lower && (!m || lower->size() != m->size()))) {
    fail("case conversion changed the length");
  }
  Model repeated;
  if (m && count >= 0) {
    // Only the first character is repeated: "abc" with count 3 gives "aaa". An empty text stays
    // empty for any count from 0 up.
    repeated = m->empty() ? std::string() : std::string(static_cast<std::size_t>(count), (*m)[0]);
  }
  check(GuiStrRepeat(s, count), repeated, "Repeat");
  check(s, m, "an operand changed");
}

void checkPadding(const Model& wanted, LONG n) {
  // The string is built while the heap may fail, so the model is what was really built.
  GuiString s = build(wanted);
  const Model m = modelOf(s);
  const char* view = GuiStrPadTo(s, n);
  // The text pointer is fetched after the call, so the returned view must be the string's present
  // text, not one from before the padding.
  if (view != GuiStrText(s)) {
    fail("PadTo returned another view");
  }
  Model expected = m;
  const std::size_t length = m ? m->size() : 0;
  // A string without buffer pads like an empty one: n = 3 gives three spaces, but n = 0 leaves it
  // without buffer.
  if (n >= 0 && length < static_cast<std::size_t>(n)) {
    expected = (m ? *m : std::string()) + std::string(static_cast<std::size_t>(n) - length, ' ');
  }
  const Model actual = modelOf(s);
  // Unlike in check, a failed allocation must leave the old content in place.
  if (actual != expected && !(g_heapMayFail && actual == m)) {
    fail("PadTo");
  }
}

void checkFields(const std::string& raw, const GuiString& s, const Model& m, LONG n) {
  // Capped at the bytes raw holds, so the calls are never asked to read past it; a negative n
  // stays negative.
  const LONG size = std::min<LONG>(n, static_cast<LONG>(raw.size()));
  Model bytes;
  if (size >= 0) {
    bytes = raw.substr(0, static_cast<std::size_t>(size));
    for (char& c : *bytes) {
      // FromBytes turns zero bytes into spaces, while FromField stops at the first one: the bytes
      // 'a', 0, 'b' give "a b" and "a".
      c = c == '\0' ? ' ' : c;
    }
  }
  check(GuiStrFromBytes(raw.data(), size), bytes, "FromBytes");
  const std::string field = size > 0 ? raw.substr(0, static_cast<std::size_t>(size)) : std::string();
  check(GuiStrFromField(raw.data(), size), std::string(field.c_str()), "FromField");

  // The field is written between guard bytes that must stay untouched.
  const std::size_t width = n > 0 ? static_cast<std::size_t>(n) : 0;
  // Eight guard bytes stand on each side of the field, and the returned pointer must be the one
  // just past it.
  std::vector<char> area(width + 16, '#');
  char* end = GuiStrToField(area.data() + 8, n, s);
  if (end != area.data() + 8 + width || std::string(area.data(), 8) != "########" ||
      std::string(area.data() + 8 + width, 8) != "########") {
    fail("ToField wrote outside its field");
  }
  // The text is cut or filled with spaces to the width: "abc" gives "ab" at width 2 and "abc" plus
  // two spaces at width 5.
  std::string expected = m ? m->substr(0, width) : std::string();
  expected.resize(width, ' ');
  if (std::string(area.data() + 8, width) != expected) {
    fail("ToField");
  }
}

void checkReading(const std::string& raw) {
  std::istringstream in(raw);
  GuiString word;
  // A successful read must use up at least one byte, so this bound is enough to reach a failing
  // read; passing it means the reader is stuck.
  for (std::size_t reads = 0; reads <= raw.size() + 1; ++reads) {
    if (!GuiStrRead(in, word)) {
      return;
    }
    const Model w = modelOf(word);
    if (w && (w->size() > 255 || w->find_first_of(" \t\n\v\f\r") != std::string::npos)) {
      fail("Read gave more than one word");
    }
  }
  fail("Read did not come to the end of its input");
}

void checkNumbers(LONG value, double real) {
  check(GuiStrFromLong(value), std::to_string(value), "FromLong");
  check(GuiStrFromLong(static_cast<SHORT>(value)), std::to_string(static_cast<SHORT>(value)),
        "FromLong short");
  std::vector<char> text(400);
  const int length = std::snprintf(text.data(), text.size(), "%.2f", real);
  if (length > 0 && static_cast<std::size_t>(length) < text.size()) {
    check(GuiStrFromDouble(real), std::string(text.data()), "FromDouble");
  }
}

// About half the draws fall near real text lengths, where the edge cases lie; the rest may be any
// LONG.
LONG smallOrAny(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<LONG>(-3, 300) : in.ConsumeIntegral<LONG>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // Bits 1 and 2 remove the buffers of h and n, 4 arms the heap failure and 8 is passed on to it.
  const auto flags = in.ConsumeIntegral<std::uint8_t>();
  const LONG start = smallOrAny(in);
  const LONG count = smallOrAny(in);
  const LONG width = in.ConsumeIntegralInRange<LONG>(-3, 600);
  const LONG failAfter = in.ConsumeIntegralInRange<LONG>(0, 40);
  const std::string first = in.ConsumeRandomLengthString(600);
  const std::vector<char> rest = in.ConsumeRemainingBytes<char>();
  const std::string raw(rest.begin(), rest.end());

  // Texts end at their first zero byte; the raw bytes stay whole for the field functions.
  const Model hm = (flags & 1U) != 0 ? Model() : Model(std::string(first.c_str()));
  const Model nm = (flags & 2U) != 0 ? Model() : Model(std::string(raw.c_str()).substr(0, 40));
  // Both operands are built before the failure is armed, so they match their models exactly.
  const GuiString h = build(hm);
  const GuiString n = build(nm);
  check(h, hm, "FromText");

  g_heapMayFail = (flags & 4U) != 0;
  if (g_heapMayFail) {
    guiHeapFailAfter(failAfter, (flags & 8U) != 0);
  }
  checkParts(h, hm, start, count);
  checkSearchAndCompare(h, hm, n, nm, start);
  // The cap keeps Repeat from building huge texts; negative counts pass through.
  checkTextFunctions(h, hm, std::min<LONG>(count, 4096));
  checkPadding(hm, width);
  checkFields(raw, h, hm, width);
  checkReading(raw);
  checkNumbers(start, static_cast<double>(count) / 7.0);
  // Later inputs run in the same process, so the heap is healed before the strict checks return.
  guiHeapHeal();
  g_heapMayFail = false;
  return 0;
}
