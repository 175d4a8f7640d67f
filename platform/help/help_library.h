// Help library files: finding a library by its name and reading it.
//
// The functions keep no state and may be called from any thread. What they read is handed out
// as shared, constant documents.
#ifndef PM_HELP_HELP_LIBRARY_H
#define PM_HELP_HELP_LIBRARY_H

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "help/ipf_document.h"
#include "pm/types.h"

namespace pm::help {

// A file larger than this is not taken for a help library.
constexpr std::size_t kMaxLibrarySize = std::size_t{4} << 20U;

using Library = std::shared_ptr<const HelpDocument>;

// The file of a library name: a name with a '/' as given; else the first regular file of that
// name in a folder of the HELP variable (folders separated by ';' or ':'), beside the
// executable, then in the installed data folder. Empty when there is none.
std::string findHelpLibrary(const std::string& name);

// Reads the libraries of a list of names separated by blanks (as HM_SET_HELP_LIBRARY_NAME and
// pszHelpLibraryName give them), in order. On failure the HMERR_ code: HMERR_OPEN_LIB_FILE for a
// library that is missing or cannot be opened, HMERR_READ_LIB_FILE for one that cannot be read,
// HMERR_INVALID_LIB_FILE for one that is too large or does not parse; the file, line and reason
// go to standard error.
std::variant<std::vector<Library>, ULONG> loadHelpLibraries(const std::string& names);

}  // namespace pm::help

#endif
