// Message files: the text form, insertion strings, the search for the file, DosGetMessage and
// DosInsertMessage.
#include "dos/message_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/file_read.h"
#include "core/platform_lock.h"
#include "pm/dosmsg.h"

namespace pm::dos {
namespace {

constexpr APIRET kErrorInvalidParameter = 87;

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "XXX1234T:" at the start of a line: three letters, four digits, a type letter, a colon.
bool isMessageLine(std::string_view line) {
  if (line.size() < 9 || line[8] != ':') {
    return false;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (!isUpper(line[i])) {
      return false;
    }
  }
  for (std::size_t i = 3; i < 7; ++i) {
    if (!isDigit(line[i])) {
      return false;
    }
  }
  return isUpper(line[7]);
}

ULONG numberOf(std::string_view line) {
  ULONG number = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    number = number * 10U + static_cast<ULONG>(line[i] - '0');
  }
  return number;
}

enum class ReadResult { Ok, Missing, TooLarge };

// Through the one reader of outside files: no blocking on a FIFO swapped in after the search
// found a file, and no more read than a message file may be.
ReadResult readFile(const std::string& path, std::string& out) {
  switch (core::readWholeFile(path, kMaxMessageFileSize, out).status) {
    case core::FileReadStatus::Ok: return ReadResult::Ok;
    case core::FileReadStatus::TooLarge: return ReadResult::TooLarge;
    default: return ReadResult::Missing;
  }
}

// Which file a path named when it was read: the same device, inode, size and modification
// and change times mean the same content, so a catalog parsed from it still holds.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// A message file as it was last read and parsed: null when it was no message file.
struct ParsedFile {
  FileIdentity identity;
  ReadResult read = ReadResult::Ok;
  std::shared_ptr<const MessageCatalog> catalog;
};

// The message files read so far, by path. A program asks for its messages one by one, often
// from one file, so a file is read and parsed again only when it is another file now. Any
// thread; the lock is held only to look up and to store, never while a file is read.
class MessageFileCache {
 public:
  // The catalog of the file at path; read is Missing when it cannot be read at all, TooLarge
  // or Ok otherwise (the catalog is null for a file that is not a message file).
  std::shared_ptr<const MessageCatalog> catalogOf(const std::string& path, ReadResult& read) {
    const std::optional<FileIdentity> before = identityOf(path);
    if (!before) {
      read = ReadResult::Missing;
      return nullptr;
    }
    {
      core::PlatformLock lock(m_mutex);
      auto found = m_files.find(path);
      if (found != m_files.end() && found->second.identity == *before) {
        read = found->second.read;
        return found->second.catalog;
      }
    }
    std::string text;
    read = readFile(path, text);
    if (read == ReadResult::Missing) {
      return nullptr;
    }
    std::shared_ptr<const MessageCatalog> catalog;
    if (read == ReadResult::Ok) {
      if (std::optional<MessageCatalog> parsed = parseMessageFile(text)) {
        catalog = std::make_shared<const MessageCatalog>(std::move(*parsed));
      }
    }
    // Kept only when the file did not change while it was read.
    if (identityOf(path) == before) {
      core::PlatformLock lock(m_mutex);
      if (m_files.size() >= kMostFiles && m_files.count(path) == 0) {
        m_files.clear();
      }
      m_files[path] = ParsedFile{*before, read, catalog};
    }
    return catalog;
  }

 private:
  static constexpr std::size_t kMostFiles = 16;
  std::mutex m_mutex;  // guards m_files
  std::map<std::string, ParsedFile> m_files;
};

MessageFileCache& messageFiles() {
  static auto* cache = new MessageFileCache;
  return *cache;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The program's folder cannot change while it runs, so it is read once, not at every message.
const std::string& executableFolder() {
  static const std::string* const folder = [] {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
      return new std::string;
    }
    const std::string path(buffer, static_cast<std::size_t>(n));
    return new std::string(path.substr(0, path.rfind('/')));
  }();
  return *folder;
}

// The explanatory text that a failed DosGetMessage leaves in the buffer, and its error.
APIRET failWith(APIRET rc, const std::string& text, PCHAR buffer, ULONG size, PULONG length) {
  const std::size_t n = std::min<std::size_t>(text.size(), size);
  std::memcpy(buffer, text.data(), n);
  if (n < size) {
    buffer[n] = '\0';
  }
  *length = static_cast<ULONG>(n);
  return rc;
}

// Copies text into the caller's buffer, cut to fit.
APIRET deliver(const std::string& text, PCHAR buffer, ULONG size, PULONG length) {
  const APIRET rc = text.size() > size ? ERROR_MR_MSG_TOO_LONG : 0U;
  failWith(rc, text, buffer, size, length);
  return rc;
}

APIRET checkInsertions(const PCSZ* table, ULONG count) {
  if (count > MAX_INSERTION_STRINGS) {
    return ERROR_MR_INV_IVCOUNT;
  }
  if (count != 0 && !table) {
    return kErrorInvalidParameter;
  }
  for (ULONG i = 0; i < count; ++i) {
    if (!table[i]) {
      return kErrorInvalidParameter;
    }
  }
  return 0;
}

std::string fourDigits(ULONG number) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(number % 10000U));
  return text;
}

}  // namespace

std::string Message::returned() const {
  if (type == 'E' || type == 'W') {
    return id + ": " + text;
  }
  return text;
}

const Message* MessageCatalog::find(ULONG number) const {
  auto it = m_messages.find(number);
  return it == m_messages.end() ? nullptr : &it->second;
}

std::optional<MessageCatalog> parseMessageFile(std::string_view text) {
  if (text.size() > kMaxMessageFileSize || text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  MessageCatalog catalog;
  Message current;
  std::optional<ULONG> number;
  auto finish = [&] {
    if (number) {
      catalog.add(*number, std::move(current));
    }
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(0, next);
    text.remove_prefix(next);
    if (!isMessageLine(line)) {
      // Lines before the first message are the file's header.
      if (number) {
        current.text += line;
      }
      continue;
    }
    finish();
    current = Message{};
    number = numberOf(line);
    current.id.assign(line.substr(0, 7));
    current.type = line[7];
    std::string_view rest = line.substr(9);
    if (!rest.empty() && rest.front() == ' ') {
      rest.remove_prefix(1);
    }
    current.text.assign(rest);
  }
  finish();
  return catalog;
}

std::string insertStrings(std::string_view text, const PCSZ* table, ULONG count) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto n = static_cast<ULONG>(text[i + 1] - '0');
      if (n <= count) {
        out += table[n - 1];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string findMessageFile(const std::string& name) {
  if (name.empty()) {
    return {};
  }
  if (isRegularFile(name)) {
    return name;
  }
  if (name.find('/') != std::string::npos) {
    return {};
  }
  std::vector<std::string> folders;
  if (const char* dpath = std::getenv("DPATH")) {
    std::string_view rest(dpath);
    while (!rest.empty()) {
      const std::size_t end = rest.find_first_of(";:");
      const std::string_view folder = rest.substr(0, end);
      if (!folder.empty()) {
        folders.emplace_back(folder);
      }
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  }
  folders.push_back(executableFolder());
  for (const std::string& folder : folders) {
    std::string path = std::string(folder).append("/").append(name);
    if (!folder.empty() && isRegularFile(path)) {
      return path;
    }
  }
  return {};
}

}  // namespace pm::dos

APIRET DosGetMessage(const PCSZ* pTable, ULONG cTable, PCHAR pBuf, ULONG cbBuf, ULONG msgnumber, PCSZ pszFile,
                     PULONG pcbMsg) {
  using namespace pm::dos;
  if (!pBuf || !pcbMsg || !pszFile) {
    return kErrorInvalidParameter;
  }
  *pcbMsg = 0;
  if (const APIRET rc = checkInsertions(pTable, cTable); rc != 0) {
    return rc;
  }
  const std::string path = findMessageFile(pszFile);
  ReadResult read = ReadResult::Missing;
  const std::shared_ptr<const MessageCatalog> catalog =
      path.empty() ? nullptr : messageFiles().catalogOf(path, read);
  if (read == ReadResult::Missing) {
    return failWith(ERROR_MR_UN_ACC_MSGF,
                    "SYS0318: Message file " + std::string(pszFile) + " cannot be found for message " +
                        fourDigits(msgnumber) + ".\r\n",
                    pBuf, cbBuf, pcbMsg);
  }
  if (!catalog) {
    return failWith(ERROR_MR_INV_MSGF_FORMAT,
                    "SYS0319: The system cannot read message " + fourDigits(msgnumber) +
                        " because message file " + pszFile + " is not in the proper format.\r\n",
                    pBuf, cbBuf, pcbMsg);
  }
  const Message* message = catalog->find(msgnumber);
  if (!message) {
    return failWith(ERROR_MR_MID_NOT_FOUND,
                    "SYS0317: The system cannot find message " + fourDigits(msgnumber) + " in message file " +
                        pszFile + ".\r\n",
                    pBuf, cbBuf, pcbMsg);
  }
  return deliver(insertStrings(message->returned(), pTable, cTable), pBuf, cbBuf, pcbMsg);
}

APIRET DosInsertMessage(const PCSZ* pTable, ULONG cTable, PCSZ pszMsg, ULONG cbMsg, PCHAR pBuf, ULONG cbBuf,
                        PULONG pcbMsg) {
  using namespace pm::dos;
  if (!pBuf || !pcbMsg || (!pszMsg && cbMsg != 0)) {
    return kErrorInvalidParameter;
  }
  *pcbMsg = 0;
  if (const APIRET rc = checkInsertions(pTable, cTable); rc != 0) {
    return rc;
  }
  const std::string_view message = cbMsg != 0 ? std::string_view(pszMsg, cbMsg) : std::string_view();
  return deliver(insertStrings(message, pTable, cTable), pBuf, cbBuf, pcbMsg);
}
