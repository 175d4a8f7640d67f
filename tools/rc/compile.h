// The whole compilation of a resource script: the preprocessor, the parser, the writer, the
// dependency file.
#ifndef RC_COMPILE_H
#define RC_COMPILE_H

#include <string>
#include <vector>

#include "script.h"

namespace rc {

struct Options {
  std::string script;                    // the resource script
  std::vector<std::string> includeDirs;  // -I: for #include and for the files the script names
  std::vector<std::string> defines;      // -D: NAME or NAME=VALUE
  std::string preprocessor = "cpp";      // the C preprocessor, run without a shell
};

struct Compiled {
  Module module;
  // Every file the result depends on: the script, what it includes, its images.
  std::vector<std::string> dependencies;
};

// Preprocesses and parses the script; a CompileError on the first error (the preprocessor's own
// messages have gone to standard error by then).
Compiled compileScript(const Options& options);

// A make rule "target: dependencies" with the names escaped as make and ninja read them.
std::string dependencyRule(const std::string& target, const std::vector<std::string>& dependencies);

// The names after the colon of a make rule as the preprocessor writes them.
std::vector<std::string> parseDependencyRule(const std::string& text);

}  // namespace rc

#endif
