// The test's own X server and the X tools run on it.
#include "testing/virtual_screen.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string_view>
#include <thread>

namespace pm::testing {

// Runs a private Xvfb and asks the X tools about the windows on it. start() forks the server and
// learns its display number through a pipe; run() then hands that display to each tool, and
// stacking() and windowId() read the window list xwininfo prints. Geometry strings are the common
// key, with geometryOf() turning PM rectangles into the same form.
std::string missingScreenTool() {
  for (const char* tool : {kXvfb, kXdotool, kImport, kXwininfo, kXprop}) {
    if (::access(tool, X_OK) != 0) {
      return tool;
    }
  }
  return {};
}

bool screenRequired() {
  const char* value = std::getenv("PM_REQUIRE_SCREEN");
  return value != nullptr && std::string_view(value) == "1";
}

VirtualScreen::~VirtualScreen() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
}

bool VirtualScreen::start() {
  int fds[2];
  // Made without close-on-exec, since the server must inherit the write end under the number
  // passed to -displayfd.
  if (::pipe(fds) != 0) {
    return false;
  }
  const std::string fd = std::to_string(fds[1]);
  m_pid = ::fork();
  if (m_pid == 0) {
    ::close(fds[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The server writes its display number once it accepts clients.
  std::string number;
  char c = 0;
  // "5" and a newline give ":5". A server that exits early closes the last write end, so the read
  // returns 0 and number stays empty; m_pid is kept for the destructor to reap.
  while (m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) {
    return false;
  }
  m_display = ":" + number;
  return true;
}

ProgramResult VirtualScreen::run(const char* tool, const std::vector<std::string>& args) const {
  return runProgram(tool, args, {"DISPLAY=" + m_display});
}

std::vector<std::string> VirtualScreen::stacking() const {
  std::vector<std::string> out;
  std::istringstream lines(run(kXwininfo, {"-root", "-children"}).output);
  // Captures the first geometry after a closing parenthesis. The optional minus admits windows
  // past the left or top edge, as in 320x240+-5+20.
  const std::regex geometry("\\)\\s+(\\d+x\\d+\\+-?\\d+\\+-?\\d+)");
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (std::regex_search(line, match, geometry)) {
      out.push_back(match[1]);
    }
  }
  std::reverse(out.begin(), out.end());  // xwininfo lists the top first
  return out;
}

std::optional<std::string> VirtualScreen::windowId(const std::string& geometry) const {
  std::istringstream lines(run(kXwininfo, {"-root", "-children"}).output);
  std::string line;
  while (std::getline(lines, line)) {
    // The spaces around the geometry stop 20x10+5+5 from matching inside 320x10+5+50.
    if (line.find(") ") != std::string::npos && line.find(" " + geometry + " ") != std::string::npos) {
      std::istringstream words(line);
      std::string word;
      words >> word;
      return word;
    }
  }
  return std::nullopt;
}

// X counts y down from the top, so the top edge is kHeight - yTop: left 10, right 330, bottom 500,
// top 740 give 320x240+10+28.
std::string VirtualScreen::geometryOf(const RECTL& r) {
  return std::to_string(r.xRight - r.xLeft) + "x" + std::to_string(r.yTop - r.yBottom) + "+" +
         std::to_string(r.xLeft) + "+" + std::to_string(kHeight - r.yTop);
}

bool VirtualScreen::waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100; ++i) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace pm::testing
