// Help library files: found along the HELP path, read, and refused with file, line and reason.
#include "help/help_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "pm/help.h"
#include "testing/temp_folder.h"

namespace pm::help {
namespace {

// A broken library reaches the program as an error code, with the file, line and reason on
// standard error; a missing one as the open error.
TEST(HelpLibrary, LoadingReportsFileLineAndReason) {
  testing::TempFolder folder;
  const std::string path = folder / "broken.hlp";
  std::ofstream(path) << ":userdoc.\n:h1 res=1.A\n:p.:hp2.x\n:euserdoc.\n";

  ::testing::internal::CaptureStderr();
  const auto broken = loadHelpLibraries(path);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(std::holds_alternative<ULONG>(broken));
  EXPECT_EQ(std::get<ULONG>(broken), HMERR_INVALID_LIB_FILE);
  EXPECT_NE(err.find(path + ":4: :hp2. is not closed"), std::string::npos) << err;

  ::testing::internal::CaptureStderr();
  const auto missing = loadHelpLibraries(folder / "missing.hlp");
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(std::holds_alternative<ULONG>(missing));
  EXPECT_EQ(std::get<ULONG>(missing), HMERR_OPEN_LIB_FILE);
}

// Names without a folder are looked for along HELP; a list of names loads each in order.
TEST(HelpLibrary, NamesAreFoundAlongTheHelpPath) {
  testing::TempFolder first;
  testing::TempFolder second;
  std::ofstream(second / "a.hlp") << ":userdoc.\n:h1 res=1.In A\n:euserdoc.\n";
  std::ofstream(first / "b.hlp") << ":userdoc.\n:h1 res=2.In B\n:euserdoc.\n";
  const std::string helpPath = first.path() + ";" + second.path();
  ::setenv("HELP", helpPath.c_str(), 1);
  EXPECT_EQ(findHelpLibrary("a.hlp"), second / "a.hlp");
  EXPECT_EQ(findHelpLibrary("b.hlp"), first / "b.hlp");
  EXPECT_EQ(findHelpLibrary("c.hlp"), "");
  const auto both = loadHelpLibraries("  a.hlp b.hlp ");
  ::unsetenv("HELP");
  ASSERT_TRUE(std::holds_alternative<std::vector<Library>>(both));
  const auto& libraries = std::get<std::vector<Library>>(both);
  ASSERT_EQ(libraries.size(), 2U);
  EXPECT_EQ(libraries[0]->panels[0].title, "In A");
  EXPECT_EQ(libraries[1]->panels[0].title, "In B");
}

}  // namespace
}  // namespace pm::help
