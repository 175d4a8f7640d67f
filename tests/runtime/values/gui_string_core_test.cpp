// Construction, assignment, copies and moves, the shared empty value and the queries of GuiString.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "gui_string_state.h"
#include "values/gui_heap.h"
#include "values/gui_string.h"

namespace {
using guistrtest::make;
using guistrtest::state;
using guistrtest::want;

// Checks how a GuiString comes to hold, share out or lose its text. Strings are built with make,
// run through one operation and compared through state and want, so a string without buffer and
// one whose buffer holds an empty text count as different results. Where ownership matters the
// tests compare the pointers from GuiStrText as well, since equal text alone cannot tell a copy
// from a handed-over buffer. Tables of cases drive the assignment, character and query tests, and
// one test calls GuiStrEmpty from four threads.
TEST(GuiStringCore, NullTextGivesNoBufferAndEmptyTextGivesOne) {
  EXPECT_EQ(state(GuiString()), want(nullptr));
  EXPECT_EQ(state(GuiStrFromText(static_cast<const char*>(nullptr))), want(nullptr));
  EXPECT_EQ(state(GuiStrFromText("")), want(""));
  EXPECT_EQ(state(GuiStrFromText("abc")), want("abc"));
  const unsigned char bytes[] = {0xE9, 'x', 0};
  EXPECT_EQ(state(GuiStrFromText(bytes)), want("\xE9x"));
  const signed char sbytes[] = {'a', -1, 0};
  EXPECT_EQ(state(GuiStrFromText(sbytes)), want("a\xFF"));
  EXPECT_EQ(state(GuiStrFromText(static_cast<const unsigned char*>(nullptr))), want(nullptr));
}

TEST(GuiStringCore, CopiesOwnTheirBuffers) {
  const GuiString source = make("abc");
  GuiString copy(source);
  EXPECT_EQ(state(copy), want("abc"));
  // Equal text is not enough here: with one shared buffer, the assignment to copy below would
  // reach source or leave it pointing at freed memory.
  EXPECT_NE(GuiStrText(copy), GuiStrText(source));
  GuiStrAssignText(copy, "x");
  EXPECT_EQ(state(source), want("abc"));

  const GuiString none;
  GuiString fromNone(none);  // NOLINT(performance-unnecessary-copy-initialization): the copy is tested
  EXPECT_EQ(state(fromNone), want(nullptr));
  const GuiString empty = make("");
  GuiString fromEmpty(empty);  // NOLINT(performance-unnecessary-copy-initialization): the copy is tested
  EXPECT_EQ(state(fromEmpty), want(""));
}

struct AssignCase {
  const char* target;
  const char* source;
};

// The rows cross targets with and without a buffer with the kinds of source. {"old", nullptr} must
// drop the old buffer, while {"old", ""} must end with a buffer holding an empty text.
constexpr AssignCase kAssignCases[] = {
    {nullptr, "abc"}, {"old", "abc"}, {"old", nullptr}, {"old", ""}, {"", nullptr}, {nullptr, nullptr},
};

TEST(GuiStringCore, AssignmentGivesTheSourceState) {
  for (const AssignCase& c : kAssignCases) {
    const GuiString source = make(c.source);
    GuiString viaAssign = make(c.target);
    GuiStrAssign(viaAssign, source);
    EXPECT_EQ(state(viaAssign), want(c.source)) << "GuiStrAssign to " << (c.target ? c.target : "(none)");
    // Each route gets a fresh target, so a result left by the route before cannot hide a failure.
    GuiString viaOperator = make(c.target);
    viaOperator = source;
    EXPECT_EQ(state(viaOperator), want(c.source));
    GuiString viaText = make(c.target);
    GuiStrAssignText(viaText, c.source);
    EXPECT_EQ(state(viaText), want(c.source));
  }
}

TEST(GuiStringCore, SelfAssignmentChangesNothing) {
  for (const char* text : {static_cast<const char*>(nullptr), "", "abc"}) {
    GuiString s = make(text);
    const char* before = GuiStrText(s);
    // The pointer is compared, not just the text, so freeing the buffer and copying it again would
    // fail too.
    GuiStrAssign(s, s);
    EXPECT_EQ(GuiStrText(s), before);
    // The reference makes this a real self-assignment without the compiler warning that a plain s
    // = s can raise.
    GuiString& alias = s;
    s = alias;
    EXPECT_EQ(state(s), want(text));
  }
}

TEST(GuiStringCore, AssigningTextFromInsideTheTargetCopiesBeforeFreeing) {
  GuiString s = make("hello world");
  // The source pointer lies inside the target's own buffer: offset 6 of "hello world" is the 'w'.
  // If the old buffer were freed before the copy, the text would be read from freed memory.
  GuiStrAssignText(s, GuiStrText(s) + 6);
  EXPECT_EQ(state(s), want("world"));
  GuiStrAssignText(s, GuiStrText(s));
  EXPECT_EQ(state(s), want("world"));
}

TEST(GuiStringCore, MoveHandsTheBufferOver) {
  GuiString source = make("abc");
  // Kept so that the moves below can be checked by address: the same buffer must travel from
  // source to moved to target, with no copy on the way.
  const char* buffer = GuiStrText(source);
  GuiString moved(std::move(source));
  EXPECT_EQ(GuiStrText(moved), buffer);
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is the contract
  EXPECT_EQ(state(source), want(nullptr));
  GuiString target = make("old");
  target = std::move(moved);
  EXPECT_EQ(GuiStrText(target), buffer);
  GuiString& alias = target;
  // Moving a string onto itself must not clear it, although a move from another string leaves that
  // one without buffer.
  target = std::move(alias);
  EXPECT_EQ(state(target), want("abc"));
}

TEST(GuiStringCore, ClearLeavesNoBuffer) {
  GuiString s = make("abc");
  GuiStrClear(s);
  EXPECT_EQ(state(s), want(nullptr));
  // The second call meets a string that has no buffer left, so clearing has to be repeatable.
  GuiStrClear(s);
  EXPECT_EQ(state(s), want(nullptr));
}

struct CharCase {
  LONG code;
  const char* text;
};

// Only the low byte of a code counts: 0x141 gives 0x41, which is 'A', -1 gives 0xFF and 256 gives
// 0. A zero byte yields an empty text with a buffer, not a string without one.
constexpr CharCase kCharCases[] = {
    {'A', "A"}, {0, ""}, {0xE9, "\xE9"}, {0x141, "A"}, {-1, "\xFF"}, {256, ""}, {' ', " "},
};

TEST(GuiStringCore, CharactersAndCodesGiveOneCharacter) {
  for (const CharCase& c : kCharCases) {
    EXPECT_EQ(state(GuiStrFromCode(c.code)), want(c.text)) << "code " << c.code;
    // The character overloads cannot take a code above 255, so they get the low byte and must
    // agree with GuiStrFromCode on the full code.
    const auto byte = static_cast<unsigned char>(c.code & 0xFF);
    EXPECT_EQ(state(GuiStrFromChar(byte)), want(c.text)) << "code " << c.code;
    EXPECT_EQ(state(GuiStrFromChar(static_cast<char>(byte))), want(c.text)) << "code " << c.code;
    GuiString assigned = make("old");
    GuiStrAssignChar(assigned, static_cast<char>(byte));
    EXPECT_EQ(state(assigned), want(c.text));
    GuiStrAssignChar(assigned, byte);
    EXPECT_EQ(state(assigned), want(c.text));
  }
}

TEST(GuiStringCore, EmptyIsACopyWithoutBuffer) {
  EXPECT_EQ(state(GuiStrEmpty()), want(nullptr));
  GuiString e = GuiStrEmpty();
  // Changing e must not show in the next GuiStrEmpty call, which it would if e worked on the
  // shared value itself.
  GuiStrAssignText(e, "changed");
  EXPECT_EQ(state(GuiStrEmpty()), want(nullptr));
}

TEST(GuiStringCore, EmptyMayBeTakenFromSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so the elements never move. Each thread writes its own
  // element, and the counts are read after the joins, so no lock is needed.
  std::vector<int> noBuffer(4, 0);
  for (std::size_t t = 0; t < noBuffer.size(); ++t) {
    threads.emplace_back([&noBuffer, t] {
      for (int i = 0; i < 1000; ++i) {
        noBuffer[t] += GuiStrText(GuiStrEmpty()) == nullptr ? 1 : 0;
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (int count : noBuffer) {
    EXPECT_EQ(count, 1000);
  }
}

struct QueryCase {
  const char* text;
  LONG length;
  LONG code;
};

// A byte read as signed would turn 0xE9 into -23 and 0xFF into -1. A string without buffer and an
// empty one both answer 0 to both queries.
constexpr QueryCase kQueryCases[] = {
    {nullptr, 0, 0}, {"", 0, 0}, {"a", 1, 'a'}, {"hello", 5, 'h'}, {"\xE9t\xE9", 3, 0xE9}, {"\xFF", 1, 255},
};

TEST(GuiStringCore, LengthAndCodeTreatBytesAsUnsigned) {
  for (const QueryCase& c : kQueryCases) {
    const GuiString s = make(c.text);
    EXPECT_EQ(GuiStrLength(s), c.length) << (c.text ? c.text : "(none)");
    EXPECT_EQ(GuiStrCode(s), c.code) << (c.text ? c.text : "(none)");
    EXPECT_EQ(GuiStrCodeShort(s), static_cast<SHORT>(c.code));
  }
}

TEST(GuiStringCore, TextViewsAreTheBufferItself) {
  const GuiString none;
  EXPECT_EQ(GuiStrText(none), nullptr);
  EXPECT_EQ(GuiStrTextSigned(none), nullptr);
  EXPECT_EQ(GuiStrTextUnsigned(none), nullptr);
  const GuiString s = make("\xC8x");
  const void* buffer = GuiStrText(s);
  EXPECT_EQ(static_cast<const void*>(GuiStrTextSigned(s)), buffer);
  EXPECT_EQ(static_cast<const void*>(GuiStrTextUnsigned(s)), buffer);
  // Through a signed view the same byte would read as -56.
  EXPECT_EQ(GuiStrTextUnsigned(s)[0], 0xC8);
}

TEST(GuiStringCore, AdoptTakesOverAHeapBuffer) {
  EXPECT_EQ(state(GuiStrAdopt(nullptr)), want(nullptr));
  auto* buffer = static_cast<char*>(guiAlloc(8));
  ASSERT_NE(buffer, nullptr);
  // sizeof counts the terminator, so 5 of the 8 bytes are filled. The adopted length must come out
  // as 4, taken from the text and not from the size of the allocation.
  std::memcpy(buffer, "item", sizeof "item");
  const GuiString adopted = GuiStrAdopt(buffer);
  EXPECT_EQ(GuiStrText(adopted), buffer);
  EXPECT_EQ(state(adopted), want("item"));
}

}  // namespace
