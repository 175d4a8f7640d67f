// pmctl: one command from its arguments, the answer printed, the exit status telling ok from
// error from no answer at all.
#include <gtest/gtest.h>

#include "control/channel.h"
#include "pmctl/request.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace {

using pm::testing::runProgram;

struct RequestCase {
  std::vector<std::string> args;
  const char* pmControl;
  const char* socket;  // null when the request is refused
  const char* line;
};

const RequestCase kRequestCases[] = {
    {{"tree"}, "/run/x/ctl", "/run/x/ctl", "tree\n"},
    {{"--socket", "/s", "click", "10", "20"}, "/run/x/ctl", "/s", "click 10 20\n"},
    {{"type", "hello world"}, "/c", "/c", "type hello world\n"},
    {{"shot", "pic.png"}, "/c", "/c", "shot /home/u/pic.png\n"},
    {{"shot", "/abs/pic.png"}, "/c", "/c", "shot /abs/pic.png\n"},
    {{"key", "Alt+F4"}, "/c", "/c", "key Alt+F4\n"},
    {{"tree"}, nullptr, nullptr, nullptr},
    {{"tree"}, "", nullptr, nullptr},
    {{}, "/c", nullptr, nullptr},
    {{"--socket"}, "/c", nullptr, nullptr},
    {{"--socket", "/s"}, "/c", nullptr, nullptr},
    // A line break would smuggle a second command into the one call.
    {{"type", "a\nshot /tmp/x.png"}, "/c", nullptr, nullptr},
    {{"type", "a\rb"}, "/c", nullptr, nullptr},
};

TEST(PmctlRequest, MakesOneCommandLineFromTheArguments) {
  for (const RequestCase& c : kRequestCases) {
    std::string why;
    const auto request = pmctl::makeRequest(c.args, c.pmControl, "/home/u", why);
    const std::string context = c.args.empty() ? "(none)" : c.args[0];
    if (c.socket == nullptr) {
      EXPECT_FALSE(request.has_value()) << context;
      EXPECT_FALSE(why.empty()) << context;
      continue;
    }
    ASSERT_TRUE(request.has_value()) << context << ": " << why;
    EXPECT_EQ(request->socketPath, c.socket) << context;
    EXPECT_EQ(request->line, c.line) << context;
  }
}

class PmctlProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    m_channel = pm::control::Channel::start(
        m_folder / "ctl",
        [](const pm::control::Command& command) {
          if (std::holds_alternative<pm::control::WaitIdleCommand>(command)) {
            return pm::control::Reply{{}, "not idle"};
          }
          return pm::control::Reply{"{\"handle\":\"0x00000001\"}\n", {}};
        },
        why);
    ASSERT_NE(m_channel, nullptr) << why;
  }

  pm::testing::TempFolder m_folder;
  std::unique_ptr<pm::control::Channel> m_channel;
};

TEST_F(PmctlProgram, PrintsTheAnswerAndExitsByItsLastLine) {
  const auto ok = runProgram(PMCTL_BINARY, {"tree"}, {"PM_CONTROL=" + m_channel->path()});
  EXPECT_EQ(ok.exitStatus, 0);
  EXPECT_EQ(ok.output, "{\"handle\":\"0x00000001\"}\nok\n");

  const auto failed = runProgram(PMCTL_BINARY, {"--socket", m_channel->path(), "wait-idle"});
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_EQ(failed.output, "error: not idle\n");

  const auto refused = runProgram(PMCTL_BINARY, {"--socket", m_channel->path(), "dance"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.output, "error: unknown command \"dance\"\n");
}

TEST_F(PmctlProgram, FailsWithoutAChannel) {
  EXPECT_EQ(runProgram(PMCTL_BINARY, {"--socket", m_folder / "nothing-here", "tree"}).exitStatus, 2);
  EXPECT_EQ(runProgram(PMCTL_BINARY, {"tree"}, {"PM_CONTROL="}).exitStatus, 2);
}

}  // namespace
