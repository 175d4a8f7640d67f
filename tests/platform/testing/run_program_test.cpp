// Running programs from tests and waiting for the names they make.
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/file_read.h"
#include "testing/temp_folder.h"

namespace pm::testing {
namespace {

TEST(RunProgram, GivesExitStatusOutputAndTheExtraEnvironment) {
  // The quoted expansion keeps the space in the value, and printf adds no newline, so the output
  // must match exactly.
  const ProgramResult result =
      runProgram("/bin/sh", {"-c", "printf '%s' \"$PM_PROBE\"; exit 3"}, {"PM_PROBE=a b"});
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.output, "a b");
  // A program that cannot be started reports -1, the same value stop() gives below for one ended
  // by a signal.
  EXPECT_EQ(runProgram("/nonexistent/program", {}).exitStatus, -1);
}

TEST(RunProgram, BackgroundProgramEndsOnStop) {
  // With exec the shell becomes sleep, so the signal ends the sleeper itself and leaves no child
  // behind.
  BackgroundProgram sleeper("/bin/sh", {"-c", "exec sleep 1000"});
  ASSERT_TRUE(sleeper.started());
  EXPECT_EQ(sleeper.stop(), -1);  // ended by SIGTERM
  BackgroundProgram quick("/bin/sh", {"-c", "exit 4"});
  EXPECT_EQ(quick.wait(), 4);
}

TEST(RunProgram, BackgroundProgramWritesItsErrorsToAFileMadeAnew) {
  TempFolder folder;
  const std::string errors = folder / "errors";
  // Longer than "oops\n", so any leftover tail would show; the temporary stream closes here,
  // before the program starts.
  std::ofstream(errors) << "an earlier run's much longer text\n";
  BackgroundProgram program("/bin/sh", {"-c", "echo out; echo oops >&2; exit 5"}, {}, errors);
  EXPECT_EQ(program.wait(), 5);
  std::string text;
  pm::core::readWholeFile(errors, 4096, text);
  EXPECT_EQ(text, "oops\n");
}

TEST(WaitForName, SeesNamesMadeBeforeOrWhileItWaits) {
  TempFolder folder;
  std::ofstream(folder / "early") << "x";
  EXPECT_TRUE(waitForName(folder.path(), "early"));
  // Either thread may get there first; both orders must pass.
  std::thread maker([&folder] { std::ofstream(folder / "late") << "x"; });
  EXPECT_TRUE(waitForName(folder.path(), "late"));
  maker.join();
  EXPECT_FALSE(waitForName(folder.path(), "never", 20));
}

}  // namespace
}  // namespace pm::testing
