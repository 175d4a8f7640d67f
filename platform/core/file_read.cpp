// The one whole-file reader of outside files.
#include "core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/unique_fd.h"

namespace pm::core {
namespace {

constexpr std::size_t kChunk = 65536;

FileReadResult failure(FileReadStatus status, int error = 0) {
  return FileReadResult{status, error};
}

// Reads until the end or one byte past the bound, so that growth past it is seen.
FileReadResult readAll(int fd, std::size_t maxBytes, std::string& out) {
  char buffer[kChunk];
  for (;;) {
    const std::size_t room = maxBytes - out.size() + 1;
    const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return failure(FileReadStatus::Failed, errno);
    }
    if (n == 0) {
      return FileReadResult{FileReadStatus::Ok, 0};
    }
    if (static_cast<std::size_t>(n) > maxBytes - out.size()) {
      return failure(FileReadStatus::TooLarge);
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

FileReadResult readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting for one; O_NOCTTY keeps a
  // terminal named here from becoming the process's controlling terminal.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    return failure(error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed, error);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    return failure(FileReadStatus::Failed, errno);
  }
  if (!S_ISREG(info.st_mode)) {
    return failure(FileReadStatus::NotRegular);
  }
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    return failure(FileReadStatus::TooLarge);
  }
  FileReadResult result;
  try {
    out.reserve(static_cast<std::size_t>(info.st_size));
    result = readAll(fd.get(), maxBytes, out);
  } catch (const std::bad_alloc&) {
    result = failure(FileReadStatus::Failed, ENOMEM);
  }
  if (!result.ok()) {
    out.clear();
    out.shrink_to_fit();
  }
  return result;
}

const char* fileReadText(const FileReadResult& result) {
  switch (result.status) {
    case FileReadStatus::Ok: return "read";
    case FileReadStatus::Missing: return "no such file";
    case FileReadStatus::NotRegular: return "not a regular file";
    case FileReadStatus::TooLarge: return "file too large";
    case FileReadStatus::Failed:
      return result.errorNumber != 0 ? std::strerror(result.errorNumber) : "read failed";
  }
  return "read failed";
}

}  // namespace pm::core
