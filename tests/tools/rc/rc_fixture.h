// A folder for resource scripts under test: files written into it, compiled with the real
// preprocessor and the platform headers, and the image fixtures at hand.
#ifndef TESTS_TOOLS_RC_RC_FIXTURE_H
#define TESTS_TOOLS_RC_RC_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "compile.h"
#include "testing/temp_folder.h"

namespace rc::testing {

class ScriptFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* image : {"drive.ico", "stripes.bmp", "short.ico"}) {
      std::filesystem::copy_file(std::string(RC_IMAGES) + "/" + image, folder / image);
    }
    write("ids.h", "#define ID_BASE 100\n#define ID_DLG 3001\n/* a C comment */\nint notForTheScript;\n");
  }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  Options options(const std::string& script) const {
    Options o;
    o.script = folder / script;
    o.includeDirs = {RC_PLATFORM_INCLUDE, std::string(RC_PLATFORM_INCLUDE) + "/pm"};
    o.preprocessor = RC_PREPROCESSOR;
    return o;
  }

  // Compiles a script written as `name`; the compiled module.
  Compiled compile(const std::string& text, const std::string& name = "test.rc") const {
    write(name, text);
    return compileScript(options(name));
  }

  pm::testing::TempFolder folder;
};

}  // namespace rc::testing

#endif
