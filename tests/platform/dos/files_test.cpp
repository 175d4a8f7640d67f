// Files: open actions, access and sharing, reading and writing, file information, handles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "pm/dos.h"

namespace {

// Runs the Dos file calls against real files in a temporary folder that the fixture makes for each
// test and removes afterwards. Files are prepared and checked through C++ streams and
// std::filesystem, so the expected state does not rest on the calls under test. Tables drive the
// open actions, the sharing modes and the refused modes, while the other tests follow a handle
// from open to close. A table row closes what it opened before the next row starts, because an
// open handle takes part in the sharing check.
constexpr ULONG kOpenExisting = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
// Both parts are needed: an access value without a sharing mode is refused, as the first row of
// BadModesAreRefused shows.
constexpr ULONG kReadDenyNone = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/plenora-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  // On POSIX, deleting a file takes write permission on its folder, not on the file, so a
  // read-only file made by a test goes too.
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string path(const char* name) const { return (m_dir / name).string(); }
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // next call opens the file. An existing file is replaced.
  void write(const char* name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // A missing file gives an empty string, just like an empty one, so only a comparison with
  // non-empty text proves that the file is there.
  std::string content(const char* name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::string text;
    char c = 0;
    while (in.get(c)) {
      text.push_back(c);
    }
    return text;
  }
  std::filesystem::path m_dir;
};

TEST_F(FileTest, OpenActionsOnExistingAndMissingFiles) {
  // The action is compared only when rc is NO_ERROR; the 0 in the failing rows is a filler.
  struct Case {
    ULONG flags;
    bool exists;
    APIRET rc;
    ULONG action;
    std::size_t sizeAfter;  // of the file on disk; npos when it must not exist
  };
  constexpr std::size_t kNone = std::string::npos;
  // DosOpen is always given the size 3 while the prepared file has 5 bytes, so the size on disk
  // tells what happened. Opening "hello" leaves 5 and reports FILE_EXISTED; replacing it leaves 3
  // and reports FILE_TRUNCATED; a refused open must leave 5 or no file.
  const Case cases[] = {
      {kOpenExisting, true, NO_ERROR, FILE_EXISTED, 5},
      {kOpenExisting, false, ERROR_OPEN_FAILED, 0, kNone},
      {OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, true, NO_ERROR, FILE_TRUNCATED, 3},
      {OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, false, NO_ERROR, FILE_CREATED, 3},
      {OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, true, ERROR_OPEN_FAILED, 0, 5},
      {OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, false, NO_ERROR, FILE_CREATED, 3},
      {OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, false, NO_ERROR, FILE_CREATED, 3},
      {OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, true, ERROR_INVALID_PARAMETER, 0, 5},
  };
  for (const Case& c : cases) {
    // The row before may have left "f" behind, and a row for a missing file would then meet an
    // existing one. Removing a file that is not there is no error.
    std::filesystem::remove(path("f"));
    if (c.exists) {
      write("f", "hello");
    }
    HFILE h = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen(path("f").c_str(), &h, &action, 3, FILE_NORMAL, c.flags,
                      OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
              c.rc)
        << c.flags << " exists " << c.exists;
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(action, c.action) << c.flags;
      EXPECT_EQ(DosClose(h), NO_ERROR);
    }
    if (c.sizeAfter == kNone) {
      EXPECT_FALSE(std::filesystem::exists(path("f"))) << c.flags;
    } else {
      EXPECT_EQ(std::filesystem::file_size(path("f")), c.sizeAfter) << c.flags << " exists " << c.exists;
    }
  }
  // A missing folder has a code of its own: a missing file in an existing folder gives
  // ERROR_OPEN_FAILED above, this one ERROR_PATH_NOT_FOUND.
  HFILE h = 0;
  ULONG action = 0;
  EXPECT_EQ(DosOpen(path("missing/f").c_str(), &h, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW,
                    OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
            ERROR_PATH_NOT_FOUND);
  // A folder exists, yet it cannot be opened as a file, not even for reading.
  EXPECT_EQ(DosOpen(m_dir.c_str(), &h, &action, 0, FILE_NORMAL, kOpenExisting, kReadDenyNone, nullptr),
            ERROR_ACCESS_DENIED);
}

TEST_F(FileTest, ReadWriteSeekAndStandardInformation) {
  HFILE h = 0;
  ULONG action = 0;
  // The sharing mode restrains other opens only; this handle denies writing and still writes
  // below.
  ASSERT_EQ(DosOpen(path("data").c_str(), &h, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW,
                    OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE, nullptr),
            NO_ERROR);
  ULONG done = 0;
  ASSERT_EQ(DosWrite(h, "0123456789", 10, &done), NO_ERROR);
  EXPECT_EQ(done, 10U);
  ULONG at = 0;
  ASSERT_EQ(DosSetFilePtr(h, 4, FILE_BEGIN, &at), NO_ERROR);
  EXPECT_EQ(at, 4U);
  char buffer[16] = {};
  // 16 bytes are asked for, but from position 4 only 10 - 4 = 6 remain. A short read still counts
  // as success.
  ASSERT_EQ(DosRead(h, buffer, sizeof buffer, &done), NO_ERROR);
  EXPECT_EQ(done, 6U) << "reads up to the end";
  EXPECT_EQ(std::string(buffer, done), "456789");
  // The end of the file is reported as success with a count of 0, so a reader has to look at the
  // count and not only at the return code.
  ASSERT_EQ(DosRead(h, buffer, sizeof buffer, &done), NO_ERROR);
  EXPECT_EQ(done, 0U);
  // Counted from the end: 10 - 3 = 7.
  EXPECT_EQ(DosSetFilePtr(h, -3, FILE_END, &at), NO_ERROR);
  EXPECT_EQ(at, 7U);
  // From position 7 this would land at -23, before the start of the file.
  EXPECT_EQ(DosSetFilePtr(h, -30, FILE_CURRENT, &at), ERROR_NEGATIVE_SEEK);

  FILESTATUS3 status{};
  ASSERT_EQ(DosQueryFileInfo(h, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(status.cbFile, 10U);
  EXPECT_EQ(status.attrFile, FILE_NORMAL);
  const std::time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // The file date counts years from 1980 and tm_year from 1900, so 2000 is 20 in one and 100 in
  // the other. The comparison uses local time, as the file date does.
  EXPECT_EQ(status.fdateLastWrite.year + 1980, local.tm_year + 1900);
  // The structure started zeroed, so a month of at least 1 shows that the creation date was filled
  // in.
  EXPECT_GE(status.fdateCreation.month, 1);
  EXPECT_EQ(DosQueryFileInfo(h, 2, &status, sizeof status), ERROR_INVALID_LEVEL);
  // The size must cover the whole FILESTATUS3; one byte less is already refused.
  EXPECT_EQ(DosQueryFileInfo(h, FIL_STANDARD, &status, sizeof status - 1), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(DosClose(h), NO_ERROR);
}

TEST_F(FileTest, HowTheImageReaderReadsAFile) {
  write("image.bmp", std::string(40, 'B'));
  HFILE h = 0;
  ULONG action = 0;
  ASSERT_EQ(
      DosOpen(path("image.bmp").c_str(), &h, &action, 0, FILE_NORMAL, kOpenExisting, kReadDenyNone, nullptr),
      NO_ERROR);
  FILESTATUS3 status{};
  ASSERT_EQ(DosQueryFileInfo(h, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  // The size is asked for first, so the buffer fits exactly and one read fetches the whole file
  // without a loop.
  std::string data(status.cbFile, '\0');
  ULONG got = 0;
  ASSERT_EQ(DosRead(h, data.data(), status.cbFile, &got), NO_ERROR);
  EXPECT_EQ(got, 40U);
  ULONG put = 0;
  EXPECT_EQ(DosWrite(h, "x", 1, &put), ERROR_ACCESS_DENIED) << "opened read-only";
  EXPECT_EQ(DosClose(h), NO_ERROR);
}

TEST_F(FileTest, SharingModesRefuseWhatAnOpenDenies) {
  write("shared", "keep me");
  struct Case {
    ULONG firstMode;
    ULONG secondMode;
    APIRET rc;
  };
  // The check works both ways: what the second open wants is held against what the first denies,
  // and what the second denies against the access the first already has. In the row with two
  // write-only opens the first denies just reading, so the second writer is let in.
  const Case cases[] = {
      {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, NO_ERROR},
      {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE,
       ERROR_SHARING_VIOLATION},
      {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
       ERROR_SHARING_VIOLATION},
      {OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE,
       ERROR_SHARING_VIOLATION},  // the newcomer would deny what the first already does
      {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREAD, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, NO_ERROR},
      {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, NO_ERROR},
  };
  for (const Case& c : cases) {
    HFILE first = 0;
    HFILE second = 0;
    ULONG action = 0;
    ASSERT_EQ(
        DosOpen(path("shared").c_str(), &first, &action, 0, FILE_NORMAL, kOpenExisting, c.firstMode, nullptr),
        NO_ERROR);
    EXPECT_EQ(DosOpen(path("shared").c_str(), &second, &action, 0, FILE_NORMAL, kOpenExisting, c.secondMode,
                      nullptr),
              c.rc)
        << std::hex << c.firstMode << " then " << c.secondMode;
    if (c.rc == NO_ERROR) {
      EXPECT_EQ(DosClose(second), NO_ERROR);
    }
    // A first handle left open would go on denying access and spoil the rows after it.
    EXPECT_EQ(DosClose(first), NO_ERROR);
  }
  // A replace refused by sharing leaves the file as it was.
  HFILE first = 0;
  HFILE second = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(path("shared").c_str(), &first, &action, 0, FILE_NORMAL, kOpenExisting,
                    OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, nullptr),
            NO_ERROR);
  // The sharing check has to come before the truncation; in the other order the text would be gone
  // although the open fails.
  EXPECT_EQ(DosOpen(path("shared").c_str(), &second, &action, 0, FILE_NORMAL, OPEN_ACTION_REPLACE_IF_EXISTS,
                    OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr),
            ERROR_SHARING_VIOLATION);
  EXPECT_EQ(content("shared"), "keep me");
  ASSERT_EQ(DosClose(first), NO_ERROR);
  // The same call as the refused one, with only the first handle closed in between, which shows
  // that the handle was the reason and not the flags or the mode.
  ASSERT_EQ(DosOpen(path("shared").c_str(), &second, &action, 0, FILE_NORMAL, OPEN_ACTION_REPLACE_IF_EXISTS,
                    OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR)
      << "the closed handle no longer denies anything";
  EXPECT_EQ(DosClose(second), NO_ERROR);
}

TEST_F(FileTest, StaleAndMadeUpHandlesFailCleanly) {
  write("f", "abc");
  HFILE h = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(path("f").c_str(), &h, &action, 0, FILE_NORMAL, kOpenExisting, kReadDenyNone, nullptr),
            NO_ERROR);
  // DosClose takes the handle by value, so h keeps its old number and can be tried again below.
  ASSERT_EQ(DosClose(h), NO_ERROR);
  char buffer[4];
  ULONG got = 0;
  FILESTATUS3 status{};
  // One value that was valid until just now and two that no open here returned; each call must
  // refuse them all with the same code.
  for (HFILE bad : {h, HFILE{12345}, HFILE{0x30000000U}}) {
    EXPECT_EQ(DosRead(bad, buffer, sizeof buffer, &got), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWrite(bad, "x", 1, &got), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryFileInfo(bad, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosSetFilePtr(bad, 0, FILE_BEGIN, &got), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosClose(bad), ERROR_INVALID_HANDLE);
  }
  // A new open does not bring the old handle value back to life.
  HFILE again = 0;
  ASSERT_EQ(
      DosOpen(path("f").c_str(), &again, &action, 0, FILE_NORMAL, kOpenExisting, kReadDenyNone, nullptr),
      NO_ERROR);
  EXPECT_NE(again, h);
  // This is tried while the new handle is open: if the old value had been given out again, the
  // read would quietly reach the newer open of the file.
  EXPECT_EQ(DosRead(h, buffer, sizeof buffer, &got), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosClose(again), NO_ERROR);
}

TEST_F(FileTest, BadModesAreRefused) {
  // The file exists, so a refusal in the table can come only from the flags or the mode.
  write("f", "abc");
  struct Case {
    ULONG flags;
    ULONG mode;
    APIRET rc;
  };
  // In the last row flags and mode are each accepted elsewhere; it is the pair that fails.
  const Case cases[] = {
      {kOpenExisting, OPEN_ACCESS_READONLY, ERROR_INVALID_PARAMETER},  // no sharing mode
      {kOpenExisting, 3 | OPEN_SHARE_DENYNONE, ERROR_INVALID_ACCESS},
      {kOpenExisting, kReadDenyNone | OPEN_FLAGS_DASD, ERROR_INVALID_PARAMETER},
      {0x0003, kReadDenyNone, ERROR_INVALID_PARAMETER},
      {0x0020, kReadDenyNone, ERROR_INVALID_PARAMETER},
      {OPEN_ACTION_REPLACE_IF_EXISTS, kReadDenyNone, ERROR_ACCESS_DENIED},  // replacing needs write access
  };
  for (const Case& c : cases) {
    HFILE h = 0;
    ULONG action = 0;
    EXPECT_EQ(DosOpen(path("f").c_str(), &h, &action, 0, FILE_NORMAL, c.flags, c.mode, nullptr), c.rc)
        << std::hex << c.flags << " " << c.mode;
  }
  // No refused open may have touched the file, the refused replace included.
  EXPECT_EQ(content("f"), "abc");
  HFILE h = 0;
  ULONG action = 0;
  EXPECT_EQ(DosOpen(nullptr, &h, &action, 0, FILE_NORMAL, kOpenExisting, kReadDenyNone, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(FileTest, ReadOnlyAttributeOfANewFile) {
  HFILE h = 0;
  ULONG action = 0;
  // The attribute belongs to the file and the access mode to the handle, so a file can be created
  // read-only and still be filled through the handle that created it.
  ASSERT_EQ(DosOpen(path("ro").c_str(), &h, &action, 0, FILE_READONLY, OPEN_ACTION_CREATE_IF_NEW,
                    OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  ULONG put = 0;
  EXPECT_EQ(DosWrite(h, "abc", 3, &put), NO_ERROR) << "the handle that made it may write";
  FILESTATUS3 status{};
  ASSERT_EQ(DosQueryFileInfo(h, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  // Masked, so that other attribute bits do not matter here.
  EXPECT_EQ(status.attrFile & FILE_READONLY, FILE_READONLY);
  EXPECT_EQ(status.cbFile, 3U);
  EXPECT_EQ(DosClose(h), NO_ERROR);
}

}  // namespace
