// pmdemo driven through pmctl: the tree names its windows, a click changes a panel's colour,
// and the snapshot shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "control/client.h"
#include "display/png.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace {

using pm::testing::runProgram;

// Starts pmdemo on a 640x480 headless screen and waits until its channel answers.
class PmdemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_socket = m_folder / "ctl";
    m_demo = std::make_unique<pm::testing::BackgroundProgram>(
        PMDEMO_BINARY, std::vector<std::string>{},
        std::vector<std::string>{"PM_CONTROL=" + m_socket, "PM_DISPLAY=headless", "PM_SCREEN=640x480"});
    ASSERT_TRUE(m_demo->started());
    // The socket's name appears only once pmdemo listens on it.
    ASSERT_TRUE(pm::testing::waitForName(m_folder.path(), "ctl"));
  }

  pm::testing::ProgramResult pmctl(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--socket", m_socket};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(PMCTL_BINARY, all);
  }

  pm::testing::TempFolder m_folder;
  std::string m_socket;
  std::unique_ptr<pm::testing::BackgroundProgram> m_demo;
};

// A headless program that takes snapshots but plays no tone never loads the SDL module, so no
// part of SDL2 is mapped into it.
TEST_F(PmdemoTest, HeadlessProgramMapsNoSdl) {
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  ASSERT_EQ(pmctl({"shot", m_folder / "shot.png"}).exitStatus, 0);
  std::ifstream maps("/proc/" + std::to_string(m_demo->pid()) + "/maps");
  ASSERT_TRUE(maps.is_open());
  std::stringstream text;
  text << maps.rdbuf();
  EXPECT_EQ(text.str().find("libSDL2"), std::string::npos);
  EXPECT_EQ(text.str().find("libpm-sdl"), std::string::npos);
}

TEST_F(PmdemoTest, TreeAndShotWorkThroughPmctl) {
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  const auto tree = pmctl({"tree"});
  ASSERT_EQ(tree.exitStatus, 0) << tree.output;
  EXPECT_NE(tree.output.find("\"class\":\"PmDemoDesk\""), std::string::npos) << tree.output;
  EXPECT_NE(tree.output.find("\"text\":\"Panel 2\""), std::string::npos) << tree.output;
  EXPECT_NE(tree.output.find("\"rect\":{\"xLeft\":40,\"yBottom\":40,\"xRight\":440,\"yTop\":340}"),
            std::string::npos)
      << tree.output;

  const std::string before = m_folder / "before.png";
  ASSERT_EQ(pmctl({"shot", before}).exitStatus, 0);
  // Panel 1 covers screen x 60..170, y 100..300 and starts blue.
  ASSERT_EQ(pmctl({"click", "100", "200"}).exitStatus, 0);
  ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  const std::string after = m_folder / "after.png";
  ASSERT_EQ(pmctl({"shot", after}).exitStatus, 0);

  const auto a = pm::display::readPng(before);
  const auto b = pm::display::readPng(after);
  ASSERT_TRUE(a.has_value());
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(a->width, 640);
  EXPECT_EQ(a->height, 480);
  EXPECT_EQ(a->at(100, 200), 0x0000FFU);  // CLR_BLUE
  EXPECT_EQ(b->at(100, 200), 0xFF0000U);  // CLR_RED, the next colour
  EXPECT_EQ(a->at(10, 10), b->at(10, 10));
  // The strip along the bottom (screen x 60..420, y 55..75) gains one white mark per click.
  EXPECT_NE(a->at(66, 65), 0xFFFFFFU);
  EXPECT_EQ(b->at(66, 65), 0xFFFFFFU);
  EXPECT_NE(b->at(75, 65), 0xFFFFFFU);

  EXPECT_EQ(pmctl({"click", "5000", "5"}).exitStatus, 1);
  EXPECT_EQ(pmctl({"bogus"}).exitStatus, 1);
  EXPECT_EQ(m_demo->stop(), 0);
  EXPECT_FALSE(std::filesystem::exists(m_socket));
}

// A channel that cannot be made safely is an error at start, not a program without its channel.
TEST(Pmdemo, RefusesToStartWithAChannelInAFolderOthersCanReach) {
  const auto result =
      runProgram(PMDEMO_BINARY, {}, {"PM_CONTROL=/tmp/pmdemo-test-ctl", "PM_DISPLAY=headless"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_FALSE(std::filesystem::exists("/tmp/pmdemo-test-ctl"));
  // The reason is told once.
  EXPECT_EQ(result.errors,
            "PM_CONTROL: /tmp is open to other users (mode 1777); use a folder only you can enter\n");
}

}  // namespace
