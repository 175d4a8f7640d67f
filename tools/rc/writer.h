// What the compiler writes: the C++ source that defines a module's resource table and registers
// it as module 0, and a readable listing of the same resources (rc --list).
#ifndef RC_WRITER_H
#define RC_WRITER_H

#include <string>

#include "script.h"

namespace rc {

// The C++ source of the module: constant records of resources/resource_table.h and a static
// res::ModuleRegistration for module 0. `scriptName` goes into the heading comment.
std::string writeSource(const Module& module, const std::string& scriptName);

// One line per resource and per item, indented by nesting, every field shown; what the tests
// compare and what a developer reads to see what a script compiles to.
std::string listModule(const Module& module);

}  // namespace rc

#endif
