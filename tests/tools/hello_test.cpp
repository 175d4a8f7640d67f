// The classic PM "hello", compiled from its source as it stands, runs headless: its standard
// window shows in the tree with its frame controls and client, and its client shows the
// greeting; Alt+F4 ends it.
#include <gtest/gtest.h>

#include <string>

#include "display/png.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace {

using pm::testing::runProgram;

TEST(HelloExample, RunsHeadlessWithItsStandardWindow) {
  pm::testing::TempFolder folder;
  const std::string socket = folder / "ctl";
  pm::testing::BackgroundProgram hello(HELLO_BINARY, {},
                                       {"PM_CONTROL=" + socket, "PM_DISPLAY=headless", "PM_SCREEN=640x480"});
  ASSERT_TRUE(hello.started());
  ASSERT_TRUE(pm::testing::waitForName(folder.path(), "ctl"));
  const auto pmctl = [&socket](const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--socket", socket};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(PMCTL_BINARY, all);
  };
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  const auto tree = pmctl({"tree"});
  ASSERT_EQ(tree.exitStatus, 0) << tree.output;
  for (const char* part : {"\"class\":\"#1\"", "\"text\":\"Hello\"", "\"class\":\"HelloClient\"",
                           "\"class\":\"#9\"", "\"class\":\"#4\""}) {
    EXPECT_NE(tree.output.find(part), std::string::npos) << part << "\n" << tree.output;
  }
  const std::string shot = folder / "hello.png";
  ASSERT_EQ(pmctl({"shot", shot}).exitStatus, 0);
  const auto image = pm::display::readPng(shot);
  ASSERT_TRUE(image.has_value());
  // The greeting is drawn in black on the erased client somewhere on the screen.
  int dark = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      dark += image->at(x, y) == 0x000000U ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 20);
  // Alt+F4 closes it: the close reaches the client, whose default answer ends the message loop,
  // and the program returns 0. The answer to the key still reaches pmctl, however soon the
  // program ends after it.
  const auto closed = pmctl({"key", "Alt+F4"});
  EXPECT_EQ(closed.exitStatus, 0) << closed.errors;
  EXPECT_EQ(hello.wait(), 0);
}

}  // namespace
