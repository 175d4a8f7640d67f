// rc: the resource compiler. Compiles an OS/2 resource script into the C++ source that links
// its resources into a program as module 0.
//
//   rc [-I folder]... [-D name[=value]]... [--cpp program] [--depfile file] -o output.cpp script.rc
//   rc [-I folder]... [-D name[=value]]... [--cpp program] --list script.rc
//
// Errors go to standard error as "file:line: reason"; the exit status is then 1 and no output
// is left behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "compile.h"
#include "writer.h"

namespace {

int usage() {
  std::cerr << "usage: rc [-I folder]... [-D name[=value]]... [--cpp program] [--depfile file] "
               "(-o output.cpp | --list) script.rc\n";
  return 2;
}

// Writes beside the target and renames, so that a reader never sees half a file.
bool writeFile(const std::string& path, const std::string& content) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(content.data(), static_cast<std::streamsize>(content.size())) || !out.flush()) {
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  rc::Options options;
  std::string output;
  std::string depfile;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (a.rfind("-I", 0) == 0 && a.size() > 2) {
      options.includeDirs.push_back(a.substr(2));
    } else if (a == "-I") {
      std::string dir;
      if (!value(dir)) {
        return usage();
      }
      options.includeDirs.push_back(dir);
    } else if (a.rfind("-D", 0) == 0 && a.size() > 2) {
      options.defines.push_back(a.substr(2));
    } else if (a == "--cpp") {
      if (!value(options.preprocessor)) {
        return usage();
      }
    } else if (a == "--depfile") {
      if (!value(depfile)) {
        return usage();
      }
    } else if (a == "-o") {
      if (!value(output)) {
        return usage();
      }
    } else if (a == "--list") {
      list = true;
    } else if ((a.empty() || a[0] != '-') && options.script.empty()) {
      options.script = a;
    } else {
      return usage();  // an unknown option, or a second script
    }
  }
  if (options.script.empty() || (output.empty() != list)) {
    return usage();
  }
  if (!output.empty()) {
    std::remove(output.c_str());  // a failed compile leaves no stale resources to link
  }
  try {
    const rc::Compiled compiled = rc::compileScript(options);
    if (list) {
      std::cout << rc::listModule(compiled.module);
      return 0;
    }
    const std::string name = std::filesystem::path(options.script).filename().string();
    if (!writeFile(output, rc::writeSource(compiled.module, name))) {
      std::cerr << output << ": cannot write the output\n";
      return 1;
    }
    if (!depfile.empty() && !writeFile(depfile, rc::dependencyRule(output, compiled.dependencies))) {
      std::cerr << depfile << ": cannot write the dependency file\n";
      std::remove(output.c_str());
      return 1;
    }
  } catch (const rc::CompileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
