// Files: DosOpen, DosRead, DosWrite, DosSetFilePtr, DosQueryFileInfo and DosClose on POSIX
// files, with PM's open actions, access and sharing modes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/crit_sec.h"
#include "core/handle_table.h"
#include "core/platform_lock.h"
#include "pm/dos.h"

namespace pm::dos {
namespace {

// Maps handle-based file calls onto POSIX descriptors and keeps the sharing rules itself, in a
// table the kernel knows nothing of. DosOpen checks the request, has openOrCreate get a
// descriptor, records the open in shares(), sets the size and only then puts the OpenFile into
// files() and gives out its handle. The other calls turn a handle back into an OpenFile through
// fileOf, and the shared pointer they hold keeps the descriptor open until they return. DosClose
// takes the handle out of the table and drops the sharing record. Handles 0 to 2 bypass both
// tables.
constexpr ULONG kAccessMask = 0x0007;
constexpr ULONG kShareMask = 0x0070;
constexpr HFILE kStandardHandles = 3;

// Who has a file open, for the sharing rules. They hold within this process: other
// processes' opens are not seen.
class ShareTable {
 public:
  struct Open {
    // Both fields hold the masked bits of the open mode, unshifted, so they compare directly with
    // the OPEN_ACCESS_ and OPEN_SHARE_ constants.
    ULONG access;
    ULONG share;
  };
  using Key = std::pair<dev_t, ino_t>;

  // Records an open unless it conflicts with one already there.
  bool add(Key key, Open open, std::uint64_t& id) {
    core::PlatformLock lock(m_mutex);
    // A first open makes its entry here; the loop then has nothing to compare and the open is
    // recorded.
    auto& opens = m_opens[key];
    for (const auto& [otherId, other] : opens) {
      // Asked both ways round: the newcomer may want what an earlier open denies, or deny what an
      // earlier open already does. A reader that denies writing is refused while a writer has the
      // file, just as a writer is refused after that reader.
      if (conflicts(open, other) || conflicts(other, open)) {
        if (opens.empty()) {
          m_opens.erase(key);
        }
        return false;
      }
    }
    // Ids start at 1, so the 0 an OpenFile begins with matches no record.
    id = ++m_nextId;
    opens.emplace(id, open);
    return true;
  }
  // An unknown key or id is ignored. The entry goes with its last open, so the map holds only
  // files that are open now.
  void remove(Key key, std::uint64_t id) {
    core::PlatformLock lock(m_mutex);
    auto it = m_opens.find(key);
    if (it != m_opens.end()) {
      it->second.erase(id);
      if (it->second.empty()) {
        m_opens.erase(it);
      }
    }
  }

 private:
  static bool reads(ULONG access) {
    return access == OPEN_ACCESS_READONLY || access == OPEN_ACCESS_READWRITE;
  }
  static bool writes(ULONG access) {
    return access == OPEN_ACCESS_WRITEONLY || access == OPEN_ACCESS_READWRITE;
  }
  // True when the newcomer's access is what an existing open denies.
  static bool conflicts(const Open& newcomer, const Open& existing) {
    // Example: an existing open with OPEN_SHARE_DENYWRITE gives deniesWrite, so a newcomer with
    // OPEN_ACCESS_READWRITE conflicts, while one with OPEN_ACCESS_READONLY passes.
    const bool deniesRead =
        existing.share == OPEN_SHARE_DENYREAD || existing.share == OPEN_SHARE_DENYREADWRITE;
    const bool deniesWrite =
        existing.share == OPEN_SHARE_DENYWRITE || existing.share == OPEN_SHARE_DENYREADWRITE;
    return (reads(newcomer.access) && deniesRead) || (writes(newcomer.access) && deniesWrite);
  }

  std::mutex m_mutex;
  std::map<Key, std::map<std::uint64_t, Open>> m_opens;
  std::uint64_t m_nextId = 0;
};

// Allocated once and never destroyed, so calls made while the process exits still find it.
ShareTable& shares() {
  static ShareTable* table = new ShareTable;
  return *table;
}

// An open file. The descriptor is closed when the last user lets go, so a read racing a close
// never reaches a descriptor number that was handed out again.
struct OpenFile {
  int fd = -1;
  bool owned = false;  // false for the standard handles, which stay open
  ULONG access = OPEN_ACCESS_READONLY;
  // Tells DosRead whether to go on after a short read; it stays false for the standard handles.
  bool regular = false;
  std::string name;
  // Device and inode rather than the name, so two links to one file fall under the same sharing
  // rules.
  ShareTable::Key key{};
  std::uint64_t shareId = 0;
  OpenFile() = default;
  // A copy would close the same descriptor a second time, so the object is passed around by shared
  // pointer only.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (owned && fd >= 0) {
      ::close(fd);
    }
  }
};

core::HandleTable<OpenFile>& files() {
  static auto* table = new core::HandleTable<OpenFile>(core::HandleKind::File);
  return *table;
}

// The standard handles 0 to 2, until they are closed.
std::atomic<unsigned> g_standardClosed{0};

// Makes a fresh object for each call; owned stays false, so letting it go does not close the
// descriptor. The handle must be below 3, as it picks the bit: handle 2 tests bit value 4.
std::shared_ptr<OpenFile> standardFile(HFILE handle) {
  if ((g_standardClosed.load() & (1U << handle)) != 0) {
    return nullptr;
  }
  auto file = std::make_shared<OpenFile>();
  file->fd = static_cast<int>(handle);
  file->access = handle == 0 ? OPEN_ACCESS_READONLY : OPEN_ACCESS_WRITEONLY;
  return file;
}

std::shared_ptr<OpenFile> fileOf(HFILE handle) {
  // Handles below 3 never reach the table, so a handle from the table has to be 3 or more to be
  // found again.
  return handle < kStandardHandles ? standardFile(handle) : files().find(handle);
}

APIRET openError(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_OPEN_FAILED;
  }
}

bool parentExists(const char* name) {
  std::error_code error;
  const std::filesystem::path parent = std::filesystem::path(name).parent_path();
  // A bare file name has an empty parent, which means the current folder and counts as there. The
  // error_code form makes a failed look answer false instead of throwing.
  return parent.empty() || std::filesystem::is_directory(parent, error);
}

// The year is counted from 1980 in seven bits: 5 March 2024 has tm_year 124 and tm_mon 2, and
// gives year 44, month 3, day 5. Earlier dates become 1 January 1980, and years after 2107 stay at
// 127.
FDATE packDate(const tm& local) {
  FDATE date{};
  if (local.tm_year < 80) {
    date.day = 1;
    date.month = 1;
    return date;
  }
  date.day = static_cast<USHORT>(local.tm_mday & 0x1F);
  date.month = static_cast<USHORT>((local.tm_mon + 1) & 0x0F);
  date.year = static_cast<USHORT>(std::min(local.tm_year - 80, 127) & 0x7F);
  return date;
}

FTIME packTime(const tm& local) {
  FTIME time{};
  // Two-second steps fit five bits: second 59 is stored as 29, and a leap second 60 as 30.
  time.twosecs = static_cast<USHORT>((local.tm_sec / 2) & 0x1F);
  time.minutes = static_cast<USHORT>(local.tm_min & 0x3F);
  time.hours = static_cast<USHORT>(local.tm_hour & 0x1F);
  return time;
}

void stamp(std::time_t when, FDATE& date, FTIME& time) {
  tm local{};
  localtime_r(&when, &local);
  date = packDate(local);
  time = packTime(local);
}

// The empty path with AT_EMPTY_PATH asks about the descriptor itself. Not every file system
// records a birth time, so the returned mask is checked too, and the last write time stands in
// when there is none.
std::time_t creationTime(int fd, const struct stat& info) {
  struct statx extended {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME) != 0) {
    return static_cast<std::time_t>(extended.stx_btime.tv_sec);
  }
  return info.st_mtime;
}

struct OpenRequest {
  ULONG ifExists;  // OPEN_ACTION_FAIL_IF_EXISTS, _OPEN_IF_EXISTS or _REPLACE_IF_EXISTS
  ULONG ifNew;     // OPEN_ACTION_FAIL_IF_NEW or _CREATE_IF_NEW
  ULONG access;
  ULONG share;
  bool readOnlyFile;
  // The access mode with O_CLOEXEC and O_SYNC as asked; openOrCreate adds the creation flags
  // itself.
  int flags;
};

// Opens an existing file or makes a new one as the request says; the descriptor, or -1 with
// rc set.
int openOrCreate(const char* name, const OpenRequest& request, ULONG& action, APIRET& rc) {
  // Two rounds at most: a file that appears between the failed open and the create is opened as
  // existing in the second.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(name, request.flags);
    if (fd >= 0) {
      if (request.ifExists == OPEN_ACTION_FAIL_IF_EXISTS) {
        ::close(fd);
        rc = ERROR_OPEN_FAILED;
        return -1;
      }
      // Nothing has been cut yet: FILE_TRUNCATED tells DosOpen to do it once the sharing check has
      // passed.
      action = request.ifExists == OPEN_ACTION_REPLACE_IF_EXISTS ? FILE_TRUNCATED : FILE_EXISTED;
      return fd;
    }
    if (errno != ENOENT) {
      rc = openError(errno);
      return -1;
    }
    // ENOENT covers a missing folder as well as a missing file, so the folder is looked at to tell
    // the two apart.
    if (!parentExists(name)) {
      rc = ERROR_PATH_NOT_FOUND;
      return -1;
    }
    if (request.ifNew != OPEN_ACTION_CREATE_IF_NEW) {
      rc = ERROR_OPEN_FAILED;
      return -1;
    }
    const mode_t mode = request.readOnlyFile ? 0444 : 0666;
    // O_EXCL makes sure that FILE_CREATED is reported only for a file this call made. The mode
    // does not bind the descriptor being returned, so a new read-only file can still be written
    // through it.
    const int created = ::open(name, request.flags | O_CREAT | O_EXCL, mode);
    if (created >= 0) {
      action = FILE_CREATED;
      return created;
    }
    // Made by someone else in between: go round once more and open it as existing.
    if (errno != EEXIST) {
      rc = openError(errno);
      return -1;
    }
  }
  // Reached when both rounds found no file to open and yet one in the way of creating it, as with
  // a symbolic link whose target is missing.
  rc = ERROR_OPEN_FAILED;
  return -1;
}

// EBADF here means that the descriptor is not open for reading, which is a matter of access rather
// than a fault of the device.
APIRET readError(int error) {
  return error == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
}
APIRET writeError(int error) {
  if (error == EBADF) {
    return ERROR_ACCESS_DENIED;
  }
  return error == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
}

}  // namespace
}  // namespace pm::dos

// Writes the handle and the action only on success; after a failure both are as the caller left
// them.
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 /*peaop2*/) {
  using namespace pm::dos;
  pm::core::critSecGate();
  if (pszFileName == nullptr || phf == nullptr || pulAction == nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  OpenRequest request{};
  request.ifExists = fsOpenFlags & 0x000F;
  request.ifNew = fsOpenFlags & 0x00F0;
  request.access = fsOpenMode & kAccessMask;
  request.share = fsOpenMode & kShareMask;
  request.readOnlyFile = (ulAttribute & FILE_READONLY) != 0;
  // Flags 0x0012 split into 2, replace if it exists, and 0x10, create if new. Both parts zero
  // would fail whether or not the file exists, so that is refused at once.
  if (request.ifExists > OPEN_ACTION_REPLACE_IF_EXISTS ||
      (request.ifNew != 0 && request.ifNew != OPEN_ACTION_CREATE_IF_NEW) || (fsOpenFlags & ~0x00FFU) != 0 ||
      (request.ifExists == 0 && request.ifNew == 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  // Also keeps the index into kAccessFlags in range: the mask lets values up to 7 through, but the
  // table has three entries.
  if (request.access > OPEN_ACCESS_READWRITE) {
    return ERROR_INVALID_ACCESS;
  }
  // A sharing mode has to be named; a share field of zero is not one.
  if (request.share < OPEN_SHARE_DENYREADWRITE || (fsOpenMode & OPEN_FLAGS_DASD) != 0) {
    return ERROR_INVALID_PARAMETER;
  }
  // Replacing cuts the file through its own descriptor, which has to be writable for that.
  if (request.ifExists == OPEN_ACTION_REPLACE_IF_EXISTS && request.access == OPEN_ACCESS_READONLY) {
    return ERROR_ACCESS_DENIED;
  }
  static constexpr int kAccessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  request.flags = kAccessFlags[request.access];
  if ((fsOpenMode & OPEN_FLAGS_NOINHERIT) != 0) {
    request.flags |= O_CLOEXEC;
  }
  if ((fsOpenMode & OPEN_FLAGS_WRITE_THROUGH) != 0) {
    request.flags |= O_SYNC;
  }
  ULONG action = 0;
  APIRET rc = NO_ERROR;
  auto file = std::make_shared<OpenFile>();
  file->fd = openOrCreate(pszFileName, request, action, rc);
  if (file->fd < 0) {
    return rc;
  }
  // From here on each failing return closes the descriptor through the destructor of OpenFile.
  file->owned = true;
  struct stat info {};
  // POSIX lets a folder be opened for reading, so folders are turned away here.
  if (::fstat(file->fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    return ERROR_ACCESS_DENIED;
  }
  file->access = request.access;
  file->regular = S_ISREG(info.st_mode);
  file->name = pszFileName;
  file->key = {info.st_dev, info.st_ino};
  if (!shares().add(file->key, {request.access, request.share}, file->shareId)) {
    return ERROR_SHARING_VIOLATION;
  }
  // The size asked for applies to a file made or replaced, and only once sharing allowed the
  // open: a refused open must not have cut the file.
  if ((action == FILE_TRUNCATED || action == FILE_CREATED) &&
      ::ftruncate(file->fd, static_cast<off_t>(cbFile)) != 0) {
    // Kept before the cleanup, which may change errno. The sharing record has to be removed by
    // hand, as the destructor closes only the descriptor.
    const int error = errno;
    shares().remove(file->key, file->shareId);
    return error == EFBIG || error == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
  }
  // A created file got its mode when it was opened; a replaced one keeps its old mode unless its
  // write bits are taken away here.
  if (action == FILE_TRUNCATED && request.readOnlyFile) {
    ::fchmod(file->fd, info.st_mode & ~static_cast<mode_t>(0222));
  }
  const ShareTable::Key key = file->key;
  const std::uint64_t shareId = file->shareId;
  const HFILE handle = files().add(file);
  // The table gives 0 when it cannot take the file; the record made above would otherwise block
  // later opens.
  if (handle == 0) {
    shares().remove(key, shareId);
    return ERROR_TOO_MANY_OPEN_FILES;
  }
  *phf = handle;
  *pulAction = action;
  return NO_ERROR;
}

// The end of the file is no error: the call succeeds with a count of 0. A request for 0 bytes may
// come with a null buffer.
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
  using namespace pm::dos;
  pm::core::critSecGate();
  const std::shared_ptr<OpenFile> file = fileOf(hFile);
  if (!file) {
    return ERROR_INVALID_HANDLE;
  }
  if (pcbActual == nullptr || (pBuffer == nullptr && cbRead != 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  auto* bytes = static_cast<char*>(pBuffer);
  ULONG total = 0;
  // A file gives all that was asked for up to its end; a pipe or terminal what it has.
  while (total < cbRead) {
    const ssize_t got = ::read(file->fd, bytes + total, cbRead - total);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      *pcbActual = total;
      // Bytes already read are not lost to a later error: if 1000 of 4096 came before it, the call
      // succeeds with a count of 1000.
      return total > 0 ? NO_ERROR : readError(errno);
    }
    total += static_cast<ULONG>(got);
    if (got == 0 || !file->regular) {
      break;
    }
  }
  *pcbActual = total;
  return NO_ERROR;
}

// Goes on until all bytes are written or an error comes, for pipes and terminals too, unlike
// DosRead.
APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual) {
  using namespace pm::dos;
  pm::core::critSecGate();
  const std::shared_ptr<OpenFile> file = fileOf(hFile);
  if (!file) {
    return ERROR_INVALID_HANDLE;
  }
  if (pcbActual == nullptr || (pBuffer == nullptr && cbWrite != 0)) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto* bytes = static_cast<const char*>(pBuffer);
  ULONG total = 0;
  while (total < cbWrite) {
    const ssize_t put = ::write(file->fd, bytes + total, cbWrite - total);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0) {
      *pcbActual = total;
      // A disk that fills part way reports the bytes that did go.
      return total > 0 ? NO_ERROR : writeError(errno);
    }
    total += static_cast<ULONG>(put);
  }
  *pcbActual = total;
  return NO_ERROR;
}

APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual) {
  using namespace pm::dos;
  pm::core::critSecGate();
  const std::shared_ptr<OpenFile> file = fileOf(hFile);
  if (!file) {
    return ERROR_INVALID_HANDLE;
  }
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (method > FILE_END) {
    return ERROR_INVALID_FUNCTION;
  }
  // Gives 0, the present position or the size, by method. Pipes and terminals cannot seek, fail
  // here and answer ERROR_INVALID_FUNCTION.
  const off_t base = ::lseek(file->fd, 0, kWhence[method]);
  if (base < 0) {
    return ERROR_INVALID_FUNCTION;
  }
  // The distance is signed: in a file of 1000 bytes, -200 from FILE_END gives 800, while -1200
  // gives -200 and is refused below.
  const off_t target = method == FILE_BEGIN ? static_cast<off_t>(ib) : base + ib;
  if (target < 0) {
    return ERROR_NEGATIVE_SEEK;
  }
  // The position is reported in 32 bits, so one past 4294967295 is refused before the pointer is
  // set to it. A position beyond the end of the file is allowed.
  if (target > static_cast<off_t>(UINT32_MAX) || ::lseek(file->fd, target, SEEK_SET) < 0) {
    return ERROR_INVALID_PARAMETER;
  }
  if (ibActual != nullptr) {
    *ibActual = static_cast<ULONG>(target);
  }
  return NO_ERROR;
}

APIRET DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf) {
  using namespace pm::dos;
  pm::core::critSecGate();
  const std::shared_ptr<OpenFile> file = fileOf(hf);
  if (!file) {
    return ERROR_INVALID_HANDLE;
  }
  if (ulInfoLevel != FIL_STANDARD) {
    return ERROR_INVALID_LEVEL;
  }
  if (pInfo == nullptr || cbInfoBuf < sizeof(FILESTATUS3)) {
    return ERROR_BUFFER_OVERFLOW;
  }
  struct stat info {};
  if (::fstat(file->fd, &info) != 0) {
    return ERROR_ACCESS_DENIED;
  }
  FILESTATUS3 status{};
  stamp(creationTime(file->fd, info), status.fdateCreation, status.ftimeCreation);
  stamp(info.st_atime, status.fdateLastAccess, status.ftimeLastAccess);
  stamp(info.st_mtime, status.fdateLastWrite, status.ftimeLastWrite);
  // Sizes past 4 GiB do not fit the record; they show as its largest value.
  status.cbFile =
      static_cast<ULONG>(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), UINT32_MAX));
  // st_blocks counts 512-byte units whatever the block size, so a sparse file can show less space
  // here than its size.
  status.cbFileAlloc = static_cast<ULONG>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_blocks) * 512U, UINT32_MAX));
  status.attrFile = FILE_NORMAL;
  // Only the owner's write bit counts, not whether this process could write.
  if ((info.st_mode & S_IWUSR) == 0) {
    status.attrFile |= FILE_READONLY;
  }
  // DosOpen refuses folders, so only a standard handle can lead to one.
  if (S_ISDIR(info.st_mode)) {
    status.attrFile |= FILE_DIRECTORY;
  }
  // Uses the name given to DosOpen, so a link is judged by its own name. Standard handles have no
  // name and are never hidden.
  const std::string base = std::filesystem::path(file->name).filename().string();
  if (!base.empty() && base.front() == '.') {
    status.attrFile |= FILE_HIDDEN;
  }
  std::memcpy(pInfo, &status, sizeof status);
  return NO_ERROR;
}

APIRET DosClose(HFILE hFile) {
  using namespace pm::dos;
  pm::core::critSecGate();
  if (hFile < kStandardHandles) {
    const unsigned bit = 1U << hFile;
    // Setting the bit and reading its old value is one atomic step, so of two closes racing on a
    // handle only one reaches ::close.
    if ((g_standardClosed.fetch_or(bit) & bit) != 0) {
      return ERROR_INVALID_HANDLE;
    }
    ::close(static_cast<int>(hFile));
    return NO_ERROR;
  }
  const std::shared_ptr<OpenFile> file = files().remove(hFile);
  if (!file) {
    return ERROR_INVALID_HANDLE;
  }
  // The sharing record goes at once, even while a read on another thread still holds the
  // descriptor open, so a new open need not wait for that read.
  shares().remove(file->key, file->shareId);
  return NO_ERROR;
}
