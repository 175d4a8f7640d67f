// Finding and reading help libraries.
#include "help/help_library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/file_read.h"
#include "pm/help.h"

#ifndef PM_HELP_DATA_DIR
// Used only when the build does not define the folder itself; searchFolders puts it last, so it is
// the fallback.
#define PM_HELP_DATA_DIR "/usr/local/share/plenora"
#endif

namespace pm::help {
namespace {

// stat follows symbolic links, so a link to a regular file counts; a directory, or a path stat
// fails on, does not.
bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string executableFolder() {
  char buffer[4096];
  // readlink adds no terminating zero, so the path is built from the returned length n.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) {
    return {};
  }
  const std::string path(buffer, static_cast<std::size_t>(n));
  // Cuts at the last slash: /opt/app/bin/prog gives /opt/app/bin. A program directly under / gives
  // an empty string, which searchFolders skips just like a failed readlink.
  return path.substr(0, path.rfind('/'));
}

std::vector<std::string> searchFolders() {
  std::vector<std::string> folders;
  if (const char* help = std::getenv("HELP")) {
    std::string folder;
    for (const char* p = help;; ++p) {
      // The terminating zero counts as a separator too, so the last folder is stored before the
      // loop ends. Empty pieces are dropped: "/a;;/b:" gives /a and /b.
      if (*p == ';' || *p == ':' || *p == '\0') {
        if (!folder.empty()) {
          folders.push_back(folder);
        }
        folder.clear();
        if (*p == '\0') {
          break;
        }
      } else {
        folder += *p;
      }
    }
  }
  if (std::string beside = executableFolder(); !beside.empty()) {
    folders.push_back(std::move(beside));
  }
  folders.emplace_back(PM_HELP_DATA_DIR);
  return folders;
}

// A line of 0 means the fault belongs to the file as a whole, and the message leaves the number
// out.
void report(const std::string& file, int line, const std::string& reason) {
  if (line > 0) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, reason.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), reason.c_str());
  }
}

// The whole file, or the HMERR_ code that says why not. Read through the one reader of outside
// files: a FIFO or device put where the search found a file is refused instead of blocking.
std::variant<std::string, ULONG> readLibrary(const std::string& path) {
  std::string text;
  const core::FileReadResult read = core::readWholeFile(path, kMaxLibrarySize, text);
  switch (read.status) {
    case core::FileReadStatus::Ok: return text;
    case core::FileReadStatus::TooLarge:
      report(path, 0, "larger than a help library may be");
      return HMERR_INVALID_LIB_FILE;
    case core::FileReadStatus::Missing:
    case core::FileReadStatus::NotRegular:
    case core::FileReadStatus::Failed: break;
  }
  report(path, 0, core::fileReadText(read));
  // A file that opened but could not be read is a read fault; any other, one that cannot open.
  return read.errorNumber == EIO ? HMERR_READ_LIB_FILE : HMERR_OPEN_LIB_FILE;
}

// Each step that fails reports its reason here or in readLibrary and returns only the code, so
// callers need not print anything more.
std::variant<Library, ULONG> loadLibrary(const std::string& name) {
  const std::string path = findHelpLibrary(name);
  if (path.empty()) {
    report(name, 0, "help library not found");
    return HMERR_OPEN_LIB_FILE;
  }
  std::variant<std::string, ULONG> text = readLibrary(path);
  if (const ULONG* rc = std::get_if<ULONG>(&text)) {
    return *rc;
  }
  std::variant<HelpDocument, ParseError> parsed = parseHelpDocument(std::get<std::string>(text));
  if (const ParseError* e = std::get_if<ParseError>(&parsed)) {
    report(path, e->line, e->reason);
    return HMERR_INVALID_LIB_FILE;
  }
  return std::make_shared<const HelpDocument>(std::move(std::get<HelpDocument>(parsed)));
}

}  // namespace

std::string findHelpLibrary(const std::string& name) {
  if (name.empty()) {
    return {};
  }
  if (name.find('/') != std::string::npos) {
    return isRegularFile(name) ? name : std::string();
  }
  // The folder list is built anew for each lookup, so a change to HELP takes effect at the next
  // one. Earlier folders win when several hold the same name.
  for (const std::string& folder : searchFolders()) {
    std::string path = folder;
    path += '/';
    path += name;
    if (isRegularFile(path)) {
      return path;
    }
  }
  return {};
}

std::variant<std::vector<Library>, ULONG> loadHelpLibraries(const std::string& names) {
  std::vector<Library> libraries;
  std::size_t pos = 0;
  while (pos < names.size()) {
    const std::size_t start = names.find_first_not_of(" \t", pos);
    if (start == std::string::npos) {
      break;
    }
    // After the last name find_first_of gives npos, which min turns into the length so that the
    // loop ends. For "a.hlp  b.hlp" the names span 0 to 5 and 7 to 12.
    const std::size_t end = std::min(names.find_first_of(" \t", start), names.size());
    std::variant<Library, ULONG> one = loadLibrary(names.substr(start, end - start));
    if (const ULONG* rc = std::get_if<ULONG>(&one)) {
      // One failure discards the libraries already read, so the caller gets the whole list or none
      // of it.
      return *rc;
    }
    libraries.push_back(std::get<Library>(std::move(one)));
    pos = end;
  }
  // Reached with an empty list when names is empty or holds only blanks.
  if (libraries.empty()) {
    std::fprintf(stderr, "help: no help library named\n");
    return HMERR_OPEN_LIB_FILE;
  }
  return libraries;
}

}  // namespace pm::help
