// Running programs: argument words, result codes, waiting, missing programs.
//
// The child program is this test binary itself: when PLENORA_TEST_CHILD names a file it
// writes its arguments there (each followed by a zero byte), waits on a pipe when asked, and
// exits with the code PLENORA_TEST_EXIT gives, before any test runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/command_tail.h"
#include "pm/dos.h"

namespace {

// Starts real processes with DosExecPgm, collects them with DosWaitChild and checks which words
// and codes came through. Before main, the initializer of g_childRan decides whether this run is a
// child or the test program. The parent builds the argument and environment blocks, the child
// copies its command line to the file named there, and the parent takes that file apart with
// readAll and splitZeros. Tests that need a child to stay alive hold the write end of a pipe it
// reads from. The file is read byte by byte up to its end, so zero bytes survive, and files under
// /proc, which report size 0, can be read too.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char c = 0;
  while (in.get(c)) {
    text.push_back(c);
  }
  return text;
}

// Runs while the globals are initialized, so code called from here must not rely on globals
// defined further down. A child never gets past it; without it each child would run the tests
// itself. In the parent the value is false.
[[maybe_unused]] const bool g_childRan = [] {
  const char* out = std::getenv("PLENORA_TEST_CHILD");
  if (out == nullptr) {
    return false;
  }
  const std::string args = readAll("/proc/self/cmdline");
  // The stream is closed at the end of this statement, so the words are on disk before the child
  // blocks or exits.
  std::ofstream(out, std::ios::binary) << args;
  // The read returns when a byte arrives or when no write end of the pipe is left open. The child
  // inherited a write end as well and closes it first; otherwise its own copy would keep the read
  // waiting forever.
  if (const char* fd = std::getenv("PLENORA_TEST_BLOCK_FD")) {
    char byte = 0;
    ::close(std::atoi(std::getenv("PLENORA_TEST_BLOCK_WFD")));
    (void)::read(std::atoi(fd), &byte, 1);
  }
  // The code is 0 unless one is asked for. _exit also skips static destructors and exit handlers,
  // which belong to a test run.
  const char* code = std::getenv("PLENORA_TEST_EXIT");
  ::_exit(code != nullptr ? std::atoi(code) : 0);
}();

// The link gives an absolute path, so the result depends neither on how the program was called nor
// on the current folder.
std::string selfPath() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// An argument block: the program text, then the argument text.
std::string argBlock(const std::string& program, const std::string& args) {
  std::string block = program;
  block.push_back('\0');
  block += args;
  // Two zeros end the argument text and the block. "prog" with "a b" becomes prog, zero, a b,
  // zero, zero.
  block.append(2, '\0');
  return block;
}

// An environment block of VAR=value strings.
std::string envBlock(const std::vector<std::string>& vars) {
  std::string block;
  for (const std::string& v : vars) {
    block += v;
    block.push_back('\0');
  }
  // An empty string ends the list: A=1 and B=2 become A=1, zero, B=2, zero, zero.
  block.push_back('\0');
  return block;
}

// A word is stored when its zero byte is met, so empty arguments are kept, while text after the
// last zero is dropped.
std::vector<std::string> splitZeros(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == '\0') {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  return words;
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time from sharing a file.
    m_out = std::filesystem::temp_directory_path() / ("plenora-args-" + std::to_string(::getpid()));
  }
  // A killed child may never have written the file; removing a missing file is no error.
  void TearDown() override { std::filesystem::remove(m_out); }
  // PLENORA_TEST_CHILD travels only in this block. Set in the parent's own environment, it would
  // turn the test program into a child.
  std::string childEnv(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> vars = {"PLENORA_TEST_CHILD=" + m_out.string()};
    vars.insert(vars.end(), extra.begin(), extra.end());
    return envBlock(vars);
  }
  std::filesystem::path m_out;
};

TEST(CommandTailTest, SplitsAtBlanksWithQuotesGrouping) {
  struct Case {
    const char* tail;
    std::vector<std::string> words;
  };
  // Quotes group blanks without ending a word, so a"b c"d is one word, and an empty pair gives an
  // empty word. A backslash is special only before a quote: \" is a plain quote, \\" is one
  // backslash and a grouping quote, and the backslashes in C:\dir\file stay. An unclosed quote
  // reaches to the end.
  const Case cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"one two", {"one", "two"}},
      {" one\t\ttwo  ", {"one", "two"}},
      {"\"two words\" three", {"two words", "three"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" x", {"", "x"}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"\"in \\\"quotes\\\" too\"", {"in \"quotes\" too"}},
      {"C:\\dir\\file", {"C:\\dir\\file"}},
      {"\\\\\"a b\"", {"\\a b"}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"trailing\\", {"trailing\\"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pm::dos::splitCommandTail(c.tail), c.words) << c.tail;
  }
}

TEST_F(ProcessTest, ArgumentsWithQuotesAndBlanksArriveAsTheirWords) {
  const std::string self = selfPath();
  const std::string block =
      argBlock("child-name", "one \"two three\" \"four \\\"five\\\"\" six\tseven ; $(rm -rf x) |");
  const std::string env = childEnv();
  RESULTCODES result{};
  char failed[100] = {};
  // The program to run is the last argument, while the first word the child sees comes from the
  // block, hence "child-name" and not the path.
  ASSERT_EQ(DosExecPgm(failed, sizeof failed, EXEC_SYNC, block.c_str(), env.c_str(), &result, self.c_str()),
            NO_ERROR);
  EXPECT_EQ(result.codeTerminate, TC_EXIT);
  // The characters ; $( and | arrive as ordinary words, which shows that no shell reads the
  // argument text.
  const std::vector<std::string> expected = {
      "child-name", "one", "two three", "four \"five\"", "six", "seven", ";", "$(rm", "-rf", "x)", "|"};
  EXPECT_EQ(splitZeros(readAll(m_out)), expected);
}

TEST_F(ProcessTest, SynchronousChildGivesItsResultCode) {
  const std::string self = selfPath();
  const std::string block = argBlock(self, "");
  const std::string env = childEnv({"PLENORA_TEST_EXIT=42"});
  RESULTCODES result{};
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, block.c_str(), env.c_str(), &result, self.c_str()), NO_ERROR);
  EXPECT_EQ(result.codeTerminate, TC_EXIT);
  EXPECT_EQ(result.codeResult, 42U);
  EXPECT_EQ(splitZeros(readAll(m_out)), std::vector<std::string>{self}) << "no argument text, no words";
}

TEST_F(ProcessTest, AsynchronousChildIsWaitedFor) {
  // Descriptors from pipe stay open across exec, so the numbers passed in the environment are
  // valid in the child.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string self = selfPath();
  const std::string block = argBlock(self, "x");
  const std::string env =
      childEnv({"PLENORA_TEST_EXIT=5", "PLENORA_TEST_BLOCK_FD=" + std::to_string(pipeFds[0]),
                "PLENORA_TEST_BLOCK_WFD=" + std::to_string(pipeFds[1])});
  RESULTCODES started{};
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNCRESULT, block.c_str(), env.c_str(), &started, self.c_str()),
            NO_ERROR);
  // After an asynchronous start this field holds the process id, not a way of ending.
  const PID pid = started.codeTerminate;
  ASSERT_GT(pid, 0U);
  RESULTCODES result{};
  PID ended = 0;
  // The parent still holds the write end, so the child cannot have finished and the answer does
  // not depend on timing.
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &result, &ended, pid), ERROR_CHILD_NOT_COMPLETE);
  ::close(pipeFds[1]);
  // The write end has to be closed before this call: the child's read then ends and it exits with
  // 5. The other way round, both would wait for each other.
  ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, pid), NO_ERROR);
  ::close(pipeFds[0]);
  EXPECT_EQ(ended, pid);
  EXPECT_EQ(result.codeTerminate, TC_EXIT);
  EXPECT_EQ(result.codeResult, 5U);
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, pid), ERROR_INVALID_PROCID)
      << "a child is waited for once";
}

TEST_F(ProcessTest, AnyChildAndAKilledChild) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string self = selfPath();
  const std::string block = argBlock(self, "");
  // The pipe stays open until the child is collected, so the child cannot exit by itself before
  // the signal ends it.
  const std::string env = childEnv({"PLENORA_TEST_BLOCK_FD=" + std::to_string(pipeFds[0]),
                                    "PLENORA_TEST_BLOCK_WFD=" + std::to_string(pipeFds[1])});
  RESULTCODES started{};
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNC, block.c_str(), env.c_str(), &started, self.c_str()), NO_ERROR);
  ::kill(static_cast<pid_t>(started.codeTerminate), SIGKILL);
  RESULTCODES result{};
  PID ended = 0;
  // Process id 0 accepts any child, and ended tells which one it was.
  ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, 0), NO_ERROR);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  EXPECT_EQ(ended, started.codeTerminate);
  EXPECT_EQ(result.codeTerminate, TC_KILLPROCESS);
  // This also needs the tests before it to have collected their children; one left over would be
  // reported here instead.
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &result, &ended, 0), ERROR_WAIT_NO_CHILDREN);
}

TEST_F(ProcessTest, BackgroundProgramIsNotAChildToWaitFor) {
  const std::string self = selfPath();
  const std::string block = argBlock(self, "");
  const std::string env = childEnv();
  RESULTCODES started{};
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_BACKGROUND, block.c_str(), env.c_str(), &started, self.c_str()),
            NO_ERROR);
  RESULTCODES result{};
  // The background program is left out of waiting, so this returns at once. Either code is
  // accepted: no children at all, or an id that is not a child's.
  const APIRET rc = DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, nullptr, started.codeTerminate);
  EXPECT_TRUE(rc == ERROR_WAIT_NO_CHILDREN || rc == ERROR_INVALID_PROCID) << rc;
}

TEST_F(ProcessTest, MissingProgramAndRefusedFlags) {
  struct Case {
    const char* program;
    ULONG flag;
    APIRET rc;
    const char* failing;
  };
  // /tmp exists but is a folder, so it is denied and not reported as missing. /bin/true can be
  // run, so the last two rows fail on the flag alone and name no failing program.
  const Case cases[] = {
      {"/nonexistent/plenora-program", EXEC_SYNC, ERROR_FILE_NOT_FOUND, "/nonexistent/plenora-program"},
      {"plenora-no-such-program", EXEC_ASYNC, ERROR_FILE_NOT_FOUND, "plenora-no-such-program"},
      {"/tmp", EXEC_SYNC, ERROR_ACCESS_DENIED, "/tmp"},
      {"/bin/true", EXEC_TRACE, ERROR_INVALID_FUNCTION, ""},
      {"/bin/true", 99, ERROR_INVALID_PARAMETER, ""},
  };
  for (const Case& c : cases) {
    const std::string block = argBlock(c.program, "");
    RESULTCODES result{};
    // Zeroed, so a buffer the call leaves alone compares equal to the empty string.
    char failed[100] = {};
    EXPECT_EQ(DosExecPgm(failed, sizeof failed, c.flag, block.c_str(), nullptr, &result, c.program), c.rc)
        << c.program;
    EXPECT_STREQ(failed, c.failing) << c.program;
  }
  // A bare name is found along PATH, never in the current folder.
  const std::filesystem::path before = std::filesystem::current_path();
  // The test program's own folder becomes the current one, so its bare name would be found if that
  // folder were searched.
  std::filesystem::current_path(std::filesystem::path(selfPath()).parent_path());
  const std::string bare = std::filesystem::path(selfPath()).filename().string();
  RESULTCODES bareResult{};
  EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, &bareResult, bare.c_str()),
            ERROR_FILE_NOT_FOUND);
  // The current folder belongs to the whole process and must be put back for later tests.
  std::filesystem::current_path(before);
  const std::string block = argBlock("true", "");
  ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, block.c_str(), nullptr, &bareResult, "true"), NO_ERROR);
  EXPECT_EQ(bareResult.codeResult, 0U);

  // An argument longer than the kernel takes for one word is refused with the code that says
  // the arguments and environment are too large.
  const std::string huge = argBlock("/bin/true", std::string(std::size_t{256} * 1024, 'x'));
  // The single word has 256 * 1024 = 262144 bytes; with 4 KiB pages Linux takes at most 131072 for
  // one. The program itself exists, yet its name is still reported as the failing one.
  char failedHuge[100] = {};
  RESULTCODES hugeResult{};
  EXPECT_EQ(
      DosExecPgm(failedHuge, sizeof failedHuge, EXEC_SYNC, huge.c_str(), nullptr, &hugeResult, "/bin/true"),
      ERROR_BAD_ENVIRONMENT);
  EXPECT_STREQ(failedHuge, "/bin/true");

  // Five bytes hold four characters and the closing zero, so "/nonexistent/x" arrives as "/non".
  char tiny[5];
  RESULTCODES result{};
  EXPECT_EQ(DosExecPgm(tiny, sizeof tiny, EXEC_SYNC, nullptr, nullptr, &result, "/nonexistent/x"),
            ERROR_FILE_NOT_FOUND);
  EXPECT_STREQ(tiny, "/non") << "the name is cut to the buffer";
  // An id that was not started from here is refused, even with DCWW_WAIT, instead of being waited
  // for.
  EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, nullptr, 1), ERROR_INVALID_PROCID);
}

}  // namespace
