// Message files: the text form, insertion strings, where the file is found, and the return
// codes for every way a message can fail to arrive.
#include "dos/message_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "pm/dosmsg.h"

namespace {

namespace fs = std::filesystem;

const char kFile[] =
    "; The messages of the test program.\r\n"
    "PLN0001I: Plain information.\r\n"
    "PLN0002E: Drive %1 is not ready.\r\n"
    "PLN0003W: %2 of %1, then %1 again; %3 stays, 100% too.\r\n"
    "PLN0004I: First line\r\n"
    "second line\r\n"
    "pln0005I: not a message line, so part of 0004\r\n"
    "\r\n"
    "PLN0006H: %9%1\r\n"
    "PLN0001E: a second 0001 is never found\r\n"
    "PLN0007P: last, without a line end";

// A folder of its own, removed afterwards; DPATH is restored too.
class MessageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "msg-test-XXXXXX").string();
    m_dir = ::mkdtemp(pattern.data());
    write("test.msg", kFile);
    const char* dpath = std::getenv("DPATH");
    m_oldDpath = dpath ? dpath : "";
    ::unsetenv("DPATH");
  }
  void TearDown() override {
    ::setenv("DPATH", m_oldDpath.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  void write(const std::string& name, const std::string& content) const {
    fs::create_directories(fs::path(m_dir / name).parent_path());
    std::ofstream(m_dir / name, std::ios::binary) << content;
  }
  std::string path(const std::string& name) const { return (m_dir / name).string(); }

  struct Result {
    APIRET rc;
    std::string text;
  };

  static Result get(ULONG number, const std::string& file, std::initializer_list<PCSZ> strings = {},
                    ULONG size = 1024) {
    std::string buffer(size, '#');
    ULONG length = 12345;
    const APIRET rc = DosGetMessage(strings.begin(), static_cast<ULONG>(strings.size()), buffer.data(), size,
                                    number, file.c_str(), &length);
    EXPECT_LE(length, size);
    return {rc, buffer.substr(0, length)};
  }

  fs::path m_dir;
  std::string m_oldDpath;
};

struct MessageCase {
  ULONG number;
  std::initializer_list<PCSZ> strings;
  const char* text;
};

// What each message of kFile gives: errors and warnings carry their id, %n takes the n-th
// string, a %n without a string and a lone % stay, continuation lines belong to the message.
const MessageCase kMessages[] = {
    {1, {}, "Plain information.\r\n"},
    {2, {"C:"}, "PLN0002: Drive C: is not ready.\r\n"},
    {2, {}, "PLN0002: Drive %1 is not ready.\r\n"},
    {3, {"one", "two"}, "PLN0003: two of one, then one again; %3 stays, 100% too.\r\n"},
    {3, {"%2", "x"}, "PLN0003: x of %2, then %2 again; %3 stays, 100% too.\r\n"},
    {4, {}, "First line\r\nsecond line\r\npln0005I: not a message line, so part of 0004\r\n\r\n"},
    {6, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "ia\r\n"},
    {7, {}, "last, without a line end"},
};

TEST_F(MessageFileTest, MessagesArriveWithTheirInsertionStrings) {
  for (const MessageCase& c : kMessages) {
    const Result r = get(c.number, path("test.msg"), c.strings);
    EXPECT_EQ(r.rc, 0U) << c.number;
    EXPECT_EQ(r.text, c.text) << c.number;
  }
}

TEST_F(MessageFileTest, FailuresGiveTheirCodesAndAnExplanation) {
  write("binary.msg", std::string("PLN0001I: x\0y\n", 14));
  write("empty.msg", "");
  write("folder.msg/inside", "");
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): the fields follow the table's columns
    ULONG number;
    std::string file;
    APIRET rc;
    const char* explanation;  // the start of what the buffer receives
  } cases[] = {
      {5, path("test.msg"), ERROR_MR_MID_NOT_FOUND, "SYS0317: The system cannot find message 0005"},
      {1, path("empty.msg"), ERROR_MR_MID_NOT_FOUND, "SYS0317:"},
      {1, path("none.msg"), ERROR_MR_UN_ACC_MSGF, "SYS0318: Message file "},
      {1, path("folder.msg"), ERROR_MR_UN_ACC_MSGF, "SYS0318:"},
      {1, "", ERROR_MR_UN_ACC_MSGF, "SYS0318:"},
      {1, path("binary.msg"), ERROR_MR_INV_MSGF_FORMAT, "SYS0319:"},
  };
  for (const Case& c : cases) {
    const Result r = get(c.number, c.file);
    EXPECT_EQ(r.rc, c.rc) << c.file;
    EXPECT_TRUE(r.text.starts_with(c.explanation)) << c.file << ": " << r.text;
  }
}

// Messages come from what the file holds now: a file rewritten, or replaced by another, is read
// again, also when its size stays the same.
TEST_F(MessageFileTest, ChangedOrReplacedFileIsReadAgain) {
  write("live.msg", "PLN0001I: old text\n");
  EXPECT_EQ(get(1, path("live.msg")).text, "old text\n");
  EXPECT_EQ(get(1, path("live.msg")).text, "old text\n");
  const auto stamp = fs::last_write_time(path("live.msg"));
  write("live.msg", "PLN0001I: new text\n");
  fs::last_write_time(path("live.msg"), stamp + std::chrono::seconds(2));
  EXPECT_EQ(get(1, path("live.msg")).text, "new text\n") << "rewritten in place, same size";
  write("other.msg", "PLN0001I: replaced\n");
  fs::rename(path("other.msg"), path("live.msg"));
  EXPECT_EQ(get(1, path("live.msg")).text, "replaced\n") << "another file under the name";
  write("live.msg", std::string("PLN0001I: x\0y\n", 14));
  EXPECT_EQ(get(1, path("live.msg")).rc, ERROR_MR_INV_MSGF_FORMAT);
  fs::remove(path("live.msg"));
  EXPECT_EQ(get(1, path("live.msg")).rc, ERROR_MR_UN_ACC_MSGF);
}

TEST_F(MessageFileTest, OversizedFileIsNotAMessageFile) {
  write("huge.msg", "PLN0001I: x\n" + std::string(pm::dos::kMaxMessageFileSize, 'x'));
  EXPECT_EQ(get(1, path("huge.msg")).rc, ERROR_MR_INV_MSGF_FORMAT);
}

TEST_F(MessageFileTest, InsertionStringsAreChecked) {
  const PCSZ ten[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  char buffer[64];
  ULONG length = 99;
  EXPECT_EQ(DosGetMessage(ten, 10, buffer, sizeof buffer, 2, path("test.msg").c_str(), &length),
            ERROR_MR_INV_IVCOUNT);
  EXPECT_EQ(length, 0U);
  EXPECT_EQ(DosGetMessage(ten, 9, buffer, sizeof buffer, 2, path("test.msg").c_str(), &length), 0U);
  const PCSZ withNull[] = {"1", nullptr};
  EXPECT_EQ(DosGetMessage(withNull, 2, buffer, sizeof buffer, 2, path("test.msg").c_str(), &length), 87U);
  EXPECT_EQ(DosGetMessage(nullptr, 1, buffer, sizeof buffer, 2, path("test.msg").c_str(), &length), 87U);
  EXPECT_EQ(DosGetMessage(nullptr, 0, nullptr, sizeof buffer, 2, path("test.msg").c_str(), &length), 87U);
  EXPECT_EQ(DosGetMessage(nullptr, 0, buffer, sizeof buffer, 2, path("test.msg").c_str(), nullptr), 87U);
  EXPECT_EQ(DosGetMessage(nullptr, 0, buffer, sizeof buffer, 2, nullptr, &length), 87U);
}

// The runtime reads into 1024 bytes and ends the text at the length returned itself; a text
// that does not fit arrives cut, with no byte written past the buffer.
TEST_F(MessageFileTest, ShortBufferGetsWhatFits) {
  const Result cut = get(2, path("test.msg"), {"C:"}, 10);
  EXPECT_EQ(cut.rc, ERROR_MR_MSG_TOO_LONG);
  EXPECT_EQ(cut.text, "PLN0002: D");
  const Result exact = get(1, path("test.msg"), {}, 20);
  EXPECT_EQ(exact.rc, 0U);
  EXPECT_EQ(exact.text, "Plain information.\r\n");

  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  ULONG length = 0;
  EXPECT_EQ(DosGetMessage(nullptr, 0, buffer, 8, 1, path("test.msg").c_str(), &length),
            ERROR_MR_MSG_TOO_LONG);
  EXPECT_EQ(length, 8U);
  EXPECT_EQ(buffer[8], '#');
  EXPECT_EQ(DosGetMessage(nullptr, 0, buffer, 0, 1, path("test.msg").c_str(), &length),
            ERROR_MR_MSG_TOO_LONG);
  EXPECT_EQ(length, 0U);
  // A text that fits is terminated when there is room.
  EXPECT_EQ(DosGetMessage(nullptr, 0, buffer, sizeof buffer, 1, path("test.msg").c_str(), &length), 0U);
  EXPECT_EQ(buffer[length], '\0');
}

TEST_F(MessageFileTest, FileIsFoundByNameThenAlongDpathThenBesideTheProgram) {
  write("a/found.msg", "PLN0001I: from a\n");
  write("b/found.msg", "PLN0001I: from b\n");
  write("b/only-b.msg", "PLN0001I: only b\n");
  const std::string dpath = path("missing") + ";" + path("a") + ":" + path("b");
  ::setenv("DPATH", dpath.c_str(), 1);
  EXPECT_EQ(get(1, "found.msg").text, "from a\n");
  EXPECT_EQ(get(1, "only-b.msg").text, "only b\n");
  // A name with a folder is used only as given.
  EXPECT_EQ(get(1, "./only-b.msg").rc, ERROR_MR_UN_ACC_MSGF);

  // The name as given comes first: relative to the current folder.
  const fs::path cwd = fs::current_path();
  fs::current_path(m_dir / "b");
  EXPECT_EQ(get(1, "found.msg").text, "from b\n");
  fs::current_path(cwd);

  // Beside the executable, when nothing else has it.
  const fs::path beside =
      fs::read_symlink("/proc/self/exe").parent_path() / ("beside-" + std::to_string(::getpid()) + ".msg");
  std::ofstream(beside, std::ios::binary) << "PLN0001I: beside\n";
  EXPECT_EQ(get(1, beside.filename().string()).text, "beside\n");
  fs::remove(beside);
}

TEST(MessageInsert, DosInsertMessageFillsInTheStrings) {
  const PCSZ strings[] = {"disk", "full"};
  const char text[] = "The %1 is %2.%3";
  char buffer[64];
  ULONG length = 0;
  ASSERT_EQ(DosInsertMessage(strings, 2, text, sizeof text - 1, buffer, sizeof buffer, &length), 0U);
  EXPECT_EQ(std::string(buffer, length), "The disk is full.%3");
  EXPECT_EQ(DosInsertMessage(strings, 2, text, sizeof text - 1, buffer, 5, &length), ERROR_MR_MSG_TOO_LONG);
  EXPECT_EQ(std::string(buffer, length), "The d");
  EXPECT_EQ(DosInsertMessage(strings, 10, text, sizeof text - 1, buffer, sizeof buffer, &length),
            ERROR_MR_INV_IVCOUNT);
  // Only the bytes given count: a '%' as the last of them stays.
  ASSERT_EQ(DosInsertMessage(strings, 2, text, 5, buffer, sizeof buffer, &length), 0U);
  EXPECT_EQ(std::string(buffer, length), "The %");
}

TEST(MessageParse, HeaderLinesAndTheMessageLineForm) {
  const auto catalog = pm::dos::parseMessageFile(
      "header text\nPLN0001I:no blank\nPL0002I: short component\nPLN003I: short number\n"
      "PLN0004i: lower-case type\nPLN0005IX missing colon\nABC9999E:  two blanks\n");
  ASSERT_TRUE(catalog);
  ASSERT_EQ(catalog->size(), 2U);
  EXPECT_EQ(catalog->find(1)->text,
            "no blank\nPL0002I: short component\nPLN003I: short number\nPLN0004i: lower-case type\n"
            "PLN0005IX missing colon\n");
  EXPECT_EQ(catalog->find(9999)->id, "ABC9999");
  EXPECT_EQ(catalog->find(9999)->returned(), "ABC9999:  two blanks\n");
}

}  // namespace
