// Line framing: lines split across reads, several in one read, and lines too long to keep.
#include "control/line_reader.h"

#include <gtest/gtest.h>

namespace pm::control {
namespace {

// Calls next() until it gives an empty optional, so it takes the lines completed so far and leaves
// an unfinished tail in the reader for later feeds.
std::vector<Line> drain(LineReader& reader) {
  std::vector<Line> out;
  while (auto line = reader.next()) {
    out.push_back(*line);
  }
  return out;
}

TEST(LineReader, JoinsPiecesAndSplitsAtNewlines) {
  LineReader reader(16);
  reader.feed("tr");
  EXPECT_TRUE(drain(reader).empty());
  // Completes "tree" and "click 1 2" and leaves "mo", which the next piece turns into "move 3 4";
  // the second newline there makes the empty fourth line.
  reader.feed("ee\nclick 1 2\nmo");
  reader.feed("ve 3 4\n\n");
  const std::vector<Line> lines = drain(reader);
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0].text, "tree");
  EXPECT_EQ(lines[1].text, "click 1 2");
  EXPECT_EQ(lines[2].text, "move 3 4");
  EXPECT_EQ(lines[3].text, "");
  EXPECT_FALSE(reader.finish().has_value());
}

TEST(LineReader, DropsTheBytesOfATooLongLineButKeepsItsPlace) {
  LineReader reader(8);
  reader.feed("12345678\n");  // exactly the limit is kept
  reader.feed("123456789");
  // The nine digits are already past the limit of 8, so these bytes belong to the same dropped
  // line and must not add an entry.
  reader.feed(std::string(100000, 'x'));
  reader.feed("\ntree\n");
  const std::vector<Line> lines = drain(reader);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0].text, "12345678");
  EXPECT_FALSE(lines[0].tooLong);
  EXPECT_TRUE(lines[1].tooLong);
  EXPECT_TRUE(lines[1].text.empty());
  EXPECT_EQ(lines[2].text, "tree");
  EXPECT_FALSE(lines[2].tooLong);
}

TEST(LineReader, FinishGivesAnUnterminatedLastLine) {
  LineReader reader(8);
  reader.feed("boxes");
  const auto last = reader.finish();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->text, "boxes");
  // The first finish() took the tail, so a second finds nothing, yet the reader still accepts new
  // bytes.
  EXPECT_FALSE(reader.finish().has_value());

  reader.feed(std::string(20, 'y'));
  const auto overlong = reader.finish();
  ASSERT_TRUE(overlong.has_value());
  EXPECT_TRUE(overlong->tooLong);
}

}  // namespace
}  // namespace pm::control
