// The whole-file reader: regular files are read up to their bound; FIFOs, devices and
// folders are refused at once instead of blocking, and a file past the bound costs nothing.
#include "core/file_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

using pm::core::FileReadStatus;
using pm::core::readWholeFile;

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "file-read-XXXXXX").string();
    m_dir = ::mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string path(const std::string& name) const { return m_dir + "/" + name; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }

  std::string m_dir;
};

TEST_F(FileReadTest, ReadsRegularFilesWithinTheirBound) {
  write("small", "hello");
  write("exact", std::string(100, 'x'));
  write("over", std::string(101, 'x'));
  write("empty", "");
  ASSERT_EQ(::symlink("nowhere", path("dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    FileReadStatus status;
    std::string content;
  };
  const Case cases[] = {
      {path("small"), FileReadStatus::Ok, "hello"},
      {path("exact"), FileReadStatus::Ok, std::string(100, 'x')},
      {path("over"), FileReadStatus::TooLarge, ""},
      {path("empty"), FileReadStatus::Ok, ""},
      {path("missing"), FileReadStatus::Missing, ""},
      {path("dangling"), FileReadStatus::Missing, ""},
      {m_dir, FileReadStatus::NotRegular, ""},
      {"/dev/zero", FileReadStatus::NotRegular, ""},
      {path("fifo"), FileReadStatus::NotRegular, ""},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    // A reader that blocks on the FIFO would hang the test; it is run aside and the FIFO is
    // opened for writing after a while, which releases it.
    auto reading = std::async(std::launch::async, [&] { return readWholeFile(c.path, 100, out); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << c.path << " blocked the reader";
      const int writer = ::open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) {
        ::close(writer);
      }
    }
    const pm::core::FileReadResult result = reading.get();
    EXPECT_EQ(result.status, c.status) << c.path << ": " << pm::core::fileReadText(result);
    EXPECT_EQ(out, c.content) << c.path;
  }
}

TEST_F(FileReadTest, UnreadableFileFailsWithItsReason) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root reads every file";
  }
  write("locked", "secret");
  ::chmod(path("locked").c_str(), 0);
  std::string out;
  const pm::core::FileReadResult result = readWholeFile(path("locked"), 100, out);
  EXPECT_EQ(result.status, FileReadStatus::Failed);
  EXPECT_EQ(result.errorNumber, EACCES);
}

}  // namespace
