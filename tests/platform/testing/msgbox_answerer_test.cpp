// The answerer: boxes answered with the chosen button (or the default one when the box lacks
// it), kept in order, and the system's own handling back once it is gone.
#include "testing/msgbox_answerer.h"

#include <gtest/gtest.h>

#include <thread>

#include "pm/win.h"

namespace pm::testing {
namespace {

TEST(MessageBoxAnswerer, PressesTheChosenButtonAndKeepsTheBoxes) {
  MessageBoxAnswerer answerer(MBID_NO);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Save changes?", "Editor", 12, MB_YESNOCANCEL | MB_ICONQUESTION),
            MBID_NO);
  // The box has no No button: Enter's button, the second by MB_DEFBUTTON2, is pressed instead.
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Go on?", "Editor", 13, MB_OKCANCEL | MB_DEFBUTTON2), MBID_CANCEL);
  answerer.answerWith(MBID_RETRY);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Disk not ready", "Drive", 14, MB_RETRYCANCEL), MBID_RETRY);
  const std::vector<frame::MessageBoxRecord> boxes = answerer.boxes();
  ASSERT_EQ(boxes.size(), 3U);
  EXPECT_EQ(boxes[0].text, "Save changes?");
  EXPECT_EQ(boxes[0].title, "Editor");
  EXPECT_EQ(boxes[0].id, 12U);
  EXPECT_EQ(boxes[0].answer, MBID_NO);
  EXPECT_EQ(boxes[1].answer, MBID_CANCEL);
  EXPECT_EQ(boxes[2].answer, MBID_RETRY);
  EXPECT_EQ(frame::recordedMessageBoxes().size(), 3U);
}

TEST(MessageBoxAnswerer, AnswersBoxesOfOtherThreadsAndLetsAChoiceLookAtThem) {
  MessageBoxAnswerer answerer(
      [&answerer](const frame::MessageBoxRecord&) { return answerer.boxes().empty() ? MBID_YES : MBID_NO; });
  ULONG first = 0;
  std::thread worker([&first] { first = WinMessageBox(HWND_DESKTOP, 0, "One", "T", 1, MB_YESNO); });
  worker.join();
  EXPECT_EQ(first, MBID_YES);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Two", "T", 2, MB_YESNO), MBID_NO);
}

TEST(MessageBoxAnswerer, DefaultAnswerIsEnterAndGoesAwayWithIt) {
  {
    MessageBoxAnswerer answerer;
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "x", "y", 0, MB_YESNO | MB_DEFBUTTON2), MBID_NO);
  }
  EXPECT_FALSE(frame::hasMessageBoxAnswerer());
}

}  // namespace
}  // namespace pm::testing
