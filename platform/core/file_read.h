// Reading a whole outside file (a profile, a message file, a font) safely: without blocking,
// only when it is a regular file, and never more than a bound the caller gives.
//
// A FIFO, a device or a socket named where a file was expected would otherwise hang the open
// or the read for ever, and a huge or growing file would cost unbounded memory; both are
// refused here, before anything is read. Pure functions, any thread.
#ifndef PM_CORE_FILE_READ_H
#define PM_CORE_FILE_READ_H

#include <cstddef>
#include <string>

namespace pm::core {

enum class FileReadStatus {
  Ok,
  Missing,     // nothing at the path (or a symbolic link that leads nowhere)
  NotRegular,  // a folder, FIFO, device or socket
  TooLarge,    // more than the bound; nothing is kept
  Failed,      // the open or a read failed, or memory ran out; errorNumber says why
};

struct FileReadResult {
  FileReadStatus status = FileReadStatus::Failed;
  int errorNumber = 0;  // errno of a failed open or read
  bool ok() const { return status == FileReadStatus::Ok; }
};

// Reads the whole file at path into out (replacing what it held). The file is opened with
// O_NONBLOCK, checked to be a regular file with fstat on the open descriptor, and read up to
// maxBytes; a file that holds more, or grows past it while it is read, is TooLarge. out is
// empty unless the result is Ok.
FileReadResult readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out);

// A short description of a result for messages: "no such file", "not a regular file"...
const char* fileReadText(const FileReadResult& result);

}  // namespace pm::core

#endif
