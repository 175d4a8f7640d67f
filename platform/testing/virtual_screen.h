// A virtual X server of a test's own, for end-to-end tests of the sdl backend: Xvfb on a display
// it picks itself, the X tools run on it (xdotool for input, xwininfo for the host's windows,
// ImageMagick's import for a screenshot of the root window), and the host's stacking order.
#ifndef PM_TESTING_VIRTUAL_SCREEN_H
#define PM_TESTING_VIRTUAL_SCREEN_H

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pm/types.h"
#include "testing/run_program.h"

namespace pm::testing {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kImport = "/usr/bin/import";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";
constexpr const char* kXprop = "/usr/bin/xprop";

// The first of the tools above that is not installed; empty when all are.
std::string missingScreenTool();
// Whether the end-to-end tests must run: with PM_REQUIRE_SCREEN=1 in the environment (CI sets
// it) a missing tool fails them, so that a runner without the tools cannot pass by skipping them.
bool screenRequired();

// In a fixture's SetUp or a test: skips it, saying why, when a screen tool is missing, or fails it
// when PM_REQUIRE_SCREEN=1 asks for the end-to-end tests.
#define PM_SKIP_WITHOUT_SCREEN_TOOLS()                                                                  \
  do {                                                                                                  \
    if (const std::string pmMissingTool = ::pm::testing::missingScreenTool(); !pmMissingTool.empty()) { \
      ASSERT_FALSE(::pm::testing::screenRequired())                                                     \
          << pmMissingTool << " is not installed, and PM_REQUIRE_SCREEN=1 asks for the test";           \
      GTEST_SKIP() << pmMissingTool                                                                     \
                   << " is not installed; scripts/install-deps installs the end-to-end test tools";     \
    }                                                                                                   \
  } while (false)

// Xvfb with one 1024 by 768 screen of 24 bits, stopped with the object. The display is picked
// by the server (-displayfd), so tests that run side by side never take the same one.
class VirtualScreen {
 public:
  static constexpr LONG kWidth = 1024;
  static constexpr LONG kHeight = 768;

  VirtualScreen() = default;
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // Starts the server; false when it could not be started.
  bool start();
  // ":N", once started.
  const std::string& display() const { return m_display; }

  // Runs an X tool on this screen.
  ProgramResult run(const char* tool, const std::vector<std::string>& args) const;
  // The host's top-level windows, bottom of the stacking order first, as "WxH+X+Y".
  std::vector<std::string> stacking() const;
  // The id of the host window with the given geometry.
  std::optional<std::string> windowId(const std::string& geometry) const;
  // The host geometry "WxH+X+Y" of a rectangle in PM's screen coordinates (origin lower left).
  static std::string geometryOf(const RECTL& rect);
  // Waits until done() holds, looking again every 50 ms: the host's window events come in their
  // own time. False after five seconds, which only stops a broken test.
  static bool waitFor(const std::function<bool()>& done);

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

}  // namespace pm::testing

#endif
