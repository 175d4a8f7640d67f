// PNG snapshots: what is written reads back the same, and the file is made safely.
#include "display/png.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pm::display {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder of its own, so fixed names such as a.png cannot clash between
// tests or parallel runs.
class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/pm-png-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string path(const char* name) const { return (m_dir / name).string(); }

  fs::path m_dir;
};

core::Surface sample() {
  core::Surface surface(3, 2);
  // One colour for each of the 3 x 2 pels, all different: 0x123456 has three unequal bytes, so
  // swapped channels show.
  const std::uint32_t colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF};
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    surface.pixels[i] = colours[i];
  }
  return surface;
}

TEST_F(PngFiles, WrittenImageReadsBackPelForPel) {
  const core::Surface surface = sample();
  std::string why;
  ASSERT_TRUE(writePng(surface, path("a.png"), why)) << why;
  const auto back = readPng(path("a.png"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, surface.pixels);
}

TEST_F(PngFiles, NewFileIsOwnerOnlyAndAnOldOneIsReplaced) {
  {
    // The block's end closes the stream, so all 100000 bytes are in the file before writePng meets
    // it.
    std::ofstream old(path("b.png"));
    old << std::string(100000, 'x');
  }
  ::chmod(path("b.png").c_str(), 0600);
  std::string why;
  ASSERT_TRUE(writePng(sample(), path("b.png"), why)) << why;
  ASSERT_TRUE(readPng(path("b.png")).has_value());
  ASSERT_TRUE(writePng(sample(), path("c.png"), why)) << why;
  struct stat st {};
  ASSERT_EQ(::stat(path("c.png").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777U, 0600U);
}

TEST_F(PngFiles, RefusesLinksFifosAndFolders) {
  {
    std::ofstream target(path("target"));
    target << "keep";
  }
  fs::create_symlink(path("target"), path("link.png"));
  // Nothing reads this FIFO, so a plain blocking open for writing would hang the test.
  ASSERT_EQ(::mkfifo(path("fifo.png").c_str(), 0600), 0);
  for (const char* name : {"link.png", "fifo.png", "."}) {
    std::string why;
    EXPECT_FALSE(writePng(sample(), path(name), why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
  // A writer that followed link.png would have changed this file.
  std::ifstream target(path("target"));
  std::string content;
  target >> content;
  EXPECT_EQ(content, "keep");
}

TEST_F(PngFiles, UnreadableOrForeignDataGivesNothing) {
  {
    std::ofstream junk(path("junk.png"));
    // The first eight bytes are the real PNG signature, so the refusal has to come from what
    // follows them.
    junk << "\x89PNG\r\n\x1a\n not really";
  }
  EXPECT_FALSE(readPng(path("junk.png")).has_value());
  EXPECT_FALSE(readPng(path("missing.png")).has_value());
}

TEST_F(PngFiles, EmptySurfaceIsNotWritten) {
  std::string why;
  EXPECT_FALSE(writePng(core::Surface(), path("e.png"), why));
  EXPECT_FALSE(fs::exists(path("e.png")));
}

}  // namespace
}  // namespace pm::display
