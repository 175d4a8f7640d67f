// GuiString when the heap fails: results without buffer, targets emptied, padding left alone.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui_string_state.h"
#include "values/gui_heap.h"
#include "values/gui_string.h"

namespace {
using guistrtest::make;
using guistrtest::state;
using guistrtest::want;

// Runs GuiString operations while a GuiHeapFailure object is alive and checks what they leave
// behind. Producers must return a string without buffer, assignments must leave their target
// without one, and padding must keep the string it was given. The order matters in each test:
// inputs are made first, then the failure is switched on, because make needs the heap as well. The
// last test covers operations that must succeed without allocating.
struct Producer {
  const char* name;
  std::function<GuiString()> produce;
};

class GuiStringHeapTest : public ::testing::Test {
 protected:
  // Built with the fixture, before a failure is switched on. The text has 7 characters, so the
  // "Mid at end" producer starts exactly behind the last one.
  const GuiString m_text = make("  Text ");
  const GuiString m_empty = make("");
  // The explicit length keeps the zero byte and the two letters behind it. Without it the string
  // would end after "ab", and reading 5 bytes from it would run past the end.
  const std::string m_bytes = std::string("ab\0cd", 5);

  // The list includes producers of empty results, such as "Left 0", because those need a buffer
  // too. Several entries capture this, so they must not outlive the fixture.
  std::vector<Producer> producers() const {
    return {
        {"FromText", [] { return GuiStrFromText("abc"); }},
        {"FromText empty", [] { return GuiStrFromText(""); }},
        {"copy", [this] { return GuiString(m_text); }},
        {"FromChar", [] { return GuiStrFromChar('a'); }},
        {"FromChar zero", [] { return GuiStrFromChar('\0'); }},
        {"FromCode", [] { return GuiStrFromCode(65); }},
        {"FromLong", [] { return GuiStrFromLong(LONG{42}); }},
        {"FromDouble", [] { return GuiStrFromDouble(3.0); }},
        {"FromDouble huge", [] { return GuiStrFromDouble(1e200); }},
        {"FromLongDouble", [] { return GuiStrFromLongDouble(3.0L); }},
        {"Concat", [this] { return GuiStrConcat(m_text, m_text); }},
        {"Concat empty", [] { return GuiStrConcat(GuiString(), GuiString()); }},
        {"Left", [this] { return GuiStrLeft(m_text, 2); }},
        {"Left 0", [this] { return GuiStrLeft(m_text, 0); }},
        {"Right", [this] { return GuiStrRight(m_text, 2); }},
        {"Mid", [this] { return GuiStrMid(m_text, 1, 2); }},
        {"Mid at end", [this] { return GuiStrMid(m_text, 7, 2); }},
        {"TrimLeft", [this] { return GuiStrTrimLeft(m_text); }},
        {"TrimRight", [this] { return GuiStrTrimRight(m_text); }},
        {"Trim", [this] { return GuiStrTrim(m_text); }},
        {"Upper", [this] { return GuiStrUpper(m_text); }},
        {"Lower", [this] { return GuiStrLower(m_text); }},
        {"Repeat", [this] { return GuiStrRepeat(m_text, 4); }},
        {"Repeat empty", [this] { return GuiStrRepeat(m_empty, 4); }},
        {"FromBytes", [this] { return GuiStrFromBytes(m_bytes.data(), 5); }},
        {"FromField", [this] { return GuiStrFromField(m_bytes.data(), 5); }},
        {"FromField none", [] { return GuiStrFromField(nullptr, 0); }},
    };
  }
};

TEST_F(GuiStringHeapTest, EveryProducedStringIsWithoutBuffer) {
  for (const Producer& p : producers()) {
    // Lives for one pass of the loop, so the failure has ended before the second loop starts.
    GuiHeapFailure fail(0);
    EXPECT_EQ(state(p.produce()), want(nullptr)) << p.name;
  }
  // The same operations work again once the heap is back.
  for (const Producer& p : producers()) {
    // Shows that the missing buffers above came from the heap failure: an operation that gives no
    // buffer even with a working heap would fail here.
    EXPECT_NE(GuiStrText(p.produce()), nullptr) << p.name;
  }
}

TEST_F(GuiStringHeapTest, FailedAssignmentLeavesTheTargetWithoutBuffer) {
  using Assign = std::function<void(GuiString&)>;
  const std::vector<std::pair<const char*, Assign>> assignments = {
      {"Assign", [this](GuiString& t) { GuiStrAssign(t, m_text); }},
      {"operator=", [this](GuiString& t) { t = m_text; }},
      {"AssignText", [](GuiString& t) { GuiStrAssignText(t, "new"); }},
      {"AssignText empty", [](GuiString& t) { GuiStrAssignText(t, ""); }},
      {"AssignChar", [](GuiString& t) { GuiStrAssignChar(t, 'x'); }},
      {"Read",
       [](GuiString& t) {
         std::istringstream in("word");
         GuiStrRead(in, t);
       }},
  };
  for (const auto& [name, assign] : assignments) {
    // Has to come before the failure object. Made after it, the target would have no buffer to
    // begin with and the check would pass without testing the assignment.
    GuiString target = make("old");
    GuiHeapFailure fail(0);
    assign(target);
    EXPECT_EQ(state(target), want(nullptr)) << name;
  }
}

TEST_F(GuiStringHeapTest, FailedPaddingLeavesTheStringUnchanged) {
  for (const char* text : {static_cast<const char*>(nullptr), "", "ab"}) {
    GuiString s = make(text);
    const char* before = GuiStrText(s);
    GuiHeapFailure fail(0);
    // Padding differs from assignment: on failure the old buffer stays in place, and a string
    // without one still returns null.
    EXPECT_EQ(GuiStrPadTo(s, 6), before);
    EXPECT_EQ(state(s), want(text));
  }
}

TEST_F(GuiStringHeapTest, OperationsWithoutAllocationStillWork) {
  GuiHeapFailure fail(0);
  EXPECT_EQ(GuiStrLength(m_text), 7);
  EXPECT_EQ(GuiStrFind(m_text, m_text, 0), 0);
  // The text begins with a blank, code 32, and the empty string supplies 0 at that place, so the
  // difference is 32.
  EXPECT_EQ(GuiStrCompare(m_text, m_empty), ' ');
  EXPECT_EQ(state(GuiStrEmpty()), want(nullptr));
  GuiString moved = make(nullptr);
  // Taking over from a temporary without buffer needs no allocation.
  moved = GuiString();
  EXPECT_EQ(state(moved), want(nullptr));
  char field[4];
  EXPECT_EQ(GuiStrToField(field, 4, m_text), field + 4);
  // GuiStrToField writes no terminator, so the length of 4 has to be given.
  EXPECT_EQ(std::string(field, 4), "  Te");
}

}  // namespace
