// Program services: message file and help library names, quitting, random numbers, running and
// waiting for programs.
#include "services/gui_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "pm/dos.h"
#include "testing/session.h"
#include "window/gui_runtime.h"

namespace {

class GuiProgramTest : public ::testing::Test {
 protected:
  // The runtime outlives each test, so the names, help module, queue and help window are reset
  // here to keep tests independent of their order.
  void SetUp() override {
    GuiRuntime& rt = GuiRuntimeGet();
    std::strcpy(rt.szMsgFile, "Plenora.msg");
    std::strcpy(rt.szCurMsgFile, "Plenora.msg");
    std::strcpy(rt.szHelpFile, "Plenora.hlp");
    std::strcpy(rt.szHelpLib, "Plenora.hlp");
    rt.hmodHelpTable = 0;
    rt.hmq = m_session.hmq();
    rt.hwndHelp = 0;
  }

  pm::testing::Session m_session;
};

TEST_F(GuiProgramTest, MessageFileIsSetAndNullGoesBackToTheDefault) {
  GuiRuntime& rt = GuiRuntimeGet();
  // The result counts the terminating zero: "other.msg" has 9 characters and gives 10, and the
  // default "Plenora.msg" has 11 and gives 12.
  EXPECT_EQ(GuiSetMessageFile("other.msg"), 10U);
  EXPECT_STREQ(rt.szCurMsgFile, "other.msg");
  EXPECT_EQ(GuiSetMessageFile(nullptr), 12U);
  EXPECT_STREQ(rt.szCurMsgFile, "Plenora.msg");
}

TEST_F(GuiProgramTest, HelpLibraryKeepsItsModuleAndNullRestoresTheDefaultOfModuleZero) {
  GuiRuntime& rt = GuiRuntimeGet();
  EXPECT_EQ(GuiSetHelpLibrary("extra.hlp", 7), 10U);
  EXPECT_STREQ(rt.szHelpLib, "extra.hlp");
  EXPECT_EQ(rt.hmodHelpTable, 7U);
  // With a null name the module passed along is ignored: 9 goes in, but the field becomes 0.
  EXPECT_EQ(GuiSetHelpLibrary(nullptr, 9), 12U);
  EXPECT_STREQ(rt.szHelpLib, "Plenora.hlp");
  EXPECT_EQ(rt.hmodHelpTable, 0U);
}

TEST_F(GuiProgramTest, NamesLongerThanTheirFieldAreCutNeverWrittenPast) {
  GuiRuntime& rt = GuiRuntimeGet();
  // Of 400 characters 255 are kept, and with the terminating zero the reported size is 256.
  const std::string longName(400, 'n');
  EXPECT_EQ(GuiSetMessageFile(longName.c_str()), 256U);
  EXPECT_EQ(std::string(rt.szCurMsgFile), std::string(255, 'n'));
  EXPECT_EQ(GuiSetHelpLibrary(longName.c_str(), 0), 256U);
  EXPECT_EQ(std::string(rt.szHelpLib), std::string(255, 'n'));
  // The field after the help library is intact.
  EXPECT_EQ(rt.hmodHelpTable, 0U);
}

TEST_F(GuiProgramTest, HelpRequestsWithoutAHelpInstanceSendNothingAndAnswerZero) {
  EXPECT_EQ(GuiHelpDisplay(), nullptr);
  EXPECT_EQ(GuiHelpIndex(), nullptr);
  EXPECT_EQ(GuiHelpContents(), nullptr);
  EXPECT_EQ(GuiHelpPanel(5001), nullptr);
}

TEST_F(GuiProgramTest, QuitKeepsTheCodeAndPostsQuitToTheMainQueue) {
  EXPECT_TRUE(GuiQuit(-3));
  EXPECT_EQ(GuiRuntimeGet().sExitCode, -3);
  QMSG qmsg{};
  // WinGetMsg returns FALSE when it takes WM_QUIT off the queue. The exit code travels in the
  // runtime, not in the message, whose mp1 stays null.
  EXPECT_FALSE(WinGetMsg(m_session.hab(), &qmsg, 0, 0, 0));
  EXPECT_EQ(qmsg.msg, WM_QUIT);
  EXPECT_EQ(qmsg.mp1, MPVOID);
}

TEST(GuiRandom, StaysInItsRangeWithoutOverflow) {
  GuiRandomize(12345);
  for (int i = 0; i < 1000; ++i) {
    // Both ends belong to the range, so -5 and 5 are valid results.
    const LONG r = GuiRandom(-5, 5);
    ASSERT_GE(r, -5);
    ASSERT_LE(r, 5);
  }
  EXPECT_EQ(GuiRandom(7, 7), 7);
  // The widest range: high - low + 1 does not fit 32 bits.
  for (int i = 0; i < 100; ++i) {
    const LONG r = GuiRandom(INT32_MIN, INT32_MAX);
    ASSERT_GE(r, INT32_MIN);
    // Even for a range of 2^32 values the result lies at most 32767 above low.
    ASSERT_LE(r, INT32_MIN + 32767);
  }
  // A reversed range gives low rather than a division by zero.
  EXPECT_EQ(GuiRandom(10, 1), 10);
}

TEST(GuiRandom, TheSameSeedGivesTheSameNumbersAndZeroSeedsByTheClock) {
  GuiRandomize(99);
  const LONG first = GuiRandom(0, 1000000);
  // Seeding again restarts the sequence, so the next number must equal the first one drawn after
  // the earlier seed of 99.
  GuiRandomize(99);
  EXPECT_EQ(GuiRandom(0, 1000000), first);
  // The clock is read before the call, so the seed cannot be smaller; five seconds of slack allow
  // for a slow run.
  const auto now = static_cast<ULONG>(std::time(nullptr));
  const ULONG seed = GuiRandomize(0);
  EXPECT_GE(seed, now);
  EXPECT_LE(seed, now + 5);
  EXPECT_EQ(GuiRandomize(42), 42U);
}

TEST(GuiRunProgram, SyncGivesTheResultCodeAsyncTheProcessToWaitFor) {
  struct Case {
    const char* program;
    const char* arguments;
    LONG result;
  };
  // The quotes must keep "exit 3" together as one argument. Split at the space, the shell would
  // run a bare exit and return 0. A program that cannot be started gives -1.
  const Case cases[] = {
      {"/bin/true", "", 0},
      {"/bin/false", "", 1},
      {"/bin/sh", "-c \"exit 3\"", 3},
      {"/no/such/program", "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GuiRunProgram(GuiStrFromText(c.program), GuiStrFromText(c.arguments), EXEC_SYNC), c.result)
        << c.program << " " << c.arguments;
  }
  // An asynchronous start returns the process id, and the exit code 5 is collected later by
  // GuiWaitChild.
  const LONG pid = GuiRunProgram(GuiStrFromText("/bin/sh"), GuiStrFromText("-c \"exit 5\""), EXEC_ASYNC);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(GuiWaitChild(static_cast<PID>(pid), 1), 5);
  // Once reaped there is nothing left to wait for.
  EXPECT_EQ(GuiWaitChild(static_cast<PID>(pid), 1), -1);
}

TEST(GuiWaitChild, WithoutWaitingARunningChildGivesMinusOne) {
  // The sleep keeps the child running past the first, non-waiting call.
  const LONG pid = GuiRunProgram(GuiStrFromText("/bin/sleep"), GuiStrFromText("0.2"), EXEC_ASYNC);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(GuiWaitChild(static_cast<PID>(pid), 0), -1);
  // The earlier -1 left the child unreaped, so a waiting call still gets its exit code 0.
  EXPECT_EQ(GuiWaitChild(static_cast<PID>(pid), 1), 0);
}

}  // namespace
