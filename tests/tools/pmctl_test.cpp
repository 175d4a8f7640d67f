// pmctl: one command from its arguments, the answer printed, the exit status telling ok from
// error from no answer at all.
#include <gtest/gtest.h>

#include "control/channel.h"
#include "pmctl/pretty.h"
#include "pmctl/request.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace {

using pm::testing::runProgram;

// One row: the arguments after the program's name and a fallback socket path go in, the chosen
// socket and the line to send come out. A refused row leaves line null too, and the test never
// reads it.
struct RequestCase {
  std::vector<std::string> args;
  // Counts only when the arguments give no --socket. Null and an empty string both mean no
  // channel, so a plain tree is refused with either.
  const char* pmControl;
  const char* socket;  // null when the request is refused
  // The command words joined by single spaces and ended by one newline. A relative shot file is
  // put under the folder given to makeRequest, so pic.png becomes /home/u/pic.png.
  const char* line;
};

const RequestCase kRequestCases[] = {
    {{"tree"}, "/run/x/ctl", "/run/x/ctl", "tree\n"},
    {{"--socket", "/s", "click", "10", "20"}, "/run/x/ctl", "/s", "click 10 20\n"},
    {{"type", "hello world"}, "/c", "/c", "type hello world\n"},
    {{"shot", "pic.png"}, "/c", "/c", "shot /home/u/pic.png\n"},
    {{"shot", "/abs/pic.png"}, "/c", "/c", "shot /abs/pic.png\n"},
    {{"key", "Alt+F4"}, "/c", "/c", "key Alt+F4\n"},
    {{"tree", "--pretty"}, "/c", "/c", "tree\n"},
    {{"type", "--pretty"}, "/c", "/c", "type --pretty\n"},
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
    // Worked out from the arguments, not stored in the row: of the accepted rows only tree
    // --pretty has two words starting with tree. After type, --pretty is text to be typed. A new
    // row of tree with another second word would need this changed.
    EXPECT_EQ(request->pretty, c.args.size() == 2 && c.args[0] == "tree") << context;
  }
  // help needs no channel.
  for (const char* word : {"help", "--help", "-h"}) {
    std::string why;
    const auto request = pmctl::makeRequest({word}, nullptr, "/home/u", why);
    ASSERT_TRUE(request.has_value()) << word;
    EXPECT_TRUE(request->help) << word;
  }
}

TEST(PmctlPretty, IndentsJsonAndLeavesStringsAlone) {
  // The string value holds a comma, braces, a colon and an escaped quote, none of which may break
  // the line or end the string early. Empty [] and {} stay closed on one line, and no newline
  // follows the last brace.
  EXPECT_EQ(pmctl::prettyJson(R"({"a":[1,{"b":"x,{y}:\"z"}],"c":[],"d":{}})"),
            "{\n"
            "  \"a\": [\n"
            "    1,\n"
            "    {\n"
            "      \"b\": \"x,{y}:\\\"z\"\n"
            "    }\n"
            "  ],\n"
            "  \"c\": [],\n"
            "  \"d\": {}\n"
            "}");
}

class PmctlProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    m_channel = pm::control::Channel::start(
        m_folder / "ctl",
        [](const pm::control::Command& command) {
          // A reply with text in its second field is an error, which pmctl turns into exit status
          // 1; every other command that gets here succeeds with the same JSON.
          if (std::holds_alternative<pm::control::WaitIdleCommand>(command)) {
            return pm::control::Reply{{}, "not idle"};
          }
          return pm::control::Reply{"{\"handle\":\"0x00000001\"}\n", {}};
        },
        why);
    // A fatal failure here keeps the test body from running, where m_channel is dereferenced.
    ASSERT_NE(m_channel, nullptr) << why;
  }

  // Declared before the channel so that it is destroyed after it: the folder must outlast the
  // socket inside it.
  pm::testing::TempFolder m_folder;
  std::unique_ptr<pm::control::Channel> m_channel;
};

TEST_F(PmctlProgram, PrintsTheAnswerAndExitsByItsLastLine) {
  // Standard output holds the JSON alone, for a JSON tool; the status line goes to standard
  // error and the exit status.
  const auto ok = runProgram(PMCTL_BINARY, {"tree"}, {"PM_CONTROL=" + m_channel->path()});
  EXPECT_EQ(ok.exitStatus, 0);
  EXPECT_EQ(ok.output, "{\"handle\":\"0x00000001\"}\n");
  EXPECT_EQ(ok.errors, "ok\n");
  const auto pretty = runProgram(PMCTL_BINARY, {"tree", "--pretty"}, {"PM_CONTROL=" + m_channel->path()});
  EXPECT_EQ(pretty.exitStatus, 0);
  EXPECT_EQ(pretty.output, "{\n  \"handle\": \"0x00000001\"\n}\n");

  const auto failed = runProgram(PMCTL_BINARY, {"--socket", m_channel->path(), "wait-idle"});
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_EQ(failed.output, "");
  EXPECT_EQ(failed.errors, "error: not idle\n");

  // The handler above would answer this word with JSON, so the error shows that an unknown command
  // is turned down before the handler is called.
  const auto refused = runProgram(PMCTL_BINARY, {"--socket", m_channel->path(), "dance"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors, "error: unknown command \"dance\"\n");
}

TEST_F(PmctlProgram, HelpListsTheCommandsWithoutAChannel) {
  const auto help = runProgram(PMCTL_BINARY, {"help"}, {"PM_CONTROL="});
  EXPECT_EQ(help.exitStatus, 0);
  for (const char* command : {"tree", "boxes", "shot FILE", "click X Y", "move X Y", "down X Y", "up X Y",
                              "key NAME", "type TEXT", "wait-idle [MS]", "--pretty", "1000000"}) {
    EXPECT_NE(help.output.find(command), std::string::npos) << command << " in\n" << help.output;
  }
}

TEST_F(PmctlProgram, FailsWithoutAChannel) {
  // Nothing listens at this path: status 2 means no answer came, as against 1 for an answer that
  // was an error.
  EXPECT_EQ(runProgram(PMCTL_BINARY, {"--socket", m_folder / "nothing-here", "tree"}).exitStatus, 2);
  EXPECT_EQ(runProgram(PMCTL_BINARY, {"tree"}, {"PM_CONTROL="}).exitStatus, 2);
}

}  // namespace
