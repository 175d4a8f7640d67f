// The profile functions as a program calls them: locations, reading files of every kind,
// short buffers, enumeration, deletion, saving, stale handles and corrupt files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/thread_state.h"
#include "pm/pmerr.h"
#include "pm/shell.h"
#include "profile_test_dir.h"
#include "shell/profile_data.h"
#include "shell/profile_text.h"

namespace {

using profile_test::ProfileDir;

ULONG lastError() {
  return ERRORIDERROR(pm::core::takeError());
}

// The bytes of a value, or "<missing>" when the query fails.
std::string queryData(HINI hini, PCSZ app, PCSZ key) {
  ULONG size = 0;
  if (!PrfQueryProfileSize(hini, app, key, &size)) {
    return "<missing>";
  }
  std::string out(size, '?');
  ULONG got = size;
  if (!PrfQueryProfileData(hini, app, key, out.data(), &got) || got != size) {
    return "<short>";
  }
  return out;
}

class ProfileApi : public ::testing::Test {
 protected:
  HINI open(const char* name = "plenora.ini") {
    const HINI hini = PrfOpenProfile(1, name);
    EXPECT_NE(hini, NULLHANDLE) << name;
    return hini;
  }

  ProfileDir m_dir;
};

struct FileCase {
  const char* what;
  const char* content;  // null: no file at all
  const char* key;
  const char* expected;  // the string value of [PLENORA] key, or null when missing
  bool corrupt;
};

// What the program reads from each kind of file. A file that does not parse opens as an empty
// profile and is kept aside.
const FileCase kFiles[] = {
    {"missing file", nullptr, "DRIVES", nullptr, false},
    {"empty file", "", "DRIVES", nullptr, false},
    {"good file", "[PLENORA]\nDRIVES=\"CD*** \"\n", "DRIVES", "CD*** ", false},
    {"other application only", "[OTHER]\nDRIVES=\"C\"\n", "DRIVES", nullptr, false},
    {"key of another case", "[PLENORA]\ndrives=\"C\"\n", "DRIVES", nullptr, false},
    {"syntax error", "[PLENORA]\nDRIVES=C**** \n", "DRIVES", nullptr, true},
    {"binary garbage",
     "\x7f"
     "ELF\x02\x01\x01",
     "DRIVES", nullptr, true},
    {"truncated quoted value", "[PLENORA]\nDRIVES=\"CD", "DRIVES", nullptr, true},
    {"non-ASCII key", "[PLENORA]\n\"\\x8e\"=\"\xc3\xa4\"\n", "\x8e", "\xc3\xa4", false},
};

TEST_F(ProfileApi, FilesOfEveryKindReadAsTheyShould) {
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.what);
    ProfileDir dir;
    if (c.content) {
      dir.write("plenora.ini", c.content);
    }
    const HINI hini = open();
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    const ULONG n = PrfQueryProfileString(hini, "PLENORA", c.key, nullptr, buffer, sizeof buffer);
    if (c.expected) {
      EXPECT_EQ(n, std::strlen(c.expected) + 1);
      EXPECT_STREQ(buffer, c.expected);
    } else {
      EXPECT_EQ(n, 0U);
    }
    EXPECT_EQ(dir.named("plenora.ini.corrupt-").size(), c.corrupt ? 1U : 0U);
    EXPECT_TRUE(PrfCloseProfile(hini));
    // Reading alone never creates or rewrites the file.
    EXPECT_EQ(dir.exists("plenora.ini"), c.content && !c.corrupt);
  }
}

TEST_F(ProfileApi, ValuesArriveOnlyAfterCloseAndSurviveReopen) {
  const LONG seconds = 30;
  HINI hini = open();
  ASSERT_TRUE(PrfWriteProfileData(hini, "PLENORA", "UPDATE", &seconds, sizeof seconds));
  ASSERT_TRUE(PrfWriteProfileString(hini, "PLENORA", "DRIVES", "C**** "));
  // The handle sees its own writes at once; the file only at close.
  EXPECT_EQ(queryData(hini, "PLENORA", "DRIVES"), std::string("C**** \0", 7));
  EXPECT_FALSE(m_dir.exists("plenora.ini"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(m_dir.read("plenora.ini"), "[PLENORA]\nDRIVES=\"C**** \"\nUPDATE=#1e000000\n");

  hini = open();
  LONG back = 0;
  ULONG size = sizeof back;
  EXPECT_TRUE(PrfQueryProfileData(hini, "PLENORA", "UPDATE", &back, &size));
  EXPECT_EQ(back, 30);
  EXPECT_EQ(size, 4U);
  EXPECT_EQ(PrfQueryProfileInt(hini, "PLENORA", "DRIVES", -7), 0);
  EXPECT_EQ(PrfQueryProfileInt(hini, "PLENORA", "NONE", -7), -7);
  EXPECT_TRUE(PrfCloseProfile(hini));
  // No temporary or stray file is left behind.
  EXPECT_EQ(m_dir.named("plenora.ini.tmp").size(), 0U);
}

// The application's read of "DRIVES" into its 6-byte area: what fits arrives with a terminator
// and the count includes the terminator.
TEST_F(ProfileApi, StringIntoAShortBufferIsCutAndTerminated) {
  m_dir.write("plenora.ini", "[PLENORA]\nDRIVES=\"CDEFGH*\"\nD2=\"AB\"\n");
  const HINI hini = open();
  char area[6];
  std::memset(area, ' ', sizeof area);
  EXPECT_EQ(PrfQueryProfileString(hini, "PLENORA", "DRIVES", nullptr, area, sizeof area), 6U);
  EXPECT_EQ(std::string(area, 6), std::string("CDEFG\0", 6));
  EXPECT_EQ(PrfQueryProfileString(hini, "PLENORA", "D2", nullptr, area, sizeof area), 3U);
  EXPECT_STREQ(area, "AB");
  EXPECT_EQ(PrfQueryProfileString(hini, "PLENORA", "NONE", "dflt-long", area, sizeof area), 6U);
  EXPECT_STREQ(area, "dflt-");
  EXPECT_EQ(PrfQueryProfileString(hini, "PLENORA", "DRIVES", nullptr, area, 1), 1U);
  EXPECT_STREQ(area, "");

  // Binary data into a short buffer: what fits arrives, the call says the buffer was short.
  ULONG size = 3;
  EXPECT_FALSE(PrfQueryProfileData(hini, "PLENORA", "DRIVES", area, &size));
  EXPECT_EQ(lastError(), PMERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3U);
  EXPECT_EQ(std::string(area, 3), "CDE");
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileApi, NullNamesListApplicationsAndKeys) {
  m_dir.write("plenora.ini", "[B]\nx=#00\n[A]\nk2=#01\nk1=\"v\"\n");
  const HINI hini = open();
  EXPECT_EQ(queryData(hini, nullptr, nullptr), std::string("A\0B\0\0", 5));
  EXPECT_EQ(queryData(hini, "A", nullptr), std::string("k1\0k2\0\0", 7));
  EXPECT_EQ(queryData(hini, "NONE", nullptr), "<missing>");

  char list[16];
  EXPECT_EQ(PrfQueryProfileString(hini, "A", nullptr, nullptr, list, sizeof list), 7U);
  EXPECT_EQ(std::string(list, 7), std::string("k1\0k2\0\0", 7));
  // A short buffer takes the names that fit whole, and still ends the list.
  EXPECT_EQ(PrfQueryProfileString(hini, "A", nullptr, nullptr, list, 5), 4U);
  EXPECT_EQ(std::string(list, 4), std::string("k1\0\0", 4));
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(ProfileApi, NullValueDeletesTheKeyAndNullKeyTheApplication) {
  m_dir.write("plenora.ini", "[A]\nk1=#01\nk2=#02\n[B]\nk=#03\n[C]\nk=#04\n");
  HINI hini = open();
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k1", nullptr));
  EXPECT_TRUE(PrfWriteProfileData(hini, "B", "k", nullptr, 0));
  EXPECT_TRUE(PrfWriteProfileString(hini, "C", nullptr, nullptr));
  EXPECT_EQ(queryData(hini, nullptr, nullptr), std::string("A\0\0", 3));
  EXPECT_EQ(queryData(hini, "A", "k1"), "<missing>");
  EXPECT_EQ(lastError(), PMERR_NOT_IN_IDX);
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(m_dir.read("plenora.ini"), "[A]\nk2=#02\n");
}

TEST_F(ProfileApi, StaleAndMadeUpHandlesFailCleanly) {
  const HINI hini = open();
  ASSERT_TRUE(PrfCloseProfile(hini));
  for (HINI bad : {hini, HINI{0x12345678}, HINI{0x60000000}}) {
    char buffer[8] = "x";
    ULONG size = sizeof buffer;
    EXPECT_FALSE(PrfCloseProfile(bad));
    EXPECT_EQ(lastError(), PMERR_INVALID_INI_FILE_HANDLE);
    EXPECT_FALSE(PrfQueryProfileData(bad, "A", "k", buffer, &size));
    EXPECT_EQ(lastError(), PMERR_INVALID_INI_FILE_HANDLE);
    EXPECT_EQ(PrfQueryProfileString(bad, "A", "k", "d", buffer, sizeof buffer), 0U);
    EXPECT_FALSE(PrfWriteProfileString(bad, "A", "k", "v"));
    EXPECT_EQ(lastError(), PMERR_INVALID_INI_FILE_HANDLE);
  }
  // A new handle that reuses the slot does not answer for the old one.
  const HINI again = open();
  EXPECT_NE(again, hini);
  EXPECT_FALSE(PrfWriteProfileString(hini, "A", "k", "v"));
  EXPECT_TRUE(PrfCloseProfile(again));
}

TEST_F(ProfileApi, BadArgumentsAreRefused) {
  EXPECT_EQ(PrfOpenProfile(1, nullptr), NULLHANDLE);
  EXPECT_EQ(PrfOpenProfile(1, ""), NULLHANDLE);
  // A folder is no profile.
  EXPECT_EQ(PrfOpenProfile(1, m_dir.path().c_str()), NULLHANDLE);
  const HINI hini = open();
  EXPECT_FALSE(PrfWriteProfileString(hini, nullptr, "k", "v"));
  EXPECT_FALSE(PrfWriteProfileString(hini, "", "k", "v"));
  EXPECT_FALSE(PrfWriteProfileString(hini, "A", "", "v"));
  const std::string huge(PRF_MAXVALUESIZE + 1, 'x');
  EXPECT_FALSE(PrfWriteProfileData(hini, "A", "k", huge.data(), static_cast<ULONG>(huge.size())));
  EXPECT_TRUE(PrfWriteProfileData(hini, "A", "k", huge.data(), PRF_MAXVALUESIZE));
  EXPECT_FALSE(PrfQueryProfileSize(hini, "A", "k", nullptr));
  ULONG size = 0;
  EXPECT_FALSE(PrfQueryProfileData(hini, "A", "k", nullptr, nullptr));
  EXPECT_TRUE(PrfQueryProfileSize(hini, "A", "k", &size));
  EXPECT_EQ(size, PRF_MAXVALUESIZE);
  ASSERT_TRUE(PrfCloseProfile(hini));
  // The largest value survives the file.
  const HINI back = open();
  EXPECT_EQ(queryData(back, "A", "k"), huge.substr(0, PRF_MAXVALUESIZE));
  EXPECT_TRUE(PrfCloseProfile(back));
}

TEST_F(ProfileApi, NameWithAFolderIsUsedAsGiven) {
  const std::string path = m_dir.file("elsewhere.ini");
  HINI hini = PrfOpenProfile(1, path.c_str());
  ASSERT_NE(hini, NULLHANDLE);
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", "v"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(m_dir.read("elsewhere.ini"), "[A]\nk=\"v\"\n");
}

TEST_F(ProfileApi, BareNameLiesInTheConfigFolderWithoutOverride) {
  ::unsetenv("PM_PROFILE_DIR");
  ::setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
  HINI hini = PrfOpenProfile(1, "x.ini");
  ASSERT_NE(hini, NULLHANDLE);
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", "v"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  // The folder is named after the program, here the test binary.
  EXPECT_EQ(m_dir.read("platform_shell_tests/x.ini"), "[A]\nk=\"v\"\n");
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ProfileApi, CorruptFileIsKeptAsideAndReplacedByAnEmptyProfile) {
  const std::string garbage = "[PLENORA]\nUPDATE=#1e00000\n";
  m_dir.write("plenora.ini", garbage);
  HINI hini = open();
  const auto aside = m_dir.named("plenora.ini.corrupt-");
  ASSERT_EQ(aside.size(), 1U);
  // NAME.corrupt-YYYYMMDDhhmmss
  EXPECT_EQ(aside[0].size(), std::string("plenora.ini.corrupt-").size() + 14);
  EXPECT_EQ(m_dir.read(aside[0]), garbage);
  EXPECT_EQ(queryData(hini, nullptr, nullptr), std::string("\0", 1));
  EXPECT_TRUE(PrfWriteProfileString(hini, "PLENORA", "DRIVES", "C**** "));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(m_dir.read("plenora.ini"), "[PLENORA]\nDRIVES=\"C**** \"\n");

  // A second corrupt file in the same second gets a name of its own.
  m_dir.write("plenora.ini", garbage + "x");
  hini = open();
  EXPECT_TRUE(PrfCloseProfile(hini));
  EXPECT_EQ(m_dir.named("plenora.ini.corrupt-").size(), 2U);
  EXPECT_EQ(m_dir.read(aside[0]), garbage);
}

TEST_F(ProfileApi, ChangesMergeIntoWhatTheFileHoldsAtClose) {
  HINI first = open();
  HINI second = open();
  EXPECT_TRUE(PrfWriteProfileString(first, "A", "one", "1"));
  EXPECT_TRUE(PrfWriteProfileString(second, "A", "two", "2"));
  EXPECT_TRUE(PrfWriteProfileString(second, "B", "k", "x"));
  ASSERT_TRUE(PrfCloseProfile(second));
  // The first handle deletes an application it never saw; the second's key stays.
  EXPECT_TRUE(PrfWriteProfileString(first, "B", nullptr, nullptr));
  ASSERT_TRUE(PrfCloseProfile(first));
  EXPECT_EQ(m_dir.read("plenora.ini"), "[A]\none=\"1\"\ntwo=\"2\"\n");
}

TEST_F(ProfileApi, UserAndSystemProfilesNeedNoOpen) {
  EXPECT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "S", "k", "system"));
  EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "U", "k", "user"));
  EXPECT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, "BOTH", "k", "system"));
  EXPECT_TRUE(PrfWriteProfileString(HINI_PROFILE, "BOTH", "k", "user"));
  EXPECT_EQ(m_dir.read("os2.ini"), "[BOTH]\nk=\"user\"\n\n[U]\nk=\"user\"\n");
  char buffer[16];
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "S", "k", nullptr, buffer, sizeof buffer), 7U);
  EXPECT_STREQ(buffer, "system");
  EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "BOTH", "k", nullptr, buffer, sizeof buffer), 5U);
  EXPECT_STREQ(buffer, "user");
  EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "S", "k", nullptr, buffer, sizeof buffer), 0U);
  EXPECT_FALSE(PrfCloseProfile(HINI_USERPROFILE));
}

TEST_F(ProfileApi, SaveRemovesTemporariesThatADeadWriterLeft) {
  m_dir.write("plenora.ini.tmp-a1B2c3", "[A]\nhalf");
  m_dir.write("plenora.ini.tmp-notours", "kept");
  const HINI hini = open();
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", "v"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_FALSE(m_dir.exists("plenora.ini.tmp-a1B2c3"));
  EXPECT_EQ(m_dir.read("plenora.ini.tmp-notours"), "kept");
}

TEST_F(ProfileApi, SaveThroughASymbolicLinkKeepsTheLink) {
  m_dir.write("real.ini", "[A]\nold=#01\n");
  std::filesystem::create_symlink(m_dir.file("real.ini"), m_dir.file("plenora.ini"));
  const HINI hini = open();
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "new", "v"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_TRUE(std::filesystem::is_symlink(m_dir.file("plenora.ini")));
  EXPECT_EQ(m_dir.read("real.ini"), "[A]\nnew=\"v\"\nold=#01\n");
}

// One handle shared by threads that write and read at once, then two handles of one file
// closed by two threads at once: nothing is lost.
TEST_F(ProfileApi, ThreadsShareHandlesAndSaves) {
  constexpr int kThreads = 4;
  constexpr int kKeys = 50;
  const HINI shared = open();
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([shared, t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = std::to_string(t) + "-" + std::to_string(k);
        EXPECT_TRUE(PrfWriteProfileString(shared, "T", key.c_str(), key.c_str()));
        char buffer[16];
        EXPECT_EQ(PrfQueryProfileString(shared, "T", key.c_str(), nullptr, buffer, sizeof buffer),
                  key.size() + 1);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  ULONG size = 0;
  EXPECT_TRUE(PrfQueryProfileSize(shared, "T", nullptr, &size));
  ASSERT_TRUE(PrfCloseProfile(shared));

  const HINI first = open();
  const HINI second = open();
  EXPECT_TRUE(PrfWriteProfileString(first, "U", "first", "1"));
  EXPECT_TRUE(PrfWriteProfileString(second, "U", "second", "2"));
  std::thread closer([first] { EXPECT_TRUE(PrfCloseProfile(first)); });
  EXPECT_TRUE(PrfCloseProfile(second));
  closer.join();

  const HINI back = open();
  EXPECT_EQ(queryData(back, "U", nullptr), std::string("first\0second\0\0", 14));
  ULONG again = 0;
  EXPECT_TRUE(PrfQueryProfileSize(back, "T", nullptr, &again));
  EXPECT_EQ(again, size);
  EXPECT_TRUE(PrfCloseProfile(back));
}

}  // namespace

namespace {

// Runs call on a thread of its own and waits a few seconds for it. A call that blocks on the
// FIFO at fifo meanwhile fails the test and is released by opening the FIFO's other end, so
// that a hang shows as a failure, not as a test that never ends.
template <typename Call>
auto withoutBlocking(const std::string& fifo, Call call) {
  auto running = std::async(std::launch::async, call);
  if (running.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the call blocked on " << fifo;
    const int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (other >= 0) {
      ::close(other);
    }
  }
  return running.get();
}

std::string binaryValue(int n) {
  return std::string(pm::shell::kMaxValueSize, static_cast<char>('a' + n % 26));
}

}  // namespace

// The file never grows past what the reader accepts: the write that would take it there is
// refused and changes nothing, and every value written before survives the save and the next
// open. A merge at close that would pass the bound fails the close and keeps the file.
TEST_F(ProfileApi, WritesPastTheFileBoundAreRefusedAndNothingIsLost) {
  HINI hini = open();
  int accepted = 0;
  for (int n = 0; n < 200; ++n) {
    const std::string value = binaryValue(n);
    if (!PrfWriteProfileData(hini, "BIG", std::to_string(n).c_str(), value.data(),
                             static_cast<ULONG>(value.size()))) {
      EXPECT_EQ(lastError(), PMERR_INI_WRITE_FAIL);
      break;
    }
    ++accepted;
  }
  ASSERT_GT(accepted, 100);
  ASSERT_LT(accepted, 200);
  EXPECT_EQ(queryData(hini, "BIG", std::to_string(accepted).c_str()), "<missing>");
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_TRUE(m_dir.named("plenora.ini.corrupt-").empty());
  EXPECT_LE(std::filesystem::file_size(m_dir.file("plenora.ini")), pm::shell::kMaxProfileFileSize);

  hini = open();
  for (int n = 0; n < accepted; ++n) {
    ASSERT_EQ(queryData(hini, "BIG", std::to_string(n).c_str()), binaryValue(n)) << n;
  }
  // Room for a few values is left by another handle's deletions; their merge with a file that
  // has grown meanwhile would not fit, and the close says so.
  const HINI other = open();
  for (int n = 0; n < 4; ++n) {
    EXPECT_TRUE(PrfWriteProfileData(hini, "BIG", std::to_string(n).c_str(), nullptr, 0));
    EXPECT_TRUE(PrfWriteProfileData(other, "BIG", std::to_string(n).c_str(), nullptr, 0));
  }
  for (int n = 0; n < 4; ++n) {
    const std::string value = binaryValue(n);
    EXPECT_TRUE(PrfWriteProfileData(hini, "NEW", std::to_string(n).c_str(), value.data(),
                                    static_cast<ULONG>(value.size())));
    EXPECT_TRUE(PrfWriteProfileData(other, "OTHER", std::to_string(n).c_str(), value.data(),
                                    static_cast<ULONG>(value.size())));
  }
  EXPECT_TRUE(PrfWriteProfileData(other, "BIG", std::to_string(10).c_str(), nullptr, 0));
  ASSERT_TRUE(PrfCloseProfile(other));
  const std::string saved = m_dir.read("plenora.ini");
  EXPECT_FALSE(PrfCloseProfile(hini));
  EXPECT_EQ(lastError(), PMERR_INI_WRITE_FAIL);
  EXPECT_EQ(m_dir.read("plenora.ini"), saved);
}

// A file the user made read-only is not replaced by a save, through a handle or through the
// user profile.
TEST_F(ProfileApi, ReadOnlyProfileIsLeftAlone) {
  const std::string content = "[A]\nk=\"old\"\n";
  for (const char* name : {"plenora.ini", "os2.ini"}) {
    m_dir.write(name, content);
    std::filesystem::permissions(m_dir.file(name), std::filesystem::perms::owner_read);
  }
  const HINI hini = open();
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", "new"));
  EXPECT_FALSE(PrfCloseProfile(hini));
  EXPECT_EQ(lastError(), PMERR_INI_WRITE_FAIL);
  EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "A", "k", "new"));
  EXPECT_EQ(lastError(), PMERR_INI_WRITE_FAIL);
  for (const char* name : {"plenora.ini", "os2.ini"}) {
    EXPECT_EQ(m_dir.read(name), content) << name;
    EXPECT_EQ(std::filesystem::status(m_dir.file(name)).permissions(), std::filesystem::perms::owner_read);
  }
  EXPECT_TRUE(m_dir.named("plenora.ini.tmp-").empty());
}

// A dangling link as the profile keeps the link: the first save makes the file it points at.
// A link planted as the lock file is not followed, so nothing appears at its target.
TEST_F(ProfileApi, LinksKeepTheirRuleAndTheLockFileIsNeverFollowed) {
  std::filesystem::create_symlink("real.ini", m_dir.file("plenora.ini"));
  HINI hini = open();
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", "v"));
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_TRUE(std::filesystem::is_symlink(m_dir.file("plenora.ini")));
  EXPECT_EQ(m_dir.read("real.ini"), "[A]\nk=\"v\"\n");

  std::filesystem::create_symlink(m_dir.file("planted"), m_dir.file("other.ini.lock"));
  hini = open("other.ini");
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "k", "v"));
  EXPECT_FALSE(PrfCloseProfile(hini));
  EXPECT_EQ(lastError(), PMERR_INI_WRITE_FAIL);
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("planted")));
  EXPECT_FALSE(m_dir.exists("other.ini"));
}

// A FIFO where a profile should be is refused at once, as a profile that cannot be read,
// instead of blocking the program for ever; it stays a FIFO.
TEST_F(ProfileApi, FifoAsAProfileIsRefusedWithoutBlocking) {
  for (const char* name : {"plenora.ini", "os2.ini"}) {
    ASSERT_EQ(::mkfifo(m_dir.file(name).c_str(), 0600), 0);
  }
  EXPECT_EQ(withoutBlocking(m_dir.file("plenora.ini"), [] { return PrfOpenProfile(1, "plenora.ini"); }),
            NULLHANDLE);
  // The last error belongs to the thread that made the call.
  const auto written = withoutBlocking(m_dir.file("os2.ini"), [] {
    const BOOL ok = PrfWriteProfileString(HINI_USERPROFILE, "A", "k", "v");
    return std::pair(ok, lastError());
  });
  EXPECT_EQ(written, std::pair(FALSE, PMERR_INI_WRITE_FAIL));
  char buffer[8];
  EXPECT_EQ(
      withoutBlocking(
          m_dir.file("os2.ini"),
          [&] { return PrfQueryProfileString(HINI_USERPROFILE, "A", "k", "none", buffer, sizeof buffer); }),
      0U);
  for (const char* name : {"plenora.ini", "os2.ini"}) {
    EXPECT_TRUE(std::filesystem::is_fifo(m_dir.file(name))) << name;
  }
}
