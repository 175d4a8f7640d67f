// The runtime-error box: its text, title, owner, id and style, for every kind of code.
#include "services/runtime_error.h"

#include <gtest/gtest.h>

#include "frame/msgbox_record.h"
#include "pm/win.h"

namespace {

// Answers boxes from a function, so that no test waits for a user. Records and answerer are
// global: SetUp clears the records of earlier tests, and TearDown removes the answerer so that
// later tests do not inherit it.
class RuntimeErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::frame::clearRecordedMessageBoxes();
    pm::frame::setMessageBoxAnswerer([](const pm::frame::MessageBoxRecord&) { return MBID_OK; });
  }
  void TearDown() override { pm::frame::setMessageBoxAnswerer({}); }

  // EXPECT_EQ does not leave the function, so an empty list must be caught before front(). The
  // caller then compares against a blank record and fails instead of crashing.
  static pm::frame::MessageBoxRecord onlyBox() {
    auto boxes = pm::frame::recordedMessageBoxes();
    EXPECT_EQ(boxes.size(), 1U);
    return boxes.empty() ? pm::frame::MessageBoxRecord{} : boxes.front();
  }
};

struct ErrorCase {
  LONG code;
  LONG subcode;
  const char* detail;
  const char* text;
};

// A null and an empty detail both leave out the parentheses. Numbers print as 32-bit hex: 4104
// becomes 00001008 and -1 becomes FFFFFFFF. Codes outside 0 to 7 share one cause.
constexpr ErrorCase kCases[] = {
    {4, 0, nullptr, "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created."},
    {4, 0, "", "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created."},
    {0, 0, nullptr, "ErrCode: 00000000\nSubCode: 00000000 \nCause: No Error."},
    {1, 0, nullptr, "ErrCode: 00000001\nSubCode: 00000000 \nCause: Out of memory."},
    {2, 0, nullptr, "ErrCode: 00000002\nSubCode: 00000000 \nCause: Divide by zero."},
    {3, 4104, nullptr, "ErrCode: 00000003\nSubCode: 00001008 \nCause: Window load failed."},
    {5, 7, "EDIT", "ErrCode: 00000005\nSubCode: 00000007 (EDIT)\nCause: Recursive event loop."},
    {6, 0, nullptr, "ErrCode: 00000006\nSubCode: 00000000 \nCause: Thread already started."},
    {7, 0, nullptr, "ErrCode: 00000007\nSubCode: 00000000 \nCause: Thread not started."},
    {8, 0, nullptr, "ErrCode: 00000008\nSubCode: 00000000 \nCause: Unknown error."},
    {100, 0, nullptr, "ErrCode: 00000064\nSubCode: 00000000 \nCause: Unknown error."},
    {-1, -1, nullptr, "ErrCode: FFFFFFFF\nSubCode: FFFFFFFF \nCause: Unknown error."},
};

TEST_F(RuntimeErrorTest, ShowsCodeSubcodeDetailAndCause) {
  for (const ErrorCase& c : kCases) {
    // onlyBox expects exactly one record, so the box of the previous case has to go.
    pm::frame::clearRecordedMessageBoxes();
    EXPECT_EQ(GuiRuntimeError(c.code, c.subcode, c.detail), 0U);
    const auto box = onlyBox();
    EXPECT_EQ(box.text, c.text) << "code " << c.code;
  }
}

TEST_F(RuntimeErrorTest, BoxIsOwnedByTheDesktopWithOneMovableOkButton) {
  GuiRuntimeError(4, 0, nullptr);
  const auto box = onlyBox();
  EXPECT_EQ(box.title, "Runtime Error");
  EXPECT_EQ(box.parent, HWND_DESKTOP);
  EXPECT_EQ(box.owner, HWND_DESKTOP);
  EXPECT_EQ(box.id, 0U);
  EXPECT_EQ(box.style, MB_OK | MB_ERROR | MB_MOVEABLE);
}

TEST_F(RuntimeErrorTest, ReturnsZeroWhateverTheBoxAnswers) {
  pm::frame::setMessageBoxAnswerer([](const pm::frame::MessageBoxRecord&) { return MBID_CANCEL; });
  EXPECT_EQ(GuiRuntimeError(2, 0, nullptr), 0U);
}

TEST_F(RuntimeErrorTest, OverlongDetailIsCutNotOverrun) {
  const std::string detail(1000, 'x');
  GuiRuntimeError(3, 0, detail.c_str());
  const auto box = onlyBox();
  // The code line and the subcode up to its space take 18 characters each and the parenthesis one,
  // which leaves 218 of the 1000 x's and no room for the cause.
  EXPECT_EQ(box.text.size(), 255U);
  EXPECT_EQ(box.text.rfind("ErrCode: 00000003\nSubCode: 00000000 (xxx", 0), 0U);
}

TEST(MessageBoxButtons, DefaultButtonFollowsStyle) {
  struct Case {
    ULONG style;
    ULONG expected;
  };
  // A default that names a missing button falls back to the first: MB_YESNO has no third, so Yes
  // is chosen. Help does not count as the second button beside Enter.
  constexpr Case kButtons[] = {
      {MB_OK, MBID_OK},
      {MB_OKCANCEL | MB_DEFBUTTON2, MBID_CANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, MBID_CANCEL},
      {MB_YESNO | MB_DEFBUTTON3, MBID_YES},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, MBID_RETRY},
      {MB_ENTER | MB_HELP | MB_DEFBUTTON2, MBID_ENTER},
  };
  for (const Case& c : kButtons) {
    EXPECT_EQ(pm::frame::messageBoxDefaultButton(c.style), c.expected) << std::hex << c.style;
  }
}

// A real box needs a message queue to run on: without one and without a test answerer there is
// no box to answer, and the call fails rather than answering for the user.
TEST(MessageBoxButtons, WithoutAQueueOrAnswererNoBoxIsShown) {
  // This test has no fixture, so it removes the answerer itself rather than rely on the tests
  // before it.
  pm::frame::setMessageBoxAnswerer({});
  // The style's default button would be No; getting MBID_ERROR instead shows that no answer was
  // made up.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "title", 7, MB_YESNO | MB_DEFBUTTON2),
            MBID_ERROR);
}

}  // namespace
