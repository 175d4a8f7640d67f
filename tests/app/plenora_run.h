// Plenora started as a user starts it, for the program's tests: the built program with a drive
// map of its own, a fresh profile folder and the automation channel, driven through pmctl, and
// what its window tree and snapshots say.
#ifndef PLENORA_TESTS_PLENORA_RUN_H
#define PLENORA_TESTS_PLENORA_RUN_H

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display/png.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

#if defined(PLENORA_BINARY) && defined(PMCTL_BINARY)

namespace plenora_test {

struct Rect {
  long left = 0;
  long bottom = 0;
  long right = 0;
  long top = 0;
};

// The rectangle and visibility of the window with an id in a pmctl tree, or nothing.
inline std::optional<Rect> rectOf(const std::string& tree, int id, bool* visible = nullptr) {
  const std::regex node(
      "\"id\":" + std::to_string(id) +
      ",\"text\":\"[^\"]*\",\"rect\":\\{\"xLeft\":(-?\\d+),\"yBottom\":(-?\\d+),\"xRight\":(-?\\d+),"
      "\"yTop\":(-?\\d+)\\},\"style\":\"[^\"]*\",\"visible\":(true|false)");
  std::smatch m;
  if (!std::regex_search(tree, m, node)) {
    return std::nullopt;
  }
  if (visible != nullptr) {
    *visible = m[5] == "true";
  }
  return Rect{std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4])};
}

inline std::string textOf(const std::string& tree, int id) {
  const std::regex node("\"id\":" + std::to_string(id) + ",\"text\":\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(tree, m, node) ? std::string(m[1]) : std::string("<none>");
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The profile's text for the given DRIVES value, interval 30, thresholds 10000, and a position.
inline std::string profileText(const std::string& drives, const std::string& x, const std::string& y) {
  std::string text = "[PLENORA]\nDRIVES=\"" + drives + "\"\n";
  for (int i = 1; i <= 5; ++i) {
    text += "TH" + std::to_string(i) + "=#10270000\n";
  }
  return text + "UPDATE=#1e000000\nX=#" + x + "\nY=#" + y + "\n";
}

// One run of Plenora in a folder of its own.
class PlenoraRun {
 public:
  explicit PlenoraRun(const std::string& drives = "C=/;D=/tmp;E=/") {
    m_socket = m_folder / "ctl";
    m_profile = m_folder / "profile";
    std::filesystem::create_directory(m_profile);
    m_drives = drives;
  }
  void writeProfile(const std::string& text) { std::ofstream(m_profile + "/plenora.ini") << text; }
  std::string profile() const { return readFile(m_profile + "/plenora.ini"); }

  // Starts the program headless, or on the X display given with the sdl backend.
  bool start(const std::string& xDisplay = {}) {
    std::vector<std::string> environment = {"PM_CONTROL=" + m_socket, "PM_PROFILE_DIR=" + m_profile,
                                            "PM_DRIVES=" + m_drives};
    if (xDisplay.empty()) {
      environment.emplace_back("PM_DISPLAY=headless");
    } else {
      environment.insert(environment.end(), {"PM_DISPLAY=sdl", "DISPLAY=" + xDisplay});
    }
    // The channel of a run before may have left its socket.
    std::filesystem::remove(m_socket);
    m_program.emplace(PLENORA_BINARY, std::vector<std::string>{}, environment);
    return m_program->started() && pm::testing::waitForName(m_folder.path(), "ctl") && settled();
  }
  // The channel opens before the window loads: the program has settled once its first-start
  // box is open or its main window shows. A bounded wait; false when neither happens.
  bool settled() {
    for (int i = 0; i < 200; ++i) {
      if (pmctl({"wait-idle"}).exitStatus != 0) {
        return false;
      }
      bool visible = false;
      if (pmctl({"boxes"}).output.find("\"open\":true") != std::string::npos ||
          (rectOf(pmctl({"tree"}).output, 3000, &visible) && visible)) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  pm::testing::ProgramResult pmctl(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--socket", m_socket};
    all.insert(all.end(), args.begin(), args.end());
    return pm::testing::runProgram(PMCTL_BINARY, all);
  }
  std::string tree() {
    EXPECT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    return pmctl({"tree"}).output;
  }
  // Alt+Space opens the system menu, C chooses Close.
  int closeFromSystemMenu() {
    EXPECT_EQ(pmctl({"key", "Alt+Space"}).exitStatus, 0);
    EXPECT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    // The answer to the key reaches pmctl however soon the program ends after it.
    EXPECT_EQ(pmctl({"key", "c"}).exitStatus, 0);
    return m_program->wait();
  }
  // Clicks the middle of the window with the id, where the tree puts it.
  bool clickMiddle(int id) {
    const auto r = rectOf(tree(), id);
    return r && pmctl({"click", std::to_string((r->left + r->right) / 2),
                       std::to_string((r->bottom + r->top) / 2)})
                        .exitStatus == 0;
  }
  // Clicks the first item of the list box with the id, where the tree puts the list.
  bool clickFirstItem(int id) {
    const auto r = rectOf(tree(), id);
    return r && pmctl({"click", std::to_string((r->left + r->right) / 2), std::to_string(r->top - 6)})
                        .exitStatus == 0;
  }
  // Presses the keys one after the other.
  void keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      ASSERT_EQ(pmctl({"key", name}).exitStatus, 0) << name;
    }
  }
  // The panel the help window shows, 0 when none shows one.
  int shownPanel() {
    EXPECT_EQ(pmctl({"wait-idle"}).exitStatus, 0);
    const std::string panels = pmctl({"panels"}).output;
    std::smatch m;
    static const std::regex panel("\"panel\":(\\d+)");
    return std::regex_search(panels, m, panel) ? std::stoi(m[1]) : 0;
  }
  std::string folder(const std::string& name) const { return m_folder / name; }

 private:
  pm::testing::TempFolder m_folder;
  std::string m_socket;
  std::string m_profile;
  std::string m_drives;
  std::optional<pm::testing::BackgroundProgram> m_program;
};

// The red pels of the main window in a snapshot.
inline int redInMainWindow(PlenoraRun& run, const std::string& name) {
  const auto frame = rectOf(run.tree(), 3000);
  const std::string shot = run.folder(name);
  if (!frame || run.pmctl({"shot", shot}).exitStatus != 0) {
    return -1;
  }
  const auto image = pm::display::readPng(shot);
  if (!image) {
    return -1;
  }
  int red = 0;
  for (long y = std::max(frame->bottom, 0L); y < frame->top; ++y) {
    for (long x = std::max(frame->left, 0L); x < frame->right; ++x) {
      red += image->at(static_cast<int>(x), static_cast<int>(y)) == 0xFF0000U ? 1 : 0;
    }
  }
  return red;
}

}  // namespace plenora_test

#endif

#endif
