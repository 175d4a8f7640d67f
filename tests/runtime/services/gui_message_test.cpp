// Message-file texts and the boxes that show them: line ends trimmed, captions by the icon of
// the style or the program title, the owner and the window id of the box.
#include "services/gui_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "testing/msgbox_answerer.h"
#include "testing/session.h"
#include "testing/temp_folder.h"
#include "window/gui_runtime.h"

namespace {

// Members are constructed before SetUp runs, so the session and the folder already exist when the
// message file is written.
class GuiMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stream is a temporary that closes at the end of this statement, so the texts are on disk
    // before a test reads them.
    std::ofstream(m_folder / "app.msg") << "APP0001I: Plain text.\r\n"
                                           "APP0002I: Ends in line ends\r\n\r\n\r\n"
                                           "APP0003I: \r\n\r\n"
                                           "APP0004W: Two\r\nlines\r\n";  // warnings keep their number
    GuiRuntime& rt = GuiRuntimeGet();
    std::snprintf(rt.szCurMsgFile, sizeof rt.szCurMsgFile, "%s", (m_folder / "app.msg").c_str());
    std::strcpy(rt.szTitle, "Plenora");
  }

  pm::testing::Session m_session;
  pm::testing::TempFolder m_folder;
  pm::testing::MessageBoxAnswerer m_boxes{MBID_OK};
};

TEST_F(GuiMessageTest, TextsLoseTheLineEndsAtTheirEndOnly) {
  struct Case {
    ULONG id;
    const char* text;
  };
  // Id 3 holds nothing but line ends and trims to empty, id 4 loses its last line end but keeps
  // the inner one, and id 99 is not in the file.
  const Case cases[] = {
      {1, "Plain text."}, {2, "Ends in line ends"}, {3, ""}, {4, "APP0004: Two\r\nlines"}, {99, ""},
  };
  for (const Case& c : cases) {
    GuiMsgSpec spec{};
    // The old content shows that the call replaces the string even when the result is empty, as
    // for ids 3 and 99.
    GuiString text = GuiStrFromText("stale");
    GuiGetMessage(text, GuiMsgSpecSet(spec, c.id, 0));
    EXPECT_EQ(std::string(GuiStrText(text) ? GuiStrText(text) : ""), c.text) << c.id;
  }
}

TEST_F(GuiMessageTest, AMissingFileGivesEmptyText) {
  std::strcpy(GuiRuntimeGet().szCurMsgFile, "/no/such/file.msg");
  GuiMsgSpec spec{1, 0};
  GuiString text = GuiStrFromText("stale");
  GuiGetMessage(text, spec);
  EXPECT_EQ(GuiStrLength(text), 0);
}

TEST_F(GuiMessageTest, EmptyCaptionsComeFromTheIconOrTheTitle) {
  struct Case {
    ULONG style;
    const char* caption;
  };
  // Only the warning and error icons bring their own caption; the other styles fall back to
  // szTitle, set to "Plenora" in SetUp.
  const Case cases[] = {
      {MB_OK | MB_WARNING, "Warning"}, {MB_OK | MB_ERROR, "Error"}, {MB_OK | MB_ICONASTERISK, "Plenora"},
      {MB_OK | MB_QUERY, "Plenora"},   {MB_OK, "Plenora"},
  };
  GuiWindow owner{};
  owner.hwndClient = HWND_DESKTOP;
  for (const Case& c : cases) {
    GuiMsgSpec spec{7, c.style};
    // GuiMessageBox writes the chosen caption back, so each pass needs a new empty string; a
    // reused one would count as given and be kept.
    GuiString caption;
    EXPECT_EQ(GuiMessageBox(owner, spec, caption, GuiStrFromText("t")), MBID_OK);
    EXPECT_STREQ(GuiStrText(caption), c.caption) << c.style;
  }
  const auto boxes = m_boxes.boxes();
  // Boxes are recorded in call order, so index 0 is the warning case. The assertion stops the test
  // before a short list is indexed.
  ASSERT_EQ(boxes.size(), std::size(cases));
  EXPECT_EQ(boxes[0].title, "Warning");
  EXPECT_EQ(boxes[0].id, 7U);
  EXPECT_EQ(boxes[0].parent, HWND_DESKTOP);
}

TEST_F(GuiMessageTest, AGivenCaptionIsKeptAndShowMessageReadsTheFile) {
  GuiWindow owner{};
  owner.hwndClient = HWND_DESKTOP;
  GuiMsgSpec spec{1, MB_OKCANCEL | MB_ERROR};
  GuiString caption = GuiStrFromText("Mine");
  GuiMessageBox(owner, spec, caption, GuiStrFromText("x"));
  EXPECT_STREQ(GuiStrText(caption), "Mine");
  // The fixture answers MBID_OK, so switching to cancel shows that GuiShowMessage returns the
  // button really pressed.
  m_boxes.answerWith(MBID_CANCEL);
  EXPECT_EQ(GuiShowMessage(owner, spec), MBID_CANCEL);
  const auto boxes = m_boxes.boxes();
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes[1].text, "Plain text.");
  EXPECT_EQ(boxes[1].title, "Error");
  EXPECT_EQ(boxes[1].style, MB_OKCANCEL | MB_ERROR);
}

TEST(GuiMsgSpec, TheSharedSpecIsClearedAndSetInPlace) {
  GuiMsgSpec& shared = GuiMsgSpecClear();
  GuiMsgSpecSet(shared, 5, MB_OK);
  // This second clear returns the same object and wipes the 5 set above, which the next lines read
  // through the old reference.
  EXPECT_EQ(&GuiMsgSpecClear(), &shared);
  EXPECT_EQ(shared.ulMsgId, 0U);
  EXPECT_EQ(shared.flStyle, 0U);
}

}  // namespace

namespace {

TEST(GuiLoadString, StringResourcesOfTheProgramAndEmptyTextForMissingOnes) {
  pm::testing::Session session;
  // GuiLoadString takes no anchor block, so the runtime must hold the one of this session.
  GuiRuntimeGet().hab = session.hab();
  GuiString text;
  GuiLoadString(text, 1002, 0);
  EXPECT_STREQ(GuiStrText(text), "Runtime string");
  // The string still holds "Runtime string" here, so a length of zero proves that a missing id
  // empties it.
  GuiLoadString(text, 4242, 0);
  EXPECT_EQ(GuiStrLength(text), 0);
}

}  // namespace
