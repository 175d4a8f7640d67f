// The rc program as a build runs it, and the whole resource script of the disk-usage monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "rc_fixture.h"
#include "testing/run_program.h"
#include "writer.h"

namespace rc {
namespace {

// Runs the rc executable as a separate process and checks its exit status, the C++ source it
// generates and its dependency file, then compiles a complete script in-process to inspect the
// parsed module. The process tests go through one helper that builds the command line, and they
// read the results back as whole files. A file that can't be opened reads as an empty string, so
// the searches for expected text fail instead of crashing.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class ProgramTest : public testing::ScriptFolder {
 protected:
  // The script is a name inside the test folder, while output is a complete path; the dependency
  // file lands beside it with .d appended.
  pm::testing::ProgramResult rc(const std::string& script, const std::string& output) const {
    return pm::testing::runProgram(RC_BINARY, {"--cpp", RC_PREPROCESSOR, "-I", RC_PLATFORM_INCLUDE,
                                               "--depfile", output + ".d", "-o", output, folder / script});
  }
};

TEST_F(ProgramTest, AGoodScriptGivesTheModuleSourceAndItsDependencies) {
  write("good.rc", "#include \"ids.h\"\nICON ID_BASE drive.ico\nSTRINGTABLE\nBEGIN\n  1, \"one\"\nEND\n");
  const std::string output = folder / "good.cpp";
  ASSERT_EQ(rc("good.rc", output).exitStatus, 0);
  const std::string source = readAll(output);
  EXPECT_NE(source.find("#include \"resources/resource_table.h\""), std::string::npos);
  // ID_BASE must have been expanded to 100 from ids.h, and an ICON statement is stored under the
  // pointer type.
  EXPECT_NE(source.find("{pm::res::kTypePointer, 100, kBytes1, sizeof kBytes1}"), std::string::npos)
      << source;
  // The last field, 3, is the length of "one".
  EXPECT_NE(source.find("{pm::res::kTypeString, 1, \"one\", 3}"), std::string::npos) << source;
  // The 2 counts the entries: one icon and one string.
  EXPECT_NE(source.find("const pm::res::ModuleRegistration kModule(0, kEntries, 2);"), std::string::npos);
  const std::string deps = readAll(output + ".d");
  // Searching backwards from position 0 can match only at the start, so this checks that the rule
  // begins with the output as its target.
  EXPECT_EQ(deps.rfind(output + ":", 0), 0U) << deps;
  for (const char* name : {"/good.rc", "/ids.h", "/drive.ico"}) {
    EXPECT_NE(deps.find(name), std::string::npos) << name << " in " << deps;
  }
}

TEST_F(ProgramTest, ABrokenScriptFailsAndLeavesNoOutput) {
  const std::string output = folder / "bad.cpp";
  write("bad.rc", "STRINGTABLE\nBEGIN\n  1, UNKNOWN\nEND\n");
  // The file must exist beforehand, or its absence afterwards would prove nothing. The unnamed
  // stream closes at the end of this statement, before rc runs.
  std::ofstream(output) << "stale resources of an earlier build";
  EXPECT_EQ(rc("bad.rc", output).exitStatus, 1);
  EXPECT_FALSE(std::filesystem::exists(output)) << "nothing stale is left to link";
  // Command-line mistakes exit with 2, distinct from the 1 of a script that fails to compile.
  EXPECT_EQ(pm::testing::runProgram(RC_BINARY, {"--list"}).exitStatus, 2) << "no script";
  EXPECT_EQ(pm::testing::runProgram(RC_BINARY, {"--bogus", folder / "bad.rc"}).exitStatus, 2);
}

TEST_F(ProgramTest, TheMonitorsScriptCompiles) {
  for (const char* name : {"plenora.rc", "plenora_ids.h"}) {
    std::filesystem::copy_file(std::string(RC_DATA) + "/" + name, folder / name);
  }
  const Compiled compiled = compileScript(options("plenora.rc"));
  const Module& m = compiled.module;
  auto has = [&](ResourceKind kind, int id) {
    return std::any_of(m.resources.begin(), m.resources.end(),
                       [&](const Resource& r) { return r.kind == kind && r.id == id; });
  };
  // Returns a reference into the module. A missing resource records a failure and yields an empty
  // static one, so the reference stays valid and the remaining checks still run.
  auto get = [&](ResourceKind kind, int id) -> const Resource& {
    for (const Resource& r : m.resources) {
      if (r.kind == kind && r.id == id) {
        return r;
      }
    }
    ADD_FAILURE() << kindName(kind) << " " << id << " is missing";
    static const Resource kNone;
    return kNone;
  };
  EXPECT_EQ(get(ResourceKind::Dialog, 3000).dialog.frameFlags, 0x5017U);
  for (int id : {3001, 3008, 3010}) {
    EXPECT_EQ(get(ResourceKind::Dialog, id).dialog.frameFlags, 0x1003U) << id;
  }
  EXPECT_EQ(get(ResourceKind::Dialog, 3001).dialog.children.size(), 9U);
  EXPECT_EQ(get(ResourceKind::Dialog, 3010).dialog.children.size(), 14U);
  const std::vector<DialogItem>& about = get(ResourceKind::Dialog, 3008).dialog.children;
  // Fatal, unlike the checks around it, because the next line indexes element 3.
  ASSERT_EQ(about.size(), 11U);
  EXPECT_EQ(about[3].text, "#1000");
  const std::vector<MenuItem>& menu = get(ResourceKind::Menu, 3000).menu;
  // Also fatal, as menu[0] is read next.
  ASSERT_EQ(menu.size(), 1U);
  EXPECT_EQ(menu[0].submenu.size(), 3U);
  EXPECT_TRUE(has(ResourceKind::Pointer, 1000));
  EXPECT_EQ(get(ResourceKind::Pointer, 3000).image.size(), 874U);
  EXPECT_EQ(get(ResourceKind::HelpTable, 4000).help.size(), 4U);
  EXPECT_EQ(get(ResourceKind::HelpSubTable, 4004).subItems.size(), 6U);
  EXPECT_TRUE(has(ResourceKind::HelpSubTable, 4001));
  EXPECT_FALSE(has(ResourceKind::AccelTable, 3000)) << "the monitor has no accelerators";
}

}  // namespace
}  // namespace rc
