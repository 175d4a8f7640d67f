// The multi-line entry's text store: random edits compared with a plain string, so that the
// gap buffer and the line index agree with the bytes after every kind of edit and gap move.
#include "controls/mle_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pm::controls::mle {
namespace {

std::vector<std::size_t> lineStartsOf(const std::string& s) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n') {
      starts.push_back(i + 1);
    }
  }
  return starts;
}

void expectSame(const Text& text, const std::string& model, int step) {
  ASSERT_EQ(text.size(), model.size()) << "step " << step;
  ASSERT_EQ(text.copy(0, text.size()), model) << "step " << step;
  const std::vector<std::size_t> starts = lineStartsOf(model);
  ASSERT_EQ(text.lineCount(), starts.size()) << "step " << step;
  for (std::size_t line = 0; line < starts.size(); ++line) {
    ASSERT_EQ(text.lineStart(line), starts[line]) << "step " << step << " line " << line;
    const std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : model.size();
    ASSERT_EQ(text.lineEnd(line), end) << "step " << step << " line " << line;
  }
  for (std::size_t pos = 0; pos <= model.size(); ++pos) {
    const auto line =
        static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
    ASSERT_EQ(text.lineOf(pos), line) << "step " << step << " pos " << pos;
  }
}

TEST(MleTextTest, EmptyTextHasOneLine) {
  const Text text;
  EXPECT_EQ(text.size(), 0U);
  EXPECT_EQ(text.lineCount(), 1U);
  EXPECT_EQ(text.lineStart(0), 0U);
  EXPECT_EQ(text.lineEnd(0), 0U);
  EXPECT_EQ(text.lineOf(0), 0U);
}

// Inserts and erases of every size at random places (CR, LF and CR LF among the bytes), with
// the gaps moving back and forth and growing, agree with a string after each step.
TEST(MleTextTest, RandomEditsMatchAPlainString) {
  std::mt19937 random(12);
  const std::string alphabet = "ab \n\r\n\t";
  Text text;
  std::string model;
  for (int step = 0; step < 600; ++step) {
    const std::size_t pos = model.empty() ? 0 : random() % (model.size() + 1);
    if (random() % 3 != 0 || model.empty()) {
      std::string bytes;
      const std::size_t n = random() % 5 == 0 ? random() % 300 : random() % 4;
      for (std::size_t i = 0; i < n; ++i) {
        bytes.push_back(alphabet[random() % alphabet.size()]);
      }
      text.insert(pos, bytes);
      model.insert(pos, bytes);
    } else {
      const std::size_t n = random() % 40;
      text.erase(pos, n);
      model.erase(pos, std::min(n, model.size() - pos));
    }
    expectSame(text, model, step);
  }
}

// Edits past the end are cut to the text, and copies of ranges across the gap are whole.
TEST(MleTextTest, RangesAreCutToTheText) {
  Text text;
  text.insert(99, "one\ntwo");
  text.insert(3, "!");
  EXPECT_EQ(text.copy(0, 100), "one!\ntwo");
  EXPECT_EQ(text.copy(2, 4), "e!\nt");
  text.erase(6, 100);
  EXPECT_EQ(text.copy(0, 100), "one!\nt");
  EXPECT_EQ(text.lineOf(100), 1U);
  EXPECT_EQ(text.lineStart(7), text.size());
}

}  // namespace
}  // namespace pm::controls::mle
