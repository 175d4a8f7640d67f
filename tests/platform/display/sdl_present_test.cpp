// What the sdl backend sends the display server, under a virtual X server of the test's own: a
// repaint that changes no pel sends nothing (no frame is told), nor does a snapshot's
// recomposition, and neither wakes the display's thread when one window painted (a burst of
// several wakes it, as what was painted must not wait on the rest); a repaint that changes pels sends
// them, and the host then shows what the headless snapshot shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "display/png.h"
#include "testing/image.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"
#include "testing/virtual_screen.h"

namespace {

using pm::testing::BackgroundProgram;
using pm::testing::VirtualScreen;

class SdlPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PM_SKIP_WITHOUT_SCREEN_TOOLS();
    ASSERT_TRUE(m_screen.start()) << "no virtual X server could be started";
    m_socket = m_folder.path() + "/ctl";
    m_errors = m_folder.path() + "/errors";
    m_probe = std::make_unique<BackgroundProgram>(
        PRESENT_PROBE_BINARY, std::vector<std::string>{},
        std::vector<std::string>{"DISPLAY=" + m_screen.display(), "PM_DISPLAY=sdl", "PM_CONTROL=" + m_socket,
                                 "PM_TRACE=frame,wake"},
        m_errors);
    ASSERT_TRUE(pm::testing::waitForName(m_folder.path(), "ctl"));
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    // The frame, where the window manager put it (its client aligned), and its host window there.
    const std::string tree = pmctl({"tree"}).output;
    const std::regex rect(
        "\"text\":\"Present\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),"
        "\"xRight\":(-?\\d+),\"yTop\":(-?\\d+)\\}");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(tree, match, rect)) << tree;
    m_frame = RECTL{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
    const std::string placed = VirtualScreen::geometryOf(m_frame);
    ASSERT_TRUE(VirtualScreen::waitFor([&] {
      const std::vector<std::string> stacking = m_screen.stacking();
      return std::find(stacking.begin(), stacking.end(), placed) != stacking.end();
    })) << "the frame's host window stands at its place";
  }

  pm::testing::ProgramResult pmctl(const std::vector<std::string>& args) {
    return pm::testing::runProgram(PMCTL_BINARY, args, {"PM_CONTROL=" + m_socket});
  }

  // The trace lines told so far that start so.
  std::size_t told(const std::string& start) {
    std::ifstream in(m_errors);
    std::size_t count = 0;
    std::string line;
    while (std::getline(in, line)) {
      count += line.rfind(start, 0) == 0 ? 1U : 0U;
    }
    return count;
  }

  // The lines told once none came for half a second (the host's events and the display's
  // compositions come in their own time); at most ten seconds, which only stops a broken test.
  std::size_t settled(const std::string& start) {
    std::size_t seen = told(start);
    auto quietSince = std::chrono::steady_clock::now();
    const auto guard = quietSince + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < guard &&
           std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(500)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (const std::size_t now = told(start); now != seen) {
        seen = now;
        quietSince = std::chrono::steady_clock::now();
      }
    }
    return seen;
  }

  std::size_t settledFrames() { return settled("frame: window "); }
  std::size_t settledWakes() { return settled("wake: display thread woke "); }

  void signalProbe(int signal) {
    ASSERT_EQ(::kill(m_probe->pid(), signal), 0);
    ASSERT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
  }

  VirtualScreen m_screen;
  pm::testing::TempFolder m_folder;
  std::string m_socket;
  std::string m_errors;
  std::unique_ptr<BackgroundProgram> m_probe;
  RECTL m_frame{0, 0, 0, 0};
};

// The thread that painted finds out itself that nothing changed: the display's thread sleeps on.
TEST_F(SdlPresentTest, AnUnchangedRepaintWakesNoOne) {
  ASSERT_GT(settledFrames(), 0U) << "the frame was shown";
  const std::size_t woken = settledWakes();
  ASSERT_GT(woken, 0U) << "the wakes are told";

  // One window painted as it was, twice.
  signalProbe(SIGHUP);
  signalProbe(SIGHUP);
  EXPECT_EQ(settledWakes(), woken) << "a repaint that changed no pel woke the display's thread";
  ASSERT_EQ(pmctl({"shot", m_folder.path() + "/pm.png"}).exitStatus, 0);
  EXPECT_EQ(settledWakes(), woken) << "a snapshot's recomposition woke the display's thread";

  // A repaint that changed pels wakes it, and they are sent.
  const std::size_t shown = settledFrames();
  signalProbe(SIGUSR2);
  EXPECT_GT(settledFrames(), shown);
  EXPECT_GT(settledWakes(), woken);
}

TEST_F(SdlPresentTest, OnlyPelsThatChangedAreSent) {
  const std::size_t shown = settledFrames();
  ASSERT_GT(shown, 0U) << "the frame was shown";

  // The whole frame painted again as it was: nothing reaches the display server.
  signalProbe(SIGUSR1);
  EXPECT_EQ(settledFrames(), shown) << "a repaint that changed no pel was sent";
  // A snapshot composes on the program's thread and has the host's thread compose the screen
  // again: the same pels, nothing sent.
  const std::string pmShot = m_folder.path() + "/pm.png";
  ASSERT_EQ(pmctl({"shot", pmShot}).exitStatus, 0);
  EXPECT_EQ(settledFrames(), shown) << "a snapshot's recomposition was sent";

  // The client painted in another colour: those pels are sent, and the host shows the frame
  // as the snapshot does.
  signalProbe(SIGUSR2);
  EXPECT_GT(settledFrames(), shown) << "a repaint that changed pels was not sent";
  const std::string hostShot = m_folder.path() + "/host.png";
  ASSERT_EQ(m_screen.run(pm::testing::kImport, {"-window", "root", "png:" + hostShot}).exitStatus, 0);
  ASSERT_EQ(pmctl({"shot", pmShot}).exitStatus, 0);
  const auto host = pm::display::readPng(hostShot);
  const auto pm = pm::display::readPng(pmShot);
  ASSERT_TRUE(host && pm);
  const pm::core::Surface seen = pm::testing::crop(*host, m_frame);
  const pm::core::Surface expected = pm::testing::crop(*pm, m_frame);
  EXPECT_TRUE(pm::testing::imagesEqual(seen, expected, "changed-repaint"));
  // The client's middle shows the new colour (CLR_DARKCYAN).
  EXPECT_EQ(seen.at(seen.width / 2, seen.height / 2), 0x008080U);
}

}  // namespace
